// Whole-game checks of the tiles, for every long test: each of the 225 tile
// pictures lies in exactly one place (a board cell, a rack slot or the
// face-down field) and carries what that place says, and together they are
// the set the game was dealt, stars counted as stars.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testcommon {

// How many tiles of each kind the game holds, by letter code; stars under
// the star code, whatever letter a laid star stands for.
using TileKinds = std::array<int, 256>;

// The kinds of the tiles where they lie now. Take it at the start of a game
// (before the first move) as the set the game was dealt.
TileKinds TilesNow();

// Everything wrong with the tiles, one sentence each; empty when all is well.
// Meant for the moments between moves, when no tile is in flight: every
// tile lies once, a laid tile on its cell, a rack tile in its slot, a
// face-down tile on a cell of the face-down field; a committed tile's hint
// is its letter, its owner's digit and, for a star alone, the star mark; no
// cell holds a working letter without a tile of this turn on it; every tag
// is one a tile may keep; and the kinds are those dealt.
std::vector<std::string> TileProblems(const TileKinds& Dealt);

// Every tile as a restore must bring it back: per tile picture its place,
// hint (letter, owner, star mark), star context and tag; per cell its
// letters and tile; per rack slot its letter and tile.
struct TileLayout {
  struct Tile {
    int Left = 0, Top = 0, Tag = 0, HelpContext = 0;
    std::string Hint;
    bool operator==(const Tile&) const = default;
  };
  struct Cell {
    std::uint8_t Letter = 0, WorkLetter = 0, BagLetter = 0;
    int Image = -1;
    bool operator==(const Cell&) const = default;
  };
  std::vector<Tile> Tiles;
  std::vector<Cell> Cells;   // columns 1..15, then rows 1..15 within each
  std::vector<Cell> Slots;   // players 1 and 2, slots 1..7 (BagLetter unused)
};
TileLayout TakeTileLayout();
// Where two layouts differ, one sentence per tile, cell or slot.
std::vector<std::string> LayoutDifferences(const TileLayout& Before, const TileLayout& After);

}  // namespace testcommon
