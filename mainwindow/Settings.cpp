#include "mainwindow/Settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/Procs.h"
#include "mainwindow/MainState.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"

IndexedArray<THallEntry, 1, 8> HallOfFame;
std::array<std::uint8_t, kSettingsRecSize> SettingsRecord{};

void THallEntry::Read(const std::uint8_t* buf) {
  Name = rtl::GetShortString(buf, 0, 15);
  Low = rtl::GetShortString(buf, 16, 3);
  High = rtl::GetShortString(buf, 20, 8);
}

void THallEntry::Write(std::uint8_t* buf) const {
  rtl::PutShortString(buf, 0, 15, Name.view());
  rtl::PutShortString(buf, 16, 3, Low.view());
  rtl::PutShortString(buf, 20, 8, High.view());
}

namespace {

namespace off = settings_offset;

constexpr std::size_t kKnownPlayerCount = 20;
constexpr std::size_t kStoredPlaces = 7;

std::uint8_t Volume(std::uint8_t v) { return std::min<std::uint8_t>(v, 100); }

bool IsScoreDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where a file that ends before byte n should be taken to end: a field it
// cuts in its middle (a name, the hint delay) is not read from it.
std::size_t CutToWholeFields(std::size_t n) {
  struct Field {
    std::size_t start, size;
  };
  std::vector<Field> fields{{off::Player1, TPlayer::Size},    {off::Player2, TPlayer::Size},
                            {off::GameLimit, 21},             {off::WordStock, 16},
                            {off::ExcludedThemes, 16},        {off::BackgroundFile, 256},
                            {off::HintShowDelay, 2}};
  for (std::size_t i = 0; i < kKnownPlayerCount; ++i) fields.push_back({off::KnownPlayers + TPlayer::Size * i, TPlayer::Size});
  for (std::size_t i = 0; i < kStoredPlaces; ++i) fields.push_back({off::HallOfFame + THallEntry::Size * i, THallEntry::Size});
  for (const Field& f : fields)
    if (f.start < n && n < f.start + f.size) return f.start;
  return n;
}

// What an older, shorter file lacks: the start-up values of the options
// that lie beyond its end as older versions read them (forced on, some of
// them, whatever the file holds).
void PutShortFileDefaults(std::uint8_t* buf) {
  buf[off::HintWaitKey] = 1;
  buf[off::DictOptions + 1] = 2;
  buf[off::DictOptions + 2] = 1;
  buf[off::DictOptions + 4] = 1;
  buf[off::ShowInterimResults] = 1;
  buf[off::CrosswordRule] = 1;
  buf[off::AllowStarReplace] = 1;
  buf[off::RepeatComputerMove] = 1;
  buf[off::SoundVolume] = SoundVolume;
  buf[off::MusicVolume] = MusicVolume;
}

void CopyRecordToState(const std::uint8_t* buf) {
  GameMode = buf[off::GameMode];
  Players[1].Read(buf + off::Player1);
  Players[2].Read(buf + off::Player2);
  // A strength the menu does not offer keeps its start-up value.
  if (buf[off::Intellect] >= 1 && buf[off::Intellect] <= 3) Intellect = buf[off::Intellect];
  GameLimit = rtl::GetShortString(buf, off::GameLimit, 20);
  WordStock = rtl::GetShortString(buf, off::WordStock, 15);
  ExcludedThemes = rtl::GetShortString(buf, off::ExcludedThemes, 15);
  BackgroundFile = rtl::GetShortString(buf, off::BackgroundFile, 255);
  ShowComputerWords = rtl::GetBool(buf, off::ShowComputerWords);
  ColouredTiles = rtl::GetBool(buf, off::ColouredTiles);
  Shadows = rtl::GetBool(buf, off::Shadows);
  ShowInterimResults = rtl::GetBool(buf, off::ShowInterimResults);
  FullScreen = rtl::GetBool(buf, off::FullScreen);
  HintShowDelay = rtl::GetU16(buf, off::HintShowDelay);
  HintsLeft = buf[off::HintsLeft];
  HintWaitKey = rtl::GetBool(buf, off::HintWaitKey);
  MusicOn = rtl::GetBool(buf, off::MusicOn);
  ShuffleMusic = rtl::GetBool(buf, off::ShuffleMusic);
  for (int i = 0; i < 5; ++i) DictOptions[i] = buf[off::DictOptions + i];
  CrosswordRule = rtl::GetBool(buf, off::CrosswordRule);
  BlinkStars = rtl::GetBool(buf, off::BlinkStars);
  AllowStarReplace = rtl::GetBool(buf, off::AllowStarReplace);
  RepeatComputerMove = rtl::GetBool(buf, off::RepeatComputerMove);
  FreePlacement = rtl::GetBool(buf, off::FreePlacement);
  // The volumes feed the mixer and the two 16-bit halves of the MIDI volume.
  SoundVolume = Volume(buf[off::SoundVolume]);
  MusicVolume = Volume(buf[off::MusicVolume]);
  AllowRepeats = rtl::GetBool(buf, off::AllowRepeats);
  AutoLetterChoice = rtl::GetBool(buf, off::AutoLetterChoice);
  // Without a sound device the splash window's "off" stands.
  if (SoundAvailable) SoundEffects = rtl::GetBool(buf, off::SoundEffects);

  // The table fills from its first entry: an empty name ends it, so the lists
  // of known players and their restore items never show a gap.
  bool ended = false;
  for (std::size_t i = 0; i < kKnownPlayerCount; ++i) {
    TPlayer& p = KnownPlayers[static_cast<int>(i) + 1];
    p.Read(buf + off::KnownPlayers + TPlayer::Size * i);
    if (p.Name.empty()) ended = true;
    if (ended) p = TPlayer{};
  }

  for (std::size_t i = 0; i < kStoredPlaces; ++i) {
    THallEntry& e = HallOfFame[static_cast<int>(i) + 1];
    e.Read(buf + off::HallOfFame + THallEntry::Size * i);
    if (e.High.view() != "1") e.High.clear();
    // The score is read back as a number: anything else is an empty place.
    if (!IsScoreDigits(e.Low.view())) e = THallEntry{};
  }
}

}  // namespace

void ReadSettingsFile(std::string_view name) {
  if (!rtl::FileExists(name)) return;
  // Read-only: a write-protected settings file must not stop the start.
  // Only the record is read, whatever the file's size.
  const std::vector<std::uint8_t> bytes = rtl::ReadWholeFile(name, kSettingsRecSize);
  std::size_t n = bytes.size();
  SettingsRecord.fill(0);
  if (n < kSettingsRecSize) {
    // The fields a short (damaged or older) file does not reach keep the
    // start-up values that the game state holds now.
    FillSettingsRecord();
    n = CutToWholeFields(n);
  }
  std::copy_n(bytes.begin(), n, SettingsRecord.begin());
  if (n < kSettingsRecSize) PutShortFileDefaults(SettingsRecord.data());
  CopyRecordToState(SettingsRecord.data());
}

void FillSettingsRecord() {
  std::uint8_t* buf = SettingsRecord.data();
  buf[off::GameMode] = GameMode;
  Players[1].Write(buf + off::Player1);
  Players[2].Write(buf + off::Player2);
  buf[off::Intellect] = Intellect;
  rtl::PutShortString(buf, off::GameLimit, 20, GameLimit.view());
  rtl::PutShortString(buf, off::WordStock, 15, WordStock.view());
  rtl::PutShortString(buf, off::ExcludedThemes, 15, ExcludedThemes.view());
  rtl::PutBool(buf, off::ShowComputerWords, ShowComputerWords);
  rtl::PutBool(buf, off::ColouredTiles, ColouredTiles);
  rtl::PutBool(buf, off::Shadows, Shadows);
  rtl::PutBool(buf, off::ShowInterimResults, ShowInterimResults);
  rtl::PutBool(buf, off::FullScreen, FullScreen);
  rtl::PutBool(buf, off::CrosswordRule, CrosswordRule);
  rtl::PutU16(buf, off::HintShowDelay, HintShowDelay);
  buf[off::HintsLeft] = HintsLeft;
  rtl::PutBool(buf, off::HintWaitKey, HintWaitKey);
  rtl::PutBool(buf, off::MusicOn, MusicOn);
  rtl::PutBool(buf, off::ShuffleMusic, ShuffleMusic);
  rtl::PutBool(buf, off::SoundEffects, SoundEffects);
  rtl::PutShortString(buf, off::BackgroundFile, 255, BackgroundFile.view());
  for (int i = 0; i < 5; ++i) buf[off::DictOptions + i] = DictOptions[i];
  rtl::PutBool(buf, off::BlinkStars, BlinkStars);
  rtl::PutBool(buf, off::AllowStarReplace, AllowStarReplace);
  rtl::PutBool(buf, off::RepeatComputerMove, RepeatComputerMove);
  rtl::PutBool(buf, off::FreePlacement, FreePlacement);
  buf[off::SoundVolume] = SoundVolume;
  buf[off::MusicVolume] = MusicVolume;
  rtl::PutBool(buf, off::AllowRepeats, AllowRepeats);
  rtl::PutBool(buf, off::AutoLetterChoice, AutoLetterChoice);
  for (std::size_t i = 0; i < kStoredPlaces; ++i)
    HallOfFame[static_cast<int>(i) + 1].Write(buf + off::HallOfFame + THallEntry::Size * i);
  for (std::size_t i = 0; i < kKnownPlayerCount; ++i)
    KnownPlayers[static_cast<int>(i) + 1].Write(buf + off::KnownPlayers + TPlayer::Size * i);
}

void WriteSettingsRecord(std::string_view name) {
  rtl::WriteFileAtomic(name, std::vector<std::uint8_t>(SettingsRecord.begin(), SettingsRecord.end()));
}

void WriteSettingsFile(std::string_view name) {
  FillSettingsRecord();
  WriteSettingsRecord(name);
}
