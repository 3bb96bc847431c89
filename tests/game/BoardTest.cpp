// Letter coding, board reading, committing and logging, exchange, the helpers.
#include <gtest/gtest.h>

#include "Harness.h"
#include "game/Routines.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/TestSupport.h"

using namespace gametest;

namespace {

// Gives each test a fresh temporary directory, a reset harness and loaded sound samples. The base
// SetUp runs first. Tests change global game state such as Board and Racks directly, so they count
// on this reset.
class BoardTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    h.Reset();
    LoadSamples();
  }
  Harness& h = Harness::Get();
};

TEST(LetterCoding, ConvertsBothWays) {
  EXPECT_EQ(ConvertWordCoding(A("АЯ"), 0), "\x80\x9F");
  EXPECT_EQ(ConvertWordCoding("\x80\x9F", 1), A("АЯ"));
  EXPECT_EQ(ConvertWordCoding(A("К*Т"), 0), "\x8A*\x92");
  EXPECT_EQ(ConvertWordCoding("\x8A*\x92", 1), A("К*Т"));
  EXPECT_EQ(ConvertWordCoding("", 0), "");
  // A blank is converted as well: 0x20 less 0x40 wraps around in one byte to 0xE0. The star is the
  // exception and stays itself in both directions.
  EXPECT_EQ(ConvertWordCoding(" ", 0), "\xE0");
  EXPECT_EQ(ConvertWordCoding(A("а"), 0), "\xA0");
}

TEST(LetterTables, HoldOneTileSet) {
  int tiles = 0;
  for (std::uint8_t n : LetterCounts) tiles += n;
  // The sum includes the ten stars, so 128 tiles carry a letter.
  EXPECT_EQ(tiles, 138);
  EXPECT_EQ(LetterCounts[kStar], 10);
  EXPECT_EQ(LetterValue(C("Ф")), 10);
  EXPECT_EQ(LetterValue(kStar), 0);
  EXPECT_EQ(LetterValue(0x20), 0);
  EXPECT_EQ(CellLeft(1), 191);
  EXPECT_EQ(CellTop(1), 63);
  // Cells are 28 pixels apart, so column 15 starts at 191 + 14 * 28 = 583 and row 15 at 63 + 14 *
  // 28 = 455.
  EXPECT_EQ(CellLeft(15), 583);
  EXPECT_EQ(CellTop(15), 455);
}

TEST_F(BoardTest, EmptyRackSlotsAreCounted) {
  EXPECT_EQ(CountEmptyRackSlots(1), 7);
  for (TRackTile& t : Racks[1]) t.Letter = C("А");
  EXPECT_EQ(CountEmptyRackSlots(1), 0);
  // Only the letter decides whether a slot counts as empty; the other slot fields are not set
  // here.
  Racks[1][3].Letter = kBlank;
  EXPECT_EQ(CountEmptyRackSlots(1), 1);
}

TEST_F(BoardTest, RandomBagCellFindsOnlyEmptySlotsAndGivesUpOnAFullField) {
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) Board[x][y].BagLetter = C("А");
  // With a single blank cell left the random choice has one possible result, which lets the test
  // expect exact coordinates.
  Board[4][11].BagLetter = kBlank;
  std::uint8_t X = 0, Y = 0;
  ASSERT_TRUE(RandomBagCell(X, Y));
  EXPECT_EQ(X, 4);
  EXPECT_EQ(Y, 11);
  Board[4][11].BagLetter = C("Б");
  // A full field must end in false and not in an endless search. X is set to 0, so the earlier
  // result does not survive the failure.
  EXPECT_FALSE(RandomBagCell(X, Y));
  EXPECT_EQ(X, 0);
}

TEST_F(BoardTest, ExtractWordReadsTheRunThroughACell) {
  h.LayWord(3, 5, 1, "КОТ");
  // Starting from the first, middle or last letter must give the same word and limits, so the run
  // is followed both ways from the cell.
  for (std::uint8_t x = 3; x <= 5; ++x) {
    std::uint8_t first = 0, last = 0;
    bool taken = false;
    rtl::ShortString<16> word;
    ExtractWord(x, 5, 1, first, last, taken, word);
    EXPECT_EQ(word.view(), W("КОТ"));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 5);
    ExtractWord(x, 5, 2, first, last, taken, word);  // one neighbour: no word down
    EXPECT_TRUE(word.empty());
  }
  h.LayWord(13, 9, 1, "ДА");
  h.Committed(15, 9, "Т");  // a run to the last column ends there
  std::uint8_t first = 0, last = 0;
  bool taken = false;
  rtl::ShortString<16> word;
  ExtractWord(13, 9, 1, first, last, taken, word);
  EXPECT_EQ(word.view(), W("ДАТ"));
  EXPECT_EQ(last, 15);
  h.Lay(8, 2, "Я");  // alone: a one-letter word both ways
  for (std::uint8_t dir : {1, 2}) {
    ExtractWord(8, 2, dir, first, last, taken, word);
    EXPECT_EQ(word.view(), W("Я"));
    // The limits are columns for direction 1 and rows for direction 2, so the single letter at (8,
    // 2) gives 8 across and 2 down.
    EXPECT_EQ(first, dir == 1 ? 8 : 2);
  }
}

// A word frame of free placement over columns x1..x2 of row y, its cells marked across.
vcl::TShape* AcrossFrame(int x1, int x2, int y) {
  // The frame has no owner, so the test that draws it must delete it and clear SelectShapes. It
  // reaches one pixel beyond the cells: columns 1 to 2 give a width of 28 + 26 = 54.
  auto* s = new vcl::TShape(nullptr);
  s->SetBounds(CellLeft(x1) - 1, CellTop(y) - 1, CellLeft(x2) - CellLeft(x1) + 26, 26);
  SelectShapes.push_back(s);
  for (int x = x1; x <= x2; ++x) WordMarks[x][y] = 1;
  return s;
}

TEST_F(BoardTest, FramesOfFreePlacementDelimitWords) {
  FreePlacement = true;
  // Five letters stand in a row without a gap, so only the frames can tell where one word ends and
  // the next begins.
  h.LayWord(1, 4, 1, "АБВГД");
  vcl::TShape* f1 = AcrossFrame(1, 2, 4);
  vcl::TShape* f2 = AcrossFrame(3, 5, 4);
  std::uint8_t first = 0, last = 0;
  bool taken = false;
  rtl::ShortString<16> word;
  ExtractWord(2, 4, 1, first, last, taken, word);
  EXPECT_EQ(word.view(), W("АБ"));
  // Reading a word sets the hint of its frame to "x", which marks that frame as used up for later
  // reads.
  EXPECT_EQ(f1->Hint(), "x");
  ExtractWord(4, 4, 1, first, last, taken, word);
  EXPECT_EQ(word.view(), W("ВГД"));
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 5);
  EXPECT_EQ(f2->Hint(), "x");
  ExtractWord(4, 4, 2, first, last, taken, word);  // marked across: nothing down
  EXPECT_TRUE(word.empty());
  // A mark of 3 lets the cell be read down although a word across also uses it. The read reports
  // this through taken and leaves the mark at 2.
  WordMarks[4][4] = 3;
  ExtractWord(4, 4, 2, first, last, taken, word);
  EXPECT_TRUE(taken);
  EXPECT_EQ(WordMarks[4][4], 2);
  for (vcl::TShape* s : SelectShapes) delete s;
  // The list is global and would otherwise keep pointers to the deleted shapes.
  SelectShapes.clear();
}

// Frames left from earlier reads can end the word found behind a cell before
// the cell; that word is not the cell's, and its frame is left for it.
struct FrameBeforeCase {
  const char* name;
  int frame1Last;     // the unread frame from column 1
  bool marksCleared;  // as after the trial that drew the frames; else the cell is marked across
};

void PrintTo(const FrameBeforeCase& c, std::ostream* os) { *os << c.name; }

// Joins the board fixture with the parameter interface, so each case also starts from a reset
// board.
class FrameBefore : public BoardTest, public ::testing::WithParamInterface<FrameBeforeCase> {};

TEST_P(FrameBefore, AWordEndingBeforeTheCellIsNotReadForIt) {
  const FrameBeforeCase& c = GetParam();
  FreePlacement = true;
  h.LayWord(1, 4, 1, "АБВГД");
  vcl::TShape* unread = AcrossFrame(1, c.frame1Last, 4);
  // The frame that holds the cell in column 3 already counts as read, so the search is left with
  // the unread one that starts at column 1.
  AcrossFrame(3, 5, 4)->SetHint("x");  // read already
  if (c.marksCleared)
    for (int x = 1; x <= 5; ++x) WordMarks[x][4] = 0;
  std::uint8_t first = 0, last = 0;
  bool taken = false;
  rtl::ShortString<16> word;
  ExtractWord(3, 4, 1, first, last, taken, word);
  // The limits are cast to int because a std::uint8_t would be printed as a character.
  EXPECT_TRUE(word.empty()) << "read " << word.size() << " letters at " << int(first) << ".." << int(last);
  // Had the frame been marked here, the word it really encloses could no longer be read from its
  // own cells.
  EXPECT_EQ(unread->Hint(), "");
  for (vcl::TShape* s : SelectShapes) delete s;
  SelectShapes.clear();
}

INSTANTIATE_TEST_SUITE_P(Table, FrameBefore,
                         ::testing::Values(
                             // Outside a frame the read one still ends the word where it begins.
                             FrameBeforeCase{"FrameBeginsAtTheCell", 4, true},
                             // In a frame, the unread frame behind it ends first.
                             FrameBeforeCase{"FrameBehindEndsFirst", 2, false}),
                         [](const ::testing::TestParamInfo<FrameBeforeCase>& i) { return std::string(i.param.name); });

TEST_F(BoardTest, AnchoringCountsCommittedLettersExaminedCellsAndTheCentre) {
  h.LayWord(6, 8, 1, "КОТ");  // over the centre (8, 8)
  for (int x = 6; x <= 8; ++x) Board[x][8].IsNew = 1;
  // With all three cells new, the word is anchored only while the fourth argument is true.
  EXPECT_TRUE(IsWordAnchored(8, 6, 8, true, 1));
  EXPECT_FALSE(IsWordAnchored(8, 6, 8, false, 1));
  // One cell that is not new is enough to anchor the word without that argument, though the same
  // cells give false for direction 3.
  Board[7][8].IsNew = 0;
  EXPECT_TRUE(IsWordAnchored(8, 6, 8, false, 1));
  EXPECT_FALSE(IsWordAnchored(8, 6, 8, false, 3));
}

TEST_F(BoardTest, IsWordLaidReportsTheLaterEntryInPlayerThenRowOrder) {
  // Player 2's entry is added first on purpose. The result must follow the order of the scan,
  // where the last match wins, and not the order of adding.
  AddLaidWord(2, W("КОТ"), 1, 3, 4, 1, 5);
  AddLaidWord(1, W("КОТ"), 7, 9, 10, 2, 5);
  AddLaidWord(1, W("КИТ"), 2, 4, 6, 1, 5);
  std::uint8_t first = 0, last = 0, line = 0, dir = 0;
  ASSERT_TRUE(IsWordLaid(W("КОТ"), first, last, line, dir));
  EXPECT_EQ(line, 4);  // player 2's entry comes after player 1's
  EXPECT_EQ(dir, 1);
  first = 99;
  EXPECT_FALSE(IsWordLaid(W("КО"), first, last, line, dir));
  // A failed search leaves the output arguments alone, so the 99 is still there. The query is only
  // the beginning of a laid word, which does not count as a match.
  EXPECT_EQ(first, 99);
}

TEST_F(BoardTest, CanPlaceFromRackUsesStarsForMissingLetters) {
  const char* rack[] = {"К", "О", "Т", "*"};
  struct {
    const char* word;
    bool ok;
  } cases[] = {{"КОТЫ", true}, {"КОТЫЫ", false}, {"ТОК", true}};
  for (const auto& c : cases) {
    // A successful call uses up letters of WorkRack, so each case needs a clean state and a new
    // rack.
    ResetGameState();
    for (int i = 0; i < 4; ++i) WorkRack[i + 1].Letter = std::string(rack[i]) == "*" ? kStar : C(rack[i]);
    const std::string w = W(c.word);
    for (std::size_t i = 0; i < w.size(); ++i) Board[2 + i][3].WorkLetter = static_cast<std::uint8_t>(w[i]);
    // One star replaces one missing letter: the second Ы of КОТЫЫ finds nothing left. ТОК shows
    // that the order in the rack does not matter.
    EXPECT_EQ(CanPlaceFromRack(2, static_cast<std::uint8_t>(1 + w.size()), 3, 1), c.ok) << c.word;
    if (std::string(c.word) == "КОТЫ") {
      for (const TRackTile& t : WorkRack) EXPECT_EQ(t.Letter, kBlank);  // the star went for Ы
    }
  }
  ResetGameState();
  WorkRack[1].Letter = C("К");
  Board[2][3].WorkLetter = C("К");
  Board[2][3].Free = 0;  // closed and empty
  EXPECT_FALSE(CanPlaceFromRack(2, 2, 3, 1));
  Board[2][3].Letter = C("К");  // committed: costs nothing
  // The cell is still closed, but the letter already on it satisfies the word, so К stays in the
  // rack.
  EXPECT_TRUE(CanPlaceFromRack(2, 2, 3, 1));
  EXPECT_EQ(WorkRack[1].Letter, C("К"));
}

TEST_F(BoardTest, ClearStrayLettersBlanksOnlyEnclosedWorkingLetters) {
  h.Committed(5, 5, "К");
  h.Committed(9, 9, "Т");
  // Closes all four neighbours of (5, 5) but only three of (9, 9), so the two letters differ in
  // that one open cell.
  for (auto [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}, {9, 8}, {8, 9}, {10, 9}}) Board[x][y].Free = 0;
  ClearStrayLetters();
  EXPECT_EQ(Board[5][5].WorkLetter, kBlank);
  EXPECT_EQ(Board[5][5].Letter, C("К"));
  // Only the working copy was blanked; the shown letter still comes from the committed one.
  EXPECT_EQ(ShownLetter(5, 5), C("К"));
  EXPECT_EQ(Board[9][9].WorkLetter, C("Т"));  // (9, 10) is still free
}

TEST_F(BoardTest, CommitChangesOnlyTheNewCellsAndMarksAllNew) {
  CurrentPlayer = 2;
  ColouredTiles = true;
  AllowStarReplace = true;
  // This tile belongs to player 1 and is crossed by the word player 2 commits, so the hint must
  // keep its 1.
  vcl::TImage* crossed = h.Committed(8, 6, "О", 1);
  h.Lay(8, 5, "К");
  vcl::TImage* star = h.Lay(8, 7, "*");
  // The star stands for Т, so the cell and the hint carry the letter while the tile remains a
  // star.
  Board[8][7].WorkLetter = C("Т");
  star->SetHint(W("Т"));
  CommitWord(8, 5, 7, 2);
  EXPECT_EQ(crossed->Hint(), W("О") + "1");
  EXPECT_EQ(crossed->HelpKeyword(), "new");
  // The hint holds the letter, the player and, for a star, a trailing star code, so the replaced
  // star can still be recognised.
  EXPECT_EQ(star->Hint(), W("Т") + "2" + std::string(1, static_cast<char>(kStar)));
  EXPECT_EQ(star->Tag(), -2);
  EXPECT_EQ(h.PictureSet(star), 2);
  EXPECT_EQ(h.PictureCode(star), C("Т"));
  EXPECT_EQ(Board[8][7].Letter, C("Т"));
  // Committing closes the cell, so no other tile can be put there.
  EXPECT_EQ(Board[8][7].Free, 0);
  EXPECT_EQ(MoveImages.size(), 2u);  // the crossed tile was committed before
}

TEST_F(BoardTest, CrosswordRuleClosesSideCellsNextToLetters) {
  CrosswordRule = true;
  h.Committed(6, 7, "Д");
  h.LayWord(7, 8, 1, "КОТ");
  CommitWord(8, 7, 9, 1);
  // (7, 7) lies above К and next to Д, so a letter there would touch both. (8, 7) and (7, 9) have
  // no letter beside them along the row and stay open.
  EXPECT_EQ(Board[7][7].Free, 0);  // beside the letter at (6, 7)
  EXPECT_EQ(Board[8][7].Free, 1);
  EXPECT_EQ(Board[7][9].Free, 1);
  ResetGameState();
  h.Reset();
  CrosswordRule = true;
  h.LayWord(7, 8, 1, "КОТ");
  CommitWord(8, 7, 9, 1);
  // Without Д no side cell is closed. Each sum of 2 means that the cells above and below are both
  // free, one column beyond the word's ends included.
  for (int x = 6; x <= 10; ++x) EXPECT_EQ(Board[x][7].Free + Board[x][9].Free, 2) << x;
}

TEST_F(BoardTest, FreePlacementDrawsAFrameAroundTheCommittedWord) {
  FreePlacement = true;
  h.LayWord(7, 8, 1, "КОТ");
  CommitWord(8, 7, 9, 1);
  ASSERT_EQ(SelectShapes.size(), 1u);
  vcl::TShape* f = SelectShapes[0];
  EXPECT_EQ(LastSelectShape, f);
  EXPECT_EQ(f->Name(), "selectshape1");
  EXPECT_EQ(f->BoundsRect(), vcl::Bounds(CellLeft(7) - 1, CellTop(8) - 1, 2 * 28 + 26, 26));
  // Colours have red in the lowest byte, so 0x0000FF is red.
  EXPECT_EQ(f->Pen().Color(), 0x0000FFu);
  EXPECT_EQ(f->Pen().Width(), 3);
  delete f;
  SelectShapes.clear();
}

TEST_F(BoardTest, LaidWordsGoToTheLogAndThePortraitUpToAHundred) {
  AddLaidWord(1, W("КОТ"), 7, 9, 8, 1, 5);
  EXPECT_EQ(LaidWordsHeader().size(), 52u);
  EXPECT_EQ(h.portrait1->Hint(), LaidWordsHeader() + "\r" + A("КОТ") + "  (+5)");
  // Fills rows 2 to 100 of player 1, which leaves no room for another entry.
  for (int i = 2; i <= 100; ++i) AddLaidWord(1, W("ДА"), 1, 2, 1, 1, 2);
  const std::string before = h.portrait1->Hint();
  AddLaidWord(1, W("ОН"), 1, 2, 1, 1, 2);
  // The 101st word is dropped without an error: the portrait hint does not change and row 100
  // keeps its word.
  EXPECT_EQ(h.portrait1->Hint(), before);
  EXPECT_EQ(LaidWords[100][1].Word, W("ДА"));
}

TEST_F(BoardTest, HighlightRaisesAndLowersTheTags) {
  h.LayWord(7, 8, 1, "КО");
  HighlightWord(0, 7, 9, 8, 1);  // (9, 8) has no picture and is passed over
  // The tag rises by 666, from 1 to 667, so the original value can be restored by subtraction.
  EXPECT_EQ(CellImage(7, 8)->Tag(), 667);
  // The tile is hidden to show that lowering the tag also makes it visible again, as is needed if
  // highlighting ends while the tile is hidden.
  CellImage(7, 8)->SetVisible(false);
  HighlightWord(1, 7, 9, 8, 1);
  EXPECT_EQ(CellImage(7, 8)->Tag(), 1);
  EXPECT_TRUE(CellImage(7, 8)->Visible());
  HighlightWord(2, 7, 9, 8, 1);
  // A tile that is not raised keeps its tag in mode 2, so nothing is subtracted twice.
  EXPECT_EQ(CellImage(7, 8)->Tag(), 1);
}

TEST_F(BoardTest, ExchangeReturnsTheMarkedTilesFaceDown) {
  // Makes a chessboard: cells with an odd x + y hold А and the even ones are empty. The parity of
  // a returned tile's cell then tells whether it took an empty slot.
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) Board[x][y].BagLetter = (x + y) % 2 ? C("А") : kBlank;
  for (int k = 1; k <= 7; ++k) {
    vcl::TImage* t = h.tiles[static_cast<std::size_t>(200 + k)];
    t->SetTag(1);
    t->SetVisible(true);
    Racks[1][k].Letter = C("Б");
    Racks[1][k].Image = static_cast<std::int16_t>(200 + k);
    Racks[1][k].Marked = k <= 3;
  }
  Players[1].Passes = 2;
  ExchangeLetters(1, GameStopped);
  EXPECT_EQ(CountEmptyRackSlots(1), 3);
  // An exchange counts as a pass, so two passes become three.
  EXPECT_EQ(Players[1].Passes, 3);
  int faceDownБ = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      if (Board[x][y].BagLetter != C("Б")) continue;
      ++faceDownБ;
      EXPECT_EQ((x + y) % 2, 0);  // only on slots that were empty
    }
  EXPECT_EQ(faceDownБ, 3);
  for (int k = 1; k <= 3; ++k) {
    vcl::TImage* t = h.tiles[static_cast<std::size_t>(200 + k)];
    // Returned tiles go back to the face-down state: tag -1, hidden, and with the star picture of
    // set 1, which does not give the letter away.
    EXPECT_EQ(t->Tag(), -1);
    EXPECT_FALSE(t->Visible());
    EXPECT_EQ(Racks[1][k].Image, -1);
    EXPECT_EQ(Racks[1][k].Marked, 0);
    EXPECT_EQ(h.PictureCode(t), kStar);
    EXPECT_EQ(h.PictureSet(t), 1);
  }
  // One sound is played for the whole exchange, although three tiles went back.
  EXPECT_EQ(Played(), std::vector<std::string>{"SndChange1"});
}

TEST_F(BoardTest, ExchangeDoesNothingWhenStoppedAndKeepsTilesWithoutAFreeSlot) {
  Racks[1][1].Letter = C("Б");
  Racks[1][1].Marked = 1;
  GameStopped = true;
  ExchangeLetters(1, GameStopped);
  EXPECT_EQ(Racks[1][1].Letter, C("Б"));
  // A stopped game leaves the rack and the pass counter as they were.
  EXPECT_EQ(Players[1].Passes, 0);
  GameStopped = false;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) Board[x][y].BagLetter = C("А");
  ExchangeLetters(1, GameStopped);
  EXPECT_EQ(Racks[1][1].Letter, C("Б"));  // nowhere to go: it stays
  // The mark is removed even though the tile could not be returned, so it is not still selected at
  // the next exchange.
  EXPECT_EQ(Racks[1][1].Marked, 0);
}

}  // namespace
