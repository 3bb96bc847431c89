// The board before a new game: cleared cells, racks, log and tile pictures,
// the premium layout, the rack slot positions and the 225 face-down tiles.
#pragma once

#include <cstdint>

// Premium kinds of the cells.
inline constexpr std::uint8_t kPlainCell = 1, kLetterX2 = 2, kBlueWord = 3, kLetterX3 = 4, kRedWord = 5,
                              kCentreCell = 6;

void ClearBoard();
void InitBonusCells();
void SetRackPositions();
// Needs ClearBoard first and the face-down picture (TilePictures[1][0xA0]).
void ShuffleTiles();
