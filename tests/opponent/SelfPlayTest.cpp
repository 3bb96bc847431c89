// Two computer players on the default dictionary play until the face-down
// field is empty: every word they lay is a dictionary word, every word they
// log is on the board at its span, every run through a new tile is logged
// (under free placement: every new tile lies in a logged word), every score
// matches a recount made here from the letters and the premium layout, and
// after every move the game's tiles are the set it was dealt, each in one
// place.
#include <map>
#include <set>

#include "OpponentTest.h"
#include "TileCheck.h"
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
};

void PrintTo(const GameCase& c, std::ostream* os) {
  *os << "strength " << c.intellect << " stock \"" << c.stock << "\" seed " << c.seed << (c.freePlacement ? " free" : "")
      << (c.allowRepeats ? " repeats" : "") << (c.starTakeOver ? " stars" : "");
}

class SelfPlay : public OpponentTest, public ::testing::WithParamInterface<GameCase> {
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

TEST_P(SelfPlay, EveryWordIsInTheDictionaryAndEveryScoreAddsUp) {
  const GameCase& c = GetParam();
  Intellect = static_cast<std::uint8_t>(c.intellect);
  const std::string stock = c.stock;
  WordStock = stock == "normal" ? std::string(1, '\x8E') : stock == "extended" ? std::string(1, '\xC6') : "";
  FreePlacement = c.freePlacement;
  AllowRepeats = c.allowRepeats;
  AllowStarReplace = c.starTakeOver;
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
  selfplay::Position before{};
  int moves = 0;
  auto checkLastMove = [&] {
    if (moves == 0) {
      dealt = testcommon::TilesNow();
      return;
    }
    // The first move that breaks the set says it; the later ones repeat it.
    if (tileProblems.empty())
      for (const std::string& p : testcommon::TileProblems(dealt))
        tileProblems.push_back("after move " + std::to_string(moves) + ": " + p);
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
  selfplay::GameLog log = selfplay::PlayGame(c.seed, [&](std::uint8_t mover) {
    checkLastMove();
    before = selfplay::Capture(mover);
    ++moves;
    if (captured) return;
    for (int x = 0; x <= 16; ++x)
      for (int y = 0; y <= 16; ++y) bonus[x][y] = Board[x][y].Bonus;
    captured = true;
  });
  checkLastMove();
  EXPECT_EQ(mismatches, std::vector<std::string>{});
  EXPECT_EQ(tileProblems, std::vector<std::string>{});
  if (c.starTakeOver) {
    EXPECT_GT(takeOvers, 0) << "the game takes a laid star over";
  }
  ASSERT_FALSE(GameStopped);
  // The game ran until the face-down field was empty, or until both sides
  // could only exchange (the point where the game asks whether to go on).
  ASSERT_FALSE(log.Moves.empty());
  int exchanges = 0;
  for (auto m = log.Moves.rbegin(); m != log.Moves.rend() && m->Exchanged; ++m) ++exchanges;
  EXPECT_TRUE(selfplay::TilesInBag() == 0 || exchanges >= 10) << selfplay::TilesInBag() << " " << exchanges;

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
  EXPECT_GT(words, 10);
  EXPECT_EQ(Players[1].Score, total[1]);
  EXPECT_EQ(Players[2].Score, total[2]);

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
                                           // A trial that passes on a cross word alone, its own
                                           // letters left in the working layer (249, move 23).
                                           GameCase{3, "", 249, true, true, true},
                                           // Stars taken over at every strength that takes them,
                                           // and free placement at the lower strengths.
                                           GameCase{3, "normal", 240, false, true, true},
                                           GameCase{2, "", 256, true, true, true},
                                           GameCase{1, "", 273, true}));

}  // namespace
