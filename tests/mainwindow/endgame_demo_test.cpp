// The demonstration game: the computer plays both sides inside the one call
// of "Демо-режим" on the default data set, and the first player gets his own
// name, portrait and number back however the demo ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "endgame_env.h"
#include "formats/SongList.h"
#include "mainwindow/MainScreen.h"
#include "opponent/VirtOpp.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/Timer.h"
#include "tests/common/ModalWatchdog.h"
#include "tests/common/TileCheck.h"
#include "windows/Optns.h"

namespace endgametest {
namespace {

namespace fs = std::filesystem;

std::string U(const std::string& ansi) { return rtl::Cp1251ToUtf8(ansi); }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

class DemoTest : public EndGameTest {
 protected:
  void SetUp() override {
    EndGameTest::SetUp();
    Players[1].Name = rtl::Ansi("ВАСЯ");
    Players[1].Portrait = "Yant2";
    Players[1].Id = 103;
  }
  void ExpectFirstPlayerBack() {
    EXPECT_FALSE(DemoMode);
    EXPECT_EQ(U(Players[1].Name.str()), "ВАСЯ");
    EXPECT_EQ(Players[1].Portrait.str(), "Yant2");
    EXPECT_EQ(Players[1].Id, 103);
    EXPECT_EQ(U(Players[2].Name.str()), "КОМПЬЮТЕР");
    EXPECT_TRUE(MainScreen->N5->Enabled());
    EXPECT_TRUE(StartMenuShows());
  }
};

TEST_F(DemoTest, AWholeDemoGamePlaysToItsScoreLimitInsideOneCall) {
  GameLimit = "Score-150 ";
  MainScreen->N29->Click();
  ExpectFirstPlayerBack();
  EXPECT_GE(std::max(Players[1].Score, Players[2].Score), 150);
  EXPECT_GT(playtest::LoggedWords(1), 0);
  EXPECT_GT(playtest::LoggedWords(2), 0);
  // A demo shows no game-over window and no hall, and writes nothing.
  EXPECT_TRUE(Showings.empty());
  EXPECT_FALSE(fs::exists("lexaro.ini"));
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

// The menu "Игра" opened during a demo (Ctrl+F1) stays open while the demo
// plays its moves, so that "Настройки..." or "Выход" can be reached; the
// turns set the menu's items to the states they already have.
TEST_F(DemoTest, AMenuOpenedDuringTheDemoStaysOpenAcrossItsMoves) {
  GameLimit = "Score-150 ";
  int waits = 0, waitsOpen = 0, closedAt = 0;
  QPointer<QWidget> popup;
  const auto realPause = DemoPauseHandler;
  DemoPauseHandler = [&](std::uint16_t ms) {
    if (ms > 0 && ++waits == 2) {
      vcl::test::KeyDown(*MainScreen, vcl::VK_F1, vcl::ssCtrl);
      vcl::test::KeyUp(*MainScreen, vcl::VK_F1, vcl::ssCtrl);
      vcl::Application->ProcessMessages();
      popup = QApplication::activePopupWidget();
    } else if (ms > 0 && popup && waits <= 6) {
      if (popup->isVisible()) {
        ++waitsOpen;
      } else if (closedAt == 0) {
        closedAt = waits;
      }
      if (waits == 6) popup->close();
    }
    realPause(ms);
  };
  MainScreen->N29->Click();
  DemoPauseHandler = realPause;
  ASSERT_TRUE(popup) << "no menu open after Ctrl+F1 in the demo";
  EXPECT_EQ(closedAt, 0) << "the menu closed by itself at the wait after move " << closedAt;
  EXPECT_EQ(waitsOpen, 4);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_GE(std::max(Players[1].Score, Players[2].Score), 150);
  ExpectFirstPlayerBack();
}

// The options a demonstration is played with.
struct DemoOptions {
  const char* title;
  int strength;
  bool freePlacement, starTakeOver;
  unsigned seed;
};

class DemoTiles : public DemoTest, public ::testing::WithParamInterface<DemoOptions> {};

// Between two moves of a whole demo game the tile set is whole: checked when
// a move has found its candidates and sorts them (or finds none), which is
// after the last move, the draw and any star take-over, and before anything
// is laid.
TEST_P(DemoTiles, EveryMoveLeavesTheDealtTilesEachInOnePlace) {
  const DemoOptions& o = GetParam();
  GameLimit.clear();
  Intellect = static_cast<std::uint8_t>(o.strength);
  FreePlacement = o.freePlacement;
  AllowStarReplace = o.starTakeOver;
  const std::string sorting = rtl::Ansi("ПОСЛЕДНИЕ РАЗДУМЬЯ"), nothing = rtl::Ansi("НЕ МОГУ НИЧЕГО ПРИДУМАТЬ");
  testcommon::TileKinds dealt{};
  std::vector<std::string> problems;
  int checks = 0;
  bool stopped = false;
  std::string seen;
  vcl::TTimer watch(MainScreen);
  watch.SetInterval(50);
  watch.OnTimer = [&](vcl::TObject*) {
    const std::string status = MainScreen->MainMessage->Caption();
    const bool between = status.find(sorting) != std::string::npos || status.find(nothing) != std::string::npos;
    if (!between) {
      seen.clear();
      return;
    }
    if (status == seen || MovingTile || TileFlight) return;
    seen = status;
    // With the face-down field empty, or both sides only exchanging, the
    // demo would go on for ever: the player stops it here.
    const bool over = playtest::FaceDownTiles() == 0 || (Players[1].Passes >= 3 && Players[2].Passes >= 3);
    if (over && !stopped) {
      stopped = true;
      vcl::test::KeyPress(*MainScreen, 27);
    }
    if (checks++ == 0) dealt = testcommon::TilesNow();
    if (problems.empty())
      for (const std::string& p : testcommon::TileProblems(dealt))
        problems.push_back("before move " + std::to_string(checks) + ": " + p);
  };
  watch.SetEnabled(true);
  rtl::SetRandSeed(o.seed);
  MainScreen->N29->Click();
  watch.SetEnabled(false);
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_GT(checks, 20) << "the demo was watched move by move";
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
  ExpectFirstPlayerBack();
}

INSTANTIATE_TEST_SUITE_P(
    Options, DemoTiles,
    // Seed 1 with free placement once laid a letter for which no tile was
    // left (move 34).
    ::testing::Values(DemoOptions{"Strength3FreePlacement", 3, true, false, 1},
                      DemoOptions{"Strength3FreePlacementStarTakeOver", 3, true, true, 4},
                      DemoOptions{"Strength3", 3, false, false, 2}),
    [](const auto& c) { return std::string(c.param.title); });

struct Stop {
  const char* title;
  std::function<void()> act;
};

class DemoStop : public DemoTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(DemoStop, EndsTheDemoAndGivesTheFirstPlayerBack) {
  GameLimit.clear();
  // A player who stops the demo a minute in, between two of its moves.
  vcl::TTimer stopper(MainScreen);
  stopper.SetInterval(60000);
  std::string caption;
  bool wasDemo = false;
  stopper.OnTimer = [&](vcl::TObject*) {
    stopper.SetEnabled(false);
    caption = U(MainScreen->RxLabel4->Caption());
    wasDemo = DemoMode && U(Players[1].Name.str()) == "КОМПЬЮТЕР" && MainScreen->MainMessage->Visible();
    GetParam().act();
  };
  stopper.SetEnabled(true);
  MainScreen->N29->Click();
  EXPECT_TRUE(wasDemo);
  EXPECT_EQ(caption, "Прервать демо");
  EXPECT_TRUE(GameStopped);
  ExpectFirstPlayerBack();
  EXPECT_TRUE(Showings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoStop,
    ::testing::Values(Stop{"Escape", [] { vcl::test::KeyPress(*MainScreen, 27); }},
                      Stop{"StopLabel",
                           [] {
                             playtest::ClickAt(MainScreen->RxLabel4->Left() + 10, MainScreen->RxLabel4->Top() + 5);
                           }}),
    [](const auto& c) { return std::string(c.param.title); });

// The settings window during a demo, asked for by its key, its menu item and
// its picture, in the wait after a move (where it opens at once), during a
// tile flight and during a search: it opens once, in one of the demo's waits (no tile in flight, no search under
// way, every tile in its place), what it changed holds from then on, and the
// demo plays on to its end.
struct SettingsAsk {
  const char* title;
  std::function<void()> ask;
  std::function<bool()> now;  // the moment of asking has come
  bool inFlight, inSearch;    // what that moment is
  bool atOnce;                // the window opens in that same moment
};

bool InTheWaitAfterAMove = false;

bool Searching() {
  return ComputerMoveRunning() && U(MainScreen->MainMessage->Caption()).find("СООБРАЖАЮ") != std::string::npos;
}

class DemoSettings : public DemoTest, public ::testing::WithParamInterface<SettingsAsk> {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    vcl::Application->CreateForm(Options);
  }
  void TearDown() override {
    delete Options;
    Options = nullptr;
    DemoTest::TearDown();
  }
};

TEST_P(DemoSettings, OpenInAWaitOfTheDemoWhichThenPlaysOnToItsEnd) {
  GameLimit = "Score-150 ";
  // The computer's tried words are shown, so that its searches wait too.
  ShowComputerWords = true;
  SoundVolume = 100;
  audio::SetVolume(100);
  const std::int64_t start = rtl::NowMs();

  struct Seen {
    bool asked = false, wasFlight = false, wasSearch = false;
    int opened = 0, others = 0;
    bool inDemo = false, flight = true, search = true;
    int tiles = 0, volumeAfter = -1;
    std::int64_t askedAt = 0, openedAt = 0;
  } seen;
  vcl::TTimer asker(MainScreen);
  asker.SetInterval(10);
  asker.OnTimer = [&](vcl::TObject*) {
    if (seen.asked) {
      // The next step of the demo has the new sound volume.
      if (seen.opened == 1 && seen.volumeAfter < 0 && !Options->Visible()) seen.volumeAfter = audio::GetVolume();
      return;
    }
    if (rtl::NowMs() - start < 20000 || !GetParam().now()) return;
    seen.asked = true;
    seen.wasFlight = TileFlight;
    seen.wasSearch = Searching();
    seen.askedAt = rtl::NowMs();
    GetParam().ask();
  };
  asker.SetEnabled(true);

  // Every wait after a move finds each tile once on the board, in the
  // face-down field or in a rack, with the settings window's change or not.
  int waits = 0;
  testcommon::TileKinds dealt{};
  std::vector<std::string> problems;
  const auto realPause = DemoPauseHandler;
  DemoPauseHandler = [&](std::uint16_t ms) {
    if (ms > 0) {
      if (waits++ == 0) dealt = testcommon::TilesNow();
      if (problems.empty())
        for (const std::string& p : testcommon::TileProblems(dealt))
          problems.push_back("wait " + std::to_string(waits) + ": " + p);
    }
    InTheWaitAfterAMove = ms > 0;
    realPause(ms);
    InTheWaitAfterAMove = false;
  };
  testcommon::SetWatchedModalHook([&](vcl::TForm& form) {
    if (&form != Options) {
      ++seen.others;
      form.SetModalResult(vcl::mrNo);
      return;
    }
    ++seen.opened;
    seen.openedAt = rtl::NowMs();
    seen.inDemo = DemoMode && MainScreen->MainMessage->Visible();
    seen.flight = TileFlight;
    seen.search = Searching();
    seen.tiles = playtest::AllTiles();
    Options->TrackBar3->SetPosition(37);
    Options->TrackBar4->SetPosition(23);
    Options->CheckBox1->SetChecked(false);
    vcl::test::KeyPress(form, 13);
  });
  MainScreen->N29->Click();
  DemoPauseHandler = realPause;

  ASSERT_TRUE(seen.asked);
  EXPECT_EQ(seen.wasFlight, GetParam().inFlight);
  EXPECT_EQ(seen.wasSearch, GetParam().inSearch);
  EXPECT_EQ(seen.opened, 1);
  EXPECT_EQ(seen.openedAt == seen.askedAt, GetParam().atOnce);
  EXPECT_EQ(seen.others, 0);
  EXPECT_TRUE(seen.inDemo);
  EXPECT_FALSE(seen.flight) << "opened inside a tile flight";
  EXPECT_FALSE(seen.search) << "opened inside a search";
  EXPECT_EQ(seen.tiles, 225);
  EXPECT_EQ(SoundVolume, 37);
  EXPECT_EQ(MusicVolume, 23);
  EXPECT_FALSE(ShowComputerWords);
  EXPECT_EQ(seen.volumeAfter, 37);
  EXPECT_GT(waits, 2);
  EXPECT_EQ(problems, std::vector<std::string>{});
  // The demo reached its score limit by itself.
  EXPECT_GE(std::max(Players[1].Score, Players[2].Score), 150);
  ExpectFirstPlayerBack();
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoSettings,
    ::testing::Values(
        SettingsAsk{"KeyInTheWaitAfterAMove",
                    [] {
                      vcl::test::KeyDown(*MainScreen, vcl::VK_F9);
                      vcl::test::KeyUp(*MainScreen, vcl::VK_F9);
                    },
                    [] { return InTheWaitAfterAMove; }, false, false, true},
        SettingsAsk{"MenuItemDuringAFlight", [] { MainScreen->N9->Click(); }, [] { return TileFlight; }, true, false,
                    false},
        SettingsAsk{"PictureDuringASearch",
                    [] {
                      const vcl::TImage* o = MainScreen->o_button;
                      playtest::ClickAt(o->Left() + o->Width() / 2, o->Top() + o->Height() / 2);
                    },
                    [] { return Searching(); }, false, true, false}),
    [](const auto& c) { return std::string(c.param.title); });

// The settings window asked for during a flight opens at the next wait; a
// song it cannot find there is reported, and the demo plays on to its end.
TEST_F(DemoSettings, AnErrorOfTheWindowInAWaitIsReportedAndTheDemoPlaysOn) {
  GameLimit = "Score-150 ";
  MusicOn = true;
  // The song file the settings window reads names a song that is gone.
  const std::vector<std::uint8_t> songs = formats::EncodeSongList({{"Gone.mid", "MEDIA\\"}});
  mwtest::WriteBytes(*folder_ / "MEDIA" / "songs.lst", {songs.begin(), songs.end()});
  vcl::TTimer asker(MainScreen);
  asker.SetInterval(10);
  bool asked = false;
  asker.OnTimer = [&](vcl::TObject*) {
    if (asked || !TileFlight || playtest::LoggedWords(1) == 0) return;
    asked = true;
    MainScreen->N9->Click();
  };
  asker.SetEnabled(true);
  int opened = 0;
  testcommon::SetWatchedModalHook([&](vcl::TForm& form) {
    opened += &form == Options;
    form.SetModalResult(vcl::mrOk);
  });
  MainScreen->N29->Click();
  ASSERT_TRUE(asked);
  EXPECT_EQ(opened, 1);
  // The game's first song and the settings' own try at it.
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 2u);
  EXPECT_NE(U(mwtest::ErrorBoxes[1]).find("Gone.mid"), std::string::npos) << U(mwtest::ErrorBoxes[1]);
  EXPECT_GE(std::max(Players[1].Score, Players[2].Score), 150) << "the demo played on to its end";
  ExpectFirstPlayerBack();
}

// The laid tiles on the screen that show their own letter picture.
int LaidTilesShown() {
  vcl::Application->ProcessMessages();
  const QImage shot = vcl::test::ScreenImage(*MainScreen);
  int shown = 0;
  for (vcl::TImage* t : TileImages) {
    if (t->Tag() != -2) continue;
    const QImage own = t->Picture().Bitmap().Image().convertToFormat(QImage::Format_RGB32);
    shown += shot.copy(t->Left(), t->Top(), own.width(), own.height()) == own;
  }
  return shown;
}

// Under a move limit the window hides the laid tiles while it is open; opened
// between two letter picks from the face-down field it leaves them hidden
// under the field for the picks that follow.
TEST_F(DemoSettings, BetweenTwoLetterPicksTheLaidTilesStayUnderTheField) {
  GameLimit = " Move-1 ";
  AutoLetterChoice = false;
  vcl::TTimer watcher(MainScreen);
  watcher.SetInterval(10);
  bool asked = false, checked = false;
  int opened = 0, shownInPlay = -1, shownOverField = -1;
  const std::int64_t start = rtl::NowMs();
  watcher.OnTimer = [&](vcl::TObject*) {
    if (checked) return;
    // A demo without a limit plays on until stopped.
    if (rtl::NowMs() - start > 1800000) GameStopped = true;
    const bool field = MainScreen->ChoiceFieldImage->Visible();
    if (!field && shownInPlay < 0 && InTheWaitAfterAMove) shownInPlay = LaidTilesShown();
    if (!asked) {
      // The first pick of a draw, with more to come.
      if (shownInPlay > 0 && TileFlight && field && playtest::RackLetters(CurrentPlayer) <= 4) {
        asked = true;
        MainScreen->N9->Click();
      }
      return;
    }
    // A pick after the window closed.
    if (opened == 0 || !TileFlight || Options->Visible() || !field) return;
    checked = true;
    shownOverField = LaidTilesShown();
    GameStopped = true;
  };
  watcher.SetEnabled(true);
  const auto realPause = DemoPauseHandler;
  DemoPauseHandler = [&](std::uint16_t ms) {
    InTheWaitAfterAMove = ms > 0;
    realPause(ms);
    InTheWaitAfterAMove = false;
  };
  testcommon::SetWatchedModalHook([&](vcl::TForm& form) {
    opened += &form == Options;
    form.SetModalResult(vcl::mrCancel);
  });
  MainScreen->N29->Click();
  DemoPauseHandler = realPause;
  ASSERT_GT(shownInPlay, 0) << "the laid tiles are seen in play";
  ASSERT_TRUE(asked);
  ASSERT_TRUE(checked) << "a pick came after the window";
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(shownOverField, 0);
  ExpectFirstPlayerBack();
}

// With every word list empty neither side can ever lay a word, so the demo
// does nothing but exchange, as a jammed demo without a limit does: each turn
// is played as deep in the stack as the first one, however many follow, and
// Esc still ends the demo.
TEST_F(DemoTest, TurnAfterTurnOfExchangesTheStackStaysAsDeepAsAtTheFirst) {
  GameLimit.clear();
  for (const auto& f : fs::directory_iterator("DICT"))
    if (f.path().filename().string().rfind("diction.", 0) == 0) mwtest::WriteBytes(f.path(), {});
  ForgetDictionary();
  // The sanitizer build plays slower; the growth of nested turns shows there
  // in fewer of them.
  constexpr int kTurns = kSanitized ? 60 : 1000;
  const std::string exchanging = rtl::Ansi("НЕ МОГУ НИЧЕГО ПРИДУМАТЬ !");
  // A tick in the exchange's waits comes through the same calls at every
  // turn, unless the turns nest.
  int turns = 0;
  bool inExchange = false;
  std::uintptr_t highest = 0, lowest = UINTPTR_MAX;
  vcl::TTimer watch(MainScreen);
  watch.SetInterval(20);
  watch.OnTimer = [&](vcl::TObject*) {
    const bool was = inExchange;
    inExchange = MainScreen->MainMessage->Caption() == exchanging;
    if (!inExchange) return;
    const auto at = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    highest = std::max(highest, at);
    lowest = std::min(lowest, at);
    turns += !was;
    if (turns > kTurns && !GameStopped) vcl::test::KeyPress(*MainScreen, 27);
  };
  watch.SetEnabled(true);
  MainScreen->N29->Click();
  watch.SetEnabled(false);
  ForgetDictionary();
  EXPECT_GE(turns, kTurns);
  EXPECT_EQ(playtest::LoggedWords(1) + playtest::LoggedWords(2), 0);
  EXPECT_EQ(highest, lowest) << "the stack grew by " << highest - lowest << " bytes over " << turns << " turns";
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
  EXPECT_TRUE(Showings.empty());
  ExpectFirstPlayerBack();
}

TEST_F(DemoTest, AnErrorInsideTheDemoStillGivesTheFirstPlayerBack) {
  GameLimit.clear();
  // The dictionaries vanish: the computer's first search fails.
  fs::remove_all("DICT");
  ForgetDictionary();
  MainScreen->N29->Click();
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);
  ExpectFirstPlayerBack();
  ForgetDictionary();
}

}  // namespace
}  // namespace endgametest
