// The settings file "lexaro.ini": one 1070-byte record of the game mode, the
// two players, every option, the background picture, the known players and
// the hall of fame, read at start-up and written at exit and at the end of a
// won game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/IndexedArray.h"
#include "platform/rtl/ShortString.h"

// One place of the hall of fame (29 bytes as stored).
struct THallEntry {
  static constexpr std::size_t Size = 29;
  rtl::ShortString<15> Name;
  rtl::ShortString<3> Low = "0";  // the last three digits of the score; "0" an empty place
  rtl::ShortString<8> High;       // "1" for a score of 1000 or more, else empty

  void Read(const std::uint8_t* buf);
  void Write(std::uint8_t* buf) const;
  friend bool operator==(const THallEntry&, const THallEntry&) = default;
};

// Places 1..7 are shown and stored; 8 keeps the last entry pushed out of 7.
extern IndexedArray<THallEntry, 1, 8> HallOfFame;

inline constexpr std::size_t kSettingsRecSize = 1070;
inline constexpr const char* kSettingsFileName = "lexaro.ini";

// Field offsets of the record.
namespace settings_offset {
inline constexpr std::size_t GameMode = 0, Player1 = 2, Player2 = 26, Intellect = 50, GameLimit = 51,
                             WordStock = 72, ExcludedThemes = 88, BackgroundFile = 104,
                             ShowComputerWords = 360, ColouredTiles = 361, Shadows = 362,
                             ShowInterimResults = 363, FullScreen = 364, CrosswordRule = 365,
                             HintShowDelay = 366, HintsLeft = 368, MusicOn = 369, ShuffleMusic = 370,
                             SoundEffects = 371, KnownPlayers = 372, HallOfFame = 852, HintWaitKey = 1055,
                             DictOptions = 1056, BlinkStars = 1061, AllowStarReplace = 1062,
                             RepeatComputerMove = 1063, FreePlacement = 1064, AllowRepeats = 1065,
                             SoundVolume = 1066, MusicVolume = 1067, AutoLetterChoice = 1068;
}  // namespace settings_offset

// The record as read at start-up; whatever is not filled before a write goes
// to the file as the buffer holds it.
extern std::array<std::uint8_t, kSettingsRecSize> SettingsRecord;

// Start-up: reads the record (read-only, no more than its 1070 bytes) into
// the buffer and the game state. A missing file changes nothing; a shorter
// one (an older version, or a damaged file) gives every field it does not
// reach whole the start-up value the game state holds when it is read.
// Values that index tables or lists are checked: a strength outside 1..3
// keeps its start-up value, volumes are held to 0..100, the known players end
// at the first empty name, a hall-of-fame place with a score that is not 1 to
// 3 digits is an empty place. Raises rtl::EInOutError when the file exists
// but cannot be read (also when it is not a regular file).
void ReadSettingsFile(std::string_view name = kSettingsFileName);
// The buffer from the game state (the two gap bytes are left as they are).
void FillSettingsRecord();
// The buffer to disk, whole, beside the file and renamed over it.
void WriteSettingsRecord(std::string_view name = kSettingsFileName);
// Exit: FillSettingsRecord, then WriteSettingsRecord.
void WriteSettingsFile(std::string_view name = kSettingsFileName);
