/*
 * Prepares the board for a new game, in steps that share Board, Racks and TileImages. ClearBoard
 * empties them and must run first, as it also wipes the premiums that InitBonusCells writes and
 * the bag letters that ShuffleTiles needs blank. ShuffleTiles first hides a letter under the
 * cells, then scatters the tile pictures over them, each taking the letter of the cell it lands
 * on.
 */
#include "mainwindow/Board.h"

#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Controls.h"

namespace {

// Rows y = 1..15, columns x = 1..15.
constexpr std::uint8_t kBonusLayout[15][15] = {
    {5, 1, 1, 2, 1, 1, 1, 5, 1, 1, 1, 2, 1, 1, 5}, {1, 3, 1, 1, 1, 4, 1, 1, 1, 4, 1, 1, 1, 3, 1},
    {1, 1, 3, 1, 1, 1, 2, 1, 2, 1, 1, 1, 3, 1, 1}, {2, 1, 1, 3, 1, 1, 1, 2, 1, 1, 1, 3, 1, 1, 2},
    {1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1}, {1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 1},
    {1, 1, 2, 1, 1, 1, 2, 1, 2, 1, 1, 1, 2, 1, 1}, {5, 1, 1, 2, 1, 1, 1, 6, 1, 1, 1, 2, 1, 1, 5},
    {1, 1, 2, 1, 1, 1, 2, 1, 2, 1, 1, 1, 2, 1, 1}, {1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 1},
    {1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1}, {2, 1, 1, 3, 1, 1, 1, 2, 1, 1, 1, 3, 1, 1, 2},
    {1, 1, 3, 1, 1, 1, 2, 1, 2, 1, 1, 1, 3, 1, 1}, {1, 3, 1, 1, 1, 4, 1, 1, 1, 4, 1, 1, 1, 3, 1},
    {5, 1, 1, 2, 1, 1, 1, 5, 1, 1, 1, 2, 1, 1, 5}};

// Four slots in an upper row, three in a lower row set half a step in.
constexpr int kRackHomes[2][7][2] = {
    {{35, 337}, {62, 337}, {90, 337}, {118, 337}, {48, 365}, {76, 365}, {104, 365}},
    {{662, 337}, {690, 337}, {717, 337}, {744, 337}, {676, 365}, {703, 365}, {731, 365}}};

// The board has 225 cells, so LetterCounts may add up to 138 at most: with more tiles
// DrawEmptyBagCell would find no blank cell and loop forever.
constexpr int kSecondSetTiles = 87;

// Column first, then row, as the draws of the original order go.
void DrawCell(std::uint8_t& x, std::uint8_t& y) {
  x = static_cast<std::uint8_t>(rtl::Random(15) + 1);
  y = static_cast<std::uint8_t>(rtl::Random(15) + 1);
}

void DrawEmptyBagCell(std::uint8_t& x, std::uint8_t& y) {
  do DrawCell(x, y);
  while (Board[x][y].BagLetter != kBlank);
}

}  // namespace

void ClearBoard() {
  for (auto& column : Board)
    for (TBoardCell& c : column) {
      c.Letter = kBlank;
      c.Free = 1;
      c.WorkLetter = kBlank;
      c.Bonus = 0;
      c.BagLetter = kBlank;
      c.Image = -1;
      c.IsNew = 0;
    }
  for (auto& column : WordMarks)
    for (std::uint8_t& m : column) m = 0;
  for (auto& rack : Racks)
    for (TRackTile& t : rack) {
      t.Letter = kBlank;
      t.Marked = 0;
      // -1 marks a free slot; MoveTimeOut looks for it when it returns a carried tile to the rack.
      // The slot's home position is left alone here.
      t.Image = -1;
    }
  for (auto& row : LaidWords)
    for (TLaidWord& w : row) {
      w.Word.clear();
      w.First = w.Last = w.Line = w.Dir = 1;
      w.Score = 0;
    }
  for (vcl::TImage* t : TileImages) {
    if (!t) continue;
    t->SetTag(-1);
    t->SetEnabled(false);
    t->SetHelpKeyword("new");
    t->SetHint("");
    t->SetVisible(false);
    t->SetHelpContext(0);
  }
}

// Board is indexed column first and the table row first, hence the swap: Board[4][1] takes
// kBonusLayout[0][3], which is 2, a double letter.
void InitBonusCells() {
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) Board[x][y].Bonus = kBonusLayout[y - 1][x - 1];
}

void SetRackPositions() {
  for (int player = 1; player <= 2; ++player)
    for (int slot = 1; slot <= 7; ++slot) {
      Racks[player][slot].HomeLeft = static_cast<std::int16_t>(kRackHomes[player - 1][slot - 1][0]);
      Racks[player][slot].HomeTop = static_cast<std::int16_t>(kRackHomes[player - 1][slot - 1][1]);
    }
}

void ShuffleTiles() {
  SetScreenCursor(vcl::crHourGlass);
  ShowStatus(rtl::Ansi("ТЩАТЕЛЬНО ПЕРЕМЕШИВАЕМ ФИШКИ..."), kTeal);
  rtl::Randomize();

  // The second set is counted down on a copy, since LetterCounts must keep the full numbers.
  IndexedArray<std::uint8_t, 0x80, 0xA0> secondSet = LetterCounts;
  std::uint8_t x = 0, y = 0;
  // One whole set, stars included.
  for (int c = kFirstLetter; c <= kStar; ++c)
    for (int i = 0; i < LetterCounts[c]; ++i) {
      DrawEmptyBagCell(x, y);
      Board[x][y].BagLetter = static_cast<std::uint8_t>(c);
    }
  // The remaining cells from a second set without stars, no letter more
  // often than the set holds it.
  for (int i = 0; i < kSecondSetTiles; ++i) {
    DrawEmptyBagCell(x, y);
    int c = 0;
    // Each try picks among 32 codes with equal chance, whatever their counts, and a letter already
    // used up is drawn again. The loop ends only while some count is left, so the letters of one
    // set must number at least 87.
    do c = kFirstLetter + rtl::Random(32);
    while (secondSet[c] == 0);
    --secondSet[c];
    Board[x][y].BagLetter = static_cast<std::uint8_t>(c);
  }

  const vcl::TPicture* faceDown = TilePicture(1, kStar);
  for (vcl::TImage* t : TileImages) {
    // Free serves here as a mark for cells that already have a picture, so no two pictures share a
    // cell. A missing picture still uses up its cell.
    do DrawCell(x, y);
    while (Board[x][y].Free == 0);
    Board[x][y].Free = 0;
    if (!t) continue;
    t->SetBounds(CellLeft(x), CellTop(y), t->Width(), t->Height());
    t->Picture().Assign(faceDown);
    t->SetVisible(!AutoLetterChoice);
    t->SetEnabled(true);
    t->Repaint();
    const std::uint8_t letter = Board[x][y].BagLetter;
    // The picture carries its letter in the hint, from which MoveTimeOut reads it back. A help
    // context of 1 marks a true star, and RestoreStars relies on it after the star has been given
    // another letter.
    t->SetHint(std::string(1, static_cast<char>(letter)));
    t->SetHelpContext(letter == kStar ? 1 : 0);
  }

  // Takes back the marks of the scattering, so that all cells are free again as ClearBoard left
  // them.
  for (auto& column : Board)
    for (TBoardCell& c : column) c.Free = 1;
  SetScreenCursor(vcl::crArrow);
}
