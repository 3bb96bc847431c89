// Tiles under the mouse and the letter draw: swaps on the board and in the
// rack, drops beside the field and at its edges, the no-entry cursor, word
// frames, blinking, and draws from a nearly empty field.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>

#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TestSupport.h"
#include "play_env.h"

namespace playtest {
namespace {

int IndexOf(const vcl::TImage* t) {
  return static_cast<int>(std::find(TileImages.begin(), TileImages.end(), t) - TileImages.begin());
}

// The human's turn of a fresh game against the computer (seed 1: he starts).
class MouseTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AutoLetterChoice = true;
    StartAgainstComputer(1);
    ASSERT_EQ(CurrentPlayer, 1);
    ASSERT_EQ(GamePhase, 12);
    rack_ = RackTiles(1);
    // Rack tiles in tile-list order, so that a carried tile can come before
    // the tile it is dropped on.
    std::sort(rack_.begin(), rack_.end(), [](auto* a, auto* b) { return IndexOf(a) < IndexOf(b); });
  }
  std::vector<vcl::TImage*> rack_;
};

class FieldTest : public PlayTest {};

TEST_F(FieldTest, TheFaceDownFieldCoversEveryCellOfTheBoard) {
  StartAgainstComputer(1);
  ASSERT_EQ(GamePhase, 13);
  ASSERT_TRUE(MainScreen->ChoiceFieldImage->Visible());
  MainScreen->Repaint();
  const QImage shot = MainScreen->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  vcl::TBitmap field;
  field.LoadFromFile("GRAFIX\\f-choice.bmp");
  const QImage picture = field.Image().convertToFormat(QImage::Format_RGB32);
  const int fl = MainScreen->ChoiceFieldImage->Left(), ft = MainScreen->ChoiceFieldImage->Top();
  // The board's cells lie inside its grid lines at x = 189 + 28k and
  // y = 61 + 28k; between the face-down tiles only the field may show, up to
  // the last pixels of the last column and row.
  int board = 0;
  for (int y = 62; y <= 480; ++y)
    for (int x = 190; x <= 608; ++x) {
      bool underTile = false;
      for (const vcl::TImage* t : TileImages)
        underTile = underTile || (t->Visible() && x >= t->Left() && x < t->Left() + t->Width() && y >= t->Top() &&
                                  y < t->Top() + t->Height());
      if (underTile) continue;
      const QPoint in(x - fl, y - ft);
      board += !picture.rect().contains(in) || shot.pixel(x, y) != picture.pixel(in);
    }
  EXPECT_EQ(board, 0) << "pixels of the board beside the face-down field";
}

TEST_F(MouseTest, DropOnATileOfThisMoveSwapsAndCarriesTheOther) {
  vcl::TImage *a = rack_[0], *b = rack_[1];
  LayTile(a, 8, 8);
  ClickTile(b);
  EXPECT_EQ(MovingTile, b);
  EXPECT_EQ(b->Tag(), 0);
  // The mouse exactly on the cell's corner: the carried partner will stand
  // there too, and must not be taken for the tile it is dropped on.
  ClickAt(CellLeft(8), CellTop(8));
  EXPECT_EQ(MovingTile, a);
  EXPECT_EQ(b->Left(), CellLeft(8));
  EXPECT_EQ(Board[8][8].WorkLetter, static_cast<std::uint8_t>(b->Hint()[0]));
  EXPECT_EQ(Board[8][8].Image, IndexOf(b));
  EXPECT_EQ(a->Left(), CellLeft(8)) << "carried at the mouse";

  ClickAt(CellLeft(8), CellTop(8));
  EXPECT_EQ(MovingTile, b) << "the tile on the cell, not the carried one";
  EXPECT_EQ(Board[8][8].Image, IndexOf(a));
  EXPECT_EQ(Board[8][8].WorkLetter, static_cast<std::uint8_t>(a->Hint()[0]));

  // Into its own empty slot: nothing is carried any more.
  int freeSlot = 0;
  for (int s = 1; s <= 7; ++s)
    if (Racks[1][s].Letter == kBlank) freeSlot = s;
  ASSERT_NE(freeSlot, 0);
  ClickAt(Racks[1][freeSlot].HomeLeft + 2, Racks[1][freeSlot].HomeTop + 2);
  EXPECT_EQ(MovingTile, nullptr);
  EXPECT_EQ(b->Left(), Racks[1][freeSlot].HomeLeft);
  EXPECT_EQ(Racks[1][freeSlot].Letter, static_cast<std::uint8_t>(b->Hint()[0]));
  EXPECT_EQ(Racks[1][freeSlot].Image, IndexOf(b));
  EXPECT_EQ(CountEmptyRackSlots(1), 1);
  EXPECT_GE(CursorShowCount, 0);
}

TEST_F(MouseTest, DropOnAFullSlotSwapsInTheRack) {
  vcl::TImage *c = rack_[2], *d = rack_[3];
  int slotD = 0;
  for (int s = 1; s <= 7; ++s)
    if (TileImageAt(Racks[1][s].Image) == d) slotD = s;
  ASSERT_NE(slotD, 0);
  const std::uint8_t letterC = static_cast<std::uint8_t>(c->Hint()[0]);
  ClickTile(c);
  EXPECT_LT(CursorShowCount, 0) << "the carried tile stands in for the cursor";
  ClickAt(Racks[1][slotD].HomeLeft + 2, Racks[1][slotD].HomeTop + 2);
  EXPECT_EQ(MovingTile, d);
  EXPECT_EQ(c->Left(), Racks[1][slotD].HomeLeft);
  EXPECT_EQ(Racks[1][slotD].Letter, letterC);
  EXPECT_EQ(Racks[1][slotD].Image, IndexOf(c));
  EXPECT_EQ(CountEmptyRackSlots(1), 1) << "the slot c left";
}

TEST_F(MouseTest, DropBesideTheFieldAndTheRackKeepsTheTile) {
  vcl::TImage* t = rack_[0];
  ClickTile(t);
  for (auto [x, y] : {std::pair{700, 150}, {179, 300}, {300, 490}, {30, 300}}) {
    ClickAt(x, y);
    EXPECT_EQ(MovingTile, t) << x << "," << y;
  }
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) EXPECT_EQ(Board[x][y].WorkLetter, kBlank);
}

struct EdgeDrop {
  int x, y;
  int cx, cy;
};

class EdgeDropTest : public MouseTest, public ::testing::WithParamInterface<EdgeDrop> {};

TEST_P(EdgeDropTest, MapsToACellOfTheField) {
  const EdgeDrop& e = GetParam();
  vcl::TImage* t = rack_[0];
  ClickTile(t);
  ClickAt(e.x, e.y);
  EXPECT_EQ(MovingTile, nullptr);
  EXPECT_EQ(t->Left(), CellLeft(e.cx));
  EXPECT_EQ(t->Top(), CellTop(e.cy));
  EXPECT_EQ(Board[e.cx][e.cy].WorkLetter, static_cast<std::uint8_t>(t->Hint()[0]));
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeDropTest,
                         ::testing::Values(EdgeDrop{180, 53, 1, 1}, EdgeDrop{617, 489, 15, 15},
                                           EdgeDrop{180, 489, 1, 15}, EdgeDrop{617, 53, 15, 1},
                                           EdgeDrop{393, 277, 8, 9}, EdgeDrop{378, 262, 7, 8}));

TEST_F(MouseTest, ClosedCellShowsTheNoEntryCursorAndTakesNoTile) {
  Board[5][5].Free = 0;
  vcl::TImage* t = rack_[0];
  ClickTile(t);
  MoveTo(CellLeft(5) + 3, CellTop(5) + 3);
  EXPECT_GE(CursorShowCount, 0);
  EXPECT_EQ(MainScreen->Cursor(), vcl::crNo);
  ClickAt(CellLeft(5) + 3, CellTop(5) + 3);
  EXPECT_EQ(MovingTile, t);
  MoveTo(CellLeft(9) + 3, CellTop(9) + 3);
  EXPECT_LT(CursorShowCount, 0) << "hidden again over an open cell";
  Board[5][5].Free = 1;
}

TEST_F(MouseTest, TakingOverALaidStarNeedsItsLetterAndTheOption) {
  // A star laid earlier on (8,8) standing for the carried tile's letter.
  vcl::TImage* star = rack_[6];
  vcl::TImage* t = rack_[0];
  const std::uint8_t letter = static_cast<std::uint8_t>(t->Hint()[0]);
  for (TRackTile& s : Racks[1])
    if (TileImageAt(s.Image) == star) {
      s.Letter = kBlank;
      s.Image = -1;
    }
  star->SetBounds(CellLeft(8), CellTop(8), 24, 24);
  star->SetTag(-2);
  star->SetHelpContext(1);
  star->SetHint(std::string{static_cast<char>(letter), '1', static_cast<char>(kStar)});
  Board[8][8].Letter = Board[8][8].WorkLetter = letter;
  Board[8][8].Free = 0;
  Board[8][8].Image = static_cast<std::int16_t>(IndexOf(star));

  ClickTile(t);
  for (bool option : {false, true}) {
    AllowStarReplace = option;
    ClickTile(star);
    EXPECT_EQ(MovingTile, t) << "the tile stays carried";
    EXPECT_EQ(t->HelpContext(), option ? 1 : 0);
    EXPECT_EQ(static_cast<std::uint8_t>(t->Hint()[0]), option ? kStar : letter);
    EXPECT_EQ(star->HelpContext(), option ? 0 : 1);
    EXPECT_EQ(static_cast<std::uint8_t>(star->Hint()[0]), letter) << "the board keeps its letter";
    // Letter and owner, then the star mark, or once taken over the mark
    // that says so (a restore and the undo of the computer's move read it).
    EXPECT_EQ(star->Hint(), (std::string{static_cast<char>(letter), '1', static_cast<char>(option ? kTakenOver : kStar)}));
    EXPECT_EQ(Board[8][8].Letter, letter);
  }
}

TEST_F(MouseTest, MarkedRackTileBlinksFastAndComesBackWhenUnmarked) {
  vcl::TImage* t = rack_[0];
  int slot = 0;
  for (int s = 1; s <= 7; ++s)
    if (TileImageAt(Racks[1][s].Image) == t) slot = s;
  Racks[1][slot].Marked = 1;
  MainScreen->SetTag(1);
  MainScreen->FlashTimerTimer(nullptr);
  EXPECT_EQ(MainScreen->FlashTimer->Interval(), 250);
  EXPECT_EQ(t->Picture().Graphic(), nullptr) << "odd ticks show the slot empty";
  MainScreen->UnmarkRack();
  EXPECT_FALSE(Racks[1][slot].Marked);
  EXPECT_NE(t->Picture().Graphic(), nullptr);
  // A highlighted word of plain letters blinks at the slow pace.
  t->SetTag(t->Tag() + 666);
  MainScreen->FlashTimerTimer(nullptr);
  EXPECT_EQ(MainScreen->FlashTimer->Interval(), 500);
  t->SetTag(t->Tag() - 666);
}

TEST_F(MouseTest, DraggingOverTilesDrawsAWordFrameAndAClickRemovesIt) {
  FreePlacement = true;
  LayTile(rack_[0], 7, 8);
  LayTile(rack_[1], 8, 8);
  LayTile(rack_[2], 9, 8);
  const int y = CellTop(8) + 12;
  vcl::test::MouseDown(*MainScreen, CellLeft(7) + 12, y);
  vcl::test::MouseMove(*MainScreen, CellLeft(7) + 13, y, vcl::ssLeft);
  rtl::AdvanceVirtual(40);  // the drag arms after 30 ms
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(MainScreen->FrameArmed);
  for (int x = CellLeft(7) + 14; x <= CellLeft(9) + 12; x += 4) vcl::test::MouseMove(*MainScreen, x, y, vcl::ssLeft);
  vcl::test::MouseUp(*MainScreen, CellLeft(9) + 12, y);
  ASSERT_EQ(SelectShapes.size(), 1u);
  vcl::TShape* f = SelectShapes[0];
  EXPECT_EQ(f->Width(), 26 + 2 * 28);
  EXPECT_EQ(f->Height(), 26);
  EXPECT_EQ(f->Tag(), 1);
  for (int x = 7; x <= 9; ++x) EXPECT_EQ(WordMarks[x][8], 1) << x;

  vcl::test::MouseMove(*MainScreen, CellLeft(8) + 12, y);
  EXPECT_TRUE(f->Visible());
  vcl::test::Click(*MainScreen, CellLeft(8) + 12, y);
  EXPECT_FALSE(f->Visible());
  for (int x = 7; x <= 9; ++x) EXPECT_EQ(WordMarks[x][8], 0) << x;
}

// Draws from a field emptied to a few face-down tiles: at most one star per
// draw, none for the computer below the highest strength, and the draw ends
// with the rack short once nothing it may take is left.
struct DrawCase {
  const char* name;
  int player;
  int intellect;
  int stars, letters;
  int starsTaken, lettersTaken;
};

class DrawTest : public MouseTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTest, TakesWhatTheRulesAllowAndStops) {
  const DrawCase& c = GetParam();
  Intellect = static_cast<std::uint8_t>(c.intellect);
  CurrentPlayer = static_cast<std::uint8_t>(c.player);
  for (TRackTile& s : Racks[c.player]) s.Letter = kBlank, s.Image = -1;
  int left = c.stars + c.letters;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      std::uint8_t code = kBlank;
      if (Board[x][y].BagLetter != kBlank && left > 0) code = left-- > c.letters ? kStar : kFirstLetter;
      Board[x][y].BagLetter = code;
      for (vcl::TImage* t : TileImages)
        if (t->Tag() == -1 && t->Left() == CellLeft(x) && t->Top() == CellTop(y)) t->SetHint(std::string(1, static_cast<char>(code)));
    }
  ASSERT_EQ(left, 0);
  MainScreen->DrawLettersAuto(static_cast<std::uint8_t>(c.player));
  int stars = 0, letters = 0;
  for (const TRackTile& s : Racks[c.player]) {
    stars += s.Letter == kStar;
    letters += s.Letter == kFirstLetter;
  }
  EXPECT_EQ(stars, c.starsTaken);
  EXPECT_EQ(letters, c.lettersTaken);
  EXPECT_EQ(GamePhase, 13);
  EXPECT_EQ(FaceDownTiles(), c.stars + c.letters - c.starsTaken - c.lettersTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Field, DrawTest,
    ::testing::Values(DrawCase{"HumanOneStarOnly", 1, 2, 2, 1, 1, 1}, DrawCase{"ComputerNoStar", 2, 2, 2, 2, 0, 2},
                      DrawCase{"ComputerStrongTakesOne", 2, 3, 2, 2, 1, 2},
                      DrawCase{"EmptyField", 1, 2, 0, 0, 0, 0}, DrawCase{"FullRackAfterSeven", 1, 2, 0, 9, 0, 7}),
    [](const ::testing::TestParamInfo<DrawCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace playtest
