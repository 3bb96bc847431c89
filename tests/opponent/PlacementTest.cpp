// Placing collected words along a line: anchors, bounds, the first move,
// the hint's stricter rules and the estimate with its word factors.
#include "OpponentTest.h"

using namespace opptest;
using namespace VirtOpp;

namespace {

// Words to place on row 5, with anchors at the given columns.
void PrepareRow(std::vector<std::string> utf8Words, std::vector<int> anchors) {
  PickedWords.clear();
  for (const std::string& w : utf8Words) PickedWords.push_back(W(w));
  AnchorPos.Fill(0);
  for (std::size_t i = 0; i < anchors.size(); ++i) AnchorPos[static_cast<int>(i) + 1] = static_cast<std::uint8_t>(anchors[i]);
  ScanY = 5;
  FirstMove = false;
  Candidates.clear();
}

struct EstimateCase {
  const char* name;
  std::vector<std::pair<int, std::uint8_t>> bonuses;  // column on row 5, kind
  int score;
};

class Estimate : public OpponentTest, public ::testing::WithParamInterface<EstimateCase> {};

TEST_P(Estimate, FollowsTheRunningWordPremiumAfterEachNewTile) {
  const EstimateCase& c = GetParam();
  WriteDictionaries({});
  LayWord("К", 2, 5, 1);
  for (auto [x, kind] : c.bonuses) Board[x][5].Bonus = kind;
  SetRack(1, "ОТЕЛ");
  PrepareRow({"КОТЕЛ"}, {2});  // К 2, О 1, Т 2, Е 1, Л 2: 8 on plain cells
  PlaceCandidates(1, 1);
  ASSERT_EQ(Candidates.size(), 1u) << c.name;
  EXPECT_EQ(Candidates[0].Score, c.score) << c.name;
  EXPECT_EQ(Candidates[0].Start, 2);
  for (const TRackTile& t : Racks[1]) EXPECT_EQ(t.Marked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Estimate,
    ::testing::Values(EstimateCase{"plain", {}, 8}, EstimateCase{"letter x2 on T", {{4, 2}}, 10},
                      EstimateCase{"letter x3 on T", {{4, 4}}, 12},
                      EstimateCase{"blue then red", {{3, 3}, {4, 5}}, 16},
                      EstimateCase{"red then blue", {{3, 5}, {4, 3}}, 24},
                      EstimateCase{"blue, blue", {{3, 3}, {4, 3}}, 64},
                      EstimateCase{"red, red", {{3, 5}, {4, 5}}, 144},
                      EstimateCase{"three blues, modulo 256", {{3, 3}, {4, 3}, {5, 3}}, 128}));

TEST_F(OpponentTest, AWordIsAlignedByTheFirstOccurrenceOfTheAnchorLetterAndStaysOnTheBoard) {
  WriteDictionaries({});
  LayWord("О", 2, 5, 1);
  LayWord("О", 14, 5, 1);
  SetRack(1, "КОЛКЛОН");
  // КОЛОКОЛ has О first at 2: over column 2 it starts at column 1.
  PrepareRow({"КОЛОКОЛ"}, {2});
  PlaceCandidates(1, 1);
  ASSERT_EQ(Candidates.size(), 1u);
  EXPECT_EQ(Candidates[0].Start, 1);
  // Over column 14, ОКНО would end at 17; НО ends at 14.
  PrepareRow({"ОКНО", "НО"}, {14});
  PlaceCandidates(1, 1);
  ASSERT_EQ(CandidateWords(), (std::vector<std::string>{"НО"}));
  EXPECT_EQ(Candidates[0].Start, 13);
  // Over column 1 КОЛОКОЛ would start at column 0.
  Board[2][5].Letter = Board[2][5].WorkLetter = kBlank;
  Board[2][5].Free = 1;
  LayWord("О", 1, 5, 1);
  PrepareRow({"КОЛОКОЛ"}, {1});
  PlaceCandidates(1, 1);
  EXPECT_TRUE(Candidates.empty());
}

TEST_F(OpponentTest, OneRecordPerWordAtTheFirstAnchorWhereItFits) {
  WriteDictionaries({});
  LayWord("О", 3, 5, 1);
  LayWord("О", 9, 5, 1);
  SetRack(1, "Н");
  PrepareRow({"ОН"}, {3, 9});
  PlaceCandidates(1, 1);
  ASSERT_EQ(Candidates.size(), 1u);
  EXPECT_EQ(Candidates[0].Start, 3);
}

TEST_F(OpponentTest, RackStarsStandInForMissingLettersOneEach) {
  WriteDictionaries({});
  LayWord("К", 2, 5, 1);
  SetRack(1, "О**");
  PrepareRow({"КОТЫ", "КОТЫЛЬ"}, {2});
  PlaceCandidates(1, 1);
  EXPECT_EQ(CandidateWords(), (std::vector<std::string>{"КОТЫ"}));
  // The star is valued as the letter it stands for: К 2 + О 1 + Т 2 + Ы 5.
  EXPECT_EQ(Candidates[0].Score, 10);
}

TEST_F(OpponentTest, AHintOffersOnlyPlacementsThatAreLegalAsTheyStand) {
  WriteDictionaries({});
  LayWord("К", 2, 5, 1);
  LayWord("Д", 4, 4, 1);  // above the Т of КОТ
  SetRack(1, "ОТ");
  PrepareRow({"КОТ"}, {2});
  PlaceCandidates(1, 1);
  EXPECT_EQ(CandidateWords(), (std::vector<std::string>{"КОТ"})) << "outside a hint the check decides";

  HintUsed = true;
  PrepareRow({"КОТ"}, {2});
  PlaceCandidates(1, 1);
  EXPECT_TRUE(Candidates.empty()) << "a new tile beside a letter across the line";

  Board[4][4].Letter = Board[4][4].WorkLetter = kBlank;
  Board[4][4].Free = 1;
  PrepareRow({"КОТ"}, {2});
  PlaceCandidates(1, 1);
  EXPECT_EQ(CandidateWords(), (std::vector<std::string>{"КОТ"}));

  LaidWords[2][2].Word = W("КОТ");  // already on the board
  PrepareRow({"КОТ"}, {2});
  PlaceCandidates(1, 1);
  EXPECT_TRUE(Candidates.empty()) << "a word already laid";
}

struct EndTouchCase {
  const char* name;
  const char* word;  // placed on row 5 over ДИАСПОРА (columns 2..9) with a rack of З and О
  int anchor;        // the column of the letter it is aligned on
  bool freePlacement, hint;
  bool offered;
};

void PrintTo(const EndTouchCase& c, std::ostream* os) { *os << c.name; }

class EndTouch : public OpponentTest, public ::testing::WithParamInterface<EndTouchCase> {};

// A placement whose word runs on into a laid letter at either end: outside a
// hint the check decides (frames delimit words under free placement); a hint
// offers it never, whichever of its letters is the new tile.
TEST_P(EndTouch, AHintNeverOffersAWordThatRunsIntoALetterAtItsEnds) {
  const EndTouchCase& c = GetParam();
  WriteDictionaries({});
  LayWord("ДИАСПОРА", 2, 5, 1);
  SetRack(1, "ЗО");
  FreePlacement = c.freePlacement;
  HintUsed = c.hint;
  PrepareRow({c.word}, {c.anchor});
  PlaceCandidates(1, 1);
  EXPECT_EQ(Candidates.size(), c.offered ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndTouch,
    ::testing::Values(
        // АЗ on the last А reads ДИАСПОРАЗ; ОД on the first Д reads ОДИАСПОРА.
        EndTouchCase{"TailFreeHint", "АЗ", 9, true, true, false},
        EndTouchCase{"HeadFreeHint", "ОД", 2, true, true, false},
        EndTouchCase{"TailFreeMove", "АЗ", 9, true, false, true},
        EndTouchCase{"TailHint", "АЗ", 9, false, true, false},
        EndTouchCase{"HeadFreeMove", "ОД", 2, true, false, true},
        EndTouchCase{"TailMove", "АЗ", 9, false, false, false}),
    [](const ::testing::TestParamInfo<EndTouchCase>& i) { return std::string(i.param.name); });

TEST_F(OpponentTest, FirstMoveWordsGoOverTheCentre) {
  WriteDictionaries({});
  SetRack(1, "ДАКОТЕЛ");
  PickedWords = {W("ДА"), W("КОТ"), W("КОТЕЛ")};
  FirstMove = true;
  Candidates.clear();
  PlaceCandidates(1, 2);
  ASSERT_EQ(Candidates.size(), 3u);
  const int starts[] = {7, 6, 8};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Candidates[static_cast<std::size_t>(i)].Start, starts[i]) << i;
    EXPECT_EQ(Candidates[static_cast<std::size_t>(i)].Line, 8);
    EXPECT_EQ(Candidates[static_cast<std::size_t>(i)].Dir, 2);
  }
  // The estimate is read along row 8 whatever the direction.
  Board[9][8].Bonus = 2;
  Candidates.clear();
  PickedWords = {W("КОТЕЛ")};
  PlaceCandidates(1, 2);
  EXPECT_EQ(Candidates[0].Score, 9);  // О doubled on (9, 8)
}

TEST_F(OpponentTest, AOneLetterWordIsNeverAFirstMove) {
  WriteDictionaries({"А", "АД", "ДА"});
  SetRack(1, "АД");
  Intellect = 2;
  bool stopped = false;
  ComputerMove(1, 2, stopped);
  std::vector<std::string> words = CandidateWords();
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::string>{"АД", "ДА"}));
  for (const TCandidate& c : Candidates) {
    const int first = c.Start, last = c.Start + static_cast<int>(c.Word.size()) - 1;
    EXPECT_TRUE(first <= 8 && last >= 8) << "covers the centre";
  }
}

}  // namespace
