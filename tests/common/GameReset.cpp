/*
 * Overwrites the global game tables in place, whatever an earlier test left in them. Defaults are
 * written first and the exceptions after them, so the order of the steps matters.
 */
#include "GameReset.h"

#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"

namespace testcommon {

void ClearBoardAndPlayers() {
  for (auto& col : Board)
    for (TBoardCell& c : col) {
      c = TBoardCell();
      c.Letter = c.WorkLetter = c.BagLetter = kBlank;
    }
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      Board[x][y].Free = 1;
      Board[x][y].Bonus = 1;
    }
  // Must follow the loop, which gives this cell Bonus 1 too; 8 is the middle of 1 to 15.
  Board[8][8].Bonus = 6;
  for (auto& col : WordMarks)
    for (auto& m : col) m = 0;
  SelectShapes.clear();
  LastSelectShape = nullptr;
  for (auto& rack : Racks)
    for (TRackTile& t : rack) {
      t = TRackTile();
      t.Letter = kBlank;
    }
  for (TPlayer& p : Players) p = TPlayer();
  for (auto& row : LaidWords)
    for (TLaidWord& w : row) w = TLaidWord();
  ClearStarCells();
  Hints.clear();
  MoveImages.clear();
  Players[1].Name = rtl::Ansi("ИГРОК");
  Players[2].Name = rtl::Ansi("КОМПЬЮТЕР");
  CurrentPlayer = 1;
  GameStopped = MoveAccepted = QuickLook = HintUsed = HintKeyPressed = SkipRequested = false;
}

}  // namespace testcommon
