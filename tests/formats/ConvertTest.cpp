/*
 * Checks the step from an old save record to the current layout, and the two helpers that supply
 * values the old layout lacks: a score for each laid word and a hint allowance. Scores are parsed
 * from one text per player and matched to word rows by position, so the order of groups is what
 * links a score to its word. The conversion tests start from a valid fixture record, alter a few
 * fields, and compare the result field by field or expect a particular exception.
 */
#include <gtest/gtest.h>

#include <vector>

#include "formats/SaveRecord.h"
#include "tests/formats/SaveFixtures.h"

using namespace formats;

namespace {

struct ScoreCase {
  const char* text;
  std::vector<int> first;  // the leading rows; every later row scores 0
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScoreCase.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class WordScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(WordScores, RowsTakeTheGroupsInOrder) {
  const auto scores = ParseWordScores(GetParam().text);
  for (std::size_t row = 0; row < scores.size(); ++row) {
    // Rows past the end of the expected list must be 0, so an empty list demands zeros throughout.
    int expected = row < GetParam().first.size() ? GetParam().first[row] : 0;
    ASSERT_EQ(scores[row], expected) << "row " << row + 1;
  }
}

// Cases are named by index because the texts hold characters a test name may not contain.
INSTANTIATE_TEST_SUITE_P(
    Texts, WordScores,
    ::testing::Values(
        ScoreCase{"", {}}, ScoreCase{"no groups at all + 5", {}}, ScoreCase{"(+7)", {7}},
        // the portrait hint form: a header, then a word and its group per line
        ScoreCase{"\xC2\xFB\xEB\xEE\xE6\xE5\xED\xED\xFB\xE5:\r----\r\xCA\xCE\xD2  (+7)\r\xD1\xCE\xCD  (+12)",
                  {7, 12}},
        ScoreCase{"(+0)(+255)(+ 9)", {0, 255, 9}},
        // text between groups, and a "+" inside a group, count only up to the ")"
        ScoreCase{"a+1) b+2)c+3)", {1, 2, 3}},
        // more groups than rows: only 50 are read
        ScoreCase{"(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)"
                  "(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)"
                  "(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+1)(+2)(+3)",
                  std::vector<int>(50, 1)}),
    [](const ::testing::TestParamInfo<ScoreCase>& p) { return "text" + std::to_string(p.index); });

TEST(WordScoresMalformed, EveryBadGroupThrows) {
  // A blank is accepted before the digits, as in "(+ 9)", but not after them; 255 is the largest
  // score, and one bad group spoils a text whose earlier groups are good.
  for (const char* text : {"(+)", "(+x)", "(+7 )", ")(+7)", "7)", "(+-5)", "(+256)", "(+7)(+1a)", "(+$1F)"})
    EXPECT_THROW(ParseWordScores(text), EScoreTextError) << text;
}

TEST(HintAllowance, SmallestAllowanceNotBelowTheHintsLeft) {
  // Indexed by hints left: 4 gives 5, 8 gives 10, and 11 gives 11.
  const int expected[12] = {0, 3, 3, 3, 5, 5, 7, 7, 10, 10, 10, 11};
  for (int left = 0; left <= 11; ++left)
    EXPECT_EQ(AllowanceForHintsLeft(static_cast<std::uint8_t>(left)), expected[left]) << left;
}

TEST(ConvertOldSave, MapsEveryField) {
  auto old = fixtures::ValidOldSave("x(+12) y(+3)");
  old->WordTexts[1] = "(+40)";
  old->WordTexts[2] = "(+9)(+9)";  // players 3 and 4 score nothing, whatever they hold
  old->OldLaidWords[1][0] = {fixtures::Codes("ДА"), 1, 2, 1, 2};
  old->OldLaidWords[49][1] = {fixtures::Codes("ЯК"), 14, 15, 15, 1};
  // A one-letter word, whose first and last squares coincide.
  old->OldLaidWords[10][2].Word = fixtures::Codes("Ы");
  old->OldLaidWords[10][2].First = old->OldLaidWords[10][2].Last = old->OldLaidWords[10][2].Line = 3;
  old->OldLaidWords[10][2].Dir = 1;
  old->HintsLeft = 4;
  old->HintUsed = true;
  old->GamePhase = 13;

  const TSaveRecord r = ConvertOldSaveRecord(*old);
  EXPECT_EQ(r.SaveDate.view(), old->SaveDate.view());
  EXPECT_EQ(r.SaveTime.view(), old->SaveTime.view());
  EXPECT_EQ(r.Description.view(), old->Description.view());
  EXPECT_EQ(r.GameLimit.view(), "Score-300 ");
  EXPECT_EQ(r.Clock2Caption.view(), "00:12");
  EXPECT_EQ(r.ClockMinutes, 12);
  EXPECT_EQ(r.Board, old->Board);
  EXPECT_EQ(r.Players, old->Players);
  EXPECT_EQ(r.Racks, old->Racks);
  EXPECT_EQ(r.TileStates, old->TileStates);
  EXPECT_EQ(r.ControlVisible, old->ControlVisible);
  EXPECT_EQ(r.CurrentPlayer, 1);
  EXPECT_TRUE(r.HintUsed);
  EXPECT_EQ(r.GamePhase, 13);
  EXPECT_EQ(r.HintShowDelay, 200);
  EXPECT_EQ(r.HintsLeft, 4);
  EXPECT_EQ(r.HintAllowance, 5);
  EXPECT_EQ(r.Reserved, (std::array<std::uint8_t, 5>{}));

  EXPECT_EQ(r.LaidWords[0][0], (TLaidWord{fixtures::Codes("КОТ"), 7, 9, 8, 1, 12}));
  // The 3 comes from the second group of "x(+12) y(+3)", paired with the second row.
  EXPECT_EQ(r.LaidWords[1][0], (TLaidWord{fixtures::Codes("ДА"), 1, 2, 1, 2, 3}));
  EXPECT_EQ(r.LaidWords[0][1].Score, 40);  // a score for an empty row too
  // Player 2's text has a single group, so this far row scores 0.
  EXPECT_EQ(r.LaidWords[49][1], (TLaidWord{fixtures::Codes("ЯК"), 14, 15, 15, 1, 0}));
  EXPECT_EQ(r.LaidWords[10][2], (TLaidWord{fixtures::Codes("Ы"), 3, 3, 3, 1, 0}));
  EXPECT_EQ(r.LaidWords[0][2].Score, 0);
  // The old rows filled above end at index 49; later ones must stay default.
  for (int row = 50; row < kLaidWordRows; ++row)
    for (int p = 0; p < kPlayerSlots; ++p) ASSERT_EQ(r.LaidWords[row][p], TLaidWord{}) << row;
  EXPECT_NO_THROW(CheckSaveRecord(r));
}

TEST(ConvertOldSave, ContentThatIsNoSaveIsRefusedBeforeTheTexts) {
  // a file of the right size with arbitrary bytes, and a malformed text too
  std::vector<std::uint8_t> junk(TOldSaveRecord::Size, ')');
  auto old = std::make_unique<TOldSaveRecord>();
  // Read stands outside EXPECT_THROW: it must take these bytes, and the conversion must refuse
  // them.
  old->Read(junk.data());
  EXPECT_THROW(ConvertOldSaveRecord(*old), ESaveRecordError);

  auto bad = fixtures::ValidOldSave("(+12)");
  // With both the board and the text bad, the expected type shows which check comes first.
  bad->Board[8][8].Image = 999;
  bad->WordTexts[0] = "(+x)";
  EXPECT_THROW(ConvertOldSaveRecord(*bad), ESaveRecordError);

  auto malformed = fixtures::ValidOldSave("(+x)");
  EXPECT_THROW(ConvertOldSaveRecord(*malformed), EScoreTextError);
}

}  // namespace
