// One thing at a time, driven through the main window: a command clicked
// while another one pumps messages (a score blink, a tile flight, a quick
// look's blink, the undo's flights) does nothing and leaves the running one to
// finish as it does alone; a move clock's time-out that falls due meanwhile
// waits for the command; and a command left by an error (a dictionary file
// moved away) puts back what it set before the error reaches its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "game/Errormes.h"
#include "mainwindow/MainScreen.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/Timer.h"
#include "play_env.h"
#include "tests/common/ModalWatchdog.h"

namespace playtest {
namespace {

namespace fs = std::filesystem;

std::string U(const std::string& cp1251) { return rtl::Cp1251ToUtf8(cp1251); }
std::string Status() { return U(MainScreen->MainMessage->Caption()); }
void Press(const vcl::TImage* button) { ClickAt(button->Left() + 15, button->Top() + 15); }
const char* const kPrompt = "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !";


void RightClick(const vcl::TImage* tile) {
  const int x = tile->Left() + 12, y = tile->Top() + 12;
  MoveTo(x, y);
  vcl::test::MouseDown(*MainScreen, x, y, vcl::mbRight);
  vcl::test::MouseUp(*MainScreen, x, y, vcl::mbRight);
}

// The word menu's choice, made by the popup hook when the menu shows.
std::function<vcl::TMenuItem*(vcl::TMenuItem&)> Choose;

vcl::TMenuItem* ExclusionItem(vcl::TMenuItem& root) {
  for (int i = 0; i < root.Count(); ++i)
    if (root.Items(i)->Name().rfind("contextitemdel", 0) == 0) return root.Items(i);
  return nullptr;
}

// What a player can see of the game, and what the rows compare.
struct GameState {
  int score1 = 0, score2 = 0, hintsLeft = 0, passes1 = 0, passes2 = 0;
  int tiles = 0, laid = 0, phase = 0, player = 0;
  std::size_t hints = 0, messages = 0, errors = 0;
  std::string rack1, rack2, log1, log2, status;

  static GameState Now() {
    GameState s;
    s.score1 = Players[1].Score;
    s.score2 = Players[2].Score;
    s.hintsLeft = HintsLeft;
    s.passes1 = Players[1].Passes;
    s.passes2 = Players[2].Passes;
    s.tiles = AllTiles();
    s.laid = LaidThisTurn();
    s.phase = GamePhase;
    s.player = CurrentPlayer;
    s.hints = Hints.size();
    s.messages = Messages.size();
    s.errors = mwtest::ErrorBoxes.size();
    for (int p = 1; p <= 2; ++p) {
      std::string& rack = p == 1 ? s.rack1 : s.rack2;
      for (const TRackTile& t : Racks[p]) rack += U(ConvertWordCoding(std::string(1, static_cast<char>(t.Letter)), 1));
      std::string& log = p == 1 ? s.log1 : s.log2;
      for (int r = 1; r <= LoggedWords(p); ++r)
        log += U(ConvertWordCoding(LaidWords[r][p].Word.view(), 1)) + " " + std::to_string(LaidWords[r][p].Score) + ";";
    }
    s.status = Status();
    return s;
  }
  auto Key() const {
    return std::tie(score1, score2, hintsLeft, passes1, passes2, tiles, laid, phase, player, hints, messages, errors,
                    rack1, rack2, log1, log2, status);
  }
  bool operator==(const GameState& o) const { return Key() == o.Key(); }
};

std::ostream& operator<<(std::ostream& out, const GameState& s) {
  return out << "score " << s.score1 << ":" << s.score2 << ", hints left " << s.hintsLeft << ", passes " << s.passes1
             << ":" << s.passes2 << ", tiles " << s.tiles << " (+" << s.laid << " laid), phase " << s.phase
             << ", player " << s.player << ", hints " << s.hints << ", messages " << s.messages << ", errors "
             << s.errors << ", racks [" << s.rack1 << "] [" << s.rack2 << "], log [" << s.log1 << "] [" << s.log2
             << "], status \"" << s.status << "\"";
}

enum class Command { Move, Exchange, Hint, QuickLook, Undo, EndGame };

const char* Name(Command c) {
  switch (c) {
    case Command::Move: return "Move";
    case Command::Exchange: return "Exchange";
    case Command::Hint: return "Hint";
    case Command::QuickLook: return "QuickLook";
    case Command::Undo: return "Undo";
    case Command::EndGame: return "EndGame";
  }
  return "";
}

// The player's click that starts a command.
void Click(Command c) {
  switch (c) {
    case Command::Move: Press(MainScreen->GoButton1); break;
    case Command::Exchange: Press(MainScreen->ChangeButton1); break;
    case Command::Hint: Press(MainScreen->HintButton); break;
    case Command::QuickLook: Press(MainScreen->PreviewButton); break;
    case Command::EndGame: ClickAt(MainScreen->RxLabel4->Left() + 10, MainScreen->RxLabel4->Top() + 5); break;
    case Command::Undo:
      // The exclusion of the computer's word from the word menu of its tile.
      Choose = ExclusionItem;
      RightClick(MoveImages.front());
      Choose = nullptr;
      break;
  }
}

// The moment a running command pumps messages, where the faults were seen.
bool Pumping(Command running) {
  switch (running) {
    case Command::Move:  // the committed word blinks its score
      return !MainScreen->GoButton1->Enabled() && Board[8][8].Letter != kBlank;
    case Command::Hint:  // the laid tiles fly back before the search
      return TileFlight && GamePhase == 12;
    case Command::Exchange: {  // the marked tile bursts, the laid ones are back
      bool marked = false;
      for (const TRackTile& t : Racks[1]) marked = marked || t.Marked;
      return marked && !TileFlight && LaidThisTurn() == 0;
    }
    case Command::QuickLook:
      return QuickLook;
    case Command::Undo:
      return Status() == "ОТМЕНА ПОСЛЕДНЕГО ХОДА...";
    case Command::EndGame:
      return false;
  }
  return false;
}

class CommandGateWorld : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AutoLetterChoice = true;
    HintsLeft = HintAllowance = 5;
    HintWaitKey = false;
    HintShowDelay = 1;
    // The corrected dictionary with undo of the computer's move, no question.
    DictOptions[0] = 1;
    DictOptions[4] = 0;
    RepeatComputerMove = true;
    fs::remove("diction.user.del.txt");
    Choose = nullptr;
    vcl::SetPopupHook([](vcl::TPopupMenu& m) {
      if (Choose)
        if (vcl::TMenuItem* it = Choose(*m.Items())) it->Click();
    });
  }
  void TearDown() override {
    vcl::SetPopupHook(nullptr);
    PlayTest::TearDown();
  }

  // The human lays a dictionary word of his rack over the centre.
  void LayRackWord() {
    const RackWord w = FindRackWord(1, true);
    ASSERT_GE(w.tiles.size(), 2u);
    ASSERT_LT(w.tiles.size(), 7u) << "a tile is left to mark for an exchange";
    for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
  }
  // The first tile left in the rack is marked for an exchange.
  static void MarkATile() {
    for (vcl::TImage* t : RackTiles(1))
      if (t) {
        RightClick(t);
        return;
      }
  }
};

// ---- a command clicked while another one runs ----

struct Pair {
  Command running, clicked;
};
void PrintTo(const Pair& p, std::ostream* out) { *out << Name(p.running) << " x " << Name(p.clicked); }

class CommandGateTest : public CommandGateWorld, public ::testing::WithParamInterface<Pair> {
 protected:
  // The game as the player leaves it, before the running command.
  void Prepare(Command running) {
    StartAgainstComputer(1);
    ASSERT_EQ(CurrentPlayer, 1);
    ASSERT_EQ(GamePhase, 12);
    LayRackWord();
    if (running == Command::Undo) {
      // A first move, which the computer answers with a word; then a second
      // one laid, which the undo takes back first.
      Press(MainScreen->GoButton1);
      ASSERT_EQ(CurrentPlayer, 1);
      ASSERT_FALSE(MoveImages.empty()) << "the computer laid a word";
      const Placement p = FindCrossingPlacement(1);
      ASSERT_FALSE(p.tiles.empty());
      for (std::size_t i = 0; i < p.tiles.size(); ++i) LayTile(p.tiles[i], p.cells[i].first, p.cells[i].second);
    }
    MarkATile();
    ASSERT_EQ(Status(), kPrompt);
  }

  // Runs the command; with a second one given, clicks it once while the first
  // pumps and checks that the click changed nothing. The game afterwards.
  GameState Run(Command running, std::optional<Command> clicked) {
    vcl::TTimer during(nullptr);
    during.SetInterval(5);
    bool done = false;
    GameState before, after;
    during.OnTimer = [&](vcl::TObject*) {
      if (done || !clicked || !Pumping(running)) return;
      done = true;
      before = GameState::Now();
      Click(*clicked);
      after = GameState::Now();
    };
    during.SetEnabled(true);
    Click(running);
    during.SetEnabled(false);
    if (clicked) {
      EXPECT_TRUE(done) << "the click came while the command pumped";
      EXPECT_EQ(after, before) << "the clicked command changed nothing";
    }
    return GameState::Now();
  }
};

TEST_P(CommandGateTest, TheClickedCommandDoesNothingAndTheRunningOneFinishes) {
  const Pair pair = GetParam();
  // The running command alone, from the same deal.
  Prepare(pair.running);
  if (HasFatalFailure()) return;
  const GameState alone = Run(pair.running, std::nullopt);
  EXPECT_EQ(alone.tiles + alone.laid, 225);
  EXPECT_EQ(alone.status, kPrompt);

  // A fresh program and the same deal again, with the click.
  TearDown();
  SetUp();
  Prepare(pair.running);
  if (HasFatalFailure()) return;
  const GameState withClick = Run(pair.running, pair.clicked);
  EXPECT_EQ(withClick, alone) << "the running command finished as it does alone";
  EXPECT_EQ(withClick.tiles + withClick.laid, 225);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CommandGateTest,
    ::testing::Values(Pair{Command::Move, Command::Hint}, Pair{Command::Move, Command::QuickLook},
                      Pair{Command::Hint, Command::Move}, Pair{Command::Hint, Command::Exchange},
                      Pair{Command::QuickLook, Command::Hint},
                      Pair{Command::Exchange, Command::Hint}, Pair{Command::Exchange, Command::EndGame},
                      Pair{Command::Undo, Command::Exchange}, Pair{Command::Undo, Command::Move},
                      Pair{Command::Undo, Command::Hint}),
    [](const ::testing::TestParamInfo<Pair>& p) {
      return std::string(Name(p.param.running)) + "_x_" + Name(p.param.clicked);
    });

// ---- a move clock's time-out while a command runs ----

// The exchange is pressed a moment before the clock runs out, so that the
// time-out falls due during its press: the exchange is made and passes the
// turn itself. A refused move is pressed the same way: the time-out comes on
// the first tick after the command.
struct TimeOutCase {
  const char* name;
  bool exchange;
};

class TimeOutTest : public CommandGateWorld, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(TimeOutTest, ATimeOutFallingDueDuringACommandWaitsForIt) {
  const TimeOutCase c = GetParam();
  DictOptions[0] = 0;
  GameLimit = " Move-1 ";
  StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_TRUE(MoveTimeLimit);
  if (c.exchange) {
    MarkATile();
  } else {
    const RackWord unknown = FindRackWord(1, false);
    ASSERT_EQ(unknown.tiles.size(), 2u);
    LayTile(unknown.tiles[0], 8, 8);
    LayTile(unknown.tiles[1], 9, 8);
  }
  rtl::AdvanceVirtual(59800);
  ASSERT_EQ(ClockMinutes, 0);
  ASSERT_EQ(ClockSeconds, 1) << "one tick is left";
  const int computerTurns = LoggedWords(2) + Players[2].Passes;

  // Who had the turn when the message window showed.
  int playerAtMessage = 0, computerTurnsAtMessage = -1;
  testcommon::SetWatchedModalHook([&](vcl::TForm& form) {
    ASSERT_EQ(&form, ErrorWindow);
    Messages.push_back(U(ErrorWindow->Text->Caption()));
    playerAtMessage = CurrentPlayer;
    computerTurnsAtMessage = LoggedWords(2) + Players[2].Passes;
    ErrorWindow->X_Button->Click();
  });
  Press(c.exchange ? MainScreen->ChangeButton1 : MainScreen->GoButton1);

  if (c.exchange) {
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(Players[1].Passes, 1) << "the exchange was made";
    EXPECT_EQ(LoggedWords(2) + Players[2].Passes, computerTurns + 1) << "the computer moved once";
  } else {
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "НЕИЗВЕСТНОЕ СЛОВО. ВОЗМОЖНО ОНО СОДЕРЖИТ ОШИБКИ.");
    EXPECT_EQ(playerAtMessage, 1) << "the turn was still the player's";
    EXPECT_EQ(computerTurnsAtMessage, computerTurns);
    EXPECT_EQ(LaidThisTurn(), 2) << "the refused tiles stay until the time-out";
    // The first tick after the command passes the turn.
    rtl::AdvanceVirtual(1000);
    EXPECT_EQ(LaidThisTurn(), 0);
    EXPECT_EQ(LoggedWords(2) + Players[2].Passes, computerTurns + 1) << "the computer moved once";
  }
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(U(MainScreen->Time1->Caption()), "01.00") << "the player's clock starts again";
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled());
  EXPECT_EQ(AllTiles(), 225);
  EXPECT_EQ(Status(), kPrompt);
}

INSTANTIATE_TEST_SUITE_P(Commands, TimeOutTest,
                         ::testing::Values(TimeOutCase{"Exchange", true}, TimeOutCase{"RefusedMove", false}),
                         [](const ::testing::TestParamInfo<TimeOutCase>& p) { return std::string(p.param.name); });

// ---- a command left by an error ----

// A dictionary file moved away while the game runs, and put back.
class MissingFile {
 public:
  explicit MissingFile(fs::path file) : file_(std::move(file)), aside_(file_.string() + ".aside") {
    fs::rename(file_, aside_);
    ForgetDictionary(0);
  }
  void PutBack() {
    if (back_) return;
    back_ = true;
    fs::rename(aside_, file_);
    ForgetDictionary(0);
  }
  ~MissingFile() { PutBack(); }

 private:
  fs::path file_, aside_;
  bool back_ = false;
};

fs::path DictionaryOf(const std::string& codes) { return "DICT/diction." + std::to_string(DictionaryFileOf(codes)); }

class ErrorExitTest : public CommandGateWorld {};

// The quick look with the word's dictionary gone: the error reaches its box,
// and the quick look puts back its flag, the hint mark, the clock, the cursor,
// the button and the status line; with the file back the game goes on.
TEST_F(ErrorExitTest, AQuickLookLeftByADictionaryErrorPutsEverythingBack) {
  DictOptions[0] = 0;
  GameLimit = " Move-2 ";
  StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  const RackWord w = FindRackWord(1, true);
  ASSERT_FALSE(w.word.empty());
  for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
  HintUsed = true;
  const auto seconds = ClockSeconds;
  MissingFile missing(DictionaryOf(w.word));

  Press(MainScreen->PreviewButton);
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u) << "the file error reached its box";
  EXPECT_NE(mwtest::ErrorBoxes[0].find("diction."), std::string::npos) << mwtest::ErrorBoxes[0];
  EXPECT_FALSE(QuickLook);
  EXPECT_TRUE(HintUsed) << "the hint mark is kept";
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled()) << "the clock runs again";
  EXPECT_EQ(ClockSeconds, seconds);
  EXPECT_NE(vcl::Screen->Cursor(), vcl::crHourGlass);
  EXPECT_TRUE(MainScreen->PreviewButton->Enabled());
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_EQ(LaidThisTurn(), static_cast<int>(w.tiles.size())) << "the tiles stay";
  rtl::AdvanceVirtual(1000);
  EXPECT_EQ(ClockSeconds, seconds - 1);

  missing.PutBack();
  Press(MainScreen->PreviewButton);
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_FALSE(QuickLook);
  EXPECT_EQ(Players[1].Score, 0) << "a quick look commits nothing";
  Press(MainScreen->GoButton1);
  ASSERT_EQ(LoggedWords(1), 1) << "the move is made";
  EXPECT_EQ(U(ConvertWordCoding(LaidWords[1][1].Word.view(), 1)), U(ConvertWordCoding(w.word, 1)));
  EXPECT_EQ(CurrentPlayer, 1) << "the computer answered";
  EXPECT_EQ(AllTiles(), 225);
  // The end command is not dead either.
  ClickAt(MainScreen->RxLabel4->Left() + 10, MainScreen->RxLabel4->Top() + 5);
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.back(), "ПАРТИЯ В САМОМ РАЗГАРЕ !\rВЫ ДЕЙСТВИТЕЛЬНО ЖЕЛАЕТЕ ЗАВЕРШИТЬ ЕЕ ?");
}

// The hint's search cannot read the dictionaries: the error reaches its box,
// and the strength, the phase, the menus and pictures the hint disabled, the
// scan markers, the clock, the button and the cursor are back; with the files
// back the player moves.
TEST_F(ErrorExitTest, AHintLeftByADictionaryErrorPutsTheGameBack) {
  GameLimit = " Move-2 ";
  ShowScanMarkers = true;
  PlayTest::StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  LayRackWord();
  Intellect = 1;
  const int hintsLeft = HintsLeft;
  const std::string caption = MainScreen->N33->Caption(), hint = MainScreen->HintButton->Hint();
  ASSERT_GT(hintsLeft, 0);
  {
    MissingFile missing("DICT");
    Press(MainScreen->HintButton);
  }
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u) << "the file error reached its box";
  EXPECT_EQ(HintsLeft, hintsLeft) << "a hint that offered nothing costs nothing";
  EXPECT_EQ(U(MainScreen->N33->Caption()), U(caption));
  EXPECT_EQ(U(MainScreen->HintButton->Hint()), U(hint));
  EXPECT_FALSE(HintUsed);
  EXPECT_EQ(Intellect, 1) << "the strength is given back";
  EXPECT_EQ(GamePhase, 12);
  EXPECT_FALSE(SkipRequested);
  for (const vcl::TMenuItem* m : {MainScreen->N1, MainScreen->N30, MainScreen->N11}) EXPECT_TRUE(m->Enabled());
  EXPECT_TRUE(MainScreen->s_button->Enabled());
  EXPECT_TRUE(MainScreen->l_button->Enabled());
  EXPECT_FALSE(MainScreen->Marker1->Visible());
  EXPECT_FALSE(MainScreen->Marker2->Visible());
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled()) << "the search stopped the clock; it runs again";
  EXPECT_NE(vcl::Screen->Cursor(), vcl::crHourGlass);
  EXPECT_EQ(MainScreen->BusyCursor, vcl::crArrow);
  EXPECT_TRUE(MainScreen->HintButton->Visible());
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_EQ(RackLetters(1), 7) << "the laid tiles went back before the search";
  EXPECT_EQ(AllTiles(), 225);

  // With the files back the hint is given, and costs one.
  Press(MainScreen->HintButton);
  EXPECT_FALSE(Hints.empty());
  EXPECT_EQ(HintsLeft, hintsLeft - 1);
  EXPECT_EQ(U(MainScreen->N33->Caption()), "Подсказка     (" + std::to_string(hintsLeft - 1) + ")");
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);

  LayRackWord();
  Press(MainScreen->GoButton1);
  EXPECT_EQ(LoggedWords(1), 1) << "the move is made";
  EXPECT_EQ(CurrentPlayer, 1) << "the computer answered";
  EXPECT_EQ(AllTiles(), 225);
}

// The dictionaries go while the hint shows its first word: the search fails
// with the box, but the words it has shown were seen. They are kept, so
// laying one takes the hint's deduction, and the hint that showed them
// stays spent (a second one in this turn is free, as after a whole search).
TEST_F(ErrorExitTest, AHintThatFailsAfterShowingWordsKeepsThemForTheDeduction) {
  StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  LayRackWord();
  Press(MainScreen->GoButton1);
  ASSERT_EQ(LoggedWords(1), 1);
  ASSERT_EQ(CurrentPlayer, 1) << "the computer answered";
  const int hintsLeft = HintsLeft;

  // The folder goes as a player moves it away, while the first word shows.
  const fs::path dict = "DICT", aside = "DICT.aside";
  std::size_t shownAtFailure = 0;
  vcl::TTimer away(nullptr);
  away.SetInterval(1);
  away.OnTimer = [&](vcl::TObject*) {
    if (VirtOpp::Candidates.empty()) return;
    away.SetEnabled(false);
    fs::rename(dict, aside);
  };
  away.SetEnabled(true);
  Press(MainScreen->HintButton);
  away.SetEnabled(false);
  shownAtFailure = VirtOpp::Candidates.size();
  ASSERT_TRUE(fs::exists(aside)) << "no word was shown";
  fs::rename(aside, dict);
  ForgetDictionary(0);

  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u) << "the file error reached its box";
  EXPECT_NE(mwtest::ErrorBoxes[0].find("DICT"), std::string::npos) << mwtest::ErrorBoxes[0];
  ASSERT_GE(shownAtFailure, 1u);
  EXPECT_EQ(Hints.size(), shownAtFailure) << "the words shown are kept";
  EXPECT_EQ(HintsLeft, hintsLeft - 1) << "the hint that showed them is spent";
  EXPECT_EQ(U(MainScreen->N33->Caption()), "Подсказка     (" + std::to_string(hintsLeft - 1) + ")");
  EXPECT_TRUE(HintUsed);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(Status(), kPrompt);
  EXPECT_EQ(AllTiles(), 225);

  // A word shown, laid from the rack where the board has no letter (one
  // that needs no star, whose letter the star window would choose).
  auto tilesFor = [](const TCandidate& h) {
    std::vector<std::pair<vcl::TImage*, std::pair<int, int>>> lay;
    std::vector<vcl::TImage*> rack = RackTiles(1);
    for (std::size_t i = 0; i < h.Word.size(); ++i) {
      const int along = h.Start + static_cast<int>(i);
      const int x = h.Dir == 1 ? along : h.Line, y = h.Dir == 1 ? h.Line : along;
      if (Board[x][y].Letter != kBlank) continue;
      const auto letter = static_cast<std::uint8_t>(h.Word.view()[i]);
      auto tile = std::find_if(rack.begin(), rack.end(), [&](const vcl::TImage* t) {
        return t && !t->Hint().empty() && static_cast<std::uint8_t>(t->Hint()[0]) == letter;
      });
      if (tile == rack.end()) return decltype(lay){};
      lay.push_back({*tile, {x, y}});
      *tile = nullptr;
    }
    return lay;
  };
  auto h = std::find_if(Hints.begin(), Hints.end(), [&](const TCandidate& c) { return !tilesFor(c).empty(); });
  ASSERT_NE(h, Hints.end()) << "every word shown needs a star";
  const TCandidate word = *h;
  for (const auto& [tile, cell] : tilesFor(word)) LayTile(tile, cell.first, cell.second);
  // What the status line shows while the move is scored.
  std::vector<std::string> shown;
  vcl::TTimer watch(nullptr);
  watch.SetInterval(50);
  watch.OnTimer = [&](vcl::TObject*) {
    if (shown.empty() || shown.back() != Status()) shown.push_back(Status());
  };
  watch.SetEnabled(true);
  Press(MainScreen->GoButton1);
  watch.SetEnabled(false);
  ASSERT_EQ(LoggedWords(1), 2) << "the word shown is laid";
  EXPECT_EQ(U(ConvertWordCoding(LaidWords[2][1].Word.view(), 1)), U(ConvertWordCoding(word.Word.view(), 1)));
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const std::string& s) { return s.rfind("ЗА ПОДСКАЗКУ !", 0) == 0; }))
      << "the hint's deduction is taken";
  EXPECT_EQ(CurrentPlayer, 1) << "the computer answered";
  EXPECT_EQ(AllTiles(), 225);
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);
}

// Free placement: a framed КОТ beside a committed А (laid by the test, with
// no word of its own, so that КОТ over the centre is a first move). The first
// press meets a missing dictionary; the frame it used is free again
// afterwards, so with the file back the same frame reads КОТ, not АКОТ.
TEST_F(ErrorExitTest, AMoveLeftByADictionaryErrorFreesItsWordFrames) {
  DictOptions[0] = 0;
  FreePlacement = true;
  StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  const std::string codes = Codes("КОТА");
  std::vector<vcl::TImage*> tiles;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    TRackTile& s = Racks[1][static_cast<int>(k) + 1];
    vcl::TImage* t = TileImageAt(s.Image);
    ASSERT_NE(t, nullptr);
    s.Letter = static_cast<std::uint8_t>(codes[k]);
    t->SetHint(std::string(1, codes[k]));
    if (vcl::TPicture* p = TilePicture(0, s.Letter)) t->Picture().Assign(p);
    tiles.push_back(t);
  }
  for (int i = 0; i < 3; ++i) LayTile(tiles[static_cast<std::size_t>(i)], 7 + i, 8);
  LayTile(tiles[3], 6, 8);
  Board[6][8].Letter = Board[6][8].WorkLetter;
  Board[6][8].Free = 0;
  tiles[3]->SetTag(-2);

  // КОТ framed with the mouse.
  const int y = CellTop(8) + 12;
  vcl::test::MouseDown(*MainScreen, CellLeft(7) + 12, y);
  vcl::test::MouseMove(*MainScreen, CellLeft(7) + 13, y, vcl::ssLeft);
  rtl::AdvanceVirtual(40);  // the drag arms after 30 ms
  vcl::Application->ProcessMessages();
  for (int x = CellLeft(7) + 14; x <= CellLeft(9) + 12; x += 4) vcl::test::MouseMove(*MainScreen, x, y, vcl::ssLeft);
  vcl::test::MouseUp(*MainScreen, CellLeft(9) + 12, y);
  ASSERT_EQ(SelectShapes.size(), 1u);
  ASSERT_EQ(SelectShapes[0]->Width(), 26 + 2 * 28);

  {
    MissingFile missing(DictionaryOf(Codes("КОТ")));
    Press(MainScreen->GoButton1);
  }
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u) << "the file error reached its box";
  EXPECT_EQ(LoggedWords(1), 0);
  ASSERT_EQ(SelectShapes.size(), 1u);
  EXPECT_EQ(SelectShapes[0]->Hint(), "") << "the frame is free again";
  EXPECT_TRUE(MainScreen->GoButton1->Enabled());
  EXPECT_NE(vcl::Screen->Cursor(), vcl::crHourGlass);

  Press(MainScreen->GoButton1);
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  ASSERT_GE(LoggedWords(1), 1) << "КОТ is accepted";
  EXPECT_EQ(U(ConvertWordCoding(LaidWords[1][1].Word.view(), 1)), "КОТ");
}

// The corrected dictionary on, and its list of added words replaced by a
// folder (no account reads or writes it): the check of the user lists ends at
// its box. The word's tiles lose their highlight and show again, the laid ones
// can be picked up, a committed letter of the word stays an ordinary committed
// tile; with the file back the move is made.
struct ListErrorCase {
  const char* name;
  bool throughACommittedTile;
};

class UserListError : public CommandGateWorld, public ::testing::WithParamInterface<ListErrorCase> {};

TEST_P(UserListError, TheWordsTilesAreAsTheyWereAndTheMoveIsMadeWithTheFileBack) {
  StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  std::vector<vcl::TImage*> laid;
  if (GetParam().throughACommittedTile) {
    LayRackWord();
    Press(MainScreen->GoButton1);
    ASSERT_EQ(LoggedWords(1), 1);
    ASSERT_EQ(CurrentPlayer, 1);
    const Placement p = FindCrossingPlacement(1);
    ASSERT_FALSE(p.tiles.empty());
    for (std::size_t i = 0; i < p.tiles.size(); ++i) LayTile(p.tiles[i], p.cells[i].first, p.cells[i].second);
    laid = p.tiles;
  } else {
    const RackWord w = FindRackWord(1, true);
    ASSERT_GE(w.tiles.size(), 2u);
    for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
    laid = w.tiles;
  }
  const int words = LoggedWords(1);
  fs::rename("DICT/diction.28", "DICT/diction.28.aside");
  fs::create_directory("DICT/diction.28");
  ForgetDictionary(0);

  Press(MainScreen->GoButton1);
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_NE(mwtest::ErrorBoxes[0].find("diction.28"), std::string::npos) << mwtest::ErrorBoxes[0];
  EXPECT_EQ(LoggedWords(1), words);
  // No tile keeps the highlight, and none blinks while the clock runs on.
  for (int tick = 0; tick < 3; ++tick) {
    for (const vcl::TImage* t : TileImages) {
      EXPECT_GE(t->Tag(), -2) << t->Name();
      EXPECT_LE(t->Tag(), 2) << t->Name();
      if (t->Tag() != -1) {
        EXPECT_TRUE(t->Visible()) << t->Name();
      }
    }
    rtl::AdvanceVirtual(300);
  }
  EXPECT_EQ(StalePixels(), 0) << "the screen shows the tiles";
  // A laid tile of the word can be picked up and laid again.
  vcl::TImage* first = laid.front();
  const int x = (first->Left() - 163) / 28, y = (first->Top() - 35) / 28;
  ClickTile(first);
  EXPECT_EQ(MovingTile, first);
  ClickAt(CellLeft(x) + 2, CellTop(y) + 2);
  EXPECT_EQ(MovingTile, nullptr);

  fs::remove("DICT/diction.28");
  fs::rename("DICT/diction.28.aside", "DICT/diction.28");
  ForgetDictionary(0);
  Press(MainScreen->GoButton1);
  EXPECT_EQ(LoggedWords(1), words + 1) << "the move is made";
  EXPECT_EQ(CurrentPlayer, 1) << "the computer answered";
  for (const vcl::TImage* t : TileImages) EXPECT_LE(t->Tag(), 2) << t->Name();
  EXPECT_EQ(AllTiles(), 225);
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Words, UserListError,
                         ::testing::Values(ListErrorCase{"NewTilesOnly", false},
                                           ListErrorCase{"ThroughACommittedTile", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace playtest
