// Test support shared by the rules and opponent tests: the shared game state
// of an empty board before a new game.
#pragma once

namespace testcommon {

// Plain cells with the centre cell, no tiles, no word frames, empty racks, no
// players but "ИГРОК" against "КОМПЬЮТЕР", no laid words, stars or hints;
// player 1 to move and no move under way.
void ClearBoardAndPlayers();

}  // namespace testcommon
