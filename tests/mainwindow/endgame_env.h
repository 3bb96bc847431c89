// The world of the clock and end-of-game tests: the game-flow world with the
// game-over window and the hall of fame added. Every modal window that opens
// is recorded; a test may act while one is open (advance the clock, say) and
// may have closed it from outside, in which case it is left as it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "play_env.h"

namespace endgametest {

// One showing of a modal window.
struct Showing {
  std::string window;  // "message", "gameover", "hall", "star" (the new-game window is not listed)
  std::string text;    // the message, or the game-over window's winner text
  int tag = 0;         // the window's Tag when it opened
  int score1 = 0, score2 = 0;  // the players' scores at that moment
};
extern std::vector<Showing> Showings;
int CountShowings(const std::string& window);

// Runs once when the next modal window opens, before it is answered.
extern std::function<void(vcl::TForm&)> WhileOpen;
// Questions of the message window are answered yes (else no).
extern bool YesAnswers;

class EndGameTest : public playtest::PlayTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a game against the computer with this limit; seed 1 lets the
  // human start. Letters are picked by hand until the rack is full, unless
  // the human is to sit at the face-down field (the game's clock runs from
  // the start, picking takes time).
  void StartWithLimit(const char* limit, unsigned seed = 1, bool pick = true);
  // Moves the virtual clock on by whole seconds.
  static void Seconds(int n);
  // Whether the start menu is back and the game screen gone.
  static bool StartMenuShows();
};

// Lays a word of player 1's rack with the mouse, across the centre on an
// empty board or else crossing a laid word; the tiles laid, none when no
// word was found.
std::vector<vcl::TImage*> LayAWord();
// An empty board cell (none on a full board: {0, 0}).
std::pair<int, int> EmptyCell();

// The game names of the samples played since the log was last cleared.
int CountPlayed(const std::string& sample);

}  // namespace endgametest
