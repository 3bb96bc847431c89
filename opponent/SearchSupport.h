// Small helpers shared by the sources of the computer opponent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/Procs.h"

namespace VirtOpp {

inline constexpr TColor kPurple = 0x800080;
inline constexpr TColor kGreen = 0x008000;
inline constexpr TColor kGrey = 0x808080;

// The board cell of position p on a line: across, column p of row Line;
// down, row p of column Line.
inline TBoardCell& LineCell(std::uint8_t Dir, int Line, int p) {
  return Dir == 1 ? Board[p][Line] : Board[Line][p];
}
inline void LineXY(std::uint8_t Dir, int Line, int p, int& x, int& y) {
  x = Dir == 1 ? p : Line;
  y = Dir == 1 ? Line : p;
}

// Every entry of a dictionary file in file order, as (word, marks). In the
// game the entries come from the in-memory cache of the rules; the literal
// pacing reads the file line by line instead. A missing file raises the
// file error either way.
void ForEachDictionaryEntry(int FileNo, const std::function<void(std::string_view, std::string_view)>& f);
// The lookup of the move check: Word is a line of its first letter's file.
bool WordInDictionary(std::string_view Word);
// The exclusion file "DICT\diction.29" (created empty when missing) holds a
// line equal to Word; lines count up to 16 characters.
bool WordExcluded(std::string_view Word);
bool LiteralPacing();

// Letter codes of the rack slots 1..7 of a player (a blank for an empty slot).
std::string RackLetters(std::uint8_t Player);
// A hidden-frame-free reset: frees every word frame and clears WordMarks.
void FreeWordFrames();

}  // namespace VirtOpp
