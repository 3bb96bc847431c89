// The clocks under the board on the virtual clock: the move clock and its
// time-out, the game-time countdown and the elapsed game clock, played
// through the main window against the computer and between two players.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "endgame_env.h"
#include "platform/audio/Audio.h"
#include "game/Errormes.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/Timer.h"
#include "windows/binfo.h"

namespace endgametest {
namespace {

using playtest::ClickAt;
using playtest::ClickTile;
using playtest::LayTile;
using playtest::RackTiles;

constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kViolet = 0xFF00FF, kGrey = 0x808080, kAqua = 0xFFFF00;
const std::string kTick = "MEDIA\\timeout.mp3";
const std::string kTimeOut = "MEDIA\\CHMove.mp3";

std::string Caption(const vcl::TLabel* l) { return rtl::Cp1251ToUtf8(l->Caption()); }
TColor Colour(vcl::TLabel* l) { return l->Font().Color(); }
void Press(const vcl::TImage* button) { ClickAt(button->Left() + 20, button->Top() + 20); }
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The computer's answer: a word laid or letters exchanged.
struct ComputerTurns {
  int words = playtest::LoggedWords(2);
  int passes = Players[2].Passes;
  bool Moved() const { return playtest::LoggedWords(2) > words || Players[2].Passes != passes; }
};

class ClockTest : public EndGameTest {};

struct MoveLimit {
  const char* name;
  const char* limit;
  const char* atStart;
  const char* afterOneSecond;
};

class MoveClockStart : public EndGameTest, public ::testing::WithParamInterface<MoveLimit> {};

TEST_P(MoveClockStart, ShowsTheFullMinutesThenCountsDown) {
  StartWithLimit(GetParam().limit);
  ASSERT_EQ(CurrentPlayer, 1);
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled());
  EXPECT_FALSE(MainScreen->ElaspedTimer->Enabled());
  EXPECT_FALSE(MainScreen->SystemTimer->Enabled());
  EXPECT_EQ(Caption(MainScreen->Time1), GetParam().atStart);
  EXPECT_EQ(Colour(MainScreen->Time1), kGreen);
  EXPECT_EQ(Caption(MainScreen->Time2), "00.00");
  EXPECT_EQ(Colour(MainScreen->Time2), kGrey);
  Seconds(1);
  EXPECT_EQ(Caption(MainScreen->Time1), GetParam().afterOneSecond);
  EXPECT_EQ(Caption(MainScreen->Time2), "00.00");
}

INSTANTIATE_TEST_SUITE_P(Limits, MoveClockStart,
                         ::testing::Values(MoveLimit{"OneMinute", " Move-1 ", "01.00", "00 .59"},
                                           MoveLimit{"TenMinutes", " Move-10", "10.00", "09 .59"},
                                           MoveLimit{"AfterScoreLimit", "Score-300  Move-2 ", "02.00", "01 .59"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ClockTest, OneMinuteRunsOutAfterSixtyTicksTheLastTenAudibleAndTheComputerMoves) {
  SoundEffects = true;
  StartWithLimit(" Move-1 ");
  ASSERT_EQ(CurrentPlayer, 1);
  audio::ClearPlayLog();

  // The seconds left at each tick that sounded; the sample is stopped after
  // each, as a second has gone by before the next.
  std::vector<int> tickedAt;
  for (int tick = 1; tick <= 59; ++tick) {
    Seconds(1);
    if (CountPlayed(kTick) > 0) tickedAt.push_back(ClockSeconds);
    audio::SampleStop(SndTimeout);
    audio::ClearPlayLog();
    if (tick == 39) {
      EXPECT_EQ(Caption(MainScreen->Time1), "00 .21");
      EXPECT_EQ(Colour(MainScreen->Time1), kGreen);
    }
    if (tick == 40) {
      EXPECT_EQ(Caption(MainScreen->Time1), "00 .20");
      EXPECT_EQ(Colour(MainScreen->Time1), kRed);
    }
  }
  EXPECT_EQ(tickedAt, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(Caption(MainScreen->Time1), "00 .01");
  EXPECT_EQ(CurrentPlayer, 1);

  const ComputerTurns before;
  Seconds(1);
  EXPECT_EQ(CountPlayed(kTimeOut), 1);
  EXPECT_EQ(CountPlayed(kTick), 0);
  EXPECT_TRUE(before.Moved()) << "the computer moved inside the time-out";
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(rtl::Cp1251ToUtf8(MainScreen->MainMessage->Caption()), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
  // The human's clock starts again at the full minute.
  EXPECT_EQ(MainScreen->MoveTimer->Tag(), 1);
  EXPECT_EQ(Caption(MainScreen->Time1), "01.00");
  EXPECT_EQ(Colour(MainScreen->Time1), kGreen);
  EXPECT_EQ(Caption(MainScreen->Time2), "00.00");
  EXPECT_TRUE(MainScreen->N1->Enabled());
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

TEST_F(ClockTest, TheComputersClockWaitsAtZeroWhileItsSearchRuns) {
  AutoLetterChoice = true;
  ShowComputerWords = true;  // the search shows its tries, pausing between them
  StartWithLimit(" Move-1 ");
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_FALSE(LayAWord().empty());

  // Somewhere in the computer's search a minute and more goes by.
  vcl::TTimer longSearch(MainScreen);
  longSearch.SetInterval(100);
  bool stretched = false, held = false;
  longSearch.OnTimer = [&](vcl::TObject*) {
    if (stretched || !ComputerMoveRunning() || !MainScreen->MoveTimer->Enabled()) return;
    stretched = true;
    Seconds(70);
    held = CurrentPlayer == 2 && ClockSeconds == 0 && ComputerMoveRunning() && Caption(MainScreen->Time2) == "00 .00";
  };
  longSearch.SetEnabled(true);
  const ComputerTurns before;
  Press(MainScreen->GoButton1);
  longSearch.SetEnabled(false);
  ASSERT_TRUE(stretched);
  EXPECT_TRUE(held);
  EXPECT_TRUE(before.Moved());
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(MainScreen->MoveTimer->Tag(), 1);
  EXPECT_EQ(Caption(MainScreen->Time1), "01.00");
  EXPECT_EQ(playtest::LoggedWords(1), 1);
  EXPECT_EQ(CountEmptyRackSlots(1), 0);
}

struct WordMenuCase {
  const char* name;
  const char* limit;
  bool gameEnds;  // the game countdown, not the move clock
};

class WordMenuAtTheClock : public EndGameTest, public ::testing::WithParamInterface<WordMenuCase> {};

// The word menu (right button on a laid word) belongs to its turn: the move
// clock's time-out and the end of the game time close it before the turn
// passes or the game-over window shows.
TEST_P(WordMenuAtTheClock, TheClockClosesAnOpenWordMenuFirst) {
  AutoLetterChoice = true;
  StartWithLimit(GetParam().limit);
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_FALSE(LayAWord().empty());
  Press(MainScreen->GoButton1);
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_EQ(GamePhase, 12);
  vcl::TImage* laid = nullptr;
  for (vcl::TImage* t : TileImages)
    if (t->Tag() == -2 && t->Visible()) laid = t;
  ASSERT_NE(laid, nullptr);

  const ComputerTurns before;
  bool shown = false, openAfter = false, endShownUnderIt = false;
  QTimer::singleShot(0, [&] {
    const QPointer<QWidget> menu = QApplication::activePopupWidget();
    shown = menu && MainScreen->ContextHelpMenu->Items()->Count() > 0;
    if (!menu) return;
    Seconds(ClockMinutes * 60 + ClockSeconds);
    openAfter = menu && menu->isVisible();
    endShownUnderIt = openAfter && CountShowings("gameover") > 0;
    if (menu) menu->close();
  });
  const int x = laid->Left() + 12, y = laid->Top() + 12;
  vcl::test::MouseMove(*MainScreen, x, y);
  vcl::test::MouseDown(*MainScreen, x, y, vcl::mbRight);
  vcl::test::MouseUp(*MainScreen, x, y, vcl::mbRight);
  ASSERT_TRUE(shown) << "no word menu came up";
  EXPECT_FALSE(openAfter) << "the word menu stayed open";
  EXPECT_FALSE(endShownUnderIt);
  if (GetParam().gameEnds) {
    EXPECT_TRUE(StartMenuShows());
    EXPECT_EQ(CountShowings("gameover"), 1);
  } else {
    EXPECT_TRUE(before.Moved()) << "the turn passed and the computer moved";
    EXPECT_EQ(CurrentPlayer, 1);
  }
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Clocks, WordMenuAtTheClock,
                         ::testing::Values(WordMenuCase{"MoveTimeOut", " Move-1 ", false},
                                           WordMenuCase{"GameTimeEnds", "Time-10 ", true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ClockTest, TimeOutBetweenTwoPlayersHandsTheFullClockAndTheButtonsToTheOther) {
  AutoLetterChoice = true;
  GameLimit = " Move-1 ";
  StartTwoPlayers(3);
  ASSERT_FALSE(GameStopped);
  const int first = CurrentPlayer;
  const int second = 3 - first;
  vcl::TLabel* ownClock = first == 1 ? MainScreen->Time1 : MainScreen->Time2;
  vcl::TLabel* otherClock = first == 1 ? MainScreen->Time2 : MainScreen->Time1;
  EXPECT_EQ(Caption(ownClock), "01.00");

  Seconds(60);
  EXPECT_EQ(CurrentPlayer, second);
  EXPECT_EQ(MainScreen->MoveTimer->Tag(), second);
  EXPECT_EQ(Caption(otherClock), "01.00");
  EXPECT_EQ(Colour(otherClock), second == 1 ? kGreen : kViolet);
  EXPECT_EQ(Caption(ownClock), "00.00");
  EXPECT_EQ(Colour(ownClock), kGrey);
  vcl::TImage* go[] = {nullptr, MainScreen->GoButton1, MainScreen->GoButton2};
  vcl::TImage* change[] = {nullptr, MainScreen->ChangeButton1, MainScreen->ChangeButton2};
  EXPECT_TRUE(go[second]->Visible());
  EXPECT_TRUE(change[second]->Visible());
  EXPECT_FALSE(go[first]->Visible());
  EXPECT_FALSE(change[first]->Visible());
  EXPECT_EQ(MainScreen->PreviewButton->Left(), second == 1 ? 75 : 702);
  EXPECT_EQ(MainScreen->Vintrel_logo->Left(), second == 1 ? 640 : 20);
  // The player who ran out of time drew nothing and laid nothing.
  EXPECT_EQ(CountEmptyRackSlots(static_cast<std::uint8_t>(first)), 0);
  EXPECT_EQ(playtest::LoggedWords(first), 0);
}

TEST_F(ClockTest, TimeOutTakesTheCarriedTileAndTheLaidTileHome) {
  StartWithLimit(" Move-1 ");
  ASSERT_EQ(CurrentPlayer, 1);
  const std::vector<vcl::TImage*> rack = RackTiles(1);
  vcl::TImage* laid = rack[0];
  vcl::TImage* carried = rack[1];
  const auto [cx, cy] = EmptyCell();
  LayTile(laid, cx, cy);
  ClickTile(carried);
  ASSERT_EQ(MovingTile, carried);
  ASSERT_LT(CursorShowCount, 0) << "the carried tile stands in for the cursor";

  Seconds(60);
  EXPECT_EQ(MovingTile, nullptr);
  EXPECT_GE(CursorShowCount, 0);
  EXPECT_EQ(CurrentPlayer, 1) << "the computer has moved and handed back";
  // The carried tile went to the first slot without a tile, the laid one to
  // the next free slot.
  EXPECT_EQ(carried->Left(), Racks[1][1].HomeLeft);
  EXPECT_EQ(carried->Top(), Racks[1][1].HomeTop);
  EXPECT_EQ(laid->Left(), Racks[1][2].HomeLeft);
  for (const TRackTile& s : Racks[1]) {
    ASSERT_NE(s.Letter, kBlank);
    const vcl::TImage* t = TileImageAt(s.Image);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Tag(), 1);
    EXPECT_TRUE(t->Enabled());
    EXPECT_EQ(t->Left(), s.HomeLeft);
    EXPECT_EQ(static_cast<std::uint8_t>(t->Hint()[0]), s.Letter);
  }
}

TEST_F(ClockTest, TimeOutWaitsForTheMessageWindowAndComesOnTheFirstTickAfter) {
  StartWithLimit(" Move-1 ");
  ASSERT_EQ(CurrentPlayer, 1);
  Seconds(58);
  const ComputerTurns before;
  bool heldWhileOpen = false;
  WhileOpen = [&](vcl::TForm& form) {
    ASSERT_EQ(&form, ErrorWindow);
    Seconds(10);
    heldWhileOpen = CurrentPlayer == 1 && ClockSeconds == 0 && MainScreen->MoveTimer->Enabled() && !before.Moved();
  };
  // The move command with nothing laid: a message, and the clock runs out
  // while it is open.
  Press(MainScreen->GoButton1);
  ASSERT_EQ(CountShowings("message"), 1);
  EXPECT_TRUE(heldWhileOpen);
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_FALSE(before.Moved());

  Seconds(1);
  EXPECT_TRUE(before.Moved());
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(Caption(MainScreen->Time1), "01.00");
}

TEST_F(ClockTest, TenMinuteGameCountsDownRedInItsLastMinuteAndEndsAfterSixHundredTicks) {
  StartWithLimit("Time-10 ", 1, false);
  ASSERT_FALSE(GameStopped);
  EXPECT_EQ(Caption(MainScreen->Time2), "10.00");
  EXPECT_EQ(Colour(MainScreen->Time2), kAqua);
  Seconds(1);
  EXPECT_EQ(Caption(MainScreen->Time2), "09 .59");
  Seconds(539);
  EXPECT_EQ(Caption(MainScreen->Time2), "01 .00");
  EXPECT_EQ(Colour(MainScreen->Time2), kAqua);
  Seconds(1);
  EXPECT_EQ(Caption(MainScreen->Time2), "00 .59");
  EXPECT_EQ(Colour(MainScreen->Time2), kRed);
  Seconds(58);
  EXPECT_TRUE(MainScreen->MainMessage->Visible());
  EXPECT_EQ(CountShowings("gameover"), 0);

  Seconds(1);
  EXPECT_TRUE(StartMenuShows());
  EXPECT_TRUE(GameStopped);
  EXPECT_FALSE(MainScreen->ElaspedTimer->Enabled());
  EXPECT_EQ(Caption(MainScreen->Time2), "00.00");
  ASSERT_EQ(CountShowings("gameover"), 1);
  EXPECT_EQ(Showings.back().text, "НИЧЬЯ\r\n0 - 0");
  EXPECT_EQ(Showings.back().tag, 0);
  Seconds(5);
  EXPECT_EQ(CountShowings("gameover"), 1);
}

TEST_F(ClockTest, CountdownAnswersAnOpenQuestionNoAndEndsTheGameOnce) {
  YesAnswers = true;
  StartWithLimit("Time-10 ", 1, false);
  Seconds(595);
  bool closedByClock = false;
  WhileOpen = [&](vcl::TForm& form) {
    Seconds(10);
    closedByClock = form.ModalResult() == vcl::mrNo;
  };
  ClickAt(MainScreen->RxLabel4->Left() + 10, MainScreen->RxLabel4->Top() + 5);
  ASSERT_EQ(CountShowings("message"), 1);
  EXPECT_EQ(Showings.front().window, "message");
  EXPECT_EQ(Showings.front().text, "ПАРТИЯ В САМОМ РАЗГАРЕ !\rВЫ ДЕЙСТВИТЕЛЬНО ЖЕЛАЕТЕ ЗАВЕРШИТЬ ЕЕ ?");
  EXPECT_TRUE(closedByClock);
  Seconds(1);
  EXPECT_TRUE(StartMenuShows());
  EXPECT_EQ(CountShowings("gameover"), 1);
  EXPECT_EQ(CountShowings("message"), 1);
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

TEST_F(ClockTest, CountdownDuringTheMoveCheckEndsTheGameOnlyOnceTheMoveIsScored) {
  StartWithLimit("Time-10 ");
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_FALSE(LayAWord().empty());
  // Up to the last second of the game (picking and laying took some).
  Seconds(ClockMinutes * 60 + ClockSeconds - 1);
  ASSERT_TRUE(MainScreen->MainMessage->Visible());
  ASSERT_EQ(ClockMinutes, 0);
  ASSERT_EQ(ClockSeconds, 1);

  Press(MainScreen->GoButton1);
  // The last second ran out while the move was being counted.
  ASSERT_TRUE(StartMenuShows());
  ASSERT_EQ(CountShowings("gameover"), 1);
  EXPECT_GT(Players[1].Score, 0);
  EXPECT_EQ(Showings.back().score1, Players[1].Score) << "nothing was scored after the game-over window";
  EXPECT_EQ(Showings.back().score2, Players[2].Score);
  EXPECT_EQ(playtest::LoggedWords(1), 1);
}

TEST_F(ClockTest, ElapsedClockShowsHoursAndMinutesAndTheTimeOfDayItsHourAndMinute) {
  StartWithLimit("", 1, false);
  ASSERT_FALSE(GameStopped);
  EXPECT_EQ(Caption(MainScreen->Time2), "00 .00");
  EXPECT_TRUE(MainScreen->SystemTimer->Enabled());
  Seconds(59);
  EXPECT_EQ(Caption(MainScreen->Time2), "00 .00");
  Seconds(1);
  EXPECT_EQ(Caption(MainScreen->Time2), "00 .01");
  Seconds(3540);
  EXPECT_EQ(Caption(MainScreen->Time2), "01 .00");

  const rtl::TimeOfDayValue now = rtl::TimeOfDay();
  EXPECT_EQ(Caption(MainScreen->Time1), TwoDigits(now.Hours) + " ." + TwoDigits(now.Minutes));
  // Within the same minute the label is not written again.
  if (now.Seconds < 58) {
    MainScreen->Time1->SetCaption("--");
    Seconds(1);
    EXPECT_EQ(Caption(MainScreen->Time1), "--");
  }
}

// ---- windows over the game ----

// The values window stays open while the player plays on.
class ValuesWindowTest : public ClockTest {
 protected:
  void SetUp() override {
    ClockTest::SetUp();
    vcl::Application->CreateForm(BonusInfo);
  }
  void TearDown() override {
    delete BonusInfo;
    BonusInfo = nullptr;
    ClockTest::TearDown();
  }
  static void OpenValuesWindow() {
    MainScreen->N23->Click();
    ASSERT_TRUE(BonusInfo->Visible());
  }
};

TEST_F(ValuesWindowTest, MoveClockRunsOutAndTheEndCommandAndKeysWork) {
  StartWithLimit(" Move-1 ");
  ASSERT_EQ(CurrentPlayer, 1);
  OpenValuesWindow();

  const ComputerTurns before;
  Seconds(60);
  EXPECT_TRUE(before.Moved()) << "the time-out passed the turn";
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(Caption(MainScreen->Time1), "01.00");

  // "Закончить партию" asks first; the answer is no.
  MainScreen->N6->Click();
  ASSERT_EQ(CountShowings("message"), 1);
  EXPECT_EQ(Showings.back().text, "ПАРТИЯ В САМОМ РАЗГАРЕ !\rВЫ ДЕЙСТВИТЕЛЬНО ЖЕЛАЕТЕ ЗАВЕРШИТЬ ЕЕ ?");

  // Esc asks the exit question, typed while the values window has the focus
  // and after a click on the main window.
  vcl::test::KeyPress(*BonusInfo, 27);
  ASSERT_EQ(CountShowings("message"), 2);
  EXPECT_NE(Showings.back().text.find("ЖЕЛАЕТЕ ПОКИНУТЬ НАС ?"), std::string::npos);
  ClickAt(MainScreen->MainMessage->Left() + 5, MainScreen->MainMessage->Top() + 5);
  vcl::test::KeyPress(*MainScreen, 27);
  ASSERT_EQ(CountShowings("message"), 3);
  EXPECT_NE(Showings.back().text.find("ЖЕЛАЕТЕ ПОКИНУТЬ НАС ?"), std::string::npos);

  EXPECT_TRUE(MainScreen->MainMessage->Visible()) << "the game goes on";
  EXPECT_TRUE(BonusInfo->Visible());
  EXPECT_FALSE(MainScreen->Closing());
}

TEST_F(ValuesWindowTest, GameTimeRunsOut) {
  StartWithLimit("Time-10 ", 1, false);
  OpenValuesWindow();
  Seconds(600);
  EXPECT_TRUE(StartMenuShows());
  EXPECT_EQ(CountShowings("gameover"), 1);
}

// A quick look costs no time, also when a star in it asks for its letter
// and the word then turns out unknown.
TEST_F(ClockTest, QuickLookWithAStarCostsNoTime) {
  StartWithLimit(" Move-1 ");
  ASSERT_EQ(CurrentPlayer, 1);
  const std::vector<vcl::TImage*> rack = RackTiles(1);
  vcl::TImage* star = rack[0];
  Racks[1][1].Letter = kStar;
  star->SetHint(std::string(1, static_cast<char>(kStar)));
  star->SetHelpContext(1);
  // The star stands for "А"; a letter after it that makes no word.
  vcl::TImage* other = nullptr;
  for (int slot = 2; slot <= 7 && !other; ++slot)
    if (!FindInDictionary(std::string{static_cast<char>(kFirstLetter), static_cast<char>(Racks[1][slot].Letter)}))
      other = rack[static_cast<std::size_t>(slot - 1)];
  ASSERT_NE(other, nullptr);
  LayTile(star, 8, 8);
  LayTile(other, 9, 8);
  Seconds(5);
  const auto minutes = ClockMinutes, seconds = ClockSeconds;

  bool starAsked = false;
  WhileOpen = [&](vcl::TForm& form) {
    starAsked = &form == StarWindow;
    // Ten seconds go by while the next window (the unknown word) is open.
    WhileOpen = [](vcl::TForm&) { Seconds(10); };
  };
  Press(MainScreen->PreviewButton);
  EXPECT_TRUE(starAsked);
  EXPECT_EQ(CountShowings("star"), 1);
  ASSERT_GE(CountShowings("message"), 1) << "the unknown word was asked about";
  EXPECT_EQ(ClockMinutes, minutes);
  EXPECT_EQ(ClockSeconds, seconds);
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled());
  EXPECT_EQ(playtest::LoggedWords(1), 0);
  Seconds(1);
  EXPECT_EQ(ClockSeconds, seconds - 1) << "the clock goes on after the quick look";
}

// After a quick look the move clock shows the colour of the time left, on
// the screen: red in the last 20 seconds, the mover's lime before them.
struct LookAt {
  const char* name;
  int secondsGone;  // of the minute, before the look
  bool red;
};

class QuickLookClock : public EndGameTest, public ::testing::WithParamInterface<LookAt> {};

TEST_P(QuickLookClock, ShowsTheColourOfTheTimeLeft) {
  StartWithLimit(" Move-1 ");
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_FALSE(LayAWord().empty());
  Seconds(GetParam().secondsGone);
  Press(MainScreen->PreviewButton);
  ASSERT_EQ(playtest::LoggedWords(1), 0) << "a look commits nothing";
  // One tick later the clock still counts, in its colour.
  Seconds(1);
  ASSERT_EQ(Caption(MainScreen->Time1), "00 ." + TwoDigits(60 - GetParam().secondsGone - 1));
  vcl::Application->ProcessMessages();
  const QImage shot = vcl::test::ScreenImage(*MainScreen);
  const vcl::TLabel* clock = MainScreen->Time1;
  int red = 0, lime = 0;
  for (int y = clock->Top(); y < clock->Top() + clock->Height(); ++y)
    for (int x = clock->Left(); x < clock->Left() + clock->Width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
      lime += c.green() > 200 && c.red() < 60 && c.blue() < 60;
    }
  if (GetParam().red) {
    EXPECT_GT(red, 20);
    EXPECT_EQ(lime, 0);
  } else {
    EXPECT_GT(lime, 20);
    EXPECT_EQ(red, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(TimeLeft, QuickLookClock,
                         ::testing::Values(LookAt{"FifteenSeconds", 44, true}, LookAt{"TwentySeconds", 40, true},
                                           LookAt{"FortySeconds", 19, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// The settings command stops the move clock while its window is open and
// starts it again only if it ran. Clicked while a move is being scored it
// does nothing (one command at a time), so the clock the move check stopped
// stays stopped.
TEST_F(ClockTest, SettingsCommandRestartsOnlyARunningMoveClock) {
  StartWithLimit(" Move-1 ");
  ASSERT_EQ(CurrentPlayer, 1);
  const vcl::TImage* o = MainScreen->o_button;
  ClickAt(o->Left() + o->Width() / 2, o->Top() + o->Height() / 2);
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled());
  ASSERT_FALSE(LayAWord().empty());

  vcl::TTimer during(MainScreen);
  during.SetInterval(100);
  bool opened = false, ranAfter = true;
  during.OnTimer = [&](vcl::TObject*) {
    if (opened || CurrentPlayer != 1 || MainScreen->GoButton1->Enabled() || MainScreen->MoveTimer->Enabled()) return;
    opened = true;
    ClickAt(o->Left() + o->Width() / 2, o->Top() + o->Height() / 2);
    ranAfter = MainScreen->MoveTimer->Enabled();
  };
  during.SetEnabled(true);
  const ComputerTurns before;
  Press(MainScreen->GoButton1);
  during.SetEnabled(false);
  ASSERT_TRUE(opened) << "the settings command came while the move was scored";
  EXPECT_FALSE(ranAfter);
  EXPECT_EQ(playtest::LoggedWords(1), 1);
  playtest::PickLetters();
  EXPECT_TRUE(before.Moved());
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(Caption(MainScreen->Time1), "01.00");
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled());
}

}  // namespace
}  // namespace endgametest
