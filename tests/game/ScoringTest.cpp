// Word scores through the move check, the score count and limit, the winner.
#include <gtest/gtest.h>

#include "Harness.h"
#include "game/Routines.h"

using namespace gametest;

namespace {

// Checks how points are worked out and added up, from a single word to the end of the game. The
// table cases lay one word, let CheckPlayerMove score it, and compare the log, the player's total,
// the score label and the used-up premiums. Later tests call AnimateScore, CheckScoreLimit and
// GetLeader directly, setting the global players, limit and mode first. A tile is left in the rack
// before each full move, otherwise the empty-rack premium would hide the word's own score.
struct ScoreCase {
  const char* name;
  const char* word;              // laid across on row 8 from column 8 (over the centre)
  std::vector<std::pair<int, int>> bonus;  // (column, kind)
  bool hinted;
  int allowance;
  int score;
  const char* status;            // the last status text of the word, "" to skip
};

// Scores live in the shared harness and globals, so the base set-up, the harness reset and
// LoadSamples run before each table row.
class ScoreTest : public TempDirTest, public ::testing::WithParamInterface<ScoreCase> {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    Harness::Get().Reset();
    LoadSamples();
  }
};

TEST_P(ScoreTest, WordScoresItsByte) {
  const ScoreCase& c = GetParam();
  WriteDictionaries({c.word});
  for (auto [x, kind] : c.bonus) Board[x][8].Bonus = static_cast<std::uint8_t>(kind);
  Harness::Get().LayWord(8, 8, 1, c.word);
  // Word size is taken after conversion to the game's one-byte coding. The UTF-8 literal has two
  // bytes per Cyrillic letter and would give a column too far right.
  const int last = 8 + static_cast<int>(W(c.word).size()) - 1;
  if (c.hinted) {
    TCandidate h;
    h.Word = W(c.word);
    h.Start = 8;
    h.Line = 8;
    h.Dir = 1;
    Hints.push_back(h);
  }
  HintAllowance = static_cast<std::uint8_t>(c.allowance);
  Racks[1][1].Letter = C("А");  // no seven-tile premium
  CheckPlayerMove(1, GameStopped);
  ASSERT_TRUE(MoveAccepted);
  EXPECT_EQ(LaidWords[1][1].Score, c.score);
  EXPECT_EQ(Players[1].Score, c.score);
  EXPECT_EQ(Harness::Get().score->Caption(), std::to_string(c.score));
  if (*c.status) {
    EXPECT_EQ(Harness::Get().status[0]->Caption(), A(c.status));
  }
  // Column 8 keeps kind 6, the centre, while the other covered cells drop to kind 1, so a later
  // word through them earns no premium again.
  for (int x = 8; x <= last; ++x) EXPECT_EQ(Board[x][8].Bonus, x == 8 ? 6 : 1) << x;  // premiums used up
}

// Word premiums are added before multiplying: two reds give 5 x (3 + 3) = 30, two blues 5 x (2 +
// 2) = 20. The total is kept in one byte, so overAByte makes 45 x 6 = 270 and stores 14. Eight
// letters earn 8 extra points, 12 + 8 = 20, and seven earn none. ФФ is worth 20: allowance 3 takes
// 20 / 8 + 1 = 3, allowance 5 takes 20 / 5 + 1 = 5, allowance 11 takes 10, and 0 takes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoreTest,
    ::testing::Values(
        // К 2, О 1, Т 2; column 8 is the centre, so premiums go on 9 and 10.
        ScoreCase{"plain", "КОТ", {}, false, 0, 5, "ВЕРНОЕ СЛОВО:   +5"},
        ScoreCase{"letterTimesTwo", "ОКТ", {{9, 2}}, false, 0, 7, "ВЕРНОЕ СЛОВО:   +7"},
        ScoreCase{"letterTimesThree", "ОКТ", {{9, 4}}, false, 0, 9, ""},
        ScoreCase{"blue", "КОТ", {{9, 3}}, false, 0, 10, "СИНЯЯ ПРЕМИЯ:   +5 x 2"},
        ScoreCase{"red", "КОТ", {{9, 5}}, false, 0, 15, "КРАСНАЯ ПРЕМИЯ:   +5 x 3"},
        ScoreCase{"twoReds", "КОТ", {{9, 5}, {10, 5}}, false, 0, 30, ""},
        ScoreCase{"twoBlues", "КОТ", {{9, 3}, {10, 3}}, false, 0, 20, ""},
        // Blue and red multiply by the same sum, 5, each: 5 x 5 x 5.
        ScoreCase{"blueAndRed", "КОТ", {{9, 3}, {10, 5}}, false, 0, 125, "КРАСНАЯ ПРЕМИЯ:   +25 x 5"},
        ScoreCase{"longWord", "АААААААЖ", {}, false, 0, 20, "ПРЕМИЯ ЗА ДЛИННОЕ СЛОВО:   +8"},
        ScoreCase{"sevenLettersNoLongPremium", "АААААЖЖ", {}, false, 0, 15, ""},
        ScoreCase{"overAByte", "ФФЩЩЖ", {{9, 5}, {10, 5}}, false, 0, 270 % 256, ""},
        ScoreCase{"greatWord", "ФФЩЩЖ", {}, false, 0, 45, "ПРОСТО ВЕЛИКОЛЕПНО !!!   +45"},
        ScoreCase{"hint3", "ФФ", {}, true, 3, 17, ""},
        ScoreCase{"hint5", "ФФ", {}, true, 5, 15, ""},
        ScoreCase{"hint7", "ФФ", {}, true, 7, 13, ""},
        ScoreCase{"hint10", "ФФ", {}, true, 10, 11, ""},
        ScoreCase{"hintUnlimited", "ФФ", {}, true, 11, 10, "ЗА ПОДСКАЗКУ !   -10"},
        ScoreCase{"hintNoAllowance", "ФФ", {}, true, 0, 20, "НЕПЛОХОЕ СЛОВО:   +20"},
        ScoreCase{"excellentWord", "ФФЖ", {}, false, 0, 25, "ОТЛИЧНОЕ СЛОВО:   +25"}),
    [](const ::testing::TestParamInfo<ScoreCase>& p) { return std::string(p.param.name); });

class ScoringTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    Harness::Get().Reset();
    LoadSamples();
  }
};

// The sounds are compared in order: the word is announced before the score starts counting.
// Visibility is checked because the word blinks meanwhile and could be left hidden.
TEST_F(ScoringTest, PlainWordAnnouncesWithItsSoundAndCounts) {
  WriteDictionaries({"КОТ"});
  Harness::Get().LayWord(8, 8, 1, "КОТ");
  Racks[1][1].Letter = C("А");
  CheckPlayerMove(1, GameStopped);
  EXPECT_EQ(Played(), (std::vector<std::string>{"SndGoodScore1", "SndScore2"}));
  EXPECT_EQ(Harness::Get().score->Font().Color(), 0x00FF00u);
  for (int x = 8; x <= 10; ++x) EXPECT_TRUE(CellImage(x, 8)->Visible());  // the blink ends shown
}

// The first word scored uses up the red cell. Across ОТ gets 3 x 3 = 9, then down ТО finds a plain
// cell and gets 3, for 12 in all. Had the premium lasted until the end of the move, the total
// would be 18.
TEST_F(ScoringTest, PremiumSharedByTwoWordsOfAMoveCountsOnce) {
  // Across ОТ on row 8 and down ТО on column 9 share the red cell (9, 8).
  WriteDictionaries({"ОТ", "ТО"});
  Board[9][8].Bonus = 5;
  Harness& h = Harness::Get();
  h.LayWord(8, 8, 1, "ОТ");
  h.Lay(9, 9, "О");
  Racks[1][1].Letter = C("А");
  CheckPlayerMove(1, GameStopped);
  ASSERT_TRUE(MoveAccepted);
  EXPECT_EQ(LaidWords[1][1].Score, 9);  // ОТ: 3 x 3
  EXPECT_EQ(LaidWords[2][1].Score, 3);  // ТО: plain afterwards
  EXPECT_EQ(Players[1].Score, 12);
}

// A negative amount lowers the total one count at a time to 20 - 5 = 15, and the label has to end
// on the same number as the stored score.
TEST_F(ScoringTest, ComputerCountsDownOnANegativeScore) {
  Players[2].Score = 20;
  AnimateScore(2, -5);
  EXPECT_EQ(Players[2].Score, 15);
  EXPECT_EQ(Harness::Get().score->Caption(), "15");
  EXPECT_EQ(Harness::Get().score->Font().Color(), 0xFF00FFu);
  EXPECT_EQ(Played(), std::vector<std::string>{"SndScore1"});
}

// Counting from 295 to 305 passes 300 on the way. The limit must neither stop the count nor flash
// again for the points above it.
TEST_F(ScoringTest, CountingPastTheLimitFlashesOnceAtTheLimit) {
  GameLimit = A("Score-300 ");
  Players[1].Score = 295;
  AnimateScore(1, 10);
  int blinks = 0;
  for (const std::string& s : Played()) blinks += s == "SndScoreLimit";
  EXPECT_EQ(blinks, 1);
  EXPECT_EQ(Players[1].Score, 305);
  EXPECT_TRUE(Harness::Get().score->Visible());  // an even number of toggles
}

// Reading stops at the first non-digit or after four digits, so 12345 acts as 1234. With no digits
// after the dash the limit is 0 and is reached at once, whereas a text without a score part sets
// no limit, even at 5000 points.
TEST(ScoreLimit, IsReadFromTheDigitsAfterTheDash) {
  struct {
    const char* limit;
    int score;
    bool reached;
  } cases[] = {
      {"Score-300 ", 300, true},       {"Score-300 ", 299, false},
      {"Score-300  Move-5 ", 300, true}, {"Score-1000 ", 999, false},
      {"Score-12345 ", 1234, true},    {"Score-12345 ", 1233, false},
      {"Time-30 ", 5000, false},       {"", 5000, false},
      {" Move-5 ", 5000, false},
      // One digit followed by the per-move limit: the digit, not no limit.
      {"Score-5  Move-3 ", 4, false},  {"Score-5  Move-3 ", 5, true},
      {"Score-", 0, true},
  };
  for (const auto& c : cases) {
    GameLimit = c.limit;
    for (TPlayer& p : Players) p = TPlayer();
    Players[2].Score = static_cast<std::uint16_t>(c.score);
    // CheckScoreLimit reports through its argument, so the flag starts false in each case and a
    // true from the previous one cannot carry over.
    bool reached = false;
    CheckScoreLimit(reached);
    EXPECT_EQ(reached, c.reached) << c.limit << " " << c.score;
  }
}

// A tie gives 0, also at 0:0. Otherwise the result is 1 or 2 for the leading player, but 5 when
// player 2 leads in mode 0 and when player 1 leads in demo mode.
TEST(GetLeader, NamesTheSingleHighestScore) {
  struct {
    int a, b;
    std::uint8_t mode;
    bool demo;
    std::uint8_t leader;
  } cases[] = {
      {120, 120, 0, false, 0}, {130, 120, 0, false, 1}, {120, 130, 0, false, 5},
      {120, 130, 1, false, 2}, {130, 120, 0, true, 5},  {0, 0, 1, false, 0},
  };
  for (const auto& c : cases) {
    for (TPlayer& p : Players) p = TPlayer();
    Players[1].Score = static_cast<std::uint16_t>(c.a);
    Players[2].Score = static_cast<std::uint16_t>(c.b);
    GameMode = c.mode;
    DemoMode = c.demo;
    EXPECT_EQ(GetLeader(), c.leader) << c.a << ":" << c.b;
  }
  // DemoMode is global and would stay set for the tests that follow, whichever case came last in
  // the table.
  DemoMode = false;
}

}  // namespace
