// One saved game (the slot files "save<Id>.00<slot>") and the earlier layout
// that the converter rewrites. Both are read and written field by field at
// their fixed offsets; every value that can later index a table or a list is
// checked by CheckSaveRecord before the game may use the record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/Records.h"
#include "platform/rtl/ShortString.h"

namespace formats {

inline constexpr int kBoardSide = 17;     // columns and rows 0..16, ring included
inline constexpr int kPlayerSlots = 4;    // players 1..4, two used
inline constexpr int kLaidWordRows = 100;
inline constexpr int kOldLaidWordRows = 50;
inline constexpr int kRackSlots = 7;
inline constexpr int kTileImages = 225;
inline constexpr int kControlCount = 7;

// Arrays below are 0-based: Board[x][y] for cell (x, y); Players[p - 1];
// LaidWords[r - 1][p - 1]; Racks[p - 1][s - 1]; TileStates[k - 1] for the
// k-th tile image.
using BoardCells = std::array<std::array<TBoardCell, kBoardSide>, kBoardSide>;
using PlayerTable = std::array<TPlayer, kPlayerSlots>;
using RackTable = std::array<std::array<TRackTile, kRackSlots>, kPlayerSlots>;
using TileStateTable = std::array<TImageState, kTileImages>;

// The fields both layouts hold alike, at the same offsets (0x0000..0x0CA3).
struct TSaveHead {
  rtl::ShortString<10> SaveDate;      // "07-03-2004"
  rtl::ShortString<20> SaveTime;      // "09:05"
  rtl::ShortString<150> Description;  // the slot's hint
  std::uint8_t GameMode = 0;          // 0 against the computer, 1 two humans
  std::uint8_t Intellect = 0;         // 1..3
  rtl::ShortString<20> GameLimit;
  rtl::ShortString<20> WordStock;
  rtl::ShortString<7> Clock1Caption;
  rtl::ShortString<7> Clock2Caption;
  std::uint16_t ClockHours = 0;
  std::uint16_t ClockMinutes = 0;
  std::uint16_t ClockSeconds = 0;
  BoardCells Board{};
  PlayerTable Players{};
};

struct TSaveRecord : TSaveHead {
  static constexpr std::size_t Size = 73136;

  std::array<std::array<TLaidWord, kPlayerSlots>, kLaidWordRows> LaidWords{};
  RackTable Racks{};
  std::uint8_t CurrentPlayer = 0;  // 1 or 2
  bool HintUsed = false;
  std::uint8_t GamePhase = 0;      // 12, 13 or 14
  TileStateTable TileStates{};
  // ChoiceFieldImage, GoButton1, GoButton2, ChangeButton1, ChangeButton2,
  // PreviewButton, HintButton.
  std::array<bool, kControlCount> ControlVisible{};
  // Never read; kept as a restored file brought them so that saving again
  // writes them back unchanged.
  std::array<std::uint8_t, 5> Reserved{};
  std::uint16_t HintShowDelay = 0;
  std::uint8_t HintsLeft = 0;      // 11 = unlimited
  std::uint8_t HintAllowance = 0;  // 0, 3, 5, 7, 10 or 11

  // Decodes Size bytes as they stand (counted-string lengths clamped to their
  // capacity); the values are not checked here.
  void Read(const std::uint8_t* buf);
  // Encodes into Size bytes; gaps and the bytes after each text are zero.
  void Write(std::uint8_t* buf) const;
};

struct TOldSaveRecord : TSaveHead {
  static constexpr std::size_t Size = 70064;

  std::array<std::array<TOldLaidWord, kPlayerSlots>, kOldLaidWordRows> OldLaidWords{};
  // Per player: the scores of the laid words in row order, each written
  // between a "+" and the next ")".
  std::array<rtl::ShortString<255>, kPlayerSlots> WordTexts;
  RackTable Racks{};
  std::uint8_t CurrentPlayer = 0;
  bool HintUsed = false;
  std::uint8_t GamePhase = 0;
  TileStateTable TileStates{};
  std::array<bool, kControlCount> ControlVisible{};
  std::uint16_t HintShowDelay = 0;
  std::uint8_t HintsLeft = 0;

  void Read(const std::uint8_t* buf);
  // The bytes the converter never reads are written as zero.
  void Write(std::uint8_t* buf) const;
};

// A save record holding a value that no saved game can hold. field names the
// first offending field, e.g. "Board[3][7].Image"; the text is the player's
// damaged-file box, naming the file when one is given.
class ESaveRecordError : public std::runtime_error {
 public:
  explicit ESaveRecordError(const std::string& field, const std::string& file = {});
  const std::string& Field() const { return field_; }

 private:
  std::string field_;
};

// Throws ESaveRecordError unless every value the game uses as an index or a
// selector is in range: letter codes (0x80..0xA0 or blank), tile image indices
// (-1..224), premium kinds, laid-word positions, players' ids, mode, strength,
// CurrentPlayer, GamePhase, the hint counters, and the letter and owner digit
// that a tile's hint carries.
void CheckSaveRecord(const TSaveRecord& r);

// A word's score text group parse failed (no number between "+" and ")").
class EScoreTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The scores of rows 1..50 read from an old word text: for each row, when the
// rest of the text holds a ")", the decimal number between the first "+" and
// that ")" (leading blanks allowed), and the text loses everything up to and
// including the ")"; otherwise 0. Throws EScoreTextError on a piece that is
// not a number of 0..255 or a ")" with no "+" before it.
std::array<std::uint8_t, kOldLaidWordRows> ParseWordScores(std::string_view text);

// The hints per game of a converted game, which the earlier layout does not
// store: the smallest allowance of 0, 3, 5, 7, 10 or 11 that is not below the
// hints left (11, unlimited, stays unlimited).
std::uint8_t AllowanceForHintsLeft(std::uint8_t hintsLeft);

// The current record built from one of the earlier layout: laid-word scores of
// players 1 and 2 from their word texts, players 3 and 4 and rows 51..100
// zero, the hints per game from AllowanceForHintsLeft. Throws
// ESaveRecordError when the old record holds a value no saved game holds (the
// file is then not a saved game), EScoreTextError when a word text of player
// 1 or 2 cannot be read.
TSaveRecord ConvertOldSaveRecord(const TOldSaveRecord& old);

// "save" + Id in decimal + ".00" + slot (1..3): save0.001, save105.003.
std::string SaveFileName(std::uint8_t id, int slot);

// The head texts of a save: date "07-03-2004", time "09:05".
std::string SaveDateText(int day, int month, int year);
std::string SaveTimeText(int hour, int minute);
// The slot's description: the two names with " vs ", then "  Счет: ",
// the scores with " : " and a CR, then comment1 and a CR, then comment2, a CR
// and comment3; cut to 150 characters after every stage. Texts are
// Windows-1251.
std::string SaveDescription(const TPlayer& player1, const TPlayer& player2, std::string_view comment1,
                            std::string_view comment2, std::string_view comment3);
// A clock caption as stored: cut to 7 characters.
std::string ClockCaptionText(std::string_view caption);

// Reads the slot file: its first 73136 bytes (a longer file is accepted),
// checked with CheckSaveRecord. Throws rtl::EInOutError when the file cannot
// be read or is shorter, ESaveRecordError when a value is out of range.
TSaveRecord ReadSaveFile(const std::string& name);
// Writes the whole record to a temporary file beside name and renames it over
// name, so a failed write leaves the old file as it was. Throws
// rtl::EInOutError.
void WriteSaveFile(const std::string& name, const TSaveRecord& r);

}  // namespace formats
