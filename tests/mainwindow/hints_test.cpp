// The hint and quick-look commands, the right button on tiles, the word menu
// of a committed tile, the exclusion of a word and the undo of the computer's
// move, driven through the main window as a player drives them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/MainScreen.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/Timer.h"
#include "play_env.h"

namespace playtest {
namespace {

std::string Status() { return rtl::Cp1251ToUtf8(MainScreen->MainMessage->Caption()); }
std::string U(const std::string& cp1251) { return rtl::Cp1251ToUtf8(cp1251); }
void Press(const vcl::TImage* button) { ClickAt(button->Left() + 15, button->Top() + 15); }

// Tiles a player holds, also while the computer shows a tried word with them.
int HeldTiles(int player) {
  return static_cast<int>(
      std::count_if(TileImages.begin(), TileImages.end(), [&](const vcl::TImage* t) { return t->Tag() == player; }));
}

void RightClick(const vcl::TImage* tile, vcl::TShiftState shift = {}) {
  const int x = tile->Left() + 12, y = tile->Top() + 12;
  MoveTo(x, y);
  vcl::test::MouseDown(*MainScreen, x, y, vcl::mbRight, shift);
  vcl::test::MouseUp(*MainScreen, x, y, vcl::mbRight, shift);
}

// The word menu as the player sees it; Choose, when set, picks an item.
struct MenuSeen {
  std::vector<std::string> captions;
  std::vector<std::string> names;
};
MenuSeen LastMenu;
std::function<vcl::TMenuItem*(vcl::TMenuItem&)> Choose;

class HintTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    HintWaitKey = false;
    HintShowDelay = 1;
    ShowScanMarkers = true;
    LastMenu = {};
    Choose = nullptr;
    vcl::SetPopupHook([](vcl::TPopupMenu& m) {
      LastMenu = {};
      vcl::TMenuItem* root = m.Items();
      for (int i = 0; i < root->Count(); ++i) {
        LastMenu.captions.push_back(U(root->Items(i)->Caption()));
        LastMenu.names.push_back(root->Items(i)->Name());
      }
      if (Choose)
        if (vcl::TMenuItem* it = Choose(*root)) it->Click();
    });
  }
  void TearDown() override {
    vcl::SetPopupHook(nullptr);
    PlayTest::TearDown();
  }

  // The human (seed 1 lets him start) lays a word over the centre and the
  // computer answers; the human is to move again.
  void PlayOneRound() {
    StartAgainstComputer(1);
    PickLetters();
    ASSERT_EQ(CurrentPlayer, 1);
    const RackWord w = FindRackWord(1, true);
    ASSERT_FALSE(w.word.empty());
    for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
    Press(MainScreen->GoButton1);
    PickLetters();
    ASSERT_EQ(CurrentPlayer, 1);
    ASSERT_EQ(GamePhase, 12);
  }

  // A round, then the options under which excluding the computer's word
  // undoes its move and it moves again.
  void PlayARoundToExclude() {
    PlayOneRound();
    ASSERT_GT(LaidWords[1][2].Word.size(), 0u) << "the computer laid a word";
    ASSERT_FALSE(MoveImages.empty());
    std::filesystem::remove("diction.user.del.txt");
    DictOptions[0] = 1;
    DictOptions[4] = 0;
    RepeatComputerMove = true;
  }
};

TEST_F(HintTest, FirstHintOfATurnCountsAndRepeatingItIsFree) {
  HintsLeft = HintAllowance = 3;
  StartAgainstComputer(1);
  PickLetters();
  ASSERT_EQ(GamePhase, 12);
  ASSERT_TRUE(MainScreen->HintButton->Visible());
  LayTile(RackTiles(1)[0], 8, 8);
  ASSERT_EQ(LaidThisTurn(), 1);
  Intellect = 1;

  Press(MainScreen->HintButton);
  EXPECT_EQ(HintsLeft, 2);
  EXPECT_EQ(U(MainScreen->N33->Caption()), "Подсказка     (2)");
  EXPECT_EQ(U(MainScreen->HintButton->Hint()), "Кнопочка \"Подсказка\"\rОсталось подсказок - 2 ");
  EXPECT_FALSE(Hints.empty()) << "a first move always has placements";
  EXPECT_EQ(LaidThisTurn(), 0) << "the laid tile went back before the search";
  EXPECT_EQ(RackLetters(1), 7);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(Intellect, 1) << "the strength is given back";
  EXPECT_TRUE(HintUsed);
  EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
  EXPECT_TRUE(MainScreen->N1->Enabled());
  EXPECT_TRUE(MainScreen->s_button->Enabled());
  EXPECT_FALSE(MainScreen->Marker1->Visible());
  EXPECT_TRUE(MainScreen->HintButton->Visible());
  EXPECT_EQ(AllTiles(), 225);

  const std::size_t first = Hints.size();
  MainScreen->N33->Click();
  EXPECT_EQ(HintsLeft, 2) << "a second hint in the same turn costs nothing";
  EXPECT_EQ(Hints.size(), 2 * first) << "every search appends its candidates";
}

TEST_F(HintTest, UnlimitedHintsNeverCountDown) {
  HintsLeft = HintAllowance = 11;
  StartAgainstComputer(1);
  PickLetters();
  Press(MainScreen->HintButton);
  EXPECT_EQ(HintsLeft, 11);
  EXPECT_EQ(U(MainScreen->N33->Caption()), "Подсказка");
  EXPECT_EQ(U(MainScreen->HintButton->Hint()), "Кнопочка \"Подсказка\"");
}

TEST_F(HintTest, LastHintLeavesTheButtonForTheTurnOnly) {
  HintsLeft = HintAllowance = 1;
  PlayOneRound();
  Press(MainScreen->HintButton);
  EXPECT_EQ(HintsLeft, 0);
  EXPECT_TRUE(MainScreen->HintButton->Visible());
  // The human exchanges a letter: the turn passes and comes back.
  RightClick(RackTiles(1)[0]);
  Press(MainScreen->ChangeButton1);
  PickLetters();
  ASSERT_EQ(CurrentPlayer, 1);
  EXPECT_FALSE(MainScreen->HintButton->Visible());
  EXPECT_FALSE(MainScreen->N33->Enabled());
}

// Keys and clicks during the search: Esc and a second hint command break it
// off; the rack is whole afterwards and nothing of the display stays laid.
TEST_F(HintTest, EscOrASecondHintStopsTheSearch) {
  for (const bool byEsc : {true, false}) {
    SCOPED_TRACE(byEsc ? "Esc" : "second hint");
    HintsLeft = HintAllowance = 5;
    HintShowDelay = 200;
    PlayOneRound();
    vcl::TTimer interrupt(nullptr);
    interrupt.SetInterval(300);
    int fired = 0;
    interrupt.OnTimer = [&](vcl::TObject*) {
      if (GamePhase != 14 || fired++) return;
      if (byEsc)
        vcl::test::KeyPress(*MainScreen, 27);
      else
        MainScreen->HintButtonClick(nullptr);
    };
    interrupt.SetEnabled(true);
    Press(MainScreen->HintButton);
    interrupt.SetEnabled(false);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(SkipRequested);
    EXPECT_EQ(GamePhase, 12);
    EXPECT_EQ(RackLetters(1), 7);
    EXPECT_EQ(LaidThisTurn(), 0);
    EXPECT_EQ(AllTiles(), 225);
    EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
    TearDown();
    SetUp();
  }
}

TEST_F(HintTest, QuickLookScoresWithoutCommittingOrSpendingTime) {
  GameLimit = " Move-2 ";
  StartAgainstComputer(1);
  PickLetters();
  ASSERT_TRUE(MoveTimeLimit);
  const RackWord w = FindRackWord(1, true);
  ASSERT_FALSE(w.word.empty());
  for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
  HintUsed = true;
  const auto minutes = ClockMinutes, seconds = ClockSeconds;
  const auto score = Players[1].Score;

  Press(MainScreen->PreviewButton);
  EXPECT_EQ(Players[1].Score, score);
  EXPECT_EQ(LaidThisTurn(), static_cast<int>(w.tiles.size())) << "the tiles stay where they were laid";
  EXPECT_EQ(TilesOnBoard(), 0) << "nothing is committed";
  EXPECT_TRUE(LaidWords[1][1].Word.empty());
  EXPECT_TRUE(HintUsed);
  EXPECT_FALSE(QuickLook);
  EXPECT_EQ(ClockMinutes, minutes);
  EXPECT_EQ(ClockSeconds, seconds);
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled());
  EXPECT_TRUE(MainScreen->PreviewButton->Enabled());
  EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
}

// "Хожу!" and "Меняю буквы" clicked while the quick look blinks its scores
// do nothing: no move check inside it, no exchange, no computer's move, no
// time spent; the commands work again once the quick look is over.
TEST_F(HintTest, CommandsClickedDuringAQuickLookAreIgnored) {
  struct Case {
    const char* name;
    bool exchange;
  };
  for (const Case c : {Case{"move", false}, Case{"exchange", true}}) {
    SCOPED_TRACE(c.name);
    GameLimit = " Move-2 ";
    StartAgainstComputer(1);
    PickLetters();
    ASSERT_EQ(CurrentPlayer, 1);
    const RackWord w = FindRackWord(1, true);
    ASSERT_FALSE(w.word.empty());
    ASSERT_LT(w.tiles.size(), 7u);
    for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
    // A tile of the rack marked for the exchange.
    for (vcl::TImage* t : RackTiles(1))
      if (t) {
        RightClick(t);
        break;
      }
    const auto minutes = ClockMinutes, seconds = ClockSeconds;
    const vcl::TImage* command = c.exchange ? MainScreen->ChangeButton1 : MainScreen->GoButton1;

    vcl::TTimer during(nullptr);
    during.SetInterval(100);
    bool clicked = false;
    during.OnTimer = [&](vcl::TObject*) {
      if (!QuickLook || clicked) return;
      clicked = true;
      Press(command);
    };
    during.SetEnabled(true);
    Press(MainScreen->PreviewButton);
    during.SetEnabled(false);
    ASSERT_TRUE(clicked);

    EXPECT_FALSE(QuickLook);
    EXPECT_EQ(Players[1].Passes, 0);
    EXPECT_EQ(LoggedWords(1), 0);
    EXPECT_EQ(LoggedWords(2), 0);
    EXPECT_EQ(Players[2].Passes, 0) << "the computer did not move";
    EXPECT_EQ(CurrentPlayer, 1);
    EXPECT_EQ(GamePhase, 12);
    EXPECT_EQ(LaidThisTurn(), static_cast<int>(w.tiles.size()));
    EXPECT_EQ(ClockMinutes, minutes);
    EXPECT_EQ(ClockSeconds, seconds);
    EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");

    // Afterwards the same command does its work.
    Press(command);
    EXPECT_EQ(c.exchange ? Players[1].Passes : LoggedWords(1), 1);
    PickLetters();
    EXPECT_TRUE(LoggedWords(2) > 0 || Players[2].Passes == 1) << "the computer answered";
    EXPECT_EQ(CurrentPlayer, 1);
    // A premium under a laid tile has counted once and is spent.
    for (int x = 1; x <= 15; ++x)
      for (int y = 1; y <= 15; ++y)
        if (Board[x][y].Letter != kBlank) {
          EXPECT_FALSE(Board[x][y].Bonus >= 2 && Board[x][y].Bonus <= 5) << x << "," << y;
        }
    TearDown();
    SetUp();
  }
}

TEST_F(HintTest, RightButtonMarksRackAndTakesBackLaidTiles) {
  StartAgainstComputer(1);
  PickLetters();
  std::vector<vcl::TImage*> rack = RackTiles(1);
  RightClick(rack[2]);
  EXPECT_EQ(Racks[1][3].Marked, 1);
  RightClick(rack[2]);
  EXPECT_EQ(Racks[1][3].Marked, 0);

  // A tile laid this turn flies back to the first empty slot.
  LayTile(rack[0], 8, 8);
  ASSERT_EQ(Racks[1][1].Letter, kBlank);
  RightClick(rack[0]);
  EXPECT_EQ(LaidThisTurn(), 0);
  EXPECT_EQ(Racks[1][1].Image, static_cast<std::int16_t>(std::find(TileImages.begin(), TileImages.end(), rack[0]) -
                                                          TileImages.begin()));

  // Shift marks the whole rack after taking back the laid tiles; a second
  // Shift unmarks it.
  LayTile(rack[1], 8, 8);
  RightClick(rack[3], vcl::ssShift);
  EXPECT_EQ(LaidThisTurn(), 0);
  for (const TRackTile& s : Racks[1]) EXPECT_EQ(s.Marked, 1);
  RightClick(rack[3], vcl::ssShift);
  for (const TRackTile& s : Racks[1]) EXPECT_EQ(s.Marked, 0);
}

TEST_F(HintTest, WordMenuListsWordsThroughTheTile) {
  PlayOneRound();
  // A committed tile of the human's word at the centre.
  const vcl::TImage* centre = CellImage(8, 8);
  ASSERT_NE(centre, nullptr);
  std::vector<std::string> through;
  for (int p = 1; p <= 2; ++p)
    for (int r = 1; r <= 100 && !LaidWords[r][p].Word.empty(); ++r) {
      const TLaidWord& w = LaidWords[r][p];
      if ((w.Dir == 1 && w.Line == 8 && w.First <= 8 && 8 <= w.Last) ||
          (w.Dir == 2 && w.Line == 8 && w.First <= 8 && 8 <= w.Last))
        through.push_back(U(ConvertWordCoding(w.Word.view(), 1)));
    }
  ASSERT_FALSE(through.empty());

  DictOptions[0] = 0;
  RightClick(centre);
  EXPECT_EQ(LastMenu.captions, through);
  EXPECT_EQ(LastMenu.names[0], "contextitem11");

  DictOptions[0] = 1;
  RightClick(centre);
  ASSERT_EQ(LastMenu.captions.size(), 2 * through.size() + 1);
  EXPECT_EQ(LastMenu.captions[through.size()], "-");
  // The exclusions come latest row first.
  for (std::size_t i = 0; i < through.size(); ++i)
    EXPECT_EQ(LastMenu.captions[through.size() + 1 + i].rfind("Исключить ", 0), 0u);
  EXPECT_EQ(LastMenu.captions.back(), "Исключить " + through.front());

  // A rack tile has no word menu.
  RightClick(RackTiles(1)[0]);
  EXPECT_EQ(MainScreen->ContextHelpMenu->Items()->Count(), 0);
}

TEST_F(HintTest, TheExclusionItemsShowTheirPictureInTheRealMenu) {
  PlayOneRound();
  const vcl::TImage* centre = CellImage(8, 8);
  ASSERT_NE(centre, nullptr);
  DictOptions[0] = 1;
  // The menu itself, on the screen: its picture column, row by row.
  vcl::SetPopupHook(nullptr);
  std::vector<std::pair<std::string, int>> rows;  // caption, red pixels beside it
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    shown = true;
    const QImage shot = menu->grab().toImage();
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      const QRect r = menu->actionGeometry(a);
      int red = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x < r.left() + 30; ++x) {
          const QColor c = shot.pixelColor(x, y);
          red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
      rows.emplace_back(a->text().toStdString(), red);
    }
    menu->close();
  });
  RightClick(centre);
  ASSERT_TRUE(shown) << "no menu came up";
  int exclusions = 0;
  for (const auto& [caption, red] : rows) {
    SCOPED_TRACE(caption);
    if (caption.rfind("Исключить ", 0) == 0) {
      ++exclusions;
      EXPECT_GT(red, 10);
    } else {
      EXPECT_EQ(red, 0) << "a look-up item has no picture";
    }
  }
  EXPECT_GT(exclusions, 0);
  EXPECT_LT(exclusions, static_cast<int>(rows.size()));
}

std::vector<std::string> ListLines() {
  std::vector<std::string> lines;
  std::ifstream in("diction.user.del.txt", std::ios::binary);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(U(l));
  }
  return lines;
}

vcl::TMenuItem* ExclusionItem(vcl::TMenuItem& root) {
  for (int i = 0; i < root.Count(); ++i)
    if (root.Items(i)->Name().rfind("contextitemdel", 0) == 0) return root.Items(i);
  return nullptr;
}

TEST_F(HintTest, ExcludingAHumanWordAsksOnceListsOnceAndLeavesTheGame) {
  PlayOneRound();
  std::filesystem::remove("diction.user.del.txt");
  DictOptions[0] = 1;
  DictOptions[4] = 1;
  RepeatComputerMove = true;
  const std::string word = U(ConvertWordCoding(LaidWords[1][1].Word.view(), 1));
  const auto scores = std::make_pair(Players[1].Score, Players[2].Score);
  Choose = ExclusionItem;

  AnswerQuestions(false);
  RightClick(CellImage(8, 8));
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.back(), "ХОТИТЕ ЗАНЕСТИ СЛОВО \"" + word + "\" В СПИСОК ИСКЛЮЧЕНИЙ?");
  EXPECT_TRUE(ListLines().empty()) << "no changes nothing";

  AnswerQuestions(true);
  for (int round = 0; round < 2; ++round) {
    Messages.clear();
    RightClick(CellImage(8, 8));
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1], "СЛОВО \"" + word + "\" ЗАНЕСЕНО В СЛОВАРЬ ИСКЛЮЧЕНИЙ И НЕ БУДЕТ ИСПОЛЬЗОВАТЬСЯ В ИГРЕ");
    EXPECT_EQ(ListLines(), std::vector<std::string>{word}) << "listed once, round " << round;
  }
  EXPECT_EQ(std::make_pair(Players[1].Score, Players[2].Score), scores) << "the human's word is not undone";
  std::ifstream dict("DICT/diction.29", std::ios::binary);
  std::string line;
  std::getline(dict, line);
  EXPECT_EQ(line.substr(0, LaidWords[1][1].Word.size()), LaidWords[1][1].Word.str());
}

TEST_F(HintTest, ExcludingTheComputersWordUndoesItsMoveAndItMovesAgain) {
  ASSERT_NO_FATAL_FAILURE(PlayARoundToExclude());
  ShowComputerWords = true;
  HintShowDelay = 1;
  const std::string excluded = LaidWords[1][2].Word.str();
  const vcl::TImage* tile = MoveImages.front();

  // What the undo must give back, before the computer moves again.
  std::vector<std::uint8_t> bonuses;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) bonuses.push_back(BoardSnapshot.Bonuses[(x - 1) * 15 + (y - 1)]);
  const std::uint16_t before = BoardSnapshot.StartScore;
  std::vector<std::uint8_t> bonusesAfterUndo;
  std::uint16_t scoreAfterUndo = 0;
  int wordsAfterUndo = -1, tilesAfterUndo = -1, computerRackAfterUndo = -1;
  std::string logAfterUndo;
  const std::string logBefore = MainScreen->Player2Image->Hint();
  const std::string logBeforeMove = logBefore.substr(0, logBefore.rfind('\r'));
  // The undo ends in the computer's search: look at the board as it starts.
  vcl::TTimer probe(nullptr);
  probe.SetInterval(1);
  probe.OnTimer = [&](vcl::TObject*) {
    if (wordsAfterUndo >= 0 || Status() != "Я СООБРАЖАЮ... ПРОСЬБА НЕ МЕШАТЬ !") return;
    for (int x = 1; x <= 15; ++x)
      for (int y = 1; y <= 15; ++y) bonusesAfterUndo.push_back(Board[x][y].Bonus);
    scoreAfterUndo = Players[2].Score;
    wordsAfterUndo = LoggedWords(2);
    tilesAfterUndo = FaceDownTiles() + HeldTiles(1) + HeldTiles(2) + TilesOnBoard();
    computerRackAfterUndo = HeldTiles(2);
    logAfterUndo = MainScreen->Player2Image->Hint();
  };
  probe.SetEnabled(true);
  Choose = ExclusionItem;
  RightClick(tile);
  probe.SetEnabled(false);

  EXPECT_EQ(ListLines(), std::vector<std::string>{U(ConvertWordCoding(excluded, 1))});
  ASSERT_GE(wordsAfterUndo, 0) << "the computer searched again";
  EXPECT_EQ(wordsAfterUndo, 0);
  EXPECT_EQ(scoreAfterUndo, before);
  EXPECT_EQ(bonusesAfterUndo, bonuses);
  EXPECT_EQ(tilesAfterUndo, 225) << "drawn letters lie face down again";
  EXPECT_EQ(computerRackAfterUndo, 7);
  EXPECT_EQ(logAfterUndo, logBeforeMove);
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_NE(LaidWords[1][2].Word.str(), excluded) << "the excluded word is not played again";
  EXPECT_EQ(AllTiles(), 225);
}

// A frame of the burst cannot be read while the computer's move is taken
// back (a folder where the picture was): the undo goes on as without it, the
// box names the picture once the move is back, and the computer moves again;
// with the picture back the next exclusion bursts without a box.
class UnreadableBurstTest : public HintTest {
 protected:
  void PrepareFolder() override {
    const std::filesystem::path pictures = folder_->Path() / "GRAFIX";
    std::filesystem::remove(pictures);
    std::filesystem::copy(std::filesystem::path(LEXARO_PROGRAM_DIR) / "GRAFIX", pictures,
                          std::filesystem::copy_options::recursive);
  }
};

TEST_F(UnreadableBurstTest, TheUndoGoesOnAndTheBoxNamesThePicture) {
  ASSERT_NO_FATAL_FAILURE(PlayARoundToExclude());
  const std::string excluded = LaidWords[1][2].Word.str();
  const std::filesystem::path picture = folder_->Path() / "GRAFIX/ANIMATIO/explos2.gif";
  const std::filesystem::path kept = picture.string() + ".kept";
  std::filesystem::rename(picture, kept);
  std::filesystem::create_directory(picture);
  int computerWordsAtBox = -1;
  vcl::SetErrorBoxHook([&](const std::string& text) {
    mwtest::ErrorBoxes.push_back(text);
    computerWordsAtBox = LoggedWords(2);
  });

  Choose = ExclusionItem;
  RightClick(MoveImages.front());
  vcl::SetErrorBoxHook([](const std::string& text) { mwtest::ErrorBoxes.push_back(text); });
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_NE(mwtest::ErrorBoxes[0].find("explos2.gif"), std::string::npos) << mwtest::ErrorBoxes[0];
  EXPECT_EQ(computerWordsAtBox, 0) << "the box comes once the move is taken back";
  EXPECT_EQ(ListLines(), std::vector<std::string>{U(ConvertWordCoding(excluded, 1))});
  EXPECT_EQ(CurrentPlayer, 1) << "the computer moved again";
  EXPECT_EQ(GamePhase, 12);
  EXPECT_NE(LaidWords[1][2].Word.str(), excluded);
  EXPECT_EQ(AllTiles(), 225);

  std::filesystem::remove(picture);
  std::filesystem::rename(kept, picture);
  if (LaidWords[1][2].Word.empty() || MoveImages.empty()) return;  // the computer exchanged
  const std::string second = LaidWords[1][2].Word.str();
  RightClick(MoveImages.front());
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u) << mwtest::ErrorBoxes.back();
  EXPECT_NE(LaidWords[1][2].Word.str(), second);
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(AllTiles(), 225);
}

}  // namespace
}  // namespace playtest
