// Plain records of the game state that are stored in files (save files, the
// settings file, the player profile). Each record is read and written field by
// field at its fixed little-endian offsets; spare bytes and the bytes after a
// counted string's text are written as zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/ShortString.h"

namespace formats {

// Letter codes: the Windows-1251 code of the upper-case letter minus 64.
inline constexpr std::uint8_t kFirstLetter = 0x80;  // А
inline constexpr std::uint8_t kLastLetter = 0x9F;   // Я
inline constexpr std::uint8_t kStarLetter = 0xA0;   // the blank tile
inline constexpr std::uint8_t kNoLetter = 0x20;     // empty place
inline constexpr std::uint8_t kPendingStar = 0x2A;  // "*": a star awaiting its letter
// After the owner digit of a committed tile's hint: a laid star that a letter
// took over. Unlike the star mark (0xA0) it does not make the tile a star.
inline constexpr std::uint8_t kTakenOverMark = 0x5E;  // "^"

// One cell of the 17 by 17 board (border ring included).
struct TBoardCell {
  static constexpr std::size_t Size = 10;
  std::uint8_t Letter = 0;      // committed letter code, blank when none
  std::uint8_t Free = 0;        // 1 = a tile may be put here
  std::uint8_t WorkLetter = 0;  // committed letters plus the tiles of the move
  std::uint8_t Bonus = 0;       // premium kind 1..6, 0 on the border
  std::uint8_t BagLetter = 0;   // face-down tile on this cell of the choice field
  std::int16_t Image = -1;      // index into TileImages, -1 none
  std::uint8_t IsNew = 0;       // still to be examined during a move check

  void Read(const std::uint8_t* buf);
  void Write(std::uint8_t* buf) const;
  friend bool operator==(const TBoardCell&, const TBoardCell&) = default;
};

// One rack slot.
struct TRackTile {
  static constexpr std::size_t Size = 10;
  std::uint8_t Letter = 0;    // tile letter code, 0xA0 a star, blank empty
  std::int16_t HomeLeft = 0;  // screen position of the slot
  std::int16_t HomeTop = 0;
  std::uint8_t Marked = 0;    // marked for exchange (or used in a computer trial)
  std::int16_t Image = -1;    // index into TileImages, -1 none

  void Read(const std::uint8_t* buf);
  void Write(std::uint8_t* buf) const;
  friend bool operator==(const TRackTile&, const TRackTile&) = default;
};

struct TPlayer {
  static constexpr std::size_t Size = 24;
  rtl::ShortString<9> Name;      // upper case
  std::uint16_t Score = 0;
  std::uint8_t Passes = 0;       // letter exchanges in a row
  rtl::ShortString<8> Portrait;  // picture file name without ".bmp"
  std::uint8_t Id = 0;           // save-slot owner number

  void Read(const std::uint8_t* buf);
  void Write(std::uint8_t* buf) const;
  friend bool operator==(const TPlayer&, const TPlayer&) = default;
};

// One row of the laid-word log.
struct TLaidWord {
  static constexpr std::size_t Size = 21;
  rtl::ShortString<15> Word;  // letter codes; empty ends a player's column
  std::uint8_t First = 0;     // first position along the line
  std::uint8_t Last = 0;      // last position along the line
  std::uint8_t Line = 0;      // row of an across word, column of a down word
  std::uint8_t Dir = 0;       // 1 across, 2 down
  std::uint8_t Score = 0;

  void Read(const std::uint8_t* buf);
  void Write(std::uint8_t* buf) const;
  friend bool operator==(const TLaidWord&, const TLaidWord&) = default;
};

// A laid-word row of the earlier save layout: no score.
struct TOldLaidWord {
  static constexpr std::size_t Size = 20;
  rtl::ShortString<15> Word;
  std::uint8_t First = 0;
  std::uint8_t Last = 0;
  std::uint8_t Line = 0;
  std::uint8_t Dir = 0;

  void Read(const std::uint8_t* buf);
  void Write(std::uint8_t* buf) const;
  friend bool operator==(const TOldLaidWord&, const TOldLaidWord&) = default;
};

// The saved state of one of the 225 tile pictures.
struct TImageState {
  static constexpr std::size_t Size = 272;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  rtl::ShortString<255> Hint;  // letter code, owner digit, star mark
  std::int32_t Tag = 0;
  bool Visible = false;

  void Read(const std::uint8_t* buf);
  void Write(std::uint8_t* buf) const;
  friend bool operator==(const TImageState&, const TImageState&) = default;
};

}  // namespace formats
