/*
 * Gives the opponent tests a private world: a temporary folder that is both the working directory
 * and AppDir, with game state and random seed set back to known values. The dictionary helpers
 * write relative DICT paths, so they need the fixture's SetUp to have run first, and they end by
 * calling ForgetDictionary so that the next search uses the new files. The board and rack helpers
 * write straight into the game's globals.
 */
#include "OpponentTest.h"

#include <fstream>
#include <sstream>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/TestSupport.h"

namespace opptest {

void WriteRaw(const std::string& name, const std::string& bytes) {
  std::filesystem::path p(name);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadRaw(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The word and its part after "=" are coded separately, so the sign itself stays out of the
// conversion. A line for which DictionaryFileOf gives no positive number is dropped silently.
void WriteDictionaries(const std::vector<std::string>& utf8Lines) {
  std::vector<std::string> files(33);
  for (const std::string& l : utf8Lines) {
    std::string coded;
    const std::size_t eq = l.find('=');
    coded = W(l.substr(0, eq));
    if (eq != std::string::npos) coded += "=" + W(l.substr(eq + 1));
    const int n = DictionaryFileOf(coded);
    if (n > 0) files[static_cast<std::size_t>(n)] += coded + "\r\n";
  }
  // Files without words are written too, empty, which replaces whatever an earlier call left
  // there.
  for (int n = 1; n <= 32; ++n) WriteRaw("DICT/diction." + std::to_string(n), files[static_cast<std::size_t>(n)]);
  ForgetDictionary();
}

void LayWord(std::string_view utf8, int x, int y, int dir, bool log) {
  const std::string w = W(utf8);
  for (std::size_t i = 0; i < w.size(); ++i) {
    TBoardCell& c = dir == 1 ? Board[x + static_cast<int>(i)][y] : Board[x][y + static_cast<int>(i)];
    c.Letter = c.WorkLetter = static_cast<std::uint8_t>(w[i]);
    c.Free = 0;
  }
  if (!log) return;
  for (int r = 1; r <= 100; ++r)
    if (LaidWords[r][1].Word.empty()) {
      TLaidWord& l = LaidWords[r][1];
      l.Word = w;
      l.Line = static_cast<std::uint8_t>(dir == 1 ? y : x);
      l.First = static_cast<std::uint8_t>(dir == 1 ? x : y);
      l.Last = static_cast<std::uint8_t>(l.First + w.size() - 1);
      l.Dir = static_cast<std::uint8_t>(dir);
      return;
    }
}

void SetRack(std::uint8_t player, std::string_view utf8) {
  const std::string a = rtl::Ansi(utf8);
  // In CP1251 the letter А is 192, and less 64 it gives code 128. Letters after the seventh are
  // ignored.
  for (int s = 1; s <= 7; ++s) {
    TRackTile& t = Racks[player][s];
    t = TRackTile();
    t.Letter = kBlank;
    if (static_cast<std::size_t>(s) <= a.size())
      t.Letter = a[s - 1] == '*' ? kStar : static_cast<std::uint8_t>(static_cast<std::uint8_t>(a[s - 1]) - 64);
  }
}

std::string RackText(std::uint8_t player) {
  std::string out;
  for (const TRackTile& t : Racks[player])
    out += t.Letter == kStar ? "*" : t.Letter == kBlank ? "." : Text(std::string(1, static_cast<char>(t.Letter)));
  return out;
}

std::string Text(std::string_view codes) { return rtl::Cp1251ToUtf8(ConvertWordCoding(codes, 1)); }

std::vector<std::string> CandidateWords() {
  std::vector<std::string> out;
  for (const TCandidate& c : VirtOpp::Candidates) out.push_back(Text(c.Word.view()));
  return out;
}

bool CopyDefaultDictionary(int Every) {
  const std::filesystem::path dict = std::filesystem::path(LEXARO_PROGRAM_DIR) / "DICT";
  if (!std::filesystem::exists(dict / "diction.27")) return false;
  for (int n = 1; n <= 32; ++n) {
    const int from = (n == 28 || n == 29) ? 27 : n;
    const std::string bytes = ReadRaw((dict / ("diction." + std::to_string(from))).string());
    std::string kept;
    std::size_t line = 0, at = 0;
    while (at < bytes.size()) {
      // The end lies one past the newline, so kept lines carry their own terminators; a last line
      // without one runs to the end of the file.
      std::size_t end = bytes.find('\n', at);
      end = end == std::string::npos ? bytes.size() : end + 1;
      if (line++ % static_cast<std::size_t>(Every) == 0) kept += bytes.substr(at, end - at);
      at = end;
    }
    WriteRaw("DICT/diction." + std::to_string(n), kept);
  }
  ForgetDictionary();
  return true;
}

void OpponentTest::SetUp() {
  oldDir_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "lexaro-opp-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  // mkdtemp rewrites the X's in place, hence the writable, zero-terminated copy.
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  dir_ = buf.data();
  std::filesystem::current_path(dir_);
  AppDir = dir_.string();
  std::filesystem::create_directory(dir_ / "DICT");
  ForgetDictionary();
  selfplay::ResetGameState();
  rtl::SetRandSeed(12345);
}

void OpponentTest::TearDown() {
  // The process must leave the folder before it is deleted. The error code keeps a failed deletion
  // from throwing.
  std::filesystem::current_path(oldDir_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  ForgetDictionary();
}

}  // namespace opptest

namespace {
// Every test runs headless, silent and on virtual time, with a repeatable
// random generator.
class HeadlessEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    vcl::test::InitHeadless();
    rtl::SetVirtualTime(true);
    rtl::SetRandomizeFixed(true);
  }
};
// The initialiser registers the environment before main runs; GoogleTest then owns the object.
[[maybe_unused]] ::testing::Environment* const headless =
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);
}  // namespace
