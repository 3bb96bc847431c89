// The demonstration game: the computer plays both sides inside the one call
// of "Демо-режим" on the default data set, and the first player gets his own
// name, portrait and number back however the demo ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "endgame_env.h"
#include "mainwindow/MainScreen.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/Timer.h"
#include "tests/common/TileCheck.h"

namespace endgametest {
namespace {

namespace fs = std::filesystem;

std::string U(const std::string& ansi) { return rtl::Cp1251ToUtf8(ansi); }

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
