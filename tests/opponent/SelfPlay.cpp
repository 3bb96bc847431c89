/*
 * Plays the computer against itself on the game's own globals and turns moments of play into
 * positions that can be stored, replayed and checked. SeedGame deals a game from one seed,
 * PlayComputerMove makes a move under a time limit and refills the rack, and SamplePositions
 * gathers snapshots through PlayGame. Capture and Restore copy the board, racks, players and word
 * log, while settings, the random generator and the tile pictures stay outside a position. Since
 * everything shares these globals, only one game can be in progress at a time.
 */
#include "SelfPlay.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <istream>
#include <ostream>
#include <sstream>
#include <mutex>
#include <thread>

#include "GameReset.h"
#include "mainwindow/Board.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Controls.h"

namespace selfplay {

std::string W(std::string_view utf8) { return ConvertWordCoding(rtl::Ansi(utf8), 0); }

// These globals outlive a test, so a setting that a test changes and that is not set back here
// carries over into the next one.
void ResetGameState() {
  testcommon::ClearBoardAndPlayers();
  GameMode = 0;
  Intellect = 2;
  PlayerCount = 2;
  GamePhase = 12;
  DemoMode = false;
  MoveTimeLimit = false;
  HintsLeft = HintAllowance = 0;
  CurrentWord.clear();
  GameLimit.clear();
  WordStock.clear();
  ExcludedThemes.clear();
  FreePlacement = AllowRepeats = CrosswordRule = AllowStarReplace = BlinkStars = false;
  ShowComputerWords = HintWaitKey = ShowScanMarkers = false;
  HintShowDelay = 0;
  ColouredTiles = false;
  SoundEffects = false;
  for (auto& d : DictOptions) d = 0;
}

// The bag is spread over the board: each cell may hide one face-down tile in BagLetter, apart from
// the Letter laid on it.
int TilesInBag() {
  int n = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) n += Board[x][y].BagLetter != kBlank;
  return n;
}

namespace {
// With stars not allowed, a field holding nothing but stars counts as empty.
bool FieldHolds(bool starAllowed) {
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      const std::uint8_t c = Board[x][y].BagLetter;
      if (c == kStar ? starAllowed : c != kBlank) return true;
    }
  return false;
}
}  // namespace

// Fills the empty slots in order and leaves occupied ones alone. When no permitted tile remains,
// the rest of the rack stays empty.
void DrawLetters(std::uint8_t Player) {
  // As the game draws: one star a draw at most, and the computer of a game
  // against it takes none below the highest strength (the current player
  // decides, also when the deal fills the other rack).
  bool starTaken = false;
  for (TRackTile& t : Racks[Player]) {
    if (t.Letter != kBlank) continue;
    const bool starAllowed = !starTaken && (Intellect == 3 || CurrentPlayer == 1 || GameMode == 1);
    // This check is what lets the loop below end: it redraws until it hits a permitted tile, and
    // with none left it would run for ever.
    if (!FieldHolds(starAllowed)) return;
    int x, y;
    // Each rejected cell uses up two random numbers, so the condition is part of what makes a
    // seeded game repeatable.
    do {
      x = rtl::Random(15) + 1;
      y = rtl::Random(15) + 1;
    } while (Board[x][y].BagLetter == kBlank || (Board[x][y].BagLetter == kStar && !starAllowed));
    starTaken = starTaken || Board[x][y].BagLetter == kStar;
    t.Letter = Board[x][y].BagLetter;
    Board[x][y].BagLetter = kBlank;
    // The picture moves with its tile: the one tagged -1 that lies exactly on the drawn cell goes
    // to the slot's home place and takes the player's number as its tag. With no such picture the
    // letter is still drawn.
    for (std::size_t k = 0; k < TileImages.size(); ++k) {
      vcl::TImage* tile = TileImages[k];
      if (tile->Tag() != -1 || tile->Left() != CellLeft(x) || tile->Top() != CellTop(y)) continue;
      tile->SetBounds(t.HomeLeft, t.HomeTop, tile->Width(), tile->Height());
      tile->SetTag(Player);
      tile->SetVisible(true);
      t.Image = static_cast<std::int16_t>(k);
      break;
    }
  }
}

// One picture for each of the 15 x 15 cells. The tag -1 marks a picture as still in the field,
// which DrawLetters looks for. They have no owner, so the destructor deletes them.
TilePictures::TilePictures() {
  for (int k = 0; k < 225; ++k) {
    auto* tile = new vcl::TImage(nullptr);
    tile->SetBounds(0, 0, 24, 24);
    tile->SetTag(-1);
    TileImages.push_back(tile);
  }
}

TilePictures::~TilePictures() {
  for (vcl::TImage* t : TileImages) delete t;
  TileImages.clear();
  // These are cleared along with the pictures, so that they cannot keep pointers to deleted ones.
  MoveImages.clear();
  MovingTile = nullptr;
}

namespace {
// Relies on a player's log being filled from row 1 without gaps, since counting stops at the first
// empty word. The limit is tested first, so row 101 is never read.
int LoggedWords(std::uint8_t p) {
  int n = 0;
  while (n < 100 && !LaidWords[n + 1][p].Word.empty()) ++n;
  return n;
}
}  // namespace

namespace {

// A move that never ends would hang the whole test run: past its budget the
// program reports the move and aborts, so the test fails instead.
class MoveWatchdog {
 public:
  explicit MoveWatchdog(std::string what) : what_(std::move(what)), thread_([this] { Watch(); }) {}
  ~MoveWatchdog() {
    {
      // The flag changes under the lock; otherwise the notification could fall between the
      // watcher's test of it and its wait, and the destructor would then sit in join until the
      // budget ran out.
      std::lock_guard<std::mutex> lock(m_);
      done_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(m_);
    // The wait returns the flag's value, so a spurious wake-up just waits on, and false means that
    // the budget has run out.
    if (cv_.wait_for(lock, kMoveBudget, [this] { return done_; })) return;
    std::fprintf(stderr, "%s has not ended after %lld s\n", what_.c_str(),
                 static_cast<long long>(kMoveBudget.count()));
    std::abort();
  }
  std::string what_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  // Must stay the last member: members are initialised in order of declaration, and the thread
  // uses the mutex, the condition and the flag as soon as it starts.
  std::thread thread_;
};

std::string moveLabel = "a computer move";

}  // namespace

// The label is not reset after a move; it names the following ones too until it is replaced.
void LabelNextMove(std::string What) { moveLabel = std::move(What); }

// Finds out what the move did by comparing the player's log, score and passes before and after it.
// With 3 words logged before and 5 after, rows 4 and 5 are the new ones.
MoveResult PlayComputerMove(std::uint8_t Player) {
  const MoveWatchdog watchdog(moveLabel);
  MoveResult r;
  r.Player = Player;
  CurrentPlayer = Player;
  const int before = LoggedWords(Player);
  const int score = Players[Player].Score;
  const int passes = Players[Player].Passes;
  ComputerMove(Player, 1, GameStopped);
  for (int i = before + 1; i <= LoggedWords(Player); ++i) r.Words.push_back(LaidWords[i][Player]);
  r.ScoreDelta = Players[Player].Score - score;
  // Has to be read before DrawLetters refills the rack.
  r.RackEmptyAfter = CountEmptyRackSlots(Player) == 7;
  // An exchange shows as exactly one more pass with no new word.
  r.Exchanged = Players[Player].Passes == passes + 1 && r.Words.empty();
  DrawLetters(Player);
  return r;
}

void SeedGame(std::uint32_t Seed) {
  // The seed comes before the shuffle and the deal, so that both follow from it.
  rtl::SetRandSeed(Seed);
  testcommon::ClearBoardAndPlayers();
  // The board of a new game: the premium layout, the border ring as the game
  // leaves it and the whole face-down field.
  ClearBoard();
  InitBonusCells();
  SetRackPositions();
  // The pictures are laid on the face-down cells in board order, so that
  // they take nothing from the random draws of the deal.
  std::vector<vcl::TImage*> pictures;
  pictures.swap(TileImages);
  ShuffleTiles();
  pictures.swap(TileImages);
  std::size_t k = 0;
  // The pictures run down each column in turn: index 0 lies on (1, 1), 14 on (1, 15) and 15 on (2,
  // 1).
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      if (k >= TileImages.size()) break;
      vcl::TImage* t = TileImages[k++];
      const std::uint8_t letter = Board[x][y].BagLetter;
      t->SetBounds(CellLeft(x), CellTop(y), t->Width(), t->Height());
      t->SetHint(std::string(1, static_cast<char>(letter)));
      t->SetHelpContext(letter == kStar ? 1 : 0);
    }
  DemoMode = true;
  // Player 1 moves first and draws first; the second rack is filled while
  // player 1 is still the current player, as at the start of a game.
  CurrentPlayer = 1;
  DrawLetters(1);
  DrawLetters(2);
}

// Plays all the games first and then chooses, keeping the order of play. With Every 4, moves 0, 1,
// 4, 8 and so on of each game are kept. Up to Stars further positions where the mover holds a star
// are added, a limit shared by all seeds. Every must not be zero.
std::vector<Position> SamplePositions(std::vector<std::uint32_t> Seeds, int Every, int Stars, int MaxMoves) {
  std::vector<Position> all;
  std::vector<int> moveNo;
  for (std::uint32_t seed : Seeds) {
    int n = 0;
    PlayGame(
        seed,
        [&](std::uint8_t mover) {
          all.push_back(Capture(mover));
          moveNo.push_back(n++);
        },
        MaxMoves);
  }
  auto hasStar = [](const Position& p) {
    for (const TRackTile& t : p.Racks[p.Mover])
      if (t.Letter == kStar) return true;
    return false;
  };
  std::vector<bool> taken(all.size(), false);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (moveNo[i] < 2 || moveNo[i] % Every == 0) taken[i] = true;
  int stars = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (hasStar(all[i]) && !taken[i] && stars < Stars) {
      taken[i] = true;
      ++stars;
    }
  std::vector<Position> out;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (taken[i]) out.push_back(all[i]);
  return out;
}

Position Capture(std::uint8_t Mover) {
  Position p;
  // Indices 0 and 16 are the border ring around the 15 x 15 playing cells; it is copied as well.
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) p.Board[x][y] = Board[x][y];
  p.Racks = Racks;
  p.Players = Players;
  p.LaidWords = LaidWords;
  p.Mover = Mover;
  return p;
}

// Compares the current board with Before and the words the move logged, and returns one message
// per disagreement; an empty list means they agree. It must run before the board changes again.
std::vector<std::string> LogMismatches(const Position& Before, const std::vector<TLaidWord>& Logged) {
  std::vector<std::string> out;
  auto text = [](std::string_view codes) { return rtl::Cp1251ToUtf8(ConvertWordCoding(codes, 1)); };
  auto cellAt = [](int dir, int line, int p) -> const TBoardCell& { return dir == 1 ? Board[p][line] : Board[line][p]; };
  for (const TLaidWord& w : Logged) {
    std::string reads;
    // The extra bounds keep a wrong record from reading off the board; its shortened text then
    // shows up as a mismatch.
    for (int p = w.First; p <= w.Last && p >= 1 && p <= 15; ++p) reads += static_cast<char>(cellAt(w.Dir, w.Line, p).Letter);
    if (reads != w.Word.str()) out.push_back("logged " + text(w.Word.view()) + " but the board reads " + text(reads));
  }
  // One set of tiles makes one word: logged twice, its points count twice.
  for (std::size_t i = 0; i < Logged.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const TLaidWord &a = Logged[j], &b = Logged[i];
      if (a.Dir == b.Dir && a.Line == b.Line && a.First == b.First && a.Last == b.Last)
        out.push_back("logged " + text(a.Word.view()) + " +" + std::to_string(a.Score) + " and " +
                      text(b.Word.view()) + " +" + std::to_string(b.Score) + " on the same cells");
    }
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      // Only tiles laid since Before matter: the cell was blank then and holds a letter now.
      if (Before.Board[x][y].Letter != kBlank || Board[x][y].Letter == kBlank) continue;
      if (FreePlacement) {
        // A word's ends are its frame, so it may lie against other letters:
        // what the move must log is a word over each of its new tiles.
        bool covered = false;
        for (const TLaidWord& w : Logged) {
          const int line = w.Dir == 1 ? y : x, p = w.Dir == 1 ? x : y;
          covered = covered || (w.Line == line && w.First <= p && p <= w.Last);
        }
        if (!covered) {
          const std::string letter(1, static_cast<char>(Board[x][y].Letter));
          out.push_back("the new tile " + text(letter) + " at (" + std::to_string(x) + "," + std::to_string(y) +
                        ") lies in no logged word");
        }
        continue;
      }
      // Each new tile is followed both ways to the whole run of letters through it. With letters
      // at x 2 and 3 on row 5 and a new tile at 4, the run is 2 to 4. A run of one cell is no word
      // and is skipped.
      for (int dir = 1; dir <= 2; ++dir) {
        const int line = dir == 1 ? y : x;
        int first = dir == 1 ? x : y, last = first;
        while (first > 1 && cellAt(dir, line, first - 1).Letter != kBlank) --first;
        while (last < 15 && cellAt(dir, line, last + 1).Letter != kBlank) ++last;
        if (last == first) continue;
        std::string run;
        for (int p = first; p <= last; ++p) run += static_cast<char>(cellAt(dir, line, p).Letter);
        bool logged = false;
        for (const TLaidWord& w : Logged)
          logged = logged || (w.Dir == dir && w.Line == line && w.First == first && w.Last == last && w.Word.str() == run);
        const std::string problem = "the run " + text(run) + " through a new tile is not logged";
        // A run with several new tiles is met once from each of them, so an identical message is
        // not added again.
        if (!logged && std::find(out.begin(), out.end(), problem) == out.end()) out.push_back(problem);
      }
    }
  return out;
}

namespace {

// Gives two lowercase digits per byte. The cast to int makes the stream print a number, not a
// character, and the width is set anew each time because it lasts for one output only.
template <class R>
std::string Hex(const R& record) {
  std::uint8_t buf[R::Size] = {};
  record.Write(buf);
  std::ostringstream out;
  for (std::uint8_t b : buf) out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(b);
  return out.str();
}

// The record is touched only after the whole text has passed, so a refused line leaves it as it
// was.
template <class R>
bool FromHex(const std::string& text, R& record) {
  if (text.size() != 2 * R::Size) return false;
  std::uint8_t buf[R::Size] = {};
  for (std::size_t i = 0; i < R::Size; ++i) {
    const std::string byte = text.substr(2 * i, 2);
    // Tested first because stoi would take a sign or a leading space and throws when it finds no
    // digit.
    if (byte.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    buf[i] = static_cast<std::uint8_t>(std::stoi(byte, nullptr, 16));
  }
  record.Read(buf);
  return true;
}

}  // namespace

// Writes one item per line in the form ReadPosition takes, with empty log rows left out. The tile
// lines come from the live TileImages and not from P, so the pictures must still match the
// position.
void WritePosition(std::ostream& Out, const Position& P, std::uint32_t Seed) {
  Out << "mover " << int{P.Mover} << "\nseed " << Seed << "\n";
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) Out << "cell " << x << ' ' << y << ' ' << Hex(P.Board[x][y]) << "\n";
  for (int p = 1; p <= 2; ++p)
    for (int s = 1; s <= 7; ++s) Out << "rack " << p << ' ' << s << ' ' << Hex(P.Racks[p][s]) << "\n";
  for (int p = 1; p <= 2; ++p) Out << "player " << p << ' ' << Hex(P.Players[p]) << "\n";
  for (int r = 1; r <= 100; ++r)
    for (int p = 1; p <= 2; ++p)
      if (!P.LaidWords[r][p].Word.empty()) Out << "word " << r << ' ' << p << ' ' << Hex(P.LaidWords[r][p]) << "\n";
  for (std::size_t k = 0; k < TileImages.size(); ++k) {
    const vcl::TImage* t = TileImages[k];
    std::ostringstream hint;
    // The mask matters where char is signed: the byte 8e would otherwise be widened and printed as
    // ffffff8e.
    for (char c : t->Hint()) hint << std::hex << std::setw(2) << std::setfill('0') << (static_cast<int>(c) & 0xFF);
    // The dash stands for an empty hint, so that the reader still finds a last field.
    Out << "tile " << k << ' ' << t->Left() << ' ' << t->Top() << ' ' << t->Tag() << ' ' << t->HelpContext() << ' '
        << (hint.str().empty() ? "-" : hint.str()) << "\n";
  }
}

// Takes the lines in any order and skips blank ones and those starting with "#". An unknown kind
// or an index out of range gives false, and by then P and the pictures may already be partly
// changed.
bool ReadPosition(std::istream& In, Position& P, std::uint32_t& Seed) {
  P = Position{};
  int cells = 0, slots = 0, players = 0;
  bool mover = false, seed = false;
  std::string line;
  while (std::getline(In, line)) {
    std::istringstream in(line);
    std::string kind, hex;
    int a = 0, b = 0;
    in >> kind;
    if (kind.starts_with("#")) continue;
    if (kind == "mover") {
      in >> a;
      if (a < 1 || a > 2) return false;
      P.Mover = static_cast<std::uint8_t>(a);
      mover = true;
    } else if (kind == "seed") {
      in >> Seed;
      seed = !in.fail();
    } else if (kind == "cell") {
      in >> a >> b >> hex;
      if (a < 0 || a > 16 || b < 0 || b > 16 || !FromHex(hex, P.Board[a][b])) return false;
      ++cells;
    } else if (kind == "rack") {
      in >> a >> b >> hex;
      if (a < 1 || a > 2 || b < 1 || b > 7 || !FromHex(hex, P.Racks[a][b])) return false;
      ++slots;
    } else if (kind == "player") {
      in >> a >> hex;
      if (a < 1 || a > 2 || !FromHex(hex, P.Players[a])) return false;
      ++players;
    } else if (kind == "word") {
      in >> a >> b >> hex;
      if (a < 1 || a > 100 || b < 1 || b > 2 || !FromHex(hex, P.LaidWords[a][b])) return false;
    } else if (kind == "tile") {
      int k = -1, left = 0, top = 0, tag = 0, context = 0;
      in >> k >> left >> top >> tag >> context >> hex;
      if (in.fail() || k < 0) return false;
      // Pictures beyond those that exist now are passed over, so a position can also be read with
      // no TilePictures alive.
      if (static_cast<std::size_t>(k) >= TileImages.size()) continue;
      std::string hint;
      for (std::size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
        hint += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      vcl::TImage* t = TileImages[static_cast<std::size_t>(k)];
      t->SetBounds(left, top, t->Width(), t->Height());
      t->SetTag(tag);
      t->SetHelpContext(context);
      t->SetHint(hint);
    } else if (!kind.empty()) {
      return false;
    }
  }
  // The 17 x 17 cells, 14 rack slots, both players, the mover and the seed are required; words and
  // tiles are optional.
  return mover && seed && cells == 17 * 17 && slots == 14 && players == 2;
}

// Settings and the random generator stay as they are, so repeating a move exactly also needs the
// same settings and a fresh SetRandSeed.
void Restore(const Position& p) {
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) Board[x][y] = p.Board[x][y];
  Racks = p.Racks;
  Players = p.Players;
  LaidWords = p.LaidWords;
  CurrentPlayer = p.Mover;
  // ComputerMove is handed this flag, and a value left from an earlier move must not carry over.
  GameStopped = false;
}

}  // namespace selfplay
