// Choosing and laying the move: ties, strength 3 laying several words,
// queued cross words, the end of a game while laying, the seven-tile premium.
#include <csignal>

#include "OpponentTest.h"
#include "platform/vcl/Signals.h"
#include "platform/vcl/Timer.h"

using namespace opptest;
using namespace VirtOpp;

namespace {

std::vector<std::string> Logged(std::uint8_t player) {
  std::vector<std::string> out;
  for (int r = 1; r <= 100 && !LaidWords[r][player].Word.empty(); ++r)
    out.push_back(Text(LaidWords[r][player].Word.view()));
  return out;
}

// КОТ across row 8 from column 7 (logged for player 1); the computer, player
// 2, moves next with the given rack.
void BoardWithKot(const char* rack) {
  LayWord("КОТ", 7, 8, 1);
  SetRack(2, rack);
  CurrentPlayer = 2;
}

struct TieCase {
  std::vector<std::string> dictionary;
  const char* laid;
};

class StableTies : public OpponentTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(StableTies, EqualEstimatesKeepTheOrderTheyWereFoundIn) {
  WriteDictionaries(GetParam().dictionary);
  BoardWithKot("АИ");
  Intellect = 2;
  bool stopped = false;
  ComputerMove(2, 1, stopped);
  EXPECT_EQ(Logged(2), (std::vector<std::string>{GetParam().laid}));
}

// КА and КИ both go down from the К and both estimate 3.
INSTANTIATE_TEST_SUITE_P(Table, StableTies,
                         ::testing::Values(TieCase{{"КА", "КИ"}, "КА"}, TieCase{{"КИ", "КА"}, "КИ"}));

struct StrengthCase {
  int intellect;
  std::vector<std::string> laid;
  int score;
};

class Strength : public OpponentTest, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(Strength, StrengthThreeLaysEveryCandidateThatStillPasses) {
  WriteDictionaries({"КА", "ТИ"});
  BoardWithKot("АИ");
  Intellect = static_cast<std::uint8_t>(GetParam().intellect);
  bool stopped = false;
  ComputerMove(2, 1, stopped);
  EXPECT_EQ(Logged(2), GetParam().laid);
  EXPECT_EQ(BoardSnapshot.WordCount, GetParam().laid.size());
  EXPECT_EQ(Players[2].Score, GetParam().score);
  EXPECT_EQ(Board[7][9].Letter, static_cast<std::uint8_t>(W("А")[0]));
}

INSTANTIATE_TEST_SUITE_P(Table, Strength,
                         // 3 points a word; laying the rack's last tile earns the premium of 15.
                         ::testing::Values(StrengthCase{2, {"КА"}, 3}, StrengthCase{3, {"КА", "ТИ"}, 3 + 3 + 15}));

TEST_F(OpponentTest, AFailedTrialLeavesTheBoardAsItWas) {
  // КА is not in the dictionary: nothing passes and the computer exchanges.
  WriteDictionaries({"КИТ"});
  BoardWithKot("АИ");
  Intellect = 2;
  Candidates.clear();
  TCandidate c;
  c.Word = W("КА");
  c.Start = 8;
  c.Line = 7;
  c.Dir = 2;
  c.Score = 3;
  Candidates.push_back(c);
  bool stopped = false;
  EXPECT_FALSE(PlayBestCandidate(2, stopped));
  EXPECT_EQ(Board[7][9].WorkLetter, kBlank);
  EXPECT_EQ(Board[7][9].Letter, kBlank);
  EXPECT_EQ(RackText(2), "АИ.....");
}

struct QueuedCase {
  int first, last;  // the queued ОН on row 5
  bool kept;
};

class QueuedCrossWord : public OpponentTest, public ::testing::WithParamInterface<QueuedCase> {};

TEST_P(QueuedCrossWord, IsDroppedOnlyWhereTheLaterWordCoversIt) {
  WriteDictionaries({"ЗОНТ"});
  LayWord("З", 9, 5, 1);
  SetRack(2, "ОНТ");
  CurrentPlayer = 2;
  FirstMove = false;
  for (TMoveWord& m : MoveWords) m = TMoveWord();
  MoveWords[1].Word = W("ОН");
  MoveWords[1].Line = 5;
  MoveWords[1].First = static_cast<std::uint8_t>(GetParam().first);
  MoveWords[1].Last = static_cast<std::uint8_t>(GetParam().last);
  MoveWords[1].Dir = 1;
  TCandidate c;
  c.Word = W("ЗОНТ");
  c.Start = 9;
  c.Line = 5;
  c.Dir = 1;
  for (int i = 0; i < 4; ++i) Board[9 + i][5].WorkLetter = static_cast<std::uint8_t>(c.Word[static_cast<std::size_t>(i)]);
  CandidateArray = {c};
  WorkRack = Racks[2];
  bool stopped = false;
  ASSERT_TRUE(VerifyAndPlaceMove(2, c, 0, stopped, false, false));
  EXPECT_EQ(Logged(2), (std::vector<std::string>{"ЗОНТ"}));
  EXPECT_EQ(!MoveWords[1].Word.empty(), GetParam().kept);
}

// ОН elsewhere on the row is another word; ОН inside ЗОНТ is part of it.
INSTANTIATE_TEST_SUITE_P(Table, QueuedCrossWord,
                         ::testing::Values(QueuedCase{2, 3, true}, QueuedCase{10, 11, false}));

struct CandidateAt {
  const char* word;
  int x, y, dir;
};

TCandidate MakeCandidate(const CandidateAt& a) {
  TCandidate t;
  t.Word = W(a.word);
  t.Line = static_cast<std::uint8_t>(a.dir == 1 ? a.y : a.x);
  t.Start = static_cast<std::uint8_t>(a.dir == 1 ? a.x : a.y);
  t.Dir = static_cast<std::uint8_t>(a.dir);
  return t;
}

struct MoveSetCase {
  const char* name;
  std::vector<std::string> dictionary;
  std::vector<std::pair<const char*, CandidateAt>> board;  // laid before the move
  const char* rack;
  std::vector<CandidateAt> candidates;  // tried in this order
  std::vector<std::string> logged;
  const char* row3;  // row 3 from column 1 afterwards
  bool allowRepeats = false;
  int intellect = 3;
};

void PrintTo(const MoveSetCase& c, std::ostream* os) { *os << c.name; }

class MoveSet : public OpponentTest, public ::testing::WithParamInterface<MoveSetCase> {};

// At strength 3 one move lays several candidates, and at any strength a
// rescued trial lays the words its rescue found; what the move logs and
// scores is exactly what the board shows, each word once.
TEST_P(MoveSet, LogsAndScoresExactlyTheWordsTheBoardShows) {
  const MoveSetCase& c = GetParam();
  WriteDictionaries(c.dictionary);
  for (const auto& [w, at] : c.board) LayWord(w, at.x, at.y, at.dir);
  SetRack(2, c.rack);
  CurrentPlayer = 2;
  Intellect = static_cast<std::uint8_t>(c.intellect);
  AllowRepeats = c.allowRepeats;
  FirstMove = false;
  const selfplay::Position before = selfplay::Capture(2);
  Candidates.clear();
  for (const CandidateAt& a : c.candidates) Candidates.push_back(MakeCandidate(a));
  bool stopped = false;
  ASSERT_TRUE(PlayBestCandidate(2, stopped));
  EXPECT_EQ(Logged(2), c.logged);
  std::vector<TLaidWord> words;
  int points = 0;
  for (int r = 1; r <= 100 && !LaidWords[r][2].Word.empty(); ++r) {
    words.push_back(LaidWords[r][2]);
    points += LaidWords[r][2].Score;
  }
  EXPECT_EQ(selfplay::LogMismatches(before, words), std::vector<std::string>{});
  EXPECT_EQ(Players[2].Score, points);
  std::string row;
  for (int x = 1; x <= 15 && Board[x][3].Letter != kBlank; ++x) row += static_cast<char>(Board[x][3].Letter);
  EXPECT_EQ(Text(row), c.row3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveSet,
    ::testing::Values(
        // ПИЩА, read as ПИКА over the К of ДИК, queues ПИКА with its А still to
        // come; ПИКТ would put a Т there and leave ПИКА unreadable.
        MoveSetCase{"LaterTrialKeepsAQueuedTile",
                    {"ДИК", "ПИК", "ПИКА", "ПИКТ", "ПИЩА"},
                    {{"ДИ", {"", 3, 1, 2}}, {"ПИ", {"", 1, 3, 1}}},
                    "ККТА",
                    {{"ДИК", 3, 1, 2}, {"ПИЩА", 1, 3, 1}, {"ПИКТ", 1, 3, 1}},
                    {"ДИК", "ПИКА"},
                    "ПИКА"},
        // ПИКА supersedes the queued ПИК across, then fails on АО down (the
        // rack has one А; a tile in two words is paid twice): ПИК is laid after all.
        MoveSetCase{"FailedTrialGivesBackTheQueue",
                    {"ДИК", "ПИК", "ПИКА"},
                    {{"ДИ", {"", 3, 1, 2}}, {"ПИ", {"", 1, 3, 1}}, {"ОН", {"", 4, 4, 1}}},
                    "ККА",
                    {{"ДИК", 3, 1, 2}, {"ПИКА", 1, 3, 1}},
                    {"ДИК", "ПИК"},
                    "ПИК"},
        // With repeats allowed, ПИ across row 3 also makes ПИ down column 1
        // over the lone И: the same letters, but a word of its own.
        MoveSetCase{"CrossWordSpelledLikeTheCandidate",
                    {"ПИ", "КОТ"},
                    {{"КОТ", {"", 7, 8, 1}}, {"И", {"", 1, 4, 1}}},
                    "ППИ",
                    {{"ПИ", 1, 3, 1}},
                    {"ПИ", "ПИ"},
                    "ПИ",
                    true},
        // ЩИТ over the К reads КИТ across and ЛИС down, both through an empty
        // cell walled in by tiles: the move lays both with the one И.
        MoveSetCase{"QueuedWordsOnAWalledInCell",
                    {"КИТ", "ЛИС"},
                    {{"К", {"", 1, 3, 1}}, {"Т", {"", 3, 3, 1}}, {"Л", {"", 2, 2, 1}}, {"С", {"", 2, 4, 1}}},
                    "ИИ",
                    {{"ЩИТ", 1, 3, 1}},
                    {"КИТ", "ЛИС"},
                    "КИТ"},
        // ПИЩА queues ПИКА with its А to come; ПИКАН lays that А itself and
        // pays for it once, with the rack's one А.
        MoveSetCase{"ATrialThatLaysAComingTileAgainPaysItOnce",
                    {"ДИК", "ПИК", "ПИКА", "ПИЩА", "ПИКАН"},
                    {{"ДИ", {"", 3, 1, 2}}, {"ПИ", {"", 1, 3, 1}}},
                    "ККАН",
                    {{"ДИК", 3, 1, 2}, {"ПИЩА", 1, 3, 1}, {"ПИКАН", 1, 3, 1}},
                    {"ДИК", "ПИКАН"},
                    "ПИКАН"},
        // ОР down runs into the Т below as ОРТ, which ПОРТ rescues; the
        // rescue's check queues ДО across, which the trial had listed
        // already: ДО is laid and scored once.
        MoveSetCase{"ARescuedTrialLaysItsCrossWordOnce",
                    {"ДО", "ПОРТ"},
                    {{"Д", {"", 1, 3, 1}}, {"Т", {"", 2, 5, 1}}},
                    "ООООРРП",
                    {{"ОР", 2, 3, 2}, {"ПОРТ", 2, 2, 2}},
                    {"ДО", "ПОРТ"},
                    "ДО",
                    false,
                    2},
        // ДО across makes ОМ down with the М below, which ДОМ rescues; the
        // rescue's check queues ДО, the trial's own word: ДО is laid and
        // scored once.
        MoveSetCase{"ARescuedTrialLaysItsOwnWordOnce",
                    {"ДО", "ДОМ"},
                    {{"М", {"", 2, 4, 1}}},
                    "ДДДОООО",
                    {{"ДО", 1, 3, 1}, {"ДОМ", 2, 2, 2}},
                    {"ДО", "ДОМ"},
                    "ДО",
                    false,
                    2}),
    [](const ::testing::TestParamInfo<MoveSetCase>& i) { return std::string(i.param.name); });

TEST_F(OpponentTest, AQueuedWordTheBoardNoLongerReadsIsNotLaid) {
  WriteDictionaries({});
  LayWord("ПИКТ", 1, 3, 1);
  LayWord("ДА", 6, 3, 2, false);
  SetRack(2, "А");
  CurrentPlayer = 2;
  for (TMoveWord& m : MoveWords) m = TMoveWord();
  // ПИКА was queued over cells that now read ПИКТ; ДА still reads at its span.
  MoveWords[1].Word = W("ПИКА");
  MoveWords[1].Line = 3;
  MoveWords[1].First = 1;
  MoveWords[1].Last = 4;
  MoveWords[1].Dir = 1;
  MoveWords[2].Word = W("ДА");
  MoveWords[2].Line = 6;
  MoveWords[2].First = 3;
  MoveWords[2].Last = 4;
  MoveWords[2].Dir = 2;
  bool stopped = false;
  VerifyAndPlaceMove(2, TCandidate(), 0, stopped, true, false);
  EXPECT_EQ(Logged(2), (std::vector<std::string>{"ДА"}));
  EXPECT_EQ(Players[2].Score, LaidWords[1][2].Score);
}

TEST_F(OpponentTest, AGameEndedFromOutsideWhileLayingLaysNoFurtherWord) {
  WriteDictionaries({});
  SetRack(2, "ДАОН");
  CurrentPlayer = 2;
  auto queue = [](int i, const char* w, int row) {
    MoveWords[i].Word = W(w);
    MoveWords[i].Line = static_cast<std::uint8_t>(row);
    MoveWords[i].First = 2;
    MoveWords[i].Last = 3;
    MoveWords[i].Dir = 1;
    Board[2][row].WorkLetter = static_cast<std::uint8_t>(W(w)[0]);
    Board[3][row].WorkLetter = static_cast<std::uint8_t>(W(w)[1]);
  };
  for (TMoveWord& m : MoveWords) m = TMoveWord();
  queue(1, "ДА", 3);
  queue(2, "ОН", 10);
  // The game clock runs out while the first word's score is being counted.
  vcl::TTimer countdown(nullptr);
  countdown.SetInterval(100);
  countdown.OnTimer = [&](vcl::TObject*) {
    GameStopped = true;
    countdown.SetEnabled(false);
  };
  countdown.SetEnabled(true);
  VerifyAndPlaceMove(2, TCandidate(), 0, GameStopped, true, false);
  EXPECT_TRUE(GameStopped);
  EXPECT_EQ(Logged(2), (std::vector<std::string>{"ДА"}));
  EXPECT_EQ(Board[2][10].Letter, kBlank);
}

// The score limit stops the move after a trial that passed on a cross word
// alone: the queued word is not laid, and its tile still to come leaves no
// letter on the empty cell.
TEST_F(OpponentTest, AMoveStoppedByTheScoreLimitLeavesNoQueuedLetterBehind) {
  WriteDictionaries({"ПИК", "ПИКА", "ПИЩА", "ОН"});
  LayWord("ПИК", 1, 3, 1);
  SetRack(2, "АОН");
  CurrentPlayer = 2;
  Intellect = 3;
  FirstMove = false;
  GameLimit = "Score-50";
  Players[1].Score = 50;
  Candidates.clear();
  for (const CandidateAt& a : {CandidateAt{"ПИЩА", 1, 3, 1}, CandidateAt{"ОН", 5, 7, 1}})
    Candidates.push_back(MakeCandidate(a));
  bool stopped = false;
  EXPECT_TRUE(PlayBestCandidate(2, stopped));
  EXPECT_TRUE(stopped);
  EXPECT_EQ(Logged(2), std::vector<std::string>{});
  EXPECT_EQ(RackText(2), "АОН....");
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y)
      if (Board[x][y].Letter == kBlank) {
        EXPECT_EQ(Board[x][y].WorkLetter, kBlank) << x << "," << y;
      }
}

// The exit on a termination signal (like the end command) stops the game
// while the computer still checks its trials: the check ends there, and the
// move lays nothing and reports no word laid.
TEST_F(OpponentTest, ASignalDuringTheCheckEndsTheMoveWithNothingLaid) {
  WriteDictionaries({"КА", "ТИ"});
  BoardWithKot("АИ");
  Intellect = 3;
  FirstMove = false;
  Candidates.clear();
  // КА down from the К, ТИ down from the Т.
  for (const auto& [w, column] : {std::pair{"КА", 7}, std::pair{"ТИ", 9}}) {
    TCandidate c;
    c.Word = W(w);
    c.Start = 8;
    c.Line = static_cast<std::uint8_t>(column);
    c.Dir = 2;
    Candidates.push_back(c);
  }
  struct Watch {
    Watch() { vcl::WatchTerminationSignals([] { GameStopped = true; }); }
    ~Watch() {
      vcl::WatchTerminationSignals(nullptr);
      GameStopped = false;
      SetLiteralPacing(false);
    }
  } watch;
  // Every new tile of a check pumps the messages, where the signal arrives.
  SetLiteralPacing(true);
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_FALSE(PlayBestCandidate(2, GameStopped));
  EXPECT_TRUE(GameStopped);
  EXPECT_EQ(Logged(2), std::vector<std::string>{});
  EXPECT_EQ(Board[7][9].WorkLetter, kBlank);
  EXPECT_EQ(Board[9][9].WorkLetter, kBlank);
  EXPECT_EQ(RackText(2), "АИ.....");
}

TEST_F(OpponentTest, EmptyingTheRackEarnsFifteenAndTheSearchReportsItRuns) {
  WriteDictionaries({"КОЛОКОЛ"});
  SetRack(2, "КОЛОКОЛ");
  CurrentPlayer = 2;
  Intellect = 2;
  bool seenRunning = false;
  vcl::TTimer probe(nullptr);
  probe.SetInterval(10);
  probe.OnTimer = [&](vcl::TObject*) { seenRunning = seenRunning || ComputerMoveRunning(); };
  probe.SetEnabled(true);
  bool stopped = false;
  ComputerMove(2, 1, stopped);
  probe.SetEnabled(false);
  EXPECT_TRUE(seenRunning);
  EXPECT_FALSE(ComputerMoveRunning());
  EXPECT_EQ(Logged(2), (std::vector<std::string>{"КОЛОКОЛ"}));
  // К 2 О 1 Л 2 О 1 К 2 О 1 Л 2 on plain cells and the centre, then +15.
  EXPECT_EQ(Players[2].Score, 11 + 15);
  EXPECT_EQ(CountEmptyRackSlots(2), 7);
  for (bool emptied : BoardSnapshot.RackEmptied) EXPECT_TRUE(emptied);
  EXPECT_EQ(LaidWords[1][2].First, 8);
}

}  // namespace
