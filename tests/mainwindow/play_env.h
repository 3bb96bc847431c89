// The world of the game-flow tests: the real main window with the message,
// star-letter and new-game windows and the portrait chooser, in a private
// copy of the program folder, in virtual time, with a seeded random
// generator; modal windows are answered as the test says.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainTestEnv.h"
#include "game/Procs.h"

namespace vcl {
class TForm;
class TImage;
}

namespace playtest {

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a game against the computer through the start menu's button, the
  // new-game window confirmed; with the seed, the random generator repeats.
  void StartAgainstComputer(unsigned seed);
  void StartTwoPlayers(unsigned seed);

  // Set by a fixture's constructor: where below the temporary folder the
  // program folder lies, and what is put into it before the start.
  std::string nestedFolder_;
  virtual void PrepareFolder() {}

  std::unique_ptr<mwtest::ProgramFolder> folder_;
};

// Answers of the message window's questions (yes or no).
void AnswerQuestions(bool yes);
// Texts the message window showed, in order.
extern std::vector<std::string> Messages;

// A player's mouse on the main window, in its client coordinates.
void ClickAt(int x, int y);
void MoveTo(int x, int y);
// Clicks in the middle of a tile picture.
void ClickTile(const vcl::TImage* tile);
// Picks the tile up and lays it on board cell (x, y).
void LayTile(const vcl::TImage* tile, int x, int y);

// The settings command through the "o" button, with the real settings window
// (made by the caller); `change` runs in its modal loop and stands for what
// the player did there, and the window is then cancelled unless `change`
// closed it itself (with its OK button).
void ChangeSettings(const std::function<void(vcl::TForm& window)>& change);

// Pixels of the main window where the screen differs from a full paint of
// it from its own painting (0: the screen is up to date).
int StalePixels();

// Picks face-down tiles (left to right, top to bottom) while letters are
// drawn by hand and the current player's rack has room.
void PickLetters();

// The tile pictures of a player's rack, by slot (null for an empty slot).
std::vector<vcl::TImage*> RackTiles(int player);
// Letter codes of a UTF-8 word.
std::string Codes(const char* utf8);

// A word the player can lay from his rack alone, with its tiles in order,
// found in the dictionary (2..7 letters, no star); empty when none.
struct RackWord {
  std::string word;
  std::vector<vcl::TImage*> tiles;
};
RackWord FindRackWord(int player, bool known);

// A placement of dictionary letters from the rack that crosses a laid word
// and touches nothing else (no side words); empty when none is found.
struct Placement {
  std::vector<vcl::TImage*> tiles;
  std::vector<std::pair<int, int>> cells;
};
Placement FindCrossingPlacement(int player);

// Face-down tiles left in the field, tiles in the racks and on the board:
// together always the 225 tiles of a game.
int FaceDownTiles();
// Tiles in a player's rack.
int RackLetters(int player);
// Committed tiles on the board, and tiles laid this turn and not yet committed.
int TilesOnBoard();
int LaidThisTurn();
// Face-down, in the racks and committed: 225 whenever no tile lies laid.
int AllTiles();

// Sum of a player's logged word scores.
int LoggedScore(int player);
int LoggedWords(int player);

}  // namespace playtest
