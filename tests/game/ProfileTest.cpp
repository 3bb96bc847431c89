// The player profile file: its byte layout, what is read back, file names.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameTestUtil.h"
#include "platform/rtl/Files.h"

using namespace gametest;

namespace {

class ProfileTest : public TempDirTest {
 protected:
  void SetDistinctOptions() {
    GameMode = 1;
    Players[1].Name = A("ИГРОК");
    Players[1].Score = 0x1234;
    Players[2].Name = A("ВАСЯ");
    Intellect = 3;
    GameLimit = A("Score-300  Move-5 ");
    WordStock = std::string(1, '\x8E');
    ExcludedThemes = "AB";
    ShowComputerWords = true;
    ColouredTiles = true;
    CrosswordRule = true;
    HintShowDelay = 0x0302;
    HintsLeft = 7;
    MusicOn = true;
    ShuffleMusic = true;
    SoundEffects = true;
    HintWaitKey = true;
    DictOptions[0] = 1;
    DictOptions[1] = 2;
    DictOptions[2] = 1;
    DictOptions[3] = 1;
    DictOptions[4] = 1;
    BlinkStars = true;
    AllowStarReplace = true;
    RepeatComputerMove = true;
    FreePlacement = true;
    AllowRepeats = true;
    AutoLetterChoice = true;
  }
  void ClearOptions() {
    Intellect = 1;
    GameLimit.clear();
    WordStock.clear();
    ExcludedThemes.clear();
    ShowComputerWords = ColouredTiles = CrosswordRule = false;
    HintShowDelay = 0;
    HintsLeft = 0;
    MusicOn = ShuffleMusic = SoundEffects = HintWaitKey = false;
    for (auto& d : DictOptions) d = 0;
    BlinkStars = AllowStarReplace = RepeatComputerMove = FreePlacement = AllowRepeats = AutoLetterChoice = false;
  }
};

TEST_F(ProfileTest, RecordHasItsFixedLayout) {
  SetDistinctOptions();
  ASSERT_TRUE(SavePlayerProfile(A("ИГРОК")));
  std::string b = ReadFile(A("игрок.ini"));
  ASSERT_EQ(b.size(), 126u);
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(b[i]); };
  EXPECT_EQ(at(0), 1);                                   // mode
  EXPECT_EQ(at(1), 0);                                   // gap
  EXPECT_EQ(b.substr(2, 6), "\x05" + A("ИГРОК"));        // player 1 name
  EXPECT_EQ(at(12), 0x34);                               // player 1 score, low byte
  EXPECT_EQ(at(13), 0x12);
  EXPECT_EQ(b.substr(26, 5), "\x04" + A("ВАСЯ"));        // player 2
  EXPECT_EQ(at(50), 3);                                  // strength
  EXPECT_EQ(b.substr(51, 19), "\x12" + A("Score-300  Move-5 "));
  EXPECT_EQ(b.substr(72, 2), "\x01\x8E");                // word stock
  EXPECT_EQ(b.substr(88, 3), "\x02" "AB");               // themes
  EXPECT_EQ(b.substr(104, 3), "\x01\x01\x01");
  EXPECT_EQ(at(107), 0);                                 // gap
  EXPECT_EQ(at(108), 0x02);                              // hint delay, little-endian
  EXPECT_EQ(at(109), 0x03);
  EXPECT_EQ(at(110), 7);
  EXPECT_EQ(b.substr(111, 4), "\x01\x01\x01\x01");
  EXPECT_EQ(b.substr(115, 5), std::string("\x01\x02\x01\x01\x01", 5));
  EXPECT_EQ(b.substr(120, 6), std::string(6, '\x01'));
}

// Each on-off option comes from its own byte: a file with that byte alone set
// turns that option alone on. The mode and the players, which the game does
// not take from a profile, are read into the record all the same.
TEST_F(ProfileTest, EveryFieldIsReadFromItsOwnOffset) {
  SoundAvailable = true;
  const struct {
    std::size_t offset;
    bool* option;
  } flags[] = {{104, &ShowComputerWords}, {105, &ColouredTiles},     {106, &CrosswordRule},
               {111, &MusicOn},           {112, &ShuffleMusic},      {113, &SoundEffects},
               {114, &HintWaitKey},       {120, &BlinkStars},        {121, &AllowStarReplace},
               {122, &RepeatComputerMove}, {123, &FreePlacement},    {124, &AllowRepeats},
               {125, &AutoLetterChoice}};
  for (const auto& set : flags) {
    SCOPED_TRACE(set.offset);
    std::string b(126, '\0');
    b[set.offset] = 1;
    b[0] = 1;                          // mode
    b.replace(2, 6, "\x05" + A("ПЕТЯ1"));  // player 1
    b.replace(26, 5, "\x04" + A("ВАСЯ")); // player 2
    b[48] = 42;                        // player 2's Id
    WriteFile(ProfileFileName(A("ИГРОК")), b);
    ClearOptions();
    ASSERT_TRUE(LoadPlayerProfile(A("ИГРОК")));
    for (const auto& f : flags) EXPECT_EQ(*f.option, f.offset == set.offset) << "option at " << f.offset;
    EXPECT_EQ(ProfileRecord.GameMode, 1);
    EXPECT_EQ(ProfileRecord.Player1.Name.str(), A("ПЕТЯ1"));
    EXPECT_EQ(ProfileRecord.Player2.Name.str(), A("ВАСЯ"));
    EXPECT_EQ(ProfileRecord.Player2.Id, 42);
  }
}

TEST_F(ProfileTest, LoadRestoresTheOptionsButNotTheModeOrThePlayers) {
  SetDistinctOptions();
  ASSERT_TRUE(SavePlayerProfile(A("ИГРОК")));
  std::string saved = ReadFile(ProfileFileName(A("ИГРОК")));
  ClearOptions();
  GameMode = 0;
  Players[2].Name = A("КОМПЬЮТЕР");
  ASSERT_TRUE(LoadPlayerProfile(A("ИГРОК")));  // upper case finds the lower-case file
  EXPECT_EQ(GameMode, 0);
  EXPECT_EQ(Players[2].Name, A("КОМПЬЮТЕР"));
  // Everything read back is what was saved: saving again gives the same bytes,
  // apart from the mode and the players, which stayed as they are now.
  GameMode = 1;
  Players[2].Name = A("ВАСЯ");
  ASSERT_TRUE(SavePlayerProfile(A("ИГРОК")));
  EXPECT_EQ(ReadFile(ProfileFileName(A("ИГРОК"))), saved);
}

TEST_F(ProfileTest, SoundEffectsComeBackOnlyWithASoundDevice) {
  SoundEffects = true;
  SavePlayerProfile(A("ИГРОК"));
  SoundEffects = false;
  SoundAvailable = false;
  ASSERT_TRUE(LoadPlayerProfile(A("ИГРОК")));
  EXPECT_FALSE(SoundEffects);
  SoundAvailable = true;
  ASSERT_TRUE(LoadPlayerProfile(A("ИГРОК")));
  EXPECT_TRUE(SoundEffects);
}

TEST_F(ProfileTest, WordStockIsStoredCutTo15) {
  WordStock = std::string(20, '\x8E');
  SavePlayerProfile(A("ИГРОК"));
  WordStock.clear();
  LoadPlayerProfile(A("ИГРОК"));
  EXPECT_EQ(WordStock.str(), std::string(15, '\x8E'));
}

TEST_F(ProfileTest, MissingProfileChangesNothing) {
  SetDistinctOptions();
  EXPECT_FALSE(LoadPlayerProfile(A("НИКТО")));
  EXPECT_EQ(Intellect, 3);
  EXPECT_EQ(HintsLeft, 7);
}

TEST_F(ProfileTest, ShortFileRaisesTheFileError) {
  WriteFile(ProfileFileName(A("ИГРОК")), std::string(125, '\0'));
  EXPECT_THROW(LoadPlayerProfile(A("ИГРОК")), rtl::EInOutError);
}

TEST_F(ProfileTest, ValuesTheOptionsCannotHoldKeepTheOptionsAsTheyWere) {
  SetDistinctOptions();
  SavePlayerProfile(A("ИГРОК"));
  std::string b = ReadFile(ProfileFileName(A("ИГРОК")));
  b[50] = 9;                           // strength
  b[108] = '\xFF';                     // hint delay 0xFFFF
  b[109] = '\xFF';
  b[110] = '\xC8';                      // hints left
  b[116] = 7;                          // unknown-word policy
  b[51] = '\xFF';                      // limit length beyond its capacity
  WriteFile(ProfileFileName(A("ИГРОК")), b);
  ASSERT_TRUE(LoadPlayerProfile(A("ИГРОК")));
  EXPECT_EQ(Intellect, 3);
  EXPECT_EQ(HintShowDelay, 0x0302);
  EXPECT_EQ(HintsLeft, 7);
  EXPECT_EQ(DictOptions[1], 2);
  EXPECT_EQ(GameLimit.str(), A("Score-300  Move-5 ")) << "20 bytes of record are no limit";
}

// A stored limit is taken only in a form the limits page writes; any other
// text would show one limit and run another.
TEST_F(ProfileTest, StoredGameLimitIsTakenOnlyInAFormTheLimitsPageWrites) {
  const struct {
    const char* stored;
    bool taken;
  } cases[] = {
      {"", true},
      {"Score-100 ", true},
      {"Score-250 ", true},
      {"Score-9999 ", true},
      {"Score-300  Move-5 ", true},
      {"Score-300  Move-10", true},
      // a longer custom score, which the limits page stores whole
      {"Score-12345 ", true},
      {"Score-12345  Move-5 ", true},
      {" Move-1 ", true},
      {" Move-10", true},
      {"Time-10 ", true},
      {"Time-60 ", true},
      {" Move-99", false},
      {" Move-0 ", false},
      {" Move-11", false},
      {" Move-5", false},
      {"Score-xx", false},
      {"Score-xx ", false},
      {"Score-", false},
      {"Score-0 ", false},
      {"Score-00001 ", false},
      {"Score-1234x ", false},
      {"Score-300", false},
      {"Score-300  Move-5 X", false},
      {"Time-15 ", false},
      {"Time-10  Move-5 ", false},
      {"Move-5 ", false},
      {"score-300 ", false},
  };
  for (const auto& c : cases) {
    GameLimit = A(c.stored);
    SavePlayerProfile(A("ИГРОК"));
    GameLimit = A("Time-20 ");
    ASSERT_TRUE(LoadPlayerProfile(A("ИГРОК")));
    EXPECT_EQ(GameLimit.str(), c.taken ? A(c.stored) : A("Time-20 ")) << '"' << c.stored << '"';
  }
  // and the game counts a long one by its first four digits
  GameLimit = A("Score-12345 ");
  SavePlayerProfile(A("ИГРОК"));
  GameLimit.clear();
  ASSERT_TRUE(LoadPlayerProfile(A("ИГРОК")));
  EXPECT_EQ(ScoreLimitText(), "1234");
}

TEST(ProfileFileName, KeepsOrdinaryNamesAndEscapesTheRest) {
  struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"ИГРОК", "игрок.ini"},
      {"ИГРОК 2", "игрок 2.ini"},
      {"ВАСЯ-007", "вася-007.ini"},
      {"ЁЖИК", "ёжик.ini"},
      {"LEXARO", "lexaro_.ini"},  // the settings file keeps its own name
      {"", "_.ini"},
      {"..\\X", "_2e_2e_5cx.ini"},
      {"A/B", "a_2fb.ini"},
      {"A_2FB", "a_5f2fb.ini"},
      {"*?:", "_2a_3f_3a.ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileFileName(A(c.name)), A(c.file)) << c.name;
}

TEST_F(ProfileTest, NamesNeverReachAnotherFile) {
  WriteFile("lexaro.ini", std::string(1070, 'S'));
  SavePlayerProfile("LEXARO");
  SavePlayerProfile("..\\OUT");
  SavePlayerProfile("A/B");
  EXPECT_EQ(ReadFile("lexaro.ini"), std::string(1070, 'S'));
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "out.ini"));
  EXPECT_TRUE(LoadPlayerProfile("LEXARO"));
  EXPECT_TRUE(LoadPlayerProfile("a/b"));
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    EXPECT_TRUE(e.is_regular_file() || e.path().filename() == "DICT") << e.path();
  }
}

}  // namespace
