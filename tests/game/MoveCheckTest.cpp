// The move check driven on a harness board: faults, sweeps, repeats, the
// seven-tile premium, hints, quick look, stars and the user's word lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "Harness.h"
#include "game/Routines.h"
#include "platform/rtl/Cp1251.h"

using namespace gametest;

namespace {

// Runs whole moves through CheckPlayerMove on a harness board and compares the windows, board,
// word log, scores and sounds left behind. A test lays tiles, queues in h.script the answers for
// the windows it expects, calls Check, then reads h.shown, MoveAccepted, LaidWords and Board. The
// queue has to be filled first, because the check takes its answers while it runs. Board, players,
// options and the harness are shared state, so SetUp starts from a reset harness, and tests that
// play several games in a loop reset again in each pass.
class MoveCheckTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    h.Reset();
    LoadSamples();
    // ТКТ, ТТТ, АТ and КТО must stay out of this list, since later tests need them to be unknown.
    // ДО, АН and ОКО must stay in: they arise between tiles laid for other words, and without them
    // those moves could stop at the unknown-word message.
    WriteDictionaries({"КОТ", "КИТ", "ТОК", "ДА", "ОН", "ДО", "АН", "ОКО", "КОК", "ТО", "ОТ", "ЁЖ"});
  }
  void Check() { CheckPlayerMove(CurrentPlayer, GameStopped); }
  std::string Status() const { return h.status[0]->Caption(); }
  int LoggedWords(int player) const {
    int n = 0;
    // Log slots count from 1, and an empty Word marks a free slot, so this counts words without
    // relying on them being contiguous.
    for (int r = 1; r <= 100; ++r) n += LaidWords[r][player].Word.empty() ? 0 : 1;
    return n;
  }
  Harness& h = Harness::Get();
};

// With no new tile on the board the answer depends on QuickLook alone. Both cases expect the flag
// to be down afterwards, so a quick look that finds nothing does not turn the next real move into
// another look. The veil sits 7 pixels right of and below the window: 240 + 7 = 247, 200 + 7 =
// 207.
TEST_F(MoveCheckTest, NothingLaidGivesTheButtonTextOrTheQuickLookText) {
  struct {
    bool quick;
    const char* text;
  } cases[] = {
      {false, "ПРЕЖДЕ ЧЕМ НАЖИМАТЬ КНОПКУ \"ХОЖУ\" СЛЕДУЕТ СОСТАВИТЬ ХОТЯ БЫ ОДНО СЛОВО"},
      {true, "НА ИГРОВОМ ПОЛЕ НЕТ НОВЫХ СЛОВ. АНАЛИЗИРОВАТЬ НЕЧЕГО"},
  };
  for (const auto& c : cases) {
    h.shown.clear();
    h.script = {{Answer::No, ""}};
    QuickLook = c.quick;
    LoadSamples();
    Check();
    ASSERT_EQ(h.shown.size(), 1u);
    EXPECT_EQ(h.shown[0].text, A(c.text));
    EXPECT_EQ(h.shown[0].left, 240);
    EXPECT_EQ(h.shown[0].top, 200);
    EXPECT_TRUE(h.shown[0].veil);
    EXPECT_EQ(h.shown[0].veilLeft, 247);
    EXPECT_EQ(h.shown[0].veilTop, 207);
    EXPECT_FALSE(QuickLook);
    EXPECT_FALSE(MoveAccepted);
    EXPECT_EQ(Played(), std::vector<std::string>{"SndError"});
  }
  EXPECT_EQ(ErrorWindow->Left(), 0);  // back where the caller put it
  EXPECT_FALSE(h.veil->Visible());
}

struct FaultCase {
  const char* name;
  // The pair is column, then row of the first letter. The test commits these words with direction
  // 1, so a case cannot ask for a committed down word.
  std::vector<std::pair<std::string, std::pair<int, int>>> committed;  // word "across@x,y"
  std::vector<std::tuple<int, int, int, std::string>> laid;            // x, y, dir, word
  const char* message;
  int left, top;
};

// Deriving from MoveCheckTest brings in its SetUp, so the parameterised cases run with the same
// dictionary and helpers as the plain tests.
class MoveFaultTest : public MoveCheckTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MoveFaultTest, RefusesWithTheMessageAndKeepsTheTiles) {
  const FaultCase& c = GetParam();
  for (const auto& [w, at] : c.committed) h.CommittedWord(at.first, at.second, 1, w);
  for (const auto& [x, y, dir, w] : c.laid) h.LayWord(x, y, dir, w);
  // The copy spans 17 x 17 = 289 cells, indexes 0 to 16 both ways, so a refusal that wrote to the
  // outermost rows or columns would show up too.
  TBoardCell before[17][17];
  std::copy(&Board[0][0], &Board[0][0] + 289, &before[0][0]);
  h.script = {{Answer::No, ""}};
  Check();
  ASSERT_EQ(h.Messages(), std::vector<std::string>{A(c.message)});
  EXPECT_EQ(h.shown[0].left, c.left);
  EXPECT_EQ(h.shown[0].top, c.top);
  EXPECT_FALSE(MoveAccepted);
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) EXPECT_EQ(Board[x][y], before[x][y]) << x << "," << y;
  // A blinking cell carries 666 on top of its resting tag, which is 1 for a new tile and -2 for a
  // committed one. Any bound between 1 and 664 therefore tells the two states apart.
  for (auto* t : h.tiles) EXPECT_LT(t->Tag(), 600);  // no word left blinking
  EXPECT_EQ(Played(), std::vector<std::string>{"SndError"});
  EXPECT_EQ(Status(), MovePrompt());
}

// Several messages depend on words formed with neighbouring tiles. In unknownDown the two laid Т
// continue the committed Т at (9, 8), so the word read is ТТТ. In twiceAcross the К at (8, 9)
// joins the rows through ОКО, which is known, leaving the repeat to be reported. In
// twiceDownSameRow each ОТ hangs under a К of КОК, giving КОТ in columns 8 and 10, both from row
// 7. In stackedRunsWithANonWord column 8 reads ДО, which is known, and column 9 reads АТ, which is
// not.
INSTANTIATE_TEST_SUITE_P(
    Faults, MoveFaultTest,
    ::testing::Values(
        FaultCase{"loneLetter", {}, {{3, 3, 1, "К"}}, "ЭТО ПРОСТО БУКВА. ОДИНОКАЯ БУКВА, А НЕ СЛОВО!", 289, 179},
        FaultCase{"firstMoveMissesCentre", {}, {{2, 2, 1, "КОТ"}}, "ПЕРВОЕ СЛОВО ДОЛЖНО ЗАХВАТЫВАТЬ БУКВОЙ ЧЕРНУЮ ЯЧЕЙКУ",
                  236, 171},
        FaultCase{"unconnected", {{"КОТ", {7, 8}}}, {{2, 2, 1, "КИТ"}},
                  "СЛОВО НЕ ПЕРЕСЕКАЕТСЯ С ОСТАЛЬНЫМИ. ЭТО НЕДОПУСТИМО", 236, 171},
        // The dictionary comes before the connection.
        FaultCase{"unknownAndUnconnected", {{"КОТ", {7, 8}}}, {{12, 12, 1, "ТКТ"}},
                  "НЕИЗВЕСТНОЕ СЛОВО. ВОЗМОЖНО ОНО СОДЕРЖИТ ОШИБКИ.", 190, 245},
        FaultCase{"unknownDown", {{"КОТ", {7, 8}}}, {{9, 9, 2, "ТТ"}},
                  "НЕИЗВЕСТНОЕ СЛОВО. ВОЗМОЖНО ОНО СОДЕРЖИТ ОШИБКИ.", 76, 181},
        FaultCase{"alreadyOnTheBoard", {{"КОТ", {7, 8}}}, {{7, 9, 2, "ОТ"}},
                  "ТАКОЕ СЛОВО УЖЕ ПРИСУТСТВУЕТ НА ИГРОВОМ ПОЛЕ", 450, 50},
        FaultCase{"twiceAcross", {}, {{7, 8, 1, "КОТ"}, {7, 10, 1, "КОТ"}, {8, 9, 1, "К"}},
                  "ВЫ ПЫТАЕТЕСЬ ВЫСТАВИТЬ ДВА РАЗА ОДНО И ТО ЖЕ СЛОВО", 450, 50},
        // Two equal down words in different columns starting on the same row.
        FaultCase{"twiceDownSameRow", {}, {{8, 7, 1, "КОК"}, {8, 8, 2, "ОТ"}, {10, 8, 2, "ОТ"}},
                  "ВЫ ПЫТАЕТЕСЬ ВЫСТАВИТЬ ДВА РАЗА ОДНО И ТО ЖЕ СЛОВО", 20, 400},
        // A new run lying against another new run: the down words are read too.
        FaultCase{"stackedRunsWithANonWord", {}, {{8, 8, 1, "ДА"}, {8, 9, 1, "ОТ"}},
                  "НЕИЗВЕСТНОЕ СЛОВО. ВОЗМОЖНО ОНО СОДЕРЖИТ ОШИБКИ.", 76, 319}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

// Each word taking part in the repeat adds 666 to the tags of its cells. New tiles go from 1 to
// 667 and committed ones from -2 to 664. The К at (7, 8) belongs to both words and is raised
// twice: -2 + 2 x 666 = 1330. The tags are sampled in onShown because they are back at 1 and -2
// once the check returns.
TEST_F(MoveCheckTest, RepeatFaultBlinksBothWordsWhileTheMessageShows) {
  h.CommittedWord(7, 8, 1, "КОТ");
  h.LayWord(7, 9, 2, "ОТ");  // down КОТ through the committed К
  std::vector<int> tagsDuring;
  h.onShown = [&] {
    for (auto [x, y] : {std::pair{7, 9}, {7, 10}, {8, 8}, {9, 8}, {7, 8}}) tagsDuring.push_back(CellImage(x, y)->Tag());
  };
  h.script = {{Answer::No, ""}};
  Check();
  EXPECT_EQ(tagsDuring, (std::vector<int>{667, 667, 664, 664, 1330}));
  EXPECT_EQ(CellImage(7, 9)->Tag(), 1);
  EXPECT_EQ(CellImage(7, 8)->Tag(), -2);
}

// The centre is (8, 8). КОТ fills rows 6 to 8 of column 8, so its Т covers the centre while its К
// completes ТО to ТОК. The centre rule is thus met by the move as a whole, and the log order shows
// which word was taken first.
TEST_F(MoveCheckTest, FirstMoveAcceptsAnOffCentreWordThroughADownWordOverTheCentre) {
  // Across ТОК on row 6 misses the centre; down КОТ on column 8 covers it.
  h.LayWord(6, 6, 1, "ТО");
  h.LayWord(8, 6, 2, "КОТ");
  Check();
  EXPECT_TRUE(h.Messages().empty());
  ASSERT_TRUE(MoveAccepted);
  EXPECT_EQ(LaidWords[1][1].Word, W("КОТ"));  // the down word, in the first sweep
  EXPECT_EQ(LaidWords[1][1].Dir, 2);
  EXPECT_EQ(LaidWords[2][1].Word, W("ТОК"));  // the across word, in the second
  EXPECT_EQ(LaidWords[2][1].Dir, 1);
  EXPECT_EQ(Board[6][6].Letter, C("Т"));
}

// The two rows also form ДО in column 8 and АН in column 9, so four words are logged. They are
// sorted before comparing, which leaves the order of the sweeps out of this test.
TEST_F(MoveCheckTest, StackedNewRunsHaveTheirDownWordsCheckedAndScored) {
  h.LayWord(8, 8, 1, "ДА");
  h.LayWord(8, 9, 1, "ОН");
  Check();
  EXPECT_TRUE(h.Messages().empty());
  ASSERT_TRUE(MoveAccepted);
  std::vector<std::string> logged;
  for (int r = 1; r <= 4; ++r) logged.push_back(rtl::Cp1251ToUtf8(ConvertWordCoding(LaidWords[r][1].Word.view(), 1)));
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(logged, (std::vector<std::string>{"АН", "ДА", "ДО", "ОН"}));
}

// The same tiles as in the alreadyOnTheBoard case, where they are refused. The new word is the
// down КОТ through the committed К, logged under number 2.
TEST_F(MoveCheckTest, RepeatsAreAcceptedWhenAllowed) {
  AllowRepeats = true;
  h.CommittedWord(7, 8, 1, "КОТ");
  h.LayWord(7, 9, 2, "ОТ");
  Check();
  EXPECT_TRUE(MoveAccepted);
  EXPECT_EQ(LaidWords[2][1].Word, W("КОТ"));
}

// The premium depends on the rack being empty after the move, not on how many tiles were laid: КОТ
// uses three and still earns 15. A single letter left in any slot, here slot 4, withholds it. Both
// resets are needed in each pass, or the second score would be added to the first.
TEST_F(MoveCheckTest, AFullRackLaidAddsFifteenAfterTheWords) {
  struct {
    bool tileLeft;
    int score;
  } cases[] = {{false, 5 + 15}, {true, 5}};
  for (const auto& c : cases) {
    h.Reset();
    ResetGameState();
    LoadSamples();
    if (c.tileLeft) Racks[1][4].Letter = C("А");
    h.LayWord(7, 8, 1, "КОТ");
    Check();
    EXPECT_TRUE(MoveAccepted);
    EXPECT_EQ(Players[1].Score, c.score);
    EXPECT_EQ(LaidWords[1][1].Score, 5);  // the premium is not logged
    EXPECT_EQ(LoggedWords(1), 1);
  }
}

// A hint costs points only when the word lies where the hint put it. At column 7 an allowance of 3
// takes 5 / 8 + 1 = 1 in whole numbers, leaving 4. At column 6 the same word still covers the
// centre but no longer matches Start, so it keeps its 5. The 15 comes from the empty rack.
TEST_F(MoveCheckTest, HintedWordAtItsPlaceScoresWithTheDeduction) {
  TCandidate hint;
  hint.Word = W("КОТ");
  hint.Start = 7;
  hint.Line = 8;
  hint.Dir = 1;
  struct {
    int x;
    int score;
  } cases[] = {{7, 5 - (5 / 8 + 1)}, {6, 5}};
  for (const auto& c : cases) {
    h.Reset();
    ResetGameState();
    Hints.push_back(hint);
    HintAllowance = 3;
    LoadSamples();
    h.LayWord(c.x, 8, 1, "КОТ");
    Check();
    EXPECT_TRUE(MoveAccepted);
    EXPECT_EQ(Players[1].Score, c.score + 15) << c.x;
  }
}

TEST_F(MoveCheckTest, QuickLookShowsThePointsAndChangesNothing) {
  HintAllowance = 5;
  TCandidate hint;
  hint.Word = W("КОТ");
  hint.Start = 7;
  hint.Line = 8;
  hint.Dir = 1;
  Hints.push_back(hint);
  Board[7][8].Bonus = 5;  // red under К
  h.LayWord(7, 8, 1, "КО");
  h.Lay(9, 8, "*");
  TBoardCell before[17][17];
  std::copy(&Board[0][0], &Board[0][0] + 289, &before[0][0]);
  QuickLook = true;
  // Set to true beforehand so that a quick look which cleared or recomputed the flag would be
  // noticed.
  MoveAccepted = true;
  HintUsed = false;
  h.script = {{Answer::Letter, "Т"}};
  Check();
  EXPECT_TRUE(h.Messages().empty());
  EXPECT_TRUE(MoveAccepted);
  EXPECT_EQ(Players[1].Score, 0);
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) EXPECT_EQ(Board[x][y], before[x][y]) << x << "," << y;
  EXPECT_EQ(Board[9][8].WorkLetter, kStar);
  vcl::TLabel* l = h.prevalue[0];
  // 5 x 3 = 15, less 15 div 5 + 1 for the hint.
  EXPECT_EQ(l->Caption(), "+11");
  EXPECT_EQ(l->Left(), 28 * 7 + 168);
  EXPECT_EQ(l->Top(), 28 * 8 + 25);
  // VCL colours keep red in the low byte, so 0x0000FF is bright red and 0x000080 dark red,
  // matching the red premium the word covers.
  EXPECT_EQ(l->Font().Color(), 0x0000FFu);
  EXPECT_EQ(l->Color(), 0x000080u);
  EXPECT_FALSE(l->Visible());
  EXPECT_FALSE(l->Enabled());
  EXPECT_EQ(LoggedWords(1), 0);
  EXPECT_TRUE(Played().empty());
}

// The left star is asked about first. Cancelling the second question undoes the first choice on
// the board as well, so letter, hint, picture and tag must all be back on both cells, although
// CurrentWord keeps the chosen К.
TEST_F(MoveCheckTest, TwoStarsInAWordAreAskedInOrderAndCancellingRestoresBoth) {
  h.Lay(7, 8, "*");
  h.Lay(8, 8, "О");
  h.Lay(9, 8, "*");
  h.script = {{Answer::Letter, "К"}, {Answer::No, ""}};
  Check();
  ASSERT_EQ(h.shown.size(), 2u);
  EXPECT_TRUE(h.shown[0].star && h.shown[1].star);
  EXPECT_EQ(h.shown[0].left, 28 * 7 + 169);
  // For column 7 the window opens to the right of the cell, at 28 x 7 + 169 = 365. For column 9 it
  // opens to the left, at 28 x 9 - 24 = 228, so it does not run off the board's side.
  EXPECT_EQ(h.shown[1].left, 28 * 9 - 24);
  EXPECT_TRUE(h.shown[0].veil);
  EXPECT_EQ(CurrentWord.view().substr(0, 1), W("К"));  // the first choice stays in the word
  EXPECT_FALSE(MoveAccepted);
  EXPECT_EQ(Board[7][8].WorkLetter, kStar);
  EXPECT_EQ(Board[9][8].WorkLetter, kStar);
  for (int x : {7, 9}) {
    EXPECT_EQ(CellImage(x, 8)->Hint(), std::string(1, static_cast<char>(kStar)));
    EXPECT_EQ(h.PictureCode(CellImage(x, 8)), kStar);
    EXPECT_EQ(h.PictureSet(CellImage(x, 8)), 0);
    EXPECT_EQ(CellImage(x, 8)->Tag(), 1);
  }
  EXPECT_TRUE(Played().empty());  // cancelling is silent
}

// The committed К at column 11 makes the star part of a two-letter run. Column 12 is in the right
// half, so the window goes left of the cell: 28 x 12 - 24 = 312.
TEST_F(MoveCheckTest, StarWindowIsPlacedByTheHalfOfTheBoard) {
  h.Committed(11, 3, "К");
  h.Lay(12, 3, "*");
  h.script = {{Answer::Esc, ""}};
  Check();
  ASSERT_EQ(h.shown.size(), 1u);
  EXPECT_EQ(h.shown[0].left, 312);
  EXPECT_EQ(h.shown[0].top, 191);
  EXPECT_FALSE(h.shown[0].ignored);  // Esc cancels
}

TEST_F(MoveCheckTest, EnterDoesNothingInTheStarWindow) {
  h.LayWord(7, 8, 1, "КО");
  h.Lay(9, 8, "*");
  h.script = {{Answer::Enter, ""}};
  Check();
  ASSERT_EQ(h.shown.size(), 1u);
  EXPECT_TRUE(h.shown[0].ignored);
}

// Once accepted, the star is an ordinary Т whose hint holds the letter, the player's digit and the
// star mark. That mark stays in the hint, so RestoreStars must not take it as a reason to turn the
// cell back into a star.
TEST_F(MoveCheckTest, ChosenStarIsCommittedAndNeverRestoredLater) {
  CurrentPlayer = 2;
  ColouredTiles = true;
  AllowStarReplace = true;
  h.LayWord(7, 8, 1, "КО");
  vcl::TImage* star = h.Lay(9, 8, "*");
  h.script = {{Answer::Letter, "Т"}};
  Check();
  ASSERT_TRUE(MoveAccepted);
  EXPECT_EQ(Board[9][8].Letter, C("Т"));
  EXPECT_EQ(star->Hint(), W("Т") + "2" + std::string(1, static_cast<char>(kStar)));
  EXPECT_EQ(h.PictureSet(star), 2);
  EXPECT_EQ(star->Tag(), -2);
  // A later time-out restores the stars of the move then being made: none here.
  RestoreStars();
  EXPECT_EQ(Board[9][8].WorkLetter, C("Т"));
  EXPECT_EQ(star->Hint(), W("Т") + "2" + std::string(1, static_cast<char>(kStar)));
}

// A refused move leaves its star remembered for restoring. RestoreStars has to look at the cell as
// it is now: writing the star back into an emptied cell would put the tile on the board and in the
// rack at once.
TEST_F(MoveCheckTest, StarTakenBackAfterARefusalIsNotRestoredOnItsOldCell) {
  h.Lay(3, 3, "*");
  h.script = {{Answer::Letter, "К"}, {Answer::No, ""}};
  Check();  // a lone letter: refused
  ASSERT_EQ(h.Messages().size(), 1u);
  // The player takes the star back to the rack: the cell is empty again.
  CellImage(3, 3)->SetVisible(false);
  Board[3][3].WorkLetter = kBlank;
  Board[3][3].Image = -1;
  RestoreStars();
  EXPECT_EQ(Board[3][3].WorkLetter, kBlank);
}

// With these two options an unknown word leads to a question instead of a refusal. Yes appends the
// word with a CR LF ending and the move goes on. No leads to the usual message, so there are two
// windows and two error sounds, and the user file stays empty.
TEST_F(MoveCheckTest, UnknownWordAskedAboutIsAddedOrRefused) {
  struct {
    Answer::Kind answer;
    bool accepted;
  } cases[] = {{Answer::Yes, true}, {Answer::No, false}};
  for (const auto& c : cases) {
    h.Reset();
    ResetGameState();
    LoadSamples();
    WriteFile("diction.user.add.txt", "");
    RebuildWordFile("diction.user.add.txt", "DICT\\diction.28");
    DictOptions[0] = 1;
    DictOptions[1] = 2;
    h.LayWord(7, 8, 1, "КТО");
    h.script = {{c.answer, ""}, {Answer::No, ""}};
    Check();
    ASSERT_GE(h.shown.size(), 1u);
    EXPECT_EQ(h.shown[0].tag, 2);
    EXPECT_EQ(h.shown[0].text, A("НЕИЗВЕСТНОЕ СЛОВО \"КТО\". ДОБАВИТЬ В СЛОВАРЬ И ПРОДОЛЖИТЬ ХОД?"));
    EXPECT_EQ(h.shown[0].left, 28 * 7 + 180);
    EXPECT_EQ(MoveAccepted, c.accepted);
    EXPECT_EQ(ReadFile("diction.user.add.txt"), c.accepted ? A("КТО\r\n") : "");
    if (!c.accepted) {
      ASSERT_EQ(h.shown.size(), 2u);
      EXPECT_EQ(h.shown[1].text, A("НЕИЗВЕСТНОЕ СЛОВО. ВОЗМОЖНО ОНО СОДЕРЖИТ ОШИБКИ."));
      EXPECT_EQ(Played(), (std::vector<std::string>{"SndError", "SndError"}));
    }
  }
}

TEST_F(MoveCheckTest, ScoreLimitReachedByTheMoveSetsStopped) {
  GameLimit = A("Score-5  Move-3 ");
  h.LayWord(7, 8, 1, "КОТ");
  // A tile left in the rack keeps the 15-point premium away, so the score is exactly 5 and the
  // test proves that equalling the limit is enough to stop the game.
  Racks[1][1].Letter = C("А");
  Check();
  EXPECT_TRUE(MoveAccepted);
  EXPECT_TRUE(GameStopped);
}

}  // namespace
