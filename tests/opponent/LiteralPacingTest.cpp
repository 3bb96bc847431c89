// The search over the in-memory dictionaries and their index chooses exactly
// what the line-by-line search over the files chooses: from the same
// self-play positions and random seed, both give the same candidates in the
// same order, the same work file and the same game state afterwards.
#include "OpponentTest.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"

using namespace opptest;
using namespace VirtOpp;

namespace {

struct PacingCase {
  const char* name;
  int intellect;
  const char* stock;   // "" all words, "normal", "extended"
  const char* themes;  // excluded theme markers, UTF-8
  bool freePlacement;
  bool allowRepeats;
  std::uint32_t seed;
};

void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }

std::string StockOf(const char* s) {
  const std::string k = s;
  if (k == "normal") return std::string(1, '\x8E');
  if (k == "extended") return std::string(1, '\xC6');
  return "";
}

// Everything a computer move may change, as one comparable value.
struct Outcome {
  std::vector<std::string> candidates;  // the 20-byte records, in order
  std::vector<TBoardCell> board;
  std::vector<TRackTile> racks;
  std::vector<TPlayer> players;
  std::vector<TLaidWord> log;
  std::string snapshot;
  bool stopped = false;
  bool operator==(const Outcome&) const = default;
};

std::vector<TLaidWord> LogOf(const IndexedArray<IndexedArray<TLaidWord, 1, 4>, 1, 100>& log) {
  std::vector<TLaidWord> out;
  for (const auto& row : log)
    for (const TLaidWord& w : row) out.push_back(w);
  return out;
}

Outcome MoveFrom(const selfplay::Position& p, std::uint32_t seed, bool literal) {
  selfplay::Restore(p);
  SetLiteralPacing(literal);
  rtl::SetRandSeed(seed);
  ComputerMove(p.Mover, 1, GameStopped);
  SetLiteralPacing(false);
  Outcome o;
  for (const TCandidate& c : Candidates) {
    std::uint8_t buf[TCandidate::Size];
    c.Write(buf);
    o.candidates.emplace_back(reinterpret_cast<const char*>(buf), TCandidate::Size);
  }
  for (auto& col : Board)
    for (const TBoardCell& c : col) o.board.push_back(c);
  for (const auto& rack : Racks)
    for (const TRackTile& t : rack) o.racks.push_back(t);
  for (const TPlayer& pl : Players) o.players.push_back(pl);
  o.log = LogOf(LaidWords);
  const TBoardSnapshot& s = BoardSnapshot;
  o.snapshot.append(reinterpret_cast<const char*>(s.FreeFlags), sizeof s.FreeFlags);
  o.snapshot.append(reinterpret_cast<const char*>(s.Bonuses), sizeof s.Bonuses);
  o.snapshot.append(reinterpret_cast<const char*>(s.WorkLetters), sizeof s.WorkLetters);
  for (bool e : s.RackEmptied) o.snapshot += e ? '1' : '0';
  o.snapshot += std::to_string(s.StartScore) + ":" + std::to_string(s.WordCount);
  o.stopped = GameStopped;
  return o;
}

class LiteralPacing : public OpponentTest, public ::testing::WithParamInterface<PacingCase> {
 protected:
  // A third of the default dictionary (every third line of every file) keeps
  // the line-by-line search short and still gives full games.
  void SetUp() override {
    OpponentTest::SetUp();
    ASSERT_TRUE(CopyDefaultDictionary(3)) << "the default dictionary is built";
  }
};

TEST_P(LiteralPacing, ChoosesExactlyWhatTheLineByLineSearchChooses) {
  const PacingCase& c = GetParam();
  Intellect = static_cast<std::uint8_t>(c.intellect);
  WordStock = StockOf(c.stock);
  ExcludedThemes = rtl::Ansi(c.themes);
  FreePlacement = c.freePlacement;
  AllowRepeats = c.allowRepeats;
  const std::vector<selfplay::Position> positions = selfplay::SamplePositions({c.seed}, 4, 3, 40);
  ASSERT_GE(positions.size(), 8u);
  int laid = 0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::uint32_t seed = 500 + static_cast<std::uint32_t>(i);
    const Outcome fast = MoveFrom(positions[i], seed, false);
    const Outcome literal = MoveFrom(positions[i], seed, true);
    EXPECT_EQ(fast.candidates, literal.candidates) << "position " << i;
    EXPECT_TRUE(fast == literal) << "position " << i;
    laid += fast.log != LogOf(positions[i].LaidWords);
  }
  // The positions exercise laying, not only exchanges.
  EXPECT_GT(laid, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LiteralPacing,
    ::testing::Values(PacingCase{"Strength1AllWords", 1, "", "", false, false, 21},
                      PacingCase{"Strength1Normal", 1, "normal", "", false, false, 22},
                      PacingCase{"Strength2Normal", 2, "normal", "", false, false, 23},
                      PacingCase{"Strength2Themes", 2, "", "ХМ", false, false, 24},
                      PacingCase{"Strength2Free", 2, "", "", true, false, 25},
                      PacingCase{"Strength3AllWords", 3, "", "", false, false, 26},
                      PacingCase{"Strength3Extended", 3, "extended", "", false, false, 27},
                      PacingCase{"Strength3ThemesRepeats", 3, "", "НХМДЗ", false, true, 28},
                      PacingCase{"Strength3Free", 3, "", "", true, false, 29},
                      PacingCase{"Strength3FreeRepeats", 3, "", "", true, true, 62}),
    [](const ::testing::TestParamInfo<PacingCase>& i) { return std::string(i.param.name); });

}  // namespace
