#include "SelfPlay.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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

int TilesInBag() {
  int n = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) n += Board[x][y].BagLetter != kBlank;
  return n;
}

void DrawLetters(std::uint8_t Player) {
  for (TRackTile& t : Racks[Player]) {
    if (t.Letter != kBlank) continue;
    if (TilesInBag() == 0) return;
    int x, y;
    do {
      x = rtl::Random(15) + 1;
      y = rtl::Random(15) + 1;
    } while (Board[x][y].BagLetter == kBlank);
    t.Letter = Board[x][y].BagLetter;
    Board[x][y].BagLetter = kBlank;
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
  MoveImages.clear();
  MovingTile = nullptr;
}

namespace {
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
      std::lock_guard<std::mutex> lock(m_);
      done_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(m_);
    if (cv_.wait_for(lock, kMoveBudget, [this] { return done_; })) return;
    std::fprintf(stderr, "%s has not ended after %lld s\n", what_.c_str(),
                 static_cast<long long>(kMoveBudget.count()));
    std::abort();
  }
  std::string what_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

std::string moveLabel = "a computer move";

}  // namespace

void LabelNextMove(std::string What) { moveLabel = std::move(What); }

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
  r.RackEmptyAfter = CountEmptyRackSlots(Player) == 7;
  r.Exchanged = Players[Player].Passes == passes + 1 && r.Words.empty();
  DrawLetters(Player);
  return r;
}

void SeedGame(std::uint32_t Seed) {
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
  DrawLetters(1);
  DrawLetters(2);
}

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
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) p.Board[x][y] = Board[x][y];
  p.Racks = Racks;
  p.Players = Players;
  p.LaidWords = LaidWords;
  p.Mover = Mover;
  return p;
}

std::vector<std::string> LogMismatches(const Position& Before, const std::vector<TLaidWord>& Logged) {
  std::vector<std::string> out;
  auto text = [](std::string_view codes) { return rtl::Cp1251ToUtf8(ConvertWordCoding(codes, 1)); };
  auto cellAt = [](int dir, int line, int p) -> const TBoardCell& { return dir == 1 ? Board[p][line] : Board[line][p]; };
  for (const TLaidWord& w : Logged) {
    std::string reads;
    for (int p = w.First; p <= w.Last && p >= 1 && p <= 15; ++p) reads += static_cast<char>(cellAt(w.Dir, w.Line, p).Letter);
    if (reads != w.Word.str()) out.push_back("logged " + text(w.Word.view()) + " but the board reads " + text(reads));
  }
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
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
        if (!logged && std::find(out.begin(), out.end(), problem) == out.end()) out.push_back(problem);
      }
    }
  return out;
}

void Restore(const Position& p) {
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) Board[x][y] = p.Board[x][y];
  Racks = p.Racks;
  Players = p.Players;
  LaidWords = p.LaidWords;
  CurrentPlayer = p.Mover;
  GameStopped = false;
}

}  // namespace selfplay
