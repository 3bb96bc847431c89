// A game against the computer and between two players, played through the
// main window as a player plays it: the start menu, the new-game window,
// picking face-down tiles, laying tiles with the mouse, the command pictures.
#include <gtest/gtest.h>

#include "mainwindow/MainScreen.h"
#include "platform/rtl/Cp1251.h"
#include "play_env.h"

namespace playtest {
namespace {

std::string Status() { return rtl::Cp1251ToUtf8(MainScreen->MainMessage->Caption()); }

class GameTest : public PlayTest {};

TEST_F(GameTest, Probe) {
  for (unsigned seed = 1; seed < 10; ++seed) {
    StartAgainstComputer(seed);
    PickLetters();
    std::printf("seed %u player %d phase %d words2 %d status %s\n", seed, CurrentPlayer, GamePhase, LoggedWords(2),
                Status().c_str());
    MainScreen->EndGame();
  }
}

}  // namespace
}  // namespace playtest
