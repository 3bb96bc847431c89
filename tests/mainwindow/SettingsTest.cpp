// The settings file: every field at its offset, the older short record, and
// damaged values that must not reach the tables they index.
#include <gtest/gtest.h>

#include <functional>

#include "MainTestEnv.h"
#include "game/Procs.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Settings.h"
#include "platform/rtl/Cp1251.h"

namespace {

using mwtest::ProgramFolder;
using mwtest::ReadBytes;
using mwtest::WriteBytes;

// Names go through rtl::Ansi because the source literals are UTF-8, while the record holds one
// byte per letter. Passes is fixed at 2, a non-zero value to look for at offset 14.
TPlayer Player(const char* name, const char* portrait, std::uint8_t id, std::uint16_t score = 0) {
  TPlayer p;
  p.Name = rtl::Ansi(name);
  p.Portrait = portrait;
  p.Id = id;
  p.Score = score;
  p.Passes = 2;
  return p;
}

// A game state in which every option differs from its start-up value.
void SetDistinctState() {
  GameMode = 1;
  Players[1] = Player("ВАСЯ", "Miva1", 100, 300);
  Players[2] = Player("ПЕТЯ", "Yant1", 101, 12);
  Intellect = 3;
  GameLimit = "Score-300  Move-5 ";
  WordStock = "\xC6";
  ExcludedThemes = "\xD5\xC4";
  BackgroundFile = "GRAFIX\\mine.bmp";
  ShowComputerWords = true;
  ColouredTiles = true;
  Shadows = false;
  ShowInterimResults = false;
  FullScreen = true;
  CrosswordRule = false;
  // Two different bytes show the byte order: 0x04 must land at offset 366 and 0x03 at 367.
  HintShowDelay = 0x0304;
  HintsLeft = 7;
  MusicOn = true;
  ShuffleMusic = false;
  SoundEffects = true;
  SoundAvailable = true;
  for (TPlayer& p : KnownPlayers) p = TPlayer{};
  KnownPlayers[1] = Player("ВАСЯ", "Miva1", 100);
  KnownPlayers[2] = Player("ПЕТЯ", "Yant1", 101);
  for (THallEntry& e : HallOfFame) e = THallEntry{};
  HallOfFame[1].Name = rtl::Ansi("ВАСЯ");
  HallOfFame[1].Low = "345";
  HallOfFame[1].High = "1";
  HallOfFame[2].Name = rtl::Ansi("ПЕТЯ");
  HallOfFame[2].Low = "999";
  HintWaitKey = false;
  // Each of the five differs from the start values 0, 2, 1, 0, 1 that a short record gives.
  const std::uint8_t dict[5] = {1, 0, 2, 1, 0};
  std::copy(std::begin(dict), std::end(dict), DictOptions);
  BlinkStars = true;
  AllowStarReplace = true;
  RepeatComputerMove = false;
  FreePlacement = true;
  AllowRepeats = true;
  SoundVolume = 77;
  MusicVolume = 25;
  AutoLetterChoice = true;
}

// Empties the state and the record buffer, so a non-zero value found after a read must have come
// from the file or from the reader's start values. SoundAvailable is left alone, and tests that
// depend on it set it themselves.
void ClearState() {
  GameMode = 0;
  Players[1] = Players[2] = TPlayer{};
  Intellect = 0;
  GameLimit.clear();
  WordStock.clear();
  ExcludedThemes.clear();
  BackgroundFile.clear();
  ShowComputerWords = ColouredTiles = Shadows = ShowInterimResults = FullScreen = CrosswordRule = false;
  HintShowDelay = 0;
  HintsLeft = 0;
  MusicOn = ShuffleMusic = SoundEffects = HintWaitKey = false;
  for (TPlayer& p : KnownPlayers) p = TPlayer{};
  for (THallEntry& e : HallOfFame) e = THallEntry{};
  for (std::uint8_t& d : DictOptions) d = 0;
  BlinkStars = AllowStarReplace = RepeatComputerMove = FreePlacement = AllowRepeats = AutoLetterChoice = false;
  SoundVolume = MusicVolume = 0;
  SettingsRecord.fill(0);
}

TEST(SettingsFile, EveryFieldAtItsOffsetAndBack) {
  ProgramFolder folder;
  ClearState();
  SettingsRecord[1] = 0xAB;  // the two gaps keep what the buffer holds
  SettingsRecord[1069] = 0xCD;
  SetDistinctState();
  WriteSettingsFile();

  const std::vector<unsigned char> file = ReadBytes(folder / "lexaro.ini");
  ASSERT_EQ(file.size(), 1070u);
  struct Field {
    std::size_t offset;
    unsigned char value;
  };
  // A string is stored as a length byte followed by its characters: 5 at offset 15, then the M of
  // Miva1 at 16. Known player n starts at 372 + 24 * (n - 1), with the id 22 bytes in, so the
  // empty third entry shows a 0 at 420. Hall of fame entries start at 852 and are 29 bytes apart,
  // with Low 16 and High 20 bytes in.
  const Field fields[] = {
      {0, 1},        {1, 0xAB},      {2, 4},         {12, 300 & 0xFF}, {13, 300 >> 8}, {14, 2},
      {15, 5},       {16, 'M'},      {24, 100},      {26, 4},          {48, 101},      {50, 3},
      {51, 18},      {52, 'S'},      {72, 1},        {73, 0xC6},       {88, 2},        {89, 0xD5},
      {104, 15},     {105, 'G'},     {360, 1},       {361, 1},         {362, 0},       {363, 0},
      {364, 1},      {365, 0},       {366, 0x04},    {367, 0x03},      {368, 7},       {369, 1},
      {370, 0},      {371, 1},       {372, 4},       {372 + 22, 100},  {396, 4},       {396 + 22, 101},
      {420, 0},      {852, 4},       {868, 3},       {869, '3'},       {872, 1},       {873, '1'},
      {881, 4},      {897, 3},       {901, 0},       {910, 0},         {1055, 0},      {1056, 1},
      {1057, 0},     {1058, 2},      {1059, 1},      {1060, 0},        {1061, 1},      {1062, 1},
      {1063, 0},     {1064, 1},      {1065, 1},      {1066, 77},       {1067, 25},     {1068, 1},
      {1069, 0xCD}};
  for (const Field& f : fields) EXPECT_EQ(file[f.offset], f.value) << "offset " << f.offset;

  // Read back into a cleared state: everything returns.
  ClearState();
  ReadSettingsFile();
  // The values read are copied out first, because SetDistinctState then overwrites the same
  // globals to supply the expected ones.
  const auto readBack = std::make_tuple(GameMode, Players[1], Players[2], Intellect, GameLimit.str(), WordStock.str(),
                                        ExcludedThemes.str(), BackgroundFile.str(), HintShowDelay, HintsLeft);
  SetDistinctState();
  EXPECT_EQ(readBack, std::make_tuple(GameMode, Players[1], Players[2], Intellect, GameLimit.str(), WordStock.str(),
                                      ExcludedThemes.str(), BackgroundFile.str(), HintShowDelay, HintsLeft));
  // The globals now hold what SetDistinctState assigned, so a second clear and read is needed
  // before the remaining checks say anything about the file.
  ClearState();
  ReadSettingsFile();
  EXPECT_TRUE(ShowComputerWords && ColouredTiles && FullScreen && MusicOn && SoundEffects && BlinkStars &&
              AllowStarReplace && FreePlacement && AllowRepeats && AutoLetterChoice);
  // These are off after ClearState too, so this shows only that reading does not switch them on.
  // The test of single bytes below covers the other direction.
  EXPECT_FALSE(Shadows || ShowInterimResults || CrosswordRule || ShuffleMusic || HintWaitKey || RepeatComputerMove);
  EXPECT_EQ(KnownPlayers[2], Player("ПЕТЯ", "Yant1", 101));
  EXPECT_EQ(HallOfFame[1].High.str(), "1");
  EXPECT_EQ(HallOfFame[2].Low.str(), "999");
  EXPECT_EQ((std::vector<int>(DictOptions, DictOptions + 5)), (std::vector<int>{1, 0, 2, 1, 0}));
  EXPECT_EQ(SoundVolume, 77);
  EXPECT_EQ(MusicVolume, 25);
}

// Each on-off option has a byte of its own, in both directions: with that
// option alone on, that byte alone is set; a file with that byte alone set
// turns that option alone on.
TEST(SettingsFile, EveryOnOffOptionHasItsOwnByte) {
  ProgramFolder folder;
  // One table drives both directions: the outer loop picks the option to switch on, the inner
  // loops check all the others against it.
  const struct {
    std::size_t offset;
    bool* option;
  } flags[] = {{360, &ShowComputerWords}, {361, &ColouredTiles},     {362, &Shadows},
               {363, &ShowInterimResults}, {364, &FullScreen},       {365, &CrosswordRule},
               {369, &MusicOn},           {370, &ShuffleMusic},      {371, &SoundEffects},
               {1055, &HintWaitKey},      {1061, &BlinkStars},       {1062, &AllowStarReplace},
               {1063, &RepeatComputerMove}, {1064, &FreePlacement},  {1065, &AllowRepeats},
               {1068, &AutoLetterChoice}};
  for (const auto& set : flags) {
    SCOPED_TRACE(set.offset);
    ClearState();
    // Without a sound device, reading leaves SoundEffects off and its turn in the loop would fail.
    SoundAvailable = true;
    *set.option = true;
    WriteSettingsFile();
    const std::vector<unsigned char> file = ReadBytes(folder / "lexaro.ini");
    ASSERT_EQ(file.size(), 1070u);
    for (const auto& f : flags) EXPECT_EQ(file[f.offset], f.offset == set.offset ? 1 : 0) << "byte " << f.offset;

    // Built by hand rather than by the writer, so a wrong offset shared by writer and reader
    // cannot cancel out. It has the full 1070 bytes, so the start values for a short record do not
    // come into play.
    std::vector<unsigned char> alone(1070, 0);
    alone[set.offset] = 1;
    WriteBytes(folder / "lexaro.ini", alone);
    ClearState();
    ReadSettingsFile();
    for (const auto& f : flags) EXPECT_EQ(*f.option, f.offset == set.offset) << "option at " << f.offset;
  }
}

TEST(SettingsFile, ShortOlderRecordGivesTheMissingOptionsTheirStartValues) {
  ProgramFolder folder;
  ClearState();
  SetDistinctState();
  WriteSettingsFile();
  std::vector<unsigned char> file = ReadBytes(folder / "lexaro.ini");
  // Drops the last 15 bytes, 1055 to 1069: HintWaitKey, the dictionary options, the later switches
  // and both volumes.
  file.resize(1055);  // ends just before HintWaitKey
  WriteBytes(folder / "lexaro.ini", file);

  ClearState();
  SoundAvailable = true;
  // Neither the file's 77 and 25 nor zero, so the checks below show that a short record leaves the
  // volumes untouched.
  SoundVolume = 60;  // the sound library's volume at start-up
  MusicVolume = 20;
  ReadSettingsFile();
  EXPECT_TRUE(HintWaitKey);
  // Neither the 1, 0, 2, 1, 0 that was written nor the cleared zeros: these are the reader's own
  // start values.
  EXPECT_EQ((std::vector<int>(DictOptions, DictOptions + 5)), (std::vector<int>{0, 2, 1, 0, 1}));
  EXPECT_FALSE(BlinkStars);
  EXPECT_TRUE(AllowStarReplace);
  EXPECT_TRUE(RepeatComputerMove);
  EXPECT_FALSE(FreePlacement || AllowRepeats || AutoLetterChoice);
  EXPECT_EQ(SoundVolume, 60);
  EXPECT_EQ(MusicVolume, 20);
  // Forced on, although the short file holds them off.
  EXPECT_TRUE(ShowInterimResults);
  // Byte 365 is within the short file and holds 0, so this value overrides the file instead of
  // filling a gap.
  EXPECT_TRUE(CrosswordRule);
  // What the file does hold is read.
  EXPECT_EQ(Players[1].Name.str(), rtl::Ansi("ВАСЯ"));
  EXPECT_EQ(KnownPlayers[2].Name.str(), rtl::Ansi("ПЕТЯ"));
  EXPECT_EQ(HallOfFame[1].Low.str(), "345");
  EXPECT_EQ(Intellect, 3);

  // A missing file leaves everything as it was.
  std::filesystem::remove(folder / "lexaro.ini");
  // Differs from the 3 read just before, so a reader that fell back on the earlier record would be
  // noticed.
  Intellect = 2;
  ReadSettingsFile();
  EXPECT_EQ(Intellect, 2);
}

// damage edits the bytes of a valid file, and check looks at the globals after that file has been
// read.
struct DamageCase {
  const char* name;
  std::function<void(std::vector<unsigned char>&)> damage;
  std::function<void()> check;
};

class DamagedSettings : public ::testing::TestWithParam<DamageCase> {};

// Each case starts from a complete, valid record, so whatever differs after the read comes from
// the damaged bytes alone.
TEST_P(DamagedSettings, ValuesAreHeldToWhatTheyIndex) {
  ProgramFolder folder;
  ClearState();
  SetDistinctState();
  WriteSettingsFile();
  std::vector<unsigned char> file = ReadBytes(folder / "lexaro.ini");
  GetParam().damage(file);
  WriteBytes(folder / "lexaro.ini", file);
  ClearState();
  SoundAvailable = true;
  ReadSettingsFile();
  GetParam().check();
}

const DamageCase kDamage[] = {
    {"NameLengthBeyondCapacity", [](auto& f) { f[2] = 200; },
     [] { EXPECT_EQ(Players[1].Name.size(), 9u); }},
    {"VolumesAbove100", [](auto& f) { f[1066] = 250; f[1067] = 180; },
     [] {
       // A byte can hold up to 255; 250 and 180 both come down to 100.
       EXPECT_EQ(SoundVolume, 100);
       EXPECT_EQ(MusicVolume, 100);
     }},
    {"KnownPlayersEndAtTheFirstGap",
     [](auto& f) {
       // Offset 396 is the length byte of entry 2, and a zero there makes the name empty. Entry 3,
       // from 420, gets the valid name ABC.
       f[372 + 24] = 0;  // entry 2 empty
       f[372 + 48] = 3;  // entry 3 named
       f[372 + 49] = 'A';
       f[372 + 50] = 'B';
       f[372 + 51] = 'C';
     },
     [] {
       EXPECT_FALSE(KnownPlayers[1].Name.empty());
       EXPECT_TRUE(KnownPlayers[2].Name.empty());
       // The list ends at the empty entry 2, so even a well-formed entry after it is dropped.
       EXPECT_EQ(KnownPlayers[3], TPlayer{});
     }},
    {"HallHighOtherThanOne", [](auto& f) { f[873] = '2'; },
     [] {
       // Offset 873 is the only character of High. Anything but 1 empties that field, while Low
       // stays.
       EXPECT_TRUE(HallOfFame[1].High.empty());
       EXPECT_EQ(HallOfFame[1].Low.str(), "345");
     }},
    {"HallScoreNotDigits", [](auto& f) { f[870] = 'x'; },
     [] {
       // Offset 870 is the middle digit, which turns 345 into 3x5. The whole entry is cleared,
       // name included, and the next one is kept.
       EXPECT_EQ(HallOfFame[1], THallEntry{});
       EXPECT_EQ(HallOfFame[2].Low.str(), "999");
     }},
    {"LongerFileReadAsItsFirstRecord", [](auto& f) { f.resize(1200, 0xEE); },
     [] { EXPECT_EQ(MusicVolume, 25); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSettings, ::testing::ValuesIn(kDamage),
                         [](const auto& c) { return std::string(c.param.name); });

// The file is written with SoundEffects on, so only the missing device can keep the option off.
// MusicOn is read regardless of the device.
TEST(SettingsFile, SoundEffectsStayOffWithoutASoundDevice) {
  ProgramFolder folder;
  ClearState();
  SetDistinctState();
  WriteSettingsFile();
  ClearState();
  SoundAvailable = false;
  SoundEffects = false;
  ReadSettingsFile();
  EXPECT_FALSE(SoundEffects);
  EXPECT_TRUE(MusicOn);
}

}  // namespace
