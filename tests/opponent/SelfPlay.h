// A computer-against-computer game without the main window: a fresh game
// state on the game's own board (premium layout, border ring, the face-down
// field of a new game), racks refilled at random. Used by the opponent tests
// and the benchmark.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "game/Procs.h"

namespace selfplay {

// Letter codes of a UTF-8 word ("КОТ" -> 0x8A 0x8E 0x92).
std::string W(std::string_view utf8);

// Every shared global the search reads, reset to an empty board of a new
// game (plain cells, centre 6, no tiles, no words, strength 2, all words).
void ResetGameState();
// Fills the player's empty rack slots with random face-down tiles by the
// game's own draw (with the tile pictures, each slot takes the picture lying
// on the tile's cell).
void DrawLetters(std::uint8_t Player);

// The game's 225 tile pictures, without a window, for as long as this lives:
// the computer's moves then fly, lay, commit and take over real tiles as in
// the game, and the whole tile set can be checked. A seed plays the same game
// with them as without.
class TilePictures {
 public:
  TilePictures();
  ~TilePictures();
  TilePictures(const TilePictures&) = delete;
  TilePictures& operator=(const TilePictures&) = delete;
};
int TilesInBag();

// One computer move and what it changed.
struct MoveResult {
  std::uint8_t Player = 0;
  std::vector<TLaidWord> Words;  // logged by this move, in order
  int ScoreDelta = 0;
  bool RackEmptyAfter = false;
  bool Exchanged = false;
};
// A move longer than kMoveBudget of real time aborts the program with a
// message naming the move (LabelNextMove, else "a computer move").
MoveResult PlayComputerMove(std::uint8_t Player);
inline constexpr std::chrono::seconds kMoveBudget{60};
void LabelNextMove(std::string What);

// A whole demo game at the given strength and stock from a seed, until the
// face-down field is empty (or the sides keep exchanging). Calls observe
// before each move with the mover.
struct GameLog {
  std::vector<MoveResult> Moves;
};
template <class F>
GameLog PlayGame(std::uint32_t Seed, F&& observe, int MaxMoves = 400);

// A saved game state to search from again.
struct Position {
  TBoardCell Board[17][17];
  IndexedArray<IndexedArray<TRackTile, 1, 7>, 1, 4> Racks;
  IndexedArray<TPlayer, 1, 4> Players;
  IndexedArray<IndexedArray<TLaidWord, 1, 4>, 1, 100> LaidWords;
  std::uint8_t Mover = 1;
};
Position Capture(std::uint8_t Mover);
void Restore(const Position& p);

// A position as text, one record a line in the game's own record layout
// (hex): "mover M", "seed S" (the random generator's state), "cell X Y ..."
// for the 17 by 17 cells, "rack P S ...", "player P ..." and "word R P ..."
// for the rows that hold a word (players 1 and 2); with the tile pictures,
// "tile K left top tag context hint" for each of them. Lines starting with
// "#" are comments.
void WritePosition(std::ostream& Out, const Position& P, std::uint32_t Seed);
// False when the text is not such a position. Its tile lines go straight
// onto the tile pictures, when there are pictures.
bool ReadPosition(std::istream& In, Position& P, std::uint32_t& Seed);

// What the log of a move says against the board it left, from the position
// before it: each logged word the board does not read at its span, each two
// logged words on the same cells, and each run of two or more letters through
// a new tile that the move did not log (under free placement: each new tile
// that lies in no logged word), in UTF-8. Empty when the log and the board
// agree.
std::vector<std::string> LogMismatches(const Position& Before, const std::vector<TLaidWord>& Logged);

void SeedGame(std::uint32_t Seed);

// Positions to search from, out of one self-play game per seed under the
// options as they are set: per game the first two moves and every Every-th
// move, then up to Stars more whose mover holds a star.
std::vector<Position> SamplePositions(std::vector<std::uint32_t> Seeds, int Every, int Stars, int MaxMoves = 400);

// The game goes on from the board as it is, Mover first; Name says which
// game a move that overruns its budget belongs to.
template <class F>
GameLog PlayOn(std::uint8_t Mover, const std::string& Name, F&& observe, int MaxMoves = 400) {
  GameLog log;
  int exchangesInRow = 0;
  for (int n = 0; n < MaxMoves && !GameStopped; ++n) {
    observe(Mover);
    LabelNextMove("move " + std::to_string(n + 1) + " of " + Name);
    MoveResult r = PlayComputerMove(Mover);
    exchangesInRow = r.Exchanged ? exchangesInRow + 1 : 0;
    log.Moves.push_back(std::move(r));
    if (TilesInBag() == 0 || exchangesInRow >= 10) break;
    Mover = Mover == 1 ? 2 : 1;
  }
  return log;
}

template <class F>
GameLog PlayGame(std::uint32_t Seed, F&& observe, int MaxMoves) {
  SeedGame(Seed);
  return PlayOn(1, "the game of seed " + std::to_string(Seed), observe, MaxMoves);
}

}  // namespace selfplay
