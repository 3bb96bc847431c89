// The player profile: one 126-byte record of a player's own options.
#include <algorithm>
#include <cstring>

#include "game/Procs.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"

void TPlayerProfile::Read(const std::uint8_t* buf) {
  GameMode = buf[0];
  Player1.Read(buf + 2);
  Player2.Read(buf + 26);
  Intellect = buf[50];
  GameLimit = rtl::GetShortString(buf, 51, 20);
  WordStock = rtl::GetShortString(buf, 72, 15);
  ExcludedThemes = rtl::GetShortString(buf, 88, 15);
  ShowComputerWords = buf[104];
  ColouredTiles = buf[105];
  CrosswordRule = buf[106];
  HintShowDelay = rtl::GetU16(buf, 108);
  HintsLeft = buf[110];
  MusicOn = buf[111];
  ShuffleMusic = buf[112];
  SoundEffects = buf[113];
  HintWaitKey = buf[114];
  for (int i = 0; i < 5; ++i) DictOptions[i] = buf[115 + i];
  BlinkStars = buf[120];
  AllowStarReplace = buf[121];
  RepeatComputerMove = buf[122];
  FreePlacement = buf[123];
  AllowRepeats = buf[124];
  AutoLetterChoice = buf[125];
}

void TPlayerProfile::Write(std::uint8_t* buf) const {
  std::memset(buf, 0, Size);
  buf[0] = GameMode;
  Player1.Write(buf + 2);
  Player2.Write(buf + 26);
  buf[50] = Intellect;
  rtl::PutShortString(buf, 51, 20, GameLimit.view());
  rtl::PutShortString(buf, 72, 15, WordStock.view());
  rtl::PutShortString(buf, 88, 15, ExcludedThemes.view());
  buf[104] = ShowComputerWords;
  buf[105] = ColouredTiles;
  buf[106] = CrosswordRule;
  rtl::PutU16(buf, 108, HintShowDelay);
  buf[110] = HintsLeft;
  buf[111] = MusicOn;
  buf[112] = ShuffleMusic;
  buf[113] = SoundEffects;
  buf[114] = HintWaitKey;
  for (int i = 0; i < 5; ++i) buf[115 + i] = DictOptions[i];
  buf[120] = BlinkStars;
  buf[121] = AllowStarReplace;
  buf[122] = RepeatComputerMove;
  buf[123] = FreePlacement;
  buf[124] = AllowRepeats;
  buf[125] = AutoLetterChoice;
}

// A player's name becomes a file name in the program folder. Letters, digits,
// blanks and hyphens stand as they are (lower-cased), so ordinary names keep
// their files; every other byte is written as "_" and two hex digits, so no
// name can leave the folder, and the settings file's own name ("lexaro") and
// the empty name get a trailing "_" that no escape produces.
std::string ProfileFileName(std::string_view Name) {
  static const char* const hex = "0123456789abcdef";
  std::string lower = rtl::AnsiLowerCase(Name);
  std::string base;
  for (char ch : lower) {
    auto c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
                 (rtl::IsCyrillicLetter(c) && rtl::AnsiUpperChar(c) != c);
    if (plain) {
      base += ch;
    } else {
      base += '_';
      base += hex[c >> 4];
      base += hex[c & 15];
    }
  }
  if (base.empty() || base == "lexaro") base += '_';
  return base + ".ini";
}

bool ValidCustomScore(std::string_view text) {
  // The game reads at most four digits of a score; a longer number would
  // count as another one, and would push the per-move minutes out of the
  // 20 characters of the limit.
  if (text.empty() || text.size() > 4) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1;
}

bool ValidGameLimit(std::string_view limit) {
  static constexpr std::string_view kMove = " Move-";
  static constexpr std::string_view kTimes[] = {"Time-10 ", "Time-20 ", "Time-30 ", "Time-45 ", "Time-60 "};
  const std::size_t at = limit.find(kMove);
  const std::string_view base = limit.substr(0, at);
  if (at != std::string_view::npos) {
    const std::string_view minutes = limit.substr(at + kMove.size());
    const bool oneDigit = minutes.size() == 2 && minutes[0] >= '1' && minutes[0] <= '9' && minutes[1] == ' ';
    if (!oneDigit && minutes != "10") return false;
  }
  if (base.empty()) return true;
  for (std::string_view t : kTimes)
    if (base == t) return at == std::string_view::npos;
  if (base.size() <= 7 || base.substr(0, 6) != "Score-" || base.back() != ' ') return false;
  const std::string_view number = base.substr(6, base.size() - 7);
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  // The limits page stores a longer number whole; the game counts its first
  // four digits, and so does this check.
  return ValidCustomScore(ScoreLimitText(base));
}

namespace {

std::string ProfilePath(std::string_view Name) {
  std::string file = ProfileFileName(Name);
  if (AppDir.empty()) return file;
  return rtl::IncludeTrailingBackslash(AppDir) + file;
}

}  // namespace

bool SavePlayerProfile(std::string_view Name) {
  TPlayerProfile& p = ProfileRecord;
  p.GameMode = GameMode;
  p.Player1 = Players[1];
  p.Player2 = Players[2];
  p.Intellect = Intellect;
  p.GameLimit = GameLimit;
  p.WordStock = WordStock;  // cut to its 15 stored characters
  p.ExcludedThemes = ExcludedThemes;
  p.ShowComputerWords = ShowComputerWords;
  p.ColouredTiles = ColouredTiles;
  p.CrosswordRule = CrosswordRule;
  p.HintShowDelay = HintShowDelay;
  p.HintsLeft = HintsLeft;
  p.MusicOn = MusicOn;
  p.ShuffleMusic = ShuffleMusic;
  p.SoundEffects = SoundEffects;
  p.HintWaitKey = HintWaitKey;
  for (int i = 0; i < 5; ++i) p.DictOptions[i] = DictOptions[i];
  p.BlinkStars = BlinkStars;
  p.AllowStarReplace = AllowStarReplace;
  p.RepeatComputerMove = RepeatComputerMove;
  p.FreePlacement = FreePlacement;
  p.AllowRepeats = AllowRepeats;
  p.AutoLetterChoice = AutoLetterChoice;
  std::vector<std::uint8_t> bytes(TPlayerProfile::Size);
  p.Write(bytes.data());
  rtl::WriteFileAtomic(ProfilePath(Name), bytes);
  return true;
}

// Values outside what the options can hold (a damaged or foreign file) leave
// the option as it was instead of reaching the tables and lists they select.
bool LoadPlayerProfile(std::string_view Name) {
  const std::string path = ProfilePath(Name);
  if (!rtl::FileExists(path)) return false;
  std::vector<std::uint8_t> bytes = rtl::ReadWholeFile(path, TPlayerProfile::Size);
  if (bytes.size() < TPlayerProfile::Size) throw rtl::EInOutError(rtl::ioReadError, path);
  TPlayerProfile& p = ProfileRecord;
  p.Read(bytes.data());
  if (p.Intellect >= 1 && p.Intellect <= 3) Intellect = p.Intellect;
  if (ValidGameLimit(p.GameLimit.view())) GameLimit = p.GameLimit;
  WordStock = p.WordStock;
  ExcludedThemes = p.ExcludedThemes;
  ShowComputerWords = p.ShowComputerWords != 0;
  ColouredTiles = p.ColouredTiles != 0;
  CrosswordRule = p.CrosswordRule != 0;
  if (p.HintShowDelay <= 1000) HintShowDelay = p.HintShowDelay;
  if (p.HintsLeft <= 11) HintsLeft = p.HintsLeft;
  MusicOn = p.MusicOn != 0;
  ShuffleMusic = p.ShuffleMusic != 0;
  if (SoundAvailable) SoundEffects = p.SoundEffects != 0;
  HintWaitKey = p.HintWaitKey != 0;
  const std::uint8_t policy = DictOptions[1];
  for (int i = 0; i < 5; ++i) DictOptions[i] = p.DictOptions[i];
  if (DictOptions[1] > 2) DictOptions[1] = policy;
  BlinkStars = p.BlinkStars != 0;
  AllowStarReplace = p.AllowStarReplace != 0;
  RepeatComputerMove = p.RepeatComputerMove != 0;
  FreePlacement = p.FreePlacement != 0;
  AllowRepeats = p.AllowRepeats != 0;
  AutoLetterChoice = p.AutoLetterChoice != 0;
  return true;
}
