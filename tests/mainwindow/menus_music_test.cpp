// The background music: the play list's next, previous and shuffled steps,
// MIDI songs and streams, the music keys, the end of a stream noticed by the
// clocks, the play list file and the music after the settings window.
#include <QImage>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MainTestEnv.h"
#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileSearch.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/TestSupport.h"
#include "play_env.h"
#include "tests/common/ModalWatchdog.h"
#include "windows/Optns.h"
#include "windows/newgame.h"

namespace {

std::string U(const std::string& cp1251) { return rtl::Cp1251ToUtf8(cp1251); }

void Key(const char* utf8) { vcl::test::KeyPress(*MainScreen, rtl::Ansi(utf8)[0]); }

// A silent WAV song of a minute, so that it still plays when a test looks.
void WriteSong(const std::filesystem::path& file) {
  constexpr std::uint32_t kRate = 8000, kSamples = kRate * 60;
  std::vector<unsigned char> b(44 + kSamples, 128);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
  };
  auto text = [&](std::size_t at, const char* t) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(t[i]);
  };
  text(0, "RIFF");
  put32(4, 36 + kSamples);
  text(8, "WAVE");
  text(12, "fmt ");
  put32(16, 16);
  put32(20, 1 | (1u << 16));  // PCM, mono
  put32(24, kRate);
  put32(28, kRate);           // bytes per second
  put32(32, 1 | (8u << 16));  // block size 1, 8 bits
  text(36, "data");
  put32(40, kSamples);
  mwtest::WriteBytes(file, b);
}

void WriteSongFile(const std::filesystem::path& file, const std::vector<std::string>& songs) {
  std::vector<unsigned char> bytes(songs.size() * 502, 0);
  for (std::size_t i = 0; i < songs.size(); ++i) {
    rtl::PutShortString(bytes.data(), i * 502, 250, songs[i]);
    rtl::PutShortString(bytes.data(), i * 502 + 251, 250, "MEDIA\\");
  }
  mwtest::WriteBytes(file, bytes);
}

const std::vector<std::string> kStreams{"song1.wav", "song2.wav", "song3.wav"};

class MusicTest : public playtest::PlayTest {
 protected:
  void SetUp() override {
    playtest::PlayTest::SetUp();
    for (const std::string& s : kStreams) WriteSong(*folder_ / "MEDIA" / s);
  }
  // A two-player game runs (no computer moves in between) with music on, in
  // order, from these songs of MEDIA.
  void StartWith(const std::vector<std::string>& songs) {
    MusicOn = false;  // the game's own first song is tested on its own
    StartTwoPlayers(3);
    ASSERT_FALSE(GameStopped);
    MusicOn = true;
    ShuffleMusic = false;
    MusicVolume = 40;
    TPlayList& list = MainScreen->PlayList();
    list.Clear();
    for (const std::string& s : songs) list.Add(s, "MEDIA\\");
  }
  static TPlayList& List() { return MainScreen->PlayList(); }
  static bool StreamPlays() { return MainScreen->MusicStream != 0 && audio::ChannelIsActive(MainScreen->MusicStream); }
};

TEST_F(MusicTest, NextAndPreviousKeysStepThroughTheListAndWrapAround) {
  StartWith(kStreams);
  CurrentSong = 2;
  const struct {
    const char* key;
    int song;
  } steps[] = {{"n", 0}, {"З", 2}, {"P", 1}, {"т", 2}, {"N", 0}, {"p", 2}, {"з", 1}, {"Т", 2}};
  for (const auto& s : steps) {
    Key(s.key);
    EXPECT_EQ(CurrentSong, s.song) << s.key;
    EXPECT_TRUE(StreamPlays()) << s.key;
    EXPECT_EQ(U(MainScreen->Comment4->Caption()), "Проигрывается: " + kStreams[static_cast<std::size_t>(s.song)]);
  }
  EXPECT_EQ(MainScreen->MediaPlayer1->Mode(), audio::mpNotReady);
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

TEST_F(MusicTest, ShufflePlaysEverySongOnceBeforeAnyRepeats) {
  StartWith(kStreams);
  ShuffleMusic = true;
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 3; ++i) List().SetPlayed(i, false);
    std::set<int> played;
    for (int i = 0; i < 3; ++i) {
      Key("n");
      played.insert(CurrentSong);
    }
    EXPECT_EQ(played.size(), 3u) << "round " << round;
    // A round is over: the marks start again with the next song alone.
    Key("n");
    int marked = 0;
    for (int i = 0; i < 3; ++i) marked += List().Played(i) ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(List().Played(CurrentSong));
  }
}

TEST_F(MusicTest, EmptyListOrMusicOffOrNoGameKeepsSilent) {
  StartWith({});
  CurrentSong = 0;
  Key("n");
  Key("p");
  MainScreen->MediaPlayer1Notify(MainScreen);
  EXPECT_EQ(MainScreen->MusicStream, 0u);
  MainScreen->UpdateInfoComments();
  EXPECT_EQ(MainScreen->Comment4->Caption(), "");

  List().Add("song1.wav", "MEDIA\\");
  MusicOn = false;
  Key("n");
  EXPECT_EQ(MainScreen->MusicStream, 0u);
  MusicOn = true;
  GameStopped = true;
  Key("n");
  GameStopped = false;
  EXPECT_EQ(MainScreen->MusicStream, 0u);
  Key("n");
  EXPECT_TRUE(StreamPlays());
}

TEST_F(MusicTest, OffKeyStopsTheMusicAndLeavesTheOptionOff) {
  StartWith(kStreams);
  Key("n");
  ASSERT_TRUE(StreamPlays());
  Key("Ы");
  EXPECT_FALSE(MusicOn);
  EXPECT_EQ(MainScreen->MusicStream, 0u);
  EXPECT_EQ(MainScreen->Comment4->Caption(), "");
  const int song = CurrentSong;
  Key("n");
  EXPECT_EQ(CurrentSong, song);
  EXPECT_EQ(MainScreen->MusicStream, 0u);
  // The other key of the pair, after music was switched on again.
  MusicOn = true;
  Key("n");
  Key("s");
  EXPECT_FALSE(MusicOn);
}

TEST_F(MusicTest, UpperCaseMidIsAStreamAndAMissingMidiSongIsReported) {
  StartWith({"song1.wav", "Gone.MID", "gone.mid"});
  CurrentSong = 0;
  Key("n");
  EXPECT_EQ(CurrentSong, 1);
  EXPECT_EQ(MainScreen->MusicStream, 0u);  // no such file: silence, no report
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
  EXPECT_NE(MainScreen->MediaPlayer1->FileName, "MEDIA\\Gone.MID");

  Key("n");
  EXPECT_EQ(CurrentSong, 2);
  EXPECT_EQ(MainScreen->MediaPlayer1->FileName, "MEDIA\\gone.mid");
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);
  // The next step moves past it.
  Key("n");
  EXPECT_EQ(CurrentSong, 0);
  EXPECT_TRUE(StreamPlays());
}

TEST_F(MusicTest, MidiSongThatStillPlaysIsNotCutOffByALateNotification) {
  StartWith({"Waltz.mid", "Minuet.mid"});
  CurrentSong = 1;
  MainScreen->MediaPlayer1->Tag = 0;
  Key("n");
  ASSERT_EQ(CurrentSong, 0);
  ASSERT_EQ(MainScreen->MediaPlayer1->Mode(), audio::mpPlaying);
  EXPECT_EQ(MainScreen->MediaPlayer1->Tag, 1);
  EXPECT_TRUE(MainScreen->MediaPlayer1->Notify);
  MainScreen->MediaPlayer1Notify(MainScreen);
  EXPECT_EQ(CurrentSong, 0);
  // The stop of the first song notifies after the second has started.
  Key("n");
  vcl::Application->ProcessMessages();
  vcl::Application->ProcessMessages();
  EXPECT_EQ(CurrentSong, 1);
  EXPECT_EQ(MainScreen->MediaPlayer1->Mode(), audio::mpPlaying);
  Key("s");
  EXPECT_NE(MainScreen->MediaPlayer1->Mode(), audio::mpPlaying);
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

// Songs whose names the code page cannot spell play by the names the file
// view gives them, each its own file; a name of an older build's numbering
// is reported as not found and plays nothing else, and the music goes on.
TEST_F(MusicTest, UnspellableSongsPlayTheirOwnFilesAndAnOldNumberIsReported) {
  const std::filesystem::path media = *folder_ / "MEDIA";
  std::filesystem::copy_file(media / "Minuet.mid", media / "日本.mid");
  std::filesystem::copy_file(media / "Waltz.mid", media / "中国.mid");
  const std::string japan = rtl::DiskToGameName("日本.mid"), china = rtl::DiskToGameName("中国.mid");
  std::vector<std::string> listed;
  for (const rtl::TSearchRec& r : rtl::FindFiles("MEDIA\\*.mid", 0)) listed.push_back(r.Name);
  for (const std::string& name : {japan, china})
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << U(name);
  StartWith({japan, china, "??~1.mid"});
  CurrentSong = 2;
  const auto plays = [](const char* file) {
    SCOPED_TRACE(file);
    EXPECT_EQ(MainScreen->MediaPlayer1->Mode(), audio::mpPlaying);
    const std::string disk = rtl::ResolveRegularFile(MainScreen->MediaPlayer1->FileName);
    EXPECT_EQ(std::filesystem::path(disk).filename(), file);
  };
  Key("n");
  plays("日本.mid");
  Key("n");
  plays("中国.mid");
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
  Key("n");
  EXPECT_EQ(CurrentSong, 2);
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_NE(mwtest::ErrorBoxes[0].find("??~1.mid"), std::string::npos) << U(mwtest::ErrorBoxes[0]);
  EXPECT_NE(MainScreen->MediaPlayer1->Mode(), audio::mpPlaying);
  Key("n");
  plays("日本.mid");
  Key("s");
}

// Files of the program folder that the process holds open.
int OpenFilesUnder(const std::filesystem::path& folder) {
  int n = 0;
  const std::string prefix = std::filesystem::canonical(folder).string() + "/";
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    n += std::filesystem::read_symlink(e.path(), ec).string().rfind(prefix, 0) == 0;
  }
  return n;
}
int Played(const std::string& sample) {
  const auto& log = audio::PlayLog();
  return static_cast<int>(std::count(log.begin(), log.end(), sample));
}

// The sound output runs as fast as it can (SDL's file driver into /dev/null,
// with no pause between its buffers), so that a sound ends on its own in a
// moment of real time while the game's clocks run on the virtual one.
class FastSoundMusicTest : public MusicTest {
 protected:
  void SetUp() override {
    audio::Free();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    MusicTest::SetUp();
  }
  void TearDown() override {
    MusicTest::TearDown();
    audio::Free();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
  }
  // Real time goes by until no sound effect plays any more: in play each of
  // them ends within the second it began. One that never ends is caught by
  // the next plays it refuses.
  static void LetTheSoundsEnd() {
    for (int waited = 0; Mix_Playing(-1) > 0 && waited < 1000; ++waited) ::usleep(1000);
  }
  static bool SongPlays() { return MainScreen->MediaPlayer1->Mode() == audio::mpPlaying || StreamPlays(); }
};

// An hour of a two-player game with a one-minute move limit, effects and
// music on the virtual clock: every minute a move clock runs out (ticking
// through its last ten seconds), and the songs, MIDI songs and streams by
// turns, follow each other as each ends on its own. In the minute after the
// hour every tick and the time-out still reach the mixer, the next song still
// starts when one ends, no mixer call has failed and no song has left a file
// open.
TEST_F(FastSoundMusicTest, AnHourOfPlayLeavesEverySoundWorking) {
  SoundEffects = true;
  AutoLetterChoice = true;
  GameLimit = " Move-1 ";
  StartWith({"Waltz.mid", "song1.wav", "Minuet.mid", "song2.wav", "OdeToJoy.mid"});
  ASSERT_TRUE(MoveTimeLimit);
  ::testing::internal::CaptureStderr();
  Key("n");  // the music starts here; no key changes the song after this

  struct Minute {
    int ticks = 0, timeOuts = 0, songChanges = 0;
    bool songPlayed = false;
  };
  auto playMinute = [&] {
    Minute m;
    for (int second = 0; second < 60; ++second) {
      const int song = CurrentSong;
      audio::ClearPlayLog();
      rtl::AdvanceVirtual(1000);
      m.ticks += Played("MEDIA\\timeout.mp3");
      m.timeOuts += Played("MEDIA\\CHMove.mp3");
      m.songChanges += CurrentSong != song;
      m.songPlayed = m.songPlayed || SongPlays();
      LetTheSoundsEnd();
    }
    return m;
  };
  int turns = 0, songChanges = 0;
  for (int minute = 1; minute <= 60; ++minute) {
    const int player = CurrentPlayer;
    const Minute m = playMinute();
    ASSERT_EQ(m.ticks, 10) << "minute " << minute;
    ASSERT_EQ(m.timeOuts, 1) << "minute " << minute;
    ASSERT_TRUE(m.songPlayed) << "minute " << minute;
    turns += CurrentPlayer != player;
    songChanges += m.songChanges;
  }
  EXPECT_EQ(turns, 60);
  EXPECT_GT(songChanges, 0) << "songs end on their own and the next one starts";

  const Minute after = playMinute();
  EXPECT_EQ(after.ticks, 10);
  EXPECT_EQ(after.timeOuts, 1);
  EXPECT_TRUE(after.songPlayed);
  // The song playing now ends, and the next one starts.
  const int song = CurrentSong;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (CurrentSong == song && std::chrono::steady_clock::now() < giveUp) {
    rtl::AdvanceVirtual(1000);
    LetTheSoundsEnd();
    ::usleep(10000);
  }
  EXPECT_NE(CurrentSong, song);
  EXPECT_TRUE(SongPlays());
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("audio:"), std::string::npos) << errors;
  EXPECT_LE(OpenFilesUnder(folder_->Path()), 1) << "only the song playing now may hold its file";
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

TEST_F(MusicTest, ClocksStartTheNextSongOnceTheStreamHasEnded) {
  StartWith(kStreams);
  CurrentSong = 2;
  Key("n");
  ASSERT_EQ(CurrentSong, 0);
  // A run of streams keeps the direction last set.
  Key("p");
  ASSERT_EQ(CurrentSong, 2);
  audio::StreamFree(MainScreen->MusicStream);  // as if it had played to its end
  rtl::AdvanceVirtual(1000);
  EXPECT_EQ(CurrentSong, 1);
  EXPECT_TRUE(StreamPlays());
}

TEST_F(MusicTest, ShrunkListRestartsFromTheFirstSong) {
  StartWith(kStreams);
  CurrentSong = 7;
  MainScreen->MediaPlayer1->Tag = 0;
  MainScreen->MediaPlayer1Notify(MainScreen);
  EXPECT_EQ(CurrentSong, 0);
  EXPECT_TRUE(StreamPlays());
}

TEST_F(MusicTest, PlayListIsReadFromTheSongFileOnlyWhenEmpty) {
  std::vector<unsigned char> bytes(2 * 502 + 100, 0);
  rtl::PutShortString(bytes.data(), 0, 250, "one.mid");
  rtl::PutShortString(bytes.data(), 251, 250, "MEDIA\\");
  rtl::PutShortString(bytes.data(), 502, 250, "two.mp3");
  rtl::PutShortString(bytes.data(), 502 + 251, 250, "C:\\music\\");
  bytes[502 + 251] = 255;  // a damaged length stays inside its field
  mwtest::WriteBytes(*folder_ / "MEDIA" / "songs.lst", bytes);

  List().Clear();
  MainScreen->LoadPlayList();
  ASSERT_EQ(List().Count(), 2);
  EXPECT_EQ(List().Song(0), "one.mid");
  EXPECT_EQ(List().Folder(0), "MEDIA\\");
  EXPECT_EQ(List().Song(1), "two.mp3");
  EXPECT_EQ(List().Folder(1).size(), 250u);
  EXPECT_FALSE(List().Played(0));

  List().Clear();
  List().Add("kept.mp3", "MEDIA\\");
  MainScreen->LoadPlayList();
  EXPECT_EQ(List().Count(), 1);
}

TEST_F(MusicTest, NewGameLoadsTheSongFileAndStartsTheCurrentSong) {
  WriteSongFile(*folder_ / "MEDIA" / "songs.lst", kStreams);
  List().Clear();
  MusicOn = true;
  ShuffleMusic = false;
  CurrentSong = 1;
  StartTwoPlayers(3);
  ASSERT_EQ(List().Count(), 3);
  EXPECT_EQ(CurrentSong, 1);
  EXPECT_TRUE(StreamPlays());
  EXPECT_EQ(U(MainScreen->Comment4->Caption()), "Проигрывается: song2.wav");
}

TEST_F(MusicTest, NewGameWhoseFirstSongIsMissingIsReportedAndStartsAllTheSame) {
  WriteSongFile(*folder_ / "MEDIA" / "songs.lst", {"gone.mid"});
  List().Clear();
  MusicOn = true;
  CurrentSong = 0;
  StartTwoPlayers(3);
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_FALSE(GameStopped);
  EXPECT_FALSE(MainScreen->MenuBgr->Visible());
  EXPECT_TRUE(MainScreen->MainMessage->Visible());
}

// ---- the settings command ----

// The real settings window, which reloads its play list from the song file
// at every opening. The test's change stands for what the player did; the
// window is then cancelled, so it writes back nothing of its own.
class SettingsMusicTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    WriteSongFile(*folder_ / "MEDIA" / "songs.lst", kStreams);
    vcl::Application->CreateForm(Options);
  }
  void TearDown() override {
    delete Options;
    Options = nullptr;
    MusicTest::TearDown();
  }
  void Settings(const std::function<void()>& change) {
    playtest::ChangeSettings([&](vcl::TForm& form) {
      hint_ = form.Hint();
      change();
    });
  }
  std::string hint_ = "unset";
};

TEST_F(SettingsMusicTest, ClosingTheWindowReplaysTheCurrentSongOrStopsTheMusic) {
  StartWith(kStreams);
  CurrentSong = 1;
  Settings([] {});
  EXPECT_EQ(hint_, "");
  EXPECT_EQ(CurrentSong, 1);  // played again, not moved on
  ASSERT_TRUE(StreamPlays());
  EXPECT_EQ(U(MainScreen->Comment4->Caption()), "Проигрывается: song2.wav");

  // A song that plays is left alone.
  const audio::Handle playing = MainScreen->MusicStream;
  Settings([] {});
  EXPECT_EQ(MainScreen->MusicStream, playing);

  Settings([] { MusicOn = false; });
  EXPECT_EQ(MainScreen->MusicStream, 0u);
  EXPECT_EQ(MainScreen->Comment4->Caption(), "");
  Settings([] {});
  EXPECT_EQ(MainScreen->MusicStream, 0u);

  // A list that shrank while the window was open starts from its first song.
  MusicOn = true;
  CurrentSong = 2;
  Settings([] {
    MainScreen->PlayList().Clear();
    MainScreen->PlayList().Add("song3.wav", "MEDIA\\");
  });
  EXPECT_EQ(CurrentSong, 0);
  EXPECT_TRUE(StreamPlays());
}

TEST_F(SettingsMusicTest, BetweenGamesTheLimitsMayChangeAndNoSongStarts) {
  MusicOn = true;
  ASSERT_TRUE(GameStopped);
  Settings([] {});
  EXPECT_EQ(hint_, "FinishGame");
  EXPECT_EQ(MainScreen->MusicStream, 0u);
}

// The new-game window's setup buttons reach the settings window through the
// main window: on the asked page, with the limits free.
TEST_F(SettingsMusicTest, TheNewGameWindowOpensTheSettingsOnTheAskedPage) {
  ASSERT_TRUE(OpenSettingsPage);
  for (int page : {1, 3}) {
    int shown = -1;
    std::string hint;
    testcommon::SetWatchedModalHook([&](vcl::TForm& form) {
      ASSERT_EQ(&form, Options);
      shown = Options->PageControl1->ActivePageIndex();
      hint = form.Hint();
      form.SetModalResult(2);
    });
    OpenSettingsPage(page);
    EXPECT_EQ(shown, page);
    EXPECT_EQ(hint, "FinishGame");
  }
}

TEST_F(SettingsMusicTest, CrosswordRuleClosesCornersAndOpensAgainWhenOff) {
  StartWith({});
  for (auto& column : Board)
    for (TBoardCell& c : column) {
      c.Letter = kBlank;
      c.Free = 1;
    }
  // Letters at (5,5) and (6,6) close (6,5) and (5,6), which have letters on
  // two sides at a right angle; (4,5) between (3,5) and (5,5) stays open.
  Board[5][5].Letter = Board[6][6].Letter = 0x80;
  Board[3][5].Letter = 0x81;
  Board[5][5].Free = Board[6][6].Free = Board[3][5].Free = 0;
  CrosswordRule = true;
  Settings([] {});
  EXPECT_EQ(Board[6][5].Free, 0);
  EXPECT_EQ(Board[5][6].Free, 0);
  EXPECT_EQ(Board[4][5].Free, 1);  // letters left and right only
  EXPECT_EQ(Board[7][7].Free, 1);
  EXPECT_EQ(Board[5][5].Free, 0);  // a letter's cell is left as it is

  Settings([] { CrosswordRule = false; });
  EXPECT_EQ(Board[6][5].Free, 1);
  EXPECT_EQ(Board[5][6].Free, 1);
  EXPECT_EQ(Board[5][5].Free, 0);
}

// The picture a tile shows, and that of a letter of a set.
QImage Shown(vcl::TImage* t) { return t->Picture().Graphic()->Image(); }
QImage Letter(int set, std::uint8_t code) { return TilePicture(set, code)->Graphic()->Image(); }

TEST_F(SettingsMusicTest, TileColoursFollowTheOptionAndLaidStarsKeepTheirMark) {
  ColouredTiles = true;
  AllowStarReplace = true;
  StartWith({});
  const QImage green = Letter(1, 0x80), magenta = Letter(2, 0x81);
  // Two committed tiles, one of each player, the second a laid star; and a
  // tile that is not committed.
  vcl::TImage* mine = TileImages[200];
  vcl::TImage* star = TileImages[201];
  vcl::TImage* loose = TileImages[202];
  mine->SetTag(-2);
  mine->SetHint("\x80" "1");
  star->SetTag(-2);
  star->SetHint("\x81" "2");
  star->SetHelpContext(1);
  loose->SetTag(-1);
  loose->SetHint("\x82" "1");
  const QImage looseBefore = Shown(loose);

  Settings([] { ColouredTiles = false; });
  const QImage neutral = Letter(1, 0x80);
  ASSERT_NE(neutral, green);
  EXPECT_EQ(Shown(mine), neutral);
  EXPECT_EQ(Shown(star).pixel(2, 20), Letter(1, 0x81).pixel(2, 20));
  EXPECT_NE(Shown(star), Letter(1, 0x81));  // the white star mark on it
  EXPECT_EQ(Shown(loose), looseBefore);

  Settings([] { ColouredTiles = true; });
  EXPECT_EQ(Shown(mine), green);
  EXPECT_EQ(Shown(star).pixel(2, 20), magenta.pixel(2, 20));
  EXPECT_NE(Shown(star), magenta);
  EXPECT_EQ(Shown(loose), looseBefore);
}

TEST_F(SettingsMusicTest, FullScreenSwitchesOnlyWhenTheOptionChangedAndComesBackToItsBounds) {
  StartWith(kStreams);
  const vcl::TRect windowed = MainScreen->BoundsRect();
  const std::string game = MainScreen->N1->Caption();
  // The box toggled, then cancelled: the option stays and nothing switches.
  Settings([] { Options->CheckBox2->SetChecked(!Options->CheckBox2->Checked()); });
  EXPECT_FALSE(FullScreen);
  EXPECT_EQ(MainScreen->N1->Caption(), game);
  EXPECT_EQ(MainScreen->BoundsRect(), windowed);

  Settings([] { FullScreen = true; });
  EXPECT_EQ(MainScreen->N1->Caption(), "&1" + game);
  EXPECT_EQ(MainScreen->N11->Caption().substr(0, 2), "&2");
  EXPECT_EQ(MainScreen->N30->Caption().substr(0, 2), "&3");
  Settings([] { FullScreen = false; });
  EXPECT_EQ(U(MainScreen->N1->Caption()), "Игра");
  EXPECT_EQ(U(MainScreen->N11->Caption()), "Интеллект");
  EXPECT_EQ(U(MainScreen->N30->Caption()), "Помощь");
  EXPECT_EQ(MainScreen->BoundsRect(), windowed);
}

// A background chosen in the window that turns out to be no picture: the
// error is shown, the kept background stays, and the rest of the settings
// still apply (tiles shown again, the move clock running, the music on).
TEST_F(SettingsMusicTest, UnreadableNewBackgroundKeepsTheOldOneAndTheRestStillApplies) {
  StartWith(kStreams);
  CurrentSong = 1;
  GamePhase = 12;
  MoveTimeLimit = true;
  MainScreen->MoveTimer->SetEnabled(true);
  vcl::TImage* tile = TileImages[0];
  Board[8][8].Image = 0;
  tile->SetVisible(true);
  const std::string kept = BackgroundFile.str();
  const QImage back = BackBuffer->Image();

  Settings([] { BackgroundFile = "lexaro.chm"; });
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_EQ(U(mwtest::ErrorBoxes[0]), "Неверный формат рисунка \"lexaro.chm\"");
  EXPECT_EQ(BackgroundFile.str(), kept);
  EXPECT_TRUE(BackBuffer->Image() == back) << "the working background is as it was";
  EXPECT_TRUE(tile->Visible());
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled());
  EXPECT_TRUE(StreamPlays());
  EXPECT_EQ(U(MainScreen->Comment4->Caption()), "Проигрывается: song2.wav");

  Board[8][8].Image = -1;
  MoveTimeLimit = false;
  MainScreen->MoveTimer->SetEnabled(false);
}

}  // namespace
