// The premium layout and the 225 face-down tiles of a new game.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <set>

#include "MainTestEnv.h"
#include "game/Procs.h"
#include "mainwindow/Board.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/Screen.h"

namespace {

TEST(Board, BonusLayoutCountsSymmetryAndBorder) {
  // A previous game's leftovers must not shape the next one.
  for (auto& column : Board)
    for (TBoardCell& c : column) c.Bonus = 9;
  // All cells, border included, hold 9 at this point. A 9 left on the playing field would add a
  // key to the count map below and fail the comparison.
  ClearBoard();
  InitBonusCells();
  std::map<int, int> count;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      const int b = Board[x][y].Bonus;
      ++count[b];
      // 16 - x mirrors a column about the middle one: 1 pairs with 15, and 8 with itself. The four
      // checks cover both axes and both diagonals.
      EXPECT_EQ(b, Board[16 - x][y].Bonus) << x << "," << y;
      EXPECT_EQ(b, Board[x][16 - y].Bonus) << x << "," << y;
      EXPECT_EQ(b, Board[y][x].Bonus) << x << "," << y;
      EXPECT_EQ(b, Board[16 - y][16 - x].Bonus) << x << "," << y;
    }
  // The six counts add up to 225, the 15 by 15 cells.
  EXPECT_EQ(count, (std::map<int, int>{{kPlainCell, 168}, {kLetterX2, 24}, {kBlueWord, 16},
                                       {kLetterX3, 8}, {kRedWord, 8}, {kCentreCell, 1}}));
  EXPECT_EQ(Board[8][8].Bonus, kCentreCell);
  EXPECT_EQ(Board[1][1].Bonus, kRedWord);
  EXPECT_EQ(Board[4][1].Bonus, kLetterX2);
  EXPECT_EQ(Board[6][2].Bonus, kLetterX3);
  EXPECT_EQ(Board[2][2].Bonus, kBlueWord);
  // Indexes 0 and 16 frame the playing field, and their cells must end up with no bonus.
  for (int i = 0; i <= 16; ++i)
    for (int e : {0, 16}) {
      EXPECT_EQ(Board[i][e].Bonus, 0);
      EXPECT_EQ(Board[e][i].Bonus, 0);
    }
}

TEST(Board, RackPositions) {
  SetRackPositions();
  struct Home {
    int player, slot, left, top;
  };
  // Slots 1 to 4 are sampled on the row at 337, slots 5 and 7 on the one 28 pixels lower. Slot 7
  // of player 2 lies 627 pixels to the right of player 1's (731 - 104).
  for (const Home& h : {Home{1, 1, 35, 337}, Home{1, 4, 118, 337}, Home{1, 7, 104, 365}, Home{2, 3, 717, 337},
                        Home{2, 5, 676, 365}, Home{2, 7, 731, 365}}) {
    EXPECT_EQ(Racks[h.player][h.slot].HomeLeft, h.left) << h.player << "/" << h.slot;
    EXPECT_EQ(Racks[h.player][h.slot].HomeTop, h.top) << h.player << "/" << h.slot;
  }
}

// folder_ is built before SetUp and destroyed after TearDown, so the game starts and stops while
// the private copy is the current folder.
class ShuffleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mwtest::StartGame();
    LoadLetterPictures();
  }
  void TearDown() override { mwtest::StopGame(); }
  mwtest::ProgramFolder folder_;
};

TEST_F(ShuffleTest, OneFaceDownTileOnEveryCellFromOneSetAndAHalf) {
  ClearBoard();
  // The border ring comes out free whatever it was.
  Board[0][5].Free = 0;
  Board[16][16].Free = 0;
  // The two border cells were marked after ClearBoard, so only the shuffle can have freed them by
  // the last check.
  ShuffleTiles();

  std::map<int, int> letters;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      const std::uint8_t c = Board[x][y].BagLetter;
      ASSERT_TRUE(IsTileCode(c)) << x << "," << y;
      ++letters[c];
    }
  EXPECT_EQ(letters[kStar], 10);
  int total = 0;
  for (int c = kFirstLetter; c <= kLastLetter; ++c) {
    // A letter listed 4 times in LetterCounts must turn up 4 to 8 times: one full set, plus at
    // most a second one.
    EXPECT_GE(letters[c], LetterCounts[c]) << c;
    EXPECT_LE(letters[c], 2 * LetterCounts[c]) << c;
    total += letters[c];
  }
  // 225 cells less the 10 stars.
  EXPECT_EQ(total, 215);

  // Every picture face down on its own cell, carrying that cell's letter.
  ASSERT_EQ(TileImages.size(), 225u);
  std::set<std::pair<int, int>> cells;
  for (vcl::TImage* t : TileImages) {
    // Turns the pixel position back into a cell. The division drops a remainder, so a tile a few
    // pixels off would still find a cell; comparing with CellLeft and CellTop catches that.
    const int x = (t->Left() - 163) / 28, y = (t->Top() - 35) / 28;
    ASSERT_EQ(t->Left(), CellLeft(x));
    ASSERT_EQ(t->Top(), CellTop(y));
    ASSERT_TRUE(x >= 1 && x <= 15 && y >= 1 && y <= 15);
    cells.insert({x, y});
    EXPECT_EQ(t->Hint(), std::string(1, static_cast<char>(Board[x][y].BagLetter)));
    EXPECT_EQ(t->HelpContext(), Board[x][y].BagLetter == kStar ? 1 : 0);
    EXPECT_TRUE(t->Visible());
    EXPECT_TRUE(t->Enabled());
    // Whatever its letter, a tile shows the star's picture.
    EXPECT_EQ(t->Picture().Graphic()->Image(), TilePicture(1, kStar)->Graphic()->Image());
  }
  // The set drops duplicates, so 225 entries mean that no two pictures share a cell.
  EXPECT_EQ(cells.size(), 225u);
  for (auto& column : Board)
    for (TBoardCell& c : column) EXPECT_EQ(c.Free, 1);
}

TEST_F(ShuffleTest, AutomaticLetterChoiceKeepsTheTilesHidden) {
  AutoLetterChoice = true;
  ClearBoard();
  ShuffleTiles();
  // The option is a global that the fixture does not reset.
  AutoLetterChoice = false;
  for (vcl::TImage* t : TileImages) {
    EXPECT_FALSE(t->Visible());
    EXPECT_TRUE(t->Enabled());
  }
}

TEST_F(ShuffleTest, ClearBoardEmptiesCellsRacksLogAndPictures) {
  ClearBoard();
  ShuffleTiles();
  // One item of each kind is dirtied by hand, on top of what the shuffle filled in.
  Board[3][4].Letter = 0x80;
  Racks[1][2].Letter = 0x81;
  Racks[1][2].Image = 5;
  LaidWords[1][1].Word = "\x80\x81";
  TileImages[9]->SetTag(-2);
  ClearBoard();
  EXPECT_EQ(Board[3][4].Letter, kBlank);
  EXPECT_EQ(Board[3][4].BagLetter, kBlank);
  EXPECT_EQ(Board[3][4].Image, -1);
  EXPECT_EQ(Racks[1][2].Letter, kBlank);
  EXPECT_EQ(Racks[1][2].Image, -1);
  EXPECT_EQ(Racks[1][2].HomeLeft, 62);  // the slot keeps its place
  EXPECT_TRUE(LaidWords[1][1].Word.empty());
  EXPECT_EQ(LaidWords[1][1].Dir, 1);
  for (vcl::TImage* t : TileImages) {
    EXPECT_EQ(t->Tag(), -1);
    EXPECT_FALSE(t->Visible());
    EXPECT_EQ(t->HelpKeyword(), "new");
    EXPECT_TRUE(t->Hint().empty());
  }
}

}  // namespace
