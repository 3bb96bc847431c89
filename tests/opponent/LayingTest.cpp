// Choosing and laying the move: ties, strength 3 laying several words,
// queued cross words, the end of a game while laying, the seven-tile premium.
#include "OpponentTest.h"
#include "platform/vcl/Timer.h"

using namespace opptest;
using namespace VirtOpp;

namespace {

std::vector<std::string> Logged(std::uint8_t player) {
  std::vector<std::string> out;
  for (int r = 1; r <= 100 && !LaidWords[r][player].Word.empty(); ++r)
    out.push_back(Text(LaidWords[r][player].Word.view()));
  return out;
}

// КОТ across row 8 from column 7 (logged for player 1); the computer, player
// 2, moves next with the given rack.
void BoardWithKot(const char* rack) {
  LayWord("КОТ", 7, 8, 1);
  SetRack(2, rack);
  CurrentPlayer = 2;
}

struct TieCase {
  std::vector<std::string> dictionary;
  const char* laid;
};

class StableTies : public OpponentTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(StableTies, EqualEstimatesKeepTheOrderTheyWereFoundIn) {
  WriteDictionaries(GetParam().dictionary);
  BoardWithKot("АИ");
  Intellect = 2;
  bool stopped = false;
  ComputerMove(2, 1, stopped);
  EXPECT_EQ(Logged(2), (std::vector<std::string>{GetParam().laid}));
}

// КА and КИ both go down from the К and both estimate 3.
INSTANTIATE_TEST_SUITE_P(Table, StableTies,
                         ::testing::Values(TieCase{{"КА", "КИ"}, "КА"}, TieCase{{"КИ", "КА"}, "КИ"}));

struct StrengthCase {
  int intellect;
  std::vector<std::string> laid;
  int score;
};

class Strength : public OpponentTest, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(Strength, StrengthThreeLaysEveryCandidateThatStillPasses) {
  WriteDictionaries({"КА", "ТИ"});
  BoardWithKot("АИ");
  Intellect = static_cast<std::uint8_t>(GetParam().intellect);
  bool stopped = false;
  ComputerMove(2, 1, stopped);
  EXPECT_EQ(Logged(2), GetParam().laid);
  EXPECT_EQ(BoardSnapshot.WordCount, GetParam().laid.size());
  EXPECT_EQ(Players[2].Score, GetParam().score);
  EXPECT_EQ(Board[7][9].Letter, static_cast<std::uint8_t>(W("А")[0]));
}

INSTANTIATE_TEST_SUITE_P(Table, Strength,
                         // 3 points a word; laying the rack's last tile earns the premium of 15.
                         ::testing::Values(StrengthCase{2, {"КА"}, 3}, StrengthCase{3, {"КА", "ТИ"}, 3 + 3 + 15}));

TEST_F(OpponentTest, AFailedTrialLeavesTheBoardAsItWas) {
  // КА is not in the dictionary: nothing passes and the computer exchanges.
  WriteDictionaries({"КИТ"});
  BoardWithKot("АИ");
  Intellect = 2;
  Candidates.clear();
  TCandidate c;
  c.Word = W("КА");
  c.Start = 8;
  c.Line = 7;
  c.Dir = 2;
  c.Score = 3;
  Candidates.push_back(c);
  bool stopped = false;
  EXPECT_FALSE(PlayBestCandidate(2, stopped));
  EXPECT_EQ(Board[7][9].WorkLetter, kBlank);
  EXPECT_EQ(Board[7][9].Letter, kBlank);
  EXPECT_EQ(RackText(2), "АИ.....");
}

struct QueuedCase {
  int first, last;  // the queued ОН on row 5
  bool kept;
};

class QueuedCrossWord : public OpponentTest, public ::testing::WithParamInterface<QueuedCase> {};

TEST_P(QueuedCrossWord, IsDroppedOnlyWhereTheLaterWordCoversIt) {
  WriteDictionaries({"ЗОНТ"});
  LayWord("З", 9, 5, 1);
  SetRack(2, "ОНТ");
  CurrentPlayer = 2;
  FirstMove = false;
  for (TMoveWord& m : MoveWords) m = TMoveWord();
  MoveWords[1].Word = W("ОН");
  MoveWords[1].Line = 5;
  MoveWords[1].First = static_cast<std::uint8_t>(GetParam().first);
  MoveWords[1].Last = static_cast<std::uint8_t>(GetParam().last);
  MoveWords[1].Dir = 1;
  TCandidate c;
  c.Word = W("ЗОНТ");
  c.Start = 9;
  c.Line = 5;
  c.Dir = 1;
  for (int i = 0; i < 4; ++i) Board[9 + i][5].WorkLetter = static_cast<std::uint8_t>(c.Word[static_cast<std::size_t>(i)]);
  CandidateArray = {c};
  WorkRack = Racks[2];
  bool stopped = false;
  ASSERT_TRUE(VerifyAndPlaceMove(2, c, 0, stopped, false, false));
  EXPECT_EQ(Logged(2), (std::vector<std::string>{"ЗОНТ"}));
  EXPECT_EQ(!MoveWords[1].Word.empty(), GetParam().kept);
}

// ОН elsewhere on the row is another word; ОН inside ЗОНТ is part of it.
INSTANTIATE_TEST_SUITE_P(Table, QueuedCrossWord,
                         ::testing::Values(QueuedCase{2, 3, true}, QueuedCase{10, 11, false}));

TEST_F(OpponentTest, AGameEndedFromOutsideWhileLayingLaysNoFurtherWord) {
  WriteDictionaries({});
  SetRack(2, "ДАОН");
  CurrentPlayer = 2;
  auto queue = [](int i, const char* w, int row) {
    MoveWords[i].Word = W(w);
    MoveWords[i].Line = static_cast<std::uint8_t>(row);
    MoveWords[i].First = 2;
    MoveWords[i].Last = 3;
    MoveWords[i].Dir = 1;
    Board[2][row].WorkLetter = static_cast<std::uint8_t>(W(w)[0]);
    Board[3][row].WorkLetter = static_cast<std::uint8_t>(W(w)[1]);
  };
  for (TMoveWord& m : MoveWords) m = TMoveWord();
  queue(1, "ДА", 3);
  queue(2, "ОН", 10);
  // The game clock runs out while the first word's score is being counted.
  vcl::TTimer countdown(nullptr);
  countdown.SetInterval(100);
  countdown.OnTimer = [&](vcl::TObject*) {
    GameStopped = true;
    countdown.SetEnabled(false);
  };
  countdown.SetEnabled(true);
  VerifyAndPlaceMove(2, TCandidate(), 0, GameStopped, true, false);
  EXPECT_TRUE(GameStopped);
  EXPECT_EQ(Logged(2), (std::vector<std::string>{"ДА"}));
  EXPECT_EQ(Board[2][10].Letter, kBlank);
}

TEST_F(OpponentTest, EmptyingTheRackEarnsFifteenAndTheSearchReportsItRuns) {
  WriteDictionaries({"КОЛОКОЛ"});
  SetRack(2, "КОЛОКОЛ");
  CurrentPlayer = 2;
  Intellect = 2;
  bool seenRunning = false;
  vcl::TTimer probe(nullptr);
  probe.SetInterval(10);
  probe.OnTimer = [&](vcl::TObject*) { seenRunning = seenRunning || ComputerMoveRunning(); };
  probe.SetEnabled(true);
  bool stopped = false;
  ComputerMove(2, 1, stopped);
  probe.SetEnabled(false);
  EXPECT_TRUE(seenRunning);
  EXPECT_FALSE(ComputerMoveRunning());
  EXPECT_EQ(Logged(2), (std::vector<std::string>{"КОЛОКОЛ"}));
  // К 2 О 1 Л 2 О 1 К 2 О 1 Л 2 on plain cells and the centre, then +15.
  EXPECT_EQ(Players[2].Score, 11 + 15);
  EXPECT_EQ(CountEmptyRackSlots(2), 7);
  for (bool emptied : BoardSnapshot.RackEmptied) EXPECT_TRUE(emptied);
  EXPECT_EQ(LaidWords[1][2].First, 8);
}

}  // namespace
