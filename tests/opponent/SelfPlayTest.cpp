// Two computer players on the default dictionary play until the face-down
// field is empty: every word they lay is a dictionary word, every word they
// log is on the board at its span and no two words of a move lie on the
// same cells, every run through a new tile is logged
// (under free placement: every new tile lies in a logged word), every score
// matches a recount made here from the letters and the premium layout,
// after every move the game's tiles are the set it was dealt, each in one
// place, every move lays a tile, exchanges or passes, and every game ends.
#include <fstream>
#include <map>
#include <set>

#include "OpponentTest.h"
#include "TileCheck.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Controls.h"

using namespace opptest;

namespace {

struct GameCase {
  int intellect;
  const char* stock;  // "" all words, "normal"
  std::uint32_t seed;
  bool freePlacement = false;
  bool allowRepeats = false;
  bool starTakeOver = false;
  const char* themes = "";  // excluded theme markers, UTF-8
  bool crosswordRule = false;
};

// Past this many moves a game counts as one that never ends.
constexpr int kMoveLimit = 400;

void PrintTo(const GameCase& c, std::ostream* os) {
  *os << "strength " << c.intellect << " stock \"" << c.stock << "\" seed " << c.seed << (c.freePlacement ? " free" : "")
      << (c.allowRepeats ? " repeats" : "") << (c.starTakeOver ? " stars" : "")
      << (*c.themes ? std::string(" without themes ") + c.themes : std::string())
      << (c.crosswordRule ? " crossword rule" : "");
}

// The games run on the default dictionary; an exchange shows the game's
// explosion frames.
class OnDefaultDictionary : public OpponentTest {
 protected:
  void SetUp() override {
    OpponentTest::SetUp();
    ASSERT_TRUE(CopyDefaultDictionary()) << "the default dictionary is built";
    // The frames an exchange shows on the tiles it gives back.
    const std::filesystem::path from = std::filesystem::path(LEXARO_PROGRAM_DIR) / "GRAFIX" / "ANIMATIO";
    std::filesystem::create_directories("GRAFIX/ANIMATIO");
    for (int n = 1; n <= 3; ++n) {
      const std::string gif = "explos" + std::to_string(n) + ".gif";
      ASSERT_TRUE(std::filesystem::exists(from / gif)) << "the game's pictures are built";
      std::filesystem::copy_file(from / gif, std::filesystem::path("GRAFIX/ANIMATIO") / gif);
    }
  }
};

class SelfPlay : public OnDefaultDictionary, public ::testing::WithParamInterface<GameCase> {};

// The tile pictures of the committed stars on the board.
std::set<int> LaidStars() {
  std::set<int> stars;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y)
      if (const vcl::TImage* t = CellImage(x, y); t && Board[x][y].Letter != kBlank && t->HelpContext() == 1)
        stars.insert(Board[x][y].Image);
  return stars;
}

// The word's points by the scoring rule, with premiums used once.
int Recount(const TLaidWord& w, std::uint8_t (&bonus)[17][17]) {
  std::uint8_t s = 0, m = 0;
  bool blue = false, red = false;
  for (int p = w.First; p <= w.Last; ++p) {
    int x = w.Dir == 1 ? p : w.Line, y = w.Dir == 1 ? w.Line : p;
    std::uint8_t v = LetterValues[static_cast<std::uint8_t>(w.Word[static_cast<std::size_t>(p - w.First)])];
    switch (bonus[x][y]) {
      case 2: v = static_cast<std::uint8_t>(2 * v); break;
      case 4: v = static_cast<std::uint8_t>(3 * v); break;
      case 3: blue = true; m = static_cast<std::uint8_t>(m + 2); break;
      case 5: red = true; m = static_cast<std::uint8_t>(m + 3); break;
      default: break;
    }
    if (bonus[x][y] >= 2 && bonus[x][y] <= 5) bonus[x][y] = 1;
    s = static_cast<std::uint8_t>(s + v);
  }
  if (blue) s = static_cast<std::uint8_t>(s * m);
  if (red) s = static_cast<std::uint8_t>(s * m);
  const int len = w.Last - w.First + 1;
  if (len > 7) s = static_cast<std::uint8_t>(s + len);
  return s;
}

int TilesOnBoard() {
  int n = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) n += Board[x][y].Letter != kBlank;
  return n;
}

// Plays the game of one row with every check, from its seed or from a saved
// position (a file of the test data); the failures name the game. A chosen
// seed plays a whole game; a soak seed may meet a board the weakest strength
// cannot lay on, which ends the game early by exchanges, as the rules allow.
enum class Seed { Chosen, Soak };
void PlayCheckedGame(const GameCase& c, bool expectTakeOver, const std::string& savedPosition = "",
                     Seed kind = Seed::Chosen) {
  const std::string name = savedPosition.empty() ? "the game of seed " + std::to_string(c.seed) : savedPosition;
  SCOPED_TRACE(name);
  selfplay::ResetGameState();
  GameStopped = false;
  Intellect = static_cast<std::uint8_t>(c.intellect);
  const std::string stock = c.stock;
  WordStock = stock == "normal" ? std::string(1, '\x8E') : stock == "extended" ? std::string(1, '\xC6') : "";
  FreePlacement = c.freePlacement;
  AllowRepeats = c.allowRepeats;
  AllowStarReplace = c.starTakeOver;
  ExcludedThemes = rtl::Ansi(c.themes);
  CrosswordRule = c.crosswordRule;
  const selfplay::TilePictures pictures;
  testcommon::TileKinds dealt{};
  std::vector<std::string> tileProblems;
  int takeOvers = 0;
  std::set<int> starsBefore;
  std::uint8_t bonus[17][17] = {};
  bool captured = false;
  // The log of each move checked against the board it left, when the next
  // move begins.
  std::vector<std::string> mismatches;
  // A move that neither lays a tile nor exchanges (or passes) leaves the
  // game where it was: the game ends there, as the end command would end it.
  std::vector<std::string> emptyMoves;
  selfplay::Position before{};
  int moves = 0, tilesBefore = 0;
  auto checkLastMove = [&] {
    if (moves == 0) {
      dealt = testcommon::TilesNow();
      return;
    }
    // The first move that breaks the set says it; the later ones repeat it.
    if (tileProblems.empty())
      for (const std::string& p : testcommon::TileProblems(dealt))
        tileProblems.push_back("after move " + std::to_string(moves) + ": " + p);
    if (TilesOnBoard() == tilesBefore && Players[before.Mover].Passes == before.Players[before.Mover].Passes) {
      emptyMoves.push_back("move " + std::to_string(moves) + " laid nothing and exchanged nothing");
      GameStopped = true;
    }
    // A star taken over stays on the board as a plain letter.
    const std::set<int> stars = LaidStars();
    for (int k : starsBefore) takeOvers += !stars.contains(k);
    starsBefore = stars;
    std::vector<TLaidWord> logged;
    for (int r = 1; r <= 100; ++r)
      if (before.LaidWords[r][before.Mover].Word.empty() && !LaidWords[r][before.Mover].Word.empty())
        logged.push_back(LaidWords[r][before.Mover]);
    for (const std::string& m : selfplay::LogMismatches(before, logged))
      mismatches.push_back("move " + std::to_string(moves) + ": " + m);
  };
  auto observe = [&](std::uint8_t mover) {
    checkLastMove();
    before = selfplay::Capture(mover);
    tilesBefore = TilesOnBoard();
    ++moves;
    if (captured) return;
    for (int x = 0; x <= 16; ++x)
      for (int y = 0; y <= 16; ++y) bonus[x][y] = Board[x][y].Bonus;
    captured = true;
  };
  selfplay::GameLog log;
  IndexedArray<TPlayer, 1, 4> start = Players;
  if (savedPosition.empty()) {
    log = selfplay::PlayGame(c.seed, observe, kMoveLimit);
  } else {
    std::ifstream in(std::filesystem::path(LEXARO_TEST_DATA) / savedPosition);
    selfplay::Position p;
    std::uint32_t seed = 0;
    ASSERT_TRUE(selfplay::ReadPosition(in, p, seed)) << savedPosition;
    selfplay::Restore(p);
    rtl::SetRandSeed(seed);
    DemoMode = true;
    start = Players;
    log = selfplay::PlayOn(p.Mover, name, observe, kMoveLimit);
  }
  if (!GameStopped) checkLastMove();
  EXPECT_EQ(emptyMoves, std::vector<std::string>{});
  EXPECT_EQ(mismatches, std::vector<std::string>{});
  EXPECT_EQ(tileProblems, std::vector<std::string>{});
  if (expectTakeOver) {
    EXPECT_GT(takeOvers, 0) << "the game takes a laid star over";
  }
  if (!emptyMoves.empty()) {
    GameStopped = false;
    return;
  }
  ASSERT_FALSE(GameStopped);
  // The game ran until the face-down field was empty, or until both sides
  // could only exchange (the point where the game asks whether to go on).
  ASSERT_FALSE(log.Moves.empty());
  int exchanges = 0;
  for (auto m = log.Moves.rbegin(); m != log.Moves.rend() && m->Exchanged; ++m) ++exchanges;
  EXPECT_TRUE(selfplay::TilesInBag() == 0 || exchanges >= 10)
      << "no end after " << log.Moves.size() << " moves: " << selfplay::TilesInBag() << " tiles face down, "
      << exchanges << " exchanges in a row";

  std::map<int, int> total;
  int words = 0;
  for (const selfplay::MoveResult& m : log.Moves) {
    int points = 0;
    for (const TLaidWord& w : m.Words) {
      EXPECT_TRUE(FindInDictionary(w.Word.view())) << Text(w.Word.view());
      EXPECT_EQ(w.Score, Recount(w, bonus)) << Text(w.Word.view());
      points += w.Score;
      ++words;
    }
    const int premium = m.ScoreDelta - points;
    EXPECT_TRUE(premium == 0 || premium == 15) << premium;
    EXPECT_EQ(premium == 15, m.RackEmptyAfter && !m.Words.empty());
    total[m.Player] += m.ScoreDelta;
  }
  if (savedPosition.empty() && kind == Seed::Chosen) {
    EXPECT_GT(words, 10);
  }
  EXPECT_EQ(Players[1].Score, start[1].Score + total[1]);
  EXPECT_EQ(Players[2].Score, start[2].Score + total[2]);

  // What lies on the board reads as dictionary words along every line (under
  // free placement words may lie against each other).
  if (c.freePlacement) return;
  for (int dir = 1; dir <= 2; ++dir)
    for (int line = 1; line <= 15; ++line) {
      std::string run;
      for (int p = 1; p <= 16; ++p) {
        const TBoardCell& cell = dir == 1 ? Board[p][line] : Board[line][p];
        if (p <= 15 && cell.Letter != kBlank) {
          run += static_cast<char>(cell.Letter);
          continue;
        }
        if (run.size() >= 2) {
          EXPECT_TRUE(FindInDictionary(run)) << Text(run) << " on line " << line;
        }
        run.clear();
      }
    }
}

TEST_P(SelfPlay, EveryWordIsInTheDictionaryAndEveryScoreAddsUp) {
  PlayCheckedGame(GetParam(), GetParam().starTakeOver);
}

INSTANTIATE_TEST_SUITE_P(Games, SelfPlay,
                         ::testing::Values(GameCase{3, "", 7}, GameCase{2, "normal", 11}, GameCase{1, "", 5},
                                           // Strength-3 games with a move that queues a cross
                                           // word and then tries one that supersedes it and
                                           // fails (6, move 45), and one whose later trial would
                                           // rewrite a queued word's coming tile (21, move 33).
                                           GameCase{3, "", 6}, GameCase{3, "", 21},
                                           // With repeats allowed, a cross word spelled like
                                           // the candidate (71, move 14: ПИ down beside ПИ
                                           // across).
                                           GameCase{3, "", 71, false, true},
                                           // With free placement and repeats, a move whose check
                                           // met a word ending before the cell it scanned (62,
                                           // move 41).
                                           GameCase{3, "", 62, true, true},
                                           // Free placement at strength 3: a later trial that
                                           // would use the tile a queued word is still to lay
                                           // (234, move 5; 247, move 35).
                                           GameCase{3, "", 234, true, true},
                                           GameCase{3, "extended", 247, true},
                                           // Free placement, repeats and take-over at strength 3
                                           // (the game this seed dealt before is a saved
                                           // position below).
                                           GameCase{3, "", 249, true, true, true},
                                           // Stars taken over at every strength that takes them,
                                           // and free placement at the lower strengths.
                                           GameCase{3, "normal", 240, false, true, true},
                                           GameCase{2, "", 256, true, true, true},
                                           GameCase{1, "", 273, true},
                                           // A rescued trial whose rescue queued a word the
                                           // trial had listed (24017, move 91: ЭРГ).
                                           GameCase{2, "", 24017, true, true, true}));

// Positions out of games that an earlier self-play draw dealt (it took any
// number of stars in a draw), saved so that they still replay: two where a
// trial passed only on a cross word whose new tile lay on an empty cell
// walled in by tiles, and the move laid nothing and exchanged nothing, as
// did every move after it; one where a trial passes on a cross word alone
// and leaves its own letters in the working layer.
struct SavedCase {
  const char* file;
  GameCase mix;
};

void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.file; }

class SavedPosition : public OnDefaultDictionary, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedPosition, EveryMoveLaysOrExchangesAndTheGameEnds) {
  PlayCheckedGame(GetParam().mix, false, GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Table, SavedPosition,
                         ::testing::Values(SavedCase{"walled-in-tile-strength3.pos", GameCase{3, "", 3326, true}},
                                           SavedCase{"walled-in-tile-strength2.pos",
                                                     GameCase{2, "", 3128, true, true}},
                                           SavedCase{"cross-word-alone-strength3.pos",
                                                     GameCase{3, "", 249, true, true, true}}));

// The soak: a fixed list of seeds over every strength and the option mixes
// that change the search, a few games to a test so that each stays short.
// Every game gets the checks above, and no move may leave the game as it was.
struct SoakShard {
  const char* name;
  GameCase mix;  // its seed is the shard's first
  int games;
};

void PrintTo(const SoakShard& s, std::ostream* os) {
  PrintTo(s.mix, os);
  *os << " and " << s.games - 1 << " more";
}

class Soak : public OnDefaultDictionary, public ::testing::WithParamInterface<SoakShard> {};

TEST_P(Soak, EveryMoveLaysOrExchangesAndEveryGameEnds) {
  const SoakShard& s = GetParam();
  for (int g = 0; g < s.games; ++g) {
    GameCase c = s.mix;
    c.seed = s.mix.seed + static_cast<std::uint32_t>(g);
    PlayCheckedGame(c, false, "", Seed::Soak);
  }
}

std::vector<SoakShard> SoakShards() {
  struct Mix {
    const char* name;
    GameCase first;
    int games = 25;
  };
  const Mix mixes[] = {
      {"S1", GameCase{1, "", 6000}},
      {"S1FreeRepeatsExtendedStars", GameCase{1, "extended", 6100, true, true, true}},
      {"S2Normal", GameCase{2, "normal", 6200}},
      {"S2RepeatsStars", GameCase{2, "", 6300, false, true, true}},
      {"S2FreeRepeatsStars", GameCase{2, "", 6400, true, true, true}},
      {"S2FreeRepeatsExtendedThemes", GameCase{2, "extended", 6500, true, true, false, "ХМ"}},
      {"S3", GameCase{3, "", 6600}},
      {"S3Free", GameCase{3, "", 6700, true}},
      {"S3FreeRepeats", GameCase{3, "", 6800, true, true}},
      {"S3FreeRepeatsStars", GameCase{3, "", 6900, true, true, true}},
      {"S3NormalRepeatsStars", GameCase{3, "normal", 7000, false, true, true}},
      {"S3FreeExtendedStarsThemes", GameCase{3, "extended", 7100, true, false, true, "ХМ"}},
      // The crossword rule, on when the game starts.
      {"S1Crossword", GameCase{1, "", 8000, false, false, false, "", true}},
      {"S2NormalCrossword", GameCase{2, "normal", 8100, false, false, false, "", true}},
      {"S2FreeRepeatsStarsCrossword", GameCase{2, "", 8200, true, true, true, "", true}},
      {"S3Crossword", GameCase{3, "", 8300, false, false, false, "", true}},
      {"S3FreeRepeatsStarsCrossword", GameCase{3, "", 8400, true, true, true, "", true}},
      {"S3NormalRepeatsStarsCrossword", GameCase{3, "normal", 8500, false, true, true, "", true}},
      // Strength 2 under free placement is where a rescue queues a word its
      // trial had listed: enough games that such rescues come up.
      {"S2FreeRepeatsStarsMany", GameCase{2, "", 24000, true, true, true}, 150},
  };
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer build is many times slower: a game of each mix is enough.
  constexpr int kGamesPerShard = 1;
  auto gamesOf = [](const Mix&) { return 1; };
#else
  constexpr int kGamesPerShard = 5;
  auto gamesOf = [](const Mix& m) { return m.games; };
#endif
  std::vector<SoakShard> shards;
  for (const Mix& m : mixes)
    for (int g = 0; g < gamesOf(m); g += kGamesPerShard) {
      GameCase c = m.first;
      c.seed += static_cast<std::uint32_t>(g);
      shards.push_back({m.name, c, kGamesPerShard});
    }
  return shards;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::ValuesIn(SoakShards()),
                         [](const ::testing::TestParamInfo<SoakShard>& i) {
                           return std::string(i.param.name) + "_" + std::to_string(i.param.mix.seed);
                         });

}  // namespace
