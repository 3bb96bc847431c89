#include "GameTestUtil.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "GameReset.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/TestSupport.h"

namespace gametest {

std::string A(std::string_view utf8) { return rtl::Ansi(utf8); }
std::string W(std::string_view utf8) { return ConvertWordCoding(rtl::Ansi(utf8), 0); }

void WriteFile(const std::string& name, std::string_view bytes) {
  std::filesystem::path p(rtl::ResolveName(name));
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(rtl::ResolveName(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteDictionary(int n, const std::vector<std::string>& utf8Lines) {
  std::string text;
  for (const std::string& l : utf8Lines) {
    // The word and its marks are letter codes; the "=" between them stays.
    std::size_t eq = l.find('=');
    text += W(l.substr(0, eq));
    if (eq != std::string::npos) text += "=" + W(l.substr(eq + 1));
    text += "\r\n";
  }
  WriteFile("DICT/diction." + std::to_string(n), text);
  ForgetDictionary(n);
}

void WriteDictionaries(const std::vector<std::string>& utf8Words) {
  std::vector<std::vector<std::string>> files(33);
  for (const std::string& w : utf8Words) {
    int n = DictionaryFileOf(W(w));
    if (n > 0) files[static_cast<std::size_t>(n)].push_back(w);
  }
  for (int n = 1; n <= 32; ++n) WriteDictionary(n, files[static_cast<std::size_t>(n)]);
}

void LoadSamples() {
  struct {
    audio::Handle* handle;
    const char* name;
  } all[] = {
      {&SndNewGame, "SndNewGame"}, {&SndHallFame, "SndHallFame"}, {&SndGameOver, "SndGameOver"},
      {&SndScoreLimit, "SndScoreLimit"}, {&SndBonus1, "SndBonus1"}, {&SndBonus2, "SndBonus2"},
      {&SndChange1, "SndChange1"}, {&SndChange2, "SndChange2"}, {&SndComputerMove, "SndComputerMove"},
      {&SndError, "SndError"}, {&SndGoodScore1, "SndGoodScore1"}, {&SndGoodScore2, "SndGoodScore2"},
      {&SndGoodScore3, "SndGoodScore3"}, {&SndHint1, "SndHint1"}, {&SndHint2, "SndHint2"},
      {&SndHint3, "SndHint3"}, {&SndIsWord1, "SndIsWord1"}, {&SndIsWord2, "SndIsWord2"},
      {&SndIsWord3, "SndIsWord3"}, {&SndNotAvail, "SndNotAvail"}, {&SndNoWords, "SndNoWords"},
      {&SndSave, "SndSave"}, {&SndScore1, "SndScore1"}, {&SndScore2, "SndScore2"},
      {&SndTimeout, "SndTimeout"}, {&SndYourMove1, "SndYourMove1"}, {&SndYourMove2, "SndYourMove2"},
      {&SndYourMove3, "SndYourMove3"}};
  for (auto& s : all) {
    WriteFile(s.name, "x");
    *s.handle = audio::SampleLoad(s.name, 2);
  }
  audio::ClearPlayLog();
}

std::vector<std::string> Played() { return audio::PlayLog(); }

void ResetGameState() {
  testcommon::ClearBoardAndPlayers();
  for (TRackTile& t : WorkRack) {
    t = TRackTile();
    t.Letter = kBlank;
  }
  GameMode = 0;
  Intellect = 2;
  PlayerCount = 2;
  GamePhase = 12;
  DemoMode = MoveTimeLimit = false;
  HintsLeft = HintAllowance = 0;
  CurrentWord.clear();
  GameLimit.clear();
  FreePlacement = AllowRepeats = CrosswordRule = AllowStarReplace = BlinkStars = false;
  ColouredTiles = false;
  SoundEffects = true;
  SoundAvailable = true;
  for (auto& d : DictOptions) d = 0;
}

void TempDirTest::SetUp() {
  oldDir_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "lexaro-game-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  dir_ = buf.data();
  std::filesystem::current_path(dir_);
  AppDir = dir_.string();
  std::filesystem::create_directory(dir_ / "DICT");
  ForgetDictionary();
  ResetGameState();
}

void TempDirTest::TearDown() {
  std::filesystem::current_path(oldDir_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  ForgetDictionary();
}

}  // namespace gametest

namespace {

// Every test program of this folder runs headless, silent and on virtual time.
class HeadlessEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    vcl::test::InitHeadless();
    rtl::SetVirtualTime(true);
    rtl::SetRandomizeFixed(true);
  }
};

[[maybe_unused]] ::testing::Environment* const headless =
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

}  // namespace
