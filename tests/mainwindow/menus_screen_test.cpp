// What the screen shows after the settings command and a new game: the
// main window's pixels as last put on the screen, against a full paint of it.
#include <QImage>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "platform/vcl/TestSupport.h"
#include "play_env.h"
#include "platform/rtl/Cp1251.h"
#include "windows/Optns.h"
#include "windows/binfo.h"

namespace {

class ScreenAfterCommandsTest : public playtest::PlayTest {
 protected:
  void SetUp() override {
    playtest::PlayTest::SetUp();
    vcl::Application->CreateForm(Options);
  }
  void TearDown() override {
    delete Options;
    Options = nullptr;
    playtest::PlayTest::TearDown();
  }
};

TEST_F(ScreenAfterCommandsTest, ANewBackgroundShowsEverywhereOnceTheWindowCloses) {
  StartTwoPlayers(3);
  ASSERT_FALSE(GameStopped);
  const QImage before = vcl::test::ScreenImage(*MainScreen);
  ASSERT_FALSE(before.isNull());
  playtest::ChangeSettings([](vcl::TForm&) { BackgroundFile = "GRAFIX\\HallFame.bmp"; });
  EXPECT_EQ(playtest::StalePixels(), 0);
  // The background did change: the top-left corner is no control.
  const QImage after = vcl::test::ScreenImage(*MainScreen);
  EXPECT_NE(after.pixel(2, 2), before.pixel(2, 2));
  EXPECT_EQ(after.pixel(300, 2), BackBuffer->Image().pixel(300, 2));
}

TEST_F(ScreenAfterCommandsTest, ShadowsSwitchedOffLeaveTheScreen) {
  StartTwoPlayers(3);
  ASSERT_FALSE(GameStopped);
  ASSERT_TRUE(Shadows);
  ASSERT_NE(BackBuffer->Image(), CleanBackground->Image()) << "the controls cast shadows";
  playtest::ChangeSettings([](vcl::TForm&) { Shadows = false; });
  EXPECT_EQ(BackBuffer->Image(), CleanBackground->Image());
  EXPECT_EQ(playtest::StalePixels(), 0);
}

// The start menu's shadow goes with it when the letters are drawn for the
// players and the rack shows at once.
TEST_F(ScreenAfterCommandsTest, TheStartMenuLeavesNoShadowWithAutomaticLetters) {
  AutoLetterChoice = true;
  ASSERT_TRUE(Shadows);
  StartTwoPlayers(3);
  ASSERT_FALSE(GameStopped);
  EXPECT_EQ(playtest::StalePixels(), 0);
}

// The settings window is centred on the game with its caption in its bar.
TEST_F(ScreenAfterCommandsTest, TheSettingsWindowIsCentredUnderItsCaption) {
  bool decorated = false;
  int left = -1, top = -1;
  std::string caption;
  playtest::ChangeSettings([&](vcl::TForm& w) {
    decorated = w.Decorated();
    caption = rtl::Cp1251ToUtf8(w.Caption());
    left = w.Left() - (MainScreen->ClientWidth() - w.OuterWidth()) / 2;
    top = w.Top() - (MainScreen->ClientHeight() - w.OuterHeight()) / 2;
  });
  EXPECT_TRUE(decorated);
  EXPECT_EQ(caption, "Настройки");
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
}

// The values window opens over the middle of the board; its caption bar
// takes it off the board.
TEST_F(ScreenAfterCommandsTest, TheValuesWindowIsDraggedOffTheBoard) {
  vcl::Application->CreateForm(BonusInfo);
  StartTwoPlayers(3);
  MainScreen->N23Click(MainScreen->N23);
  vcl::Application->ProcessMessages();
  ASSERT_TRUE(BonusInfo->Visible());
  ASSERT_TRUE(BonusInfo->Decorated());
  const vcl::TRect board = vcl::Rect(CellLeft(1), CellTop(1), CellLeft(16), CellTop(16));
  auto overBoard = [&] { return BonusInfo->Left() < board.Right && BonusInfo->Left() + BonusInfo->OuterWidth() > board.Left; };
  EXPECT_TRUE(overBoard());
  const vcl::TRect bar = BonusInfo->CaptionBarRect();
  vcl::test::MouseDown(*BonusInfo, bar.Left + 20, bar.Top + 5);
  vcl::test::MouseMove(*BonusInfo, bar.Left + 20 + 400, bar.Top + 5, vcl::ssLeft);
  vcl::test::MouseUp(*BonusInfo, bar.Left + 20 + 400, bar.Top + 5);
  EXPECT_FALSE(overBoard());
  MainScreen->N23Click(MainScreen->N23);
  delete BonusInfo;
  BonusInfo = nullptr;
}

// Full screen switched on and off again through the settings: the window
// comes back to its place with its menu bar, and offers no maximise button.
TEST_F(ScreenAfterCommandsTest, LeavingFullScreenPutsTheWindowBackWhereItWas) {
  QWidget* frame = MainScreen->Frame();
  EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
  frame->move(113, 106);
  // The inside's place, which a window manager's frame does not change.
  const QPoint place = frame->geometry().topLeft();
  const int menuH = MainScreen->MenuBar()->height();
  StartTwoPlayers(3);

  playtest::ChangeSettings([](vcl::TForm&) { FullScreen = true; });
  EXPECT_TRUE(MainScreen->InFullScreen());
  // Asked of the window manager too, which would otherwise keep its title
  // bar on the screen and push the bottom lines off it.
  EXPECT_TRUE(frame->windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(frame->pos(), QPoint(0, 0));
  EXPECT_EQ(MainScreen->Widget()->pos(), QPoint(0, 0));
  EXPECT_LE(MainScreen->MenuBar()->geometry().bottom(), -1) << "the menu bar is off the screen";
  EXPECT_EQ(rtl::Cp1251ToUtf8(MainScreen->N1->Caption()), "&1Игра");

  playtest::ChangeSettings([](vcl::TForm&) { FullScreen = false; });
  EXPECT_FALSE(MainScreen->InFullScreen());
  EXPECT_FALSE(frame->windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(frame->geometry().topLeft(), place);
  EXPECT_EQ(MainScreen->ClientWidth(), 800);
  EXPECT_EQ(MainScreen->ClientHeight(), 576);
  EXPECT_EQ(MainScreen->MenuBar()->geometry().top(), 0);
  EXPECT_EQ(MainScreen->Widget()->pos(), QPoint(0, menuH));
  EXPECT_EQ(rtl::Cp1251ToUtf8(MainScreen->N1->Caption()), "Игра");
  EXPECT_EQ(playtest::StalePixels(), 0);
}

}  // namespace
