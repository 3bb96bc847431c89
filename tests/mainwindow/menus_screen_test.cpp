// What the screen shows after the settings command and a new game: the
// main window's pixels as last put on the screen, against a full paint of it.
#include <QImage>
#include <gtest/gtest.h>

#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "platform/vcl/TestSupport.h"
#include "play_env.h"
#include "windows/Optns.h"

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

}  // namespace
