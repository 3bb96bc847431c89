// One scripted session through the real main window, played once per file
// operation with that one operation failing as a full disk or a denied access
// makes it fail: the error reaches its box, and the session goes on to its
// end (a move is accepted, the computer moves, the turn's menus and buttons
// are back, no tile is left marked, no file the game had written is lost or
// damaged). The session is split by its steps into rows, so that ctest runs
// the rows side by side; each row first plays the session once without a
// failure to learn which operations fall into its steps and where in the
// game each is made, then plays it once per such place, each play in a
// fresh program.
#include <gtest/gtest.h>

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <execinfo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/SaveRecord.h"
#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/Settings.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileFaults.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestSupport.h"
#include "play_env.h"
#include "tests/common/ModalWatchdog.h"
#include "tests/common/TileCheck.h"
#include "windows/Images.h"
#include "windows/Optns.h"
#include "windows/gameover.h"
#include "windows/hallfm.h"
#include "windows/newgame.h"
#include "windows/savegame.h"

namespace fs = std::filesystem;

namespace sweep {
namespace {

using namespace playtest;

std::string U(const std::string& cp1251) { return rtl::Cp1251ToUtf8(cp1251); }
std::string Status() { return U(MainScreen->MainMessage->Caption()); }
void Press(const vcl::TImage* button) { ClickAt(button->Left() + 15, button->Top() + 15); }
void RightClick(const vcl::TImage* tile) {
  const int x = tile->Left() + 12, y = tile->Top() + 12;
  MoveTo(x, y);
  vcl::test::MouseDown(*MainScreen, x, y, vcl::mbRight);
  vcl::test::MouseUp(*MainScreen, x, y, vcl::mbRight);
}
const char* const kPrompt = "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !";

// The steps of the session, in order.
enum Step {
  InStartUp,
  InNewGame,
  InNewWord,
  InComputersMove,
  InHint,
  InQuickLook,
  InExchange,
  InExclusion,
  InSaveGame,
  InRestoreGame,
  InSettings,
  InEndOfGame,
  kSteps
};
const char* const kStepNames[kSteps] = {"start-up", "new game",  "new word", "computer's move",
                                        "hint",     "quick look", "exchange", "exclusion",
                                        "save",     "restore",    "settings", "end of game"};

struct Operation {
  rtl::FileOp op = rtl::FileOp::Open;
  std::string name;  // the game name
  int step = 0;
  std::size_t site = 0;  // where in the game it was made (the clean play's call stack)
  bool operator==(const Operation& o) const { return op == o.op && name == o.name; }
};
std::string Describe(const Operation& o) {
  return std::string(rtl::FileOpName(o.op)) + " " + U(o.name) + " (" + kStepNames[o.step] + ")";
}

// Operations that raise the layer's error; the others answer "no such
// file", "nothing listed" or "not done", as a denied access answers them.
bool Raises(const Operation& o) {
  switch (o.op) {
    case rtl::FileOp::Stat:
    case rtl::FileOp::List:
    case rtl::FileOp::MakeDir: return false;
    default: return true;
  }
}

// One play of the session.
struct Played {
  long failAt = 0;
  std::vector<Operation> ops;
  int step = InStartUp;
  int failedStep = -1;  // where the failing operation fell
  std::vector<std::string> shown;   // the message window's texts, then the error boxes'
  std::size_t boxes = 0;            // how many of them were error boxes
  std::vector<std::string> faults;  // what went wrong after the failure
  std::map<std::string, std::string> before;  // the folder when the operation failed
  std::set<std::string> writtenSince;  // files the game wrote after it
  bool complete = false;               // read back whole
};
Played* Current = nullptr;

bool InFailedStep() { return Current->failedStep == Current->step; }
void Expect(bool ok, const std::string& what) {
  if (!ok && !InFailedStep()) Current->faults.push_back(std::string(kStepNames[Current->step]) + ": " + what);
}

// Regular files below the program folder (the linked picture and font
// folders are the installation's, not this folder's).
std::map<std::string, std::string> FolderFiles() {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_symlink()) {
      it.disable_recursion_pending();
      continue;
    }
    // a rewrite's temporary file is the writer's, not a file of the game
    if (!it->is_regular_file() || rtl::IsTemporaryName(it->path().filename().string())) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    files[fs::relative(it->path(), ".").string()] = s.str();
  }
  return files;
}
std::string DiskKey(std::string_view gameName) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(rtl::ResolveName(gameName)), ec);
  return fs::relative(p, fs::current_path(), ec).string();
}
bool Scratch(const std::string& key) { return fs::path(key).filename().string().rfind('~', 0) == 0; }

// The test's own look into the dictionary is no operation of the game's.
struct NotCounted {
  NotCounted() { rtl::CountFileOperations(false); }
  ~NotCounted() { rtl::CountFileOperations(true); }
};
RackWord FindWord(bool known) {
  const NotCounted quiet;
  return FindRackWord(1, known);
}
Placement FindCrossing() {
  const NotCounted quiet;
  return FindCrossingPlacement(1);
}
// Two tiles of the rack that make a word the dictionary does not hold: on an
// empty board across the centre, else after a laid letter that has two free
// cells behind it and nothing beside them (a failed step may have let the
// session play a move first).
Placement FindNewWord() {
  const NotCounted quiet;
  std::vector<vcl::TImage*> tiles;
  std::vector<std::uint8_t> letters;
  for (const TRackTile& s : Racks[1])
    if (IsLetterCode(s.Letter)) {
      tiles.push_back(TileImageAt(s.Image));
      letters.push_back(s.Letter);
    }
  auto at = [](int x, int y) { return x < 1 || x > 15 || y < 1 || y > 15 ? kBlank : Board[x][y].Letter; };
  const bool empty = TilesOnBoard() == 0;
  for (std::size_t i = 0; i < tiles.size(); ++i)
    for (std::size_t j = 0; j < tiles.size(); ++j) {
      if (i == j) continue;
      const std::string pair{static_cast<char>(letters[i]), static_cast<char>(letters[j])};
      if (empty) {
        if (!FindInDictionary(pair)) return {{tiles[i], tiles[j]}, {{8, 8}, {9, 8}}};
        continue;
      }
      for (int x = 1; x <= 15; ++x)
        for (int y = 1; y <= 15; ++y)
          for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
            if (!IsLetterCode(at(x, y)) || at(x - dx, y - dy) != kBlank || at(x + 3 * dx, y + 3 * dy) != kBlank) continue;
            bool free = true;
            for (int k = 1; k <= 2; ++k) {
              const int cx = x + k * dx, cy = y + k * dy;
              free = free && cx <= 15 && cy <= 15 && Board[cx][cy].Free == 1 && at(cx, cy) == kBlank &&
                     at(cx - dy, cy - dx) == kBlank && at(cx + dy, cy + dx) == kBlank;
            }
            if (free && !FindInDictionary(static_cast<char>(at(x, y)) + pair))
              return {{tiles[i], tiles[j]}, {{x + dx, y + dy}, {x + 2 * dx, y + 2 * dy}}};
          }
    }
  return {};
}

bool YesToQuestions = false;
int HallShown = 0, GameOverShown = 0;
bool Restored = false;
std::function<vcl::TMenuItem*(vcl::TMenuItem&)> Choose;
std::function<void(vcl::TForm&)> WhileInSettings;

void Answer(vcl::TForm& form) {
  if (&form == NewGameWindow) {
    NewGameWindow->V_Button->Click();
  } else if (&form == ErrorWindow) {
    const std::string text = U(ErrorWindow->Text->Caption());
    Current->shown.push_back(text);
    // The exit question is never answered yes: the session goes on.
    if (YesToQuestions && form.Tag() == 2 && text.find("ПОКИНУТЬ") == std::string::npos)
      ErrorWindow->V_Button->Click();
    else
      ErrorWindow->X_Button->Click();
  } else if (&form == StarWindow) {
    StarWindow->SetTag(0x80);
    StarWindow->SetModalResult(vcl::mrYes);
  } else if (&form == SaveGameWindow) {
    vcl::test::Click(form, 90, 60);  // the first drawer
    if (form.Tag() == 2) Restored = form.ModalResult() == vcl::mrYes;
  } else if (&form == Options && WhileInSettings) {
    WhileInSettings(form);
  } else if (&form == SplashWindow) {
    ++GameOverShown;
    SplashWindow->X_Button->Click();
  } else if (&form == HallFame) {
    ++HallShown;
    HallFame->X_Button->Click();
  } else {
    Current->faults.push_back(std::string("unexpected window ") + form.Name());
    form.SetModalResult(vcl::mrNo);
  }
}

// The player's answer to a window, as his clicks would give it: an error
// of a click reaches the standard box. A window still open once its close
// handlers ran (one that keeps its edits after a failed write) is closed
// the way the player then closes it: in this showing only, since the timer
// runs on the real clock and the same window (the save window, opened again
// to restore) may be showing anew when it fires.
void AnswerModal(vcl::TForm& form) {
  const unsigned showing = testcommon::Hidings(form);
  vcl::detail::Guarded([&] { Answer(form); });
  QTimer::singleShot(20, form.Widget(), [&form, showing] {
    if (testcommon::Hidings(form) == showing && form.Modal() && form.ModalResult() == vcl::mrNone)
      form.SetModalResult(vcl::mrCancel);
  });
}

// A click on a control of the settings window, through the window.
void ClickOn(const vcl::TControl& control) {
  const vcl::TWinControl* host =
      control.IsWindowed() ? static_cast<const vcl::TWinControl*>(&control) : control.Parent();
  QPoint p(control.Width() / 2, control.Height() / 2);
  if (!control.IsWindowed()) p += QPoint(control.Left(), control.Top());
  p = host->Widget()->mapTo(Options->Widget(), p);
  vcl::test::Click(*Options, p.x(), p.y());
  vcl::Application->ProcessMessages();
}

bool MenuShows() {
  return MainScreen->MenuButton1->Visible() && MainScreen->RxLabel1->Visible() && !MainScreen->MainMessage->Visible() &&
         !MainScreen->Time1->Visible();
}
bool GameRuns() { return MainScreen && MainScreen->Loaded() && !GameStopped && !MenuShows(); }
int ComputerTurns() { return LoggedWords(2) + Players[2].Passes; }
bool PlayersTurn() { return GamePhase == 12 && CurrentPlayer == 1 && !GameStopped; }

// A normal turn of the player: what the game shows and lets him do.
void ExpectNormalTurn(const char* when) {
  const std::string w = std::string(" (") + when + ")";
  Expect(PlayersTurn(), "the player's turn" + w);
  for (const vcl::TMenuItem* m : {MainScreen->N1, MainScreen->N30, MainScreen->N11, MainScreen->N6})
    Expect(m->Enabled(), "menu " + m->Name() + " enabled" + w);
  for (const vcl::TImage* b : {MainScreen->s_button, MainScreen->l_button, MainScreen->GoButton1,
                               MainScreen->ChangeButton1, MainScreen->HintButton, MainScreen->PreviewButton})
    Expect(b->Enabled() && b->Visible(), "button " + b->Name() + " usable" + w);
  Expect(Status() == kPrompt, "status \"" + Status() + "\"" + w);
  Expect(vcl::Screen->Cursor() != vcl::crHourGlass, "no hourglass" + w);
  // Every game of a play is dealt from the same set: the first normal turn
  // takes it.
  static std::optional<testcommon::TileKinds> dealt;
  if (!dealt) dealt = testcommon::TilesNow();
  for (const std::string& p : testcommon::TileProblems(*dealt)) Expect(false, p + w);
}

// The player moves and the computer answers.
void MoveAndAnswer(const char* when) {
  const std::string w = std::string(" (") + when + ")";
  const int words = LoggedWords(1), turns = ComputerTurns();
  bool empty = TilesOnBoard() == 0;
  if (empty) {
    const RackWord r = FindWord(true);
    for (std::size_t i = 0; i < r.tiles.size(); ++i) LayTile(r.tiles[i], 8 + static_cast<int>(i), 8);
  } else {
    const Placement p = FindCrossing();
    for (std::size_t i = 0; i < p.tiles.size(); ++i) LayTile(p.tiles[i], p.cells[i].first, p.cells[i].second);
  }
  Press(MainScreen->GoButton1);
  Expect(LoggedWords(1) == words + 1, "a move is accepted" + w);
  PickLetters();
  Expect(ComputerTurns() == turns + 1, "the computer moves" + w);
}

// After the step in which the operation failed: the game goes on.
void PlaysOn() {
  if (!GameRuns()) {
    // A game that was not there, or ended: the next one starts and plays.
    Expect(MainScreen && MainScreen->Loaded(), "start-up finished");
    if (!MainScreen || !MainScreen->Loaded()) return;
    if (Current->step >= InNewGame) {
      rtl::SetRandSeed(1);
      ClickAt(MainScreen->MenuButton1->Left() + 20, MainScreen->MenuButton1->Top() + 10);
      PickLetters();
      Expect(GameRuns(), "a new game starts");
    }
    return;
  }
  PickLetters();
  ExpectNormalTurn("after the error");
  MoveAndAnswer("after the error");
  ExpectNormalTurn("after the next move");
}

void Settle() { vcl::Application->ProcessMessages(); }

// The session's steps; each checks what it did unless its operation failed.
void Play(int step) {
  Current->step = step;
  switch (step) {
    case InStartUp:
      mwtest::StartGame();
      vcl::Application->CreateForm(NewGameWindow);
      vcl::Application->CreateForm(ImageScreen);
      vcl::Application->CreateForm(SaveGameWindow);
      vcl::Application->CreateForm(Options);
      vcl::Application->CreateForm(SplashWindow);
      vcl::Application->CreateForm(HallFame);
      testcommon::SetWatchedModalHook(AnswerModal);
      Expect(MainScreen->Loaded(), "start-up finished");
      // The user's lists on, unknown words added without a question, the
      // exclusion of the computer's word undoes its move.
      SoundEffects = false;
      AutoLetterChoice = false;
      FreePlacement = false;
      HintsLeft = HintAllowance = 5;
      HintWaitKey = false;
      HintShowDelay = 1;
      GameLimit.clear();
      Intellect = 2;
      DictOptions[0] = 1;
      DictOptions[1] = 1;
      DictOptions[4] = 0;
      RepeatComputerMove = true;
      break;
    case InNewGame:
      rtl::SetRandSeed(1);
      ClickAt(MainScreen->MenuButton1->Left() + 20, MainScreen->MenuButton1->Top() + 10);
      PickLetters();
      Expect(GameRuns() && PlayersTurn(), "the game starts with the player");
      break;
    case InNewWord: {
      const Placement w = FindNewWord();
      if (w.tiles.size() != 2) {
        Expect(false, "no place for an unknown word");
        break;
      }
      const int words = LoggedWords(1);
      for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], w.cells[i].first, w.cells[i].second);
      Press(MainScreen->GoButton1);
      Expect(LoggedWords(1) == words + 1, "the new word is accepted");
      break;
    }
    case InComputersMove: {
      // A refused word leaves no letters to draw and nothing to answer.
      if (GamePhase != 13) break;
      const int turns = ComputerTurns();
      PickLetters();
      Expect(ComputerTurns() == turns + 1, "the computer moves");
      ExpectNormalTurn("after the computer's move");
      break;
    }
    case InHint: {
      const int left = HintsLeft;
      Press(MainScreen->HintButton);
      Expect(HintsLeft == left - 1, "the hint is given");
      ExpectNormalTurn("after the hint");
      break;
    }
    case InQuickLook: {
      const Placement p = FindCrossing();
      for (std::size_t i = 0; i < p.tiles.size(); ++i) LayTile(p.tiles[i], p.cells[i].first, p.cells[i].second);
      Expect(!p.tiles.empty(), "a crossing word to look at");
      const int score = Players[1].Score;
      Press(MainScreen->PreviewButton);
      Expect(!QuickLook && Players[1].Score == score, "the quick look commits nothing");
      const int words = LoggedWords(1), turns = ComputerTurns();
      Press(MainScreen->GoButton1);
      Expect(LoggedWords(1) == words + 1, "the looked-at word is accepted");
      PickLetters();
      Expect(ComputerTurns() == turns + 1, "the computer moves");
      break;
    }
    case InExchange: {
      const int passes = Players[1].Passes, turns = ComputerTurns();
      for (vcl::TImage* t : RackTiles(1))
        if (t) {
          RightClick(t);
          break;
        }
      Press(MainScreen->ChangeButton1);
      PickLetters();
      Expect(Players[1].Passes == passes + 1, "the exchange is made");
      Expect(ComputerTurns() == turns + 1, "the computer moves");
      ExpectNormalTurn("after the exchange");
      break;
    }
    case InExclusion: {
      const int turns = ComputerTurns();
      const bool computersWord = !MoveImages.empty();
      Choose = [](vcl::TMenuItem& root) -> vcl::TMenuItem* {
        for (int i = 0; i < root.Count(); ++i)
          if (root.Items(i)->Name().rfind("contextitemdel", 0) == 0) return root.Items(i);
        return nullptr;
      };
      const vcl::TImage* tile = computersWord ? MoveImages.front() : CellImage(8, 8);
      if (tile) RightClick(tile);
      Choose = nullptr;
      Expect(tile != nullptr, "a word to exclude");
      PickLetters();
      Expect(fs::exists("diction.user.del.txt"), "the word is excluded");
      if (computersWord) Expect(ComputerTurns() == turns, "the computer moves again");
      ExpectNormalTurn("after the exclusion");
      break;
    }
    case InSaveGame:
      Press(MainScreen->s_button);
      Expect(!fs::is_empty("."), "saved");
      ExpectNormalTurn("after the save");
      break;
    case InRestoreGame: {
      // A save that failed left no game to restore.
      const bool saved = fs::exists(rtl::ResolveName(formats::SaveFileName(Players[1].Id, 1)));
      Restored = false;
      Press(MainScreen->l_button);
      if (saved) Expect(Restored, "the saved game is chosen and read");
      ExpectNormalTurn("after the restore");
      break;
    }
    case InSettings: {
      bool shown = false;
      WhileInSettings = [&](vcl::TForm&) {
        shown = true;
        Options->PageControl1->SetActivePageIndex(4);
        Settle();
        if (Options->SongList->Count() > 0) {
          Options->SongList->SetSelected(0, true);
          ClickOn(*Options->RemoveButton);
        }
        Options->PageControl1->SetActivePageIndex(2);
        Settle();
        Options->Edit1->SetText(rtl::Ansi("ШАРАДА"));
        ClickOn(*Options->SpeedButton1);
        ClickOn(*Options->OKButton);
      };
      MainScreen->o_button->Show();
      ClickAt(MainScreen->o_button->Left() + 5, MainScreen->o_button->Top() + 5);
      WhileInSettings = nullptr;
      Expect(shown, "the settings window opens");
      ExpectNormalTurn("after the settings");
      break;
    }
    case InEndOfGame:
      // The score of a longer game, so that the winner enters the hall.
      if (Players[1].Score < 150) Players[1].Score = 150;
      YesToQuestions = true;
      ClickAt(MainScreen->RxLabel4->Left() + 10, MainScreen->RxLabel4->Top() + 5);
      YesToQuestions = false;
      Expect(!GameRuns() && MenuShows(), "the game ends");
      Expect(GameOverShown == 1, "the game-over window shows");
      Expect(HallShown == 1, "the hall of fame shows");
      break;
  }
}

// The call stack of an operation: a loop over pictures, a timer's repeats or
// the chunks of one read make the same operation at the same place again.
std::size_t CallSite() {
  void* frames[64];
  const int n = backtrace(frames, 64);
  std::size_t site = 0;
  for (int i = 0; i < n; ++i) site = site * 1000003u ^ reinterpret_cast<std::uintptr_t>(frames[i]);
  return site;
}

Played PlaySession(long failAt) {
  Played run;
  run.failAt = failAt;
  Current = &run;
  mwtest::ProgramFolder folder;
  SettingsRecord.fill(0);
  ForgetDictionary(0);
  for (THallEntry& e : HallOfFame) e = THallEntry{};
  audio::ClearPlayLog();
  rtl::SetRandSeed(12345);
  Messages.clear();
  YesToQuestions = false;
  HallShown = GameOverShown = 0;
  Choose = nullptr;
  vcl::SetPopupHook([](vcl::TPopupMenu& m) {
    if (Choose)
      if (vcl::TMenuItem* it = Choose(*m.Items())) it->Click();
  });
  rtl::WatchFileOperations([&](long n, rtl::FileOp op, std::string_view name) {
    run.ops.push_back({op, rtl::ProgramRelativeName(name), run.step, failAt == 0 ? CallSite() : 0});
    if (n == failAt) {
      run.failedStep = run.step;
      run.before = FolderFiles();
    } else if (n > failAt && failAt > 0 &&
               (op == rtl::FileOp::Create || op == rtl::FileOp::Write || op == rtl::FileOp::Rename ||
                op == rtl::FileOp::Erase)) {
      run.writtenSince.insert(DiskKey(name));
    }
  });
  rtl::FailFileOperation(failAt);
  for (int step = InStartUp; step < kSteps; ++step) {
    Play(step);
    if (step == run.failedStep) PlaysOn();
  }
  rtl::FailFileOperation(0);
  rtl::WatchFileOperations(nullptr);

  // The files as the failure found them, unless the game wrote them since;
  // no rewrite's leftover.
  const std::map<std::string, std::string> after = FolderFiles();
  for (const auto& [name, bytes] : run.before) {
    if (Scratch(name)) continue;
    const auto it = after.find(name);
    if (it == after.end()) {
      if (!run.writtenSince.count(name)) run.faults.push_back("lost " + name);
    } else if (it->second != bytes && !run.writtenSince.count(name)) {
      run.faults.push_back("changed " + name);
    }
  }
  for (const auto& it : fs::recursive_directory_iterator("."))
    if (!it.is_symlink() && rtl::IsTemporaryName(it.path().filename().string()))
      run.faults.push_back("leftover " + it.path().string());
  for (const std::string& b : mwtest::ErrorBoxes) run.shown.push_back(U(b));
  run.boxes = mwtest::ErrorBoxes.size();

  vcl::SetPopupHook(nullptr);
  if (MainScreen) MainScreen->FreeWordFrames();
  for (vcl::TForm** f : {reinterpret_cast<vcl::TForm**>(&HallFame), reinterpret_cast<vcl::TForm**>(&SplashWindow),
                         reinterpret_cast<vcl::TForm**>(&Options), reinterpret_cast<vcl::TForm**>(&SaveGameWindow),
                         reinterpret_cast<vcl::TForm**>(&ImageScreen),
                         reinterpret_cast<vcl::TForm**>(&NewGameWindow)}) {
    delete *f;
    *f = nullptr;
  }
  mwtest::StopGame();
  Current = nullptr;
  return run;
}

// The text of the box a failed operation must show: the layer's own error.
std::string BoxOf(const Operation& o) {
  const int code = rtl::IoErrorFromErrno(rtl::FaultErrno(o.op), o.name, rtl::ioAccessDenied);
  return U(rtl::EInOutError(code, o.name).what());
}

// What the game does by its own rules: a play whose failed operation
// matches an entry (a part of its file's name, the step it fell in) may show
// what the entry names, and the row lists it apart.
enum class Shows {
  NoBox,      // the failure reaches no box
  GameStops,  // the session's own checks fail: the game cannot go on
};
struct Known {
  const char* file;
  int step;  // -1: any step
  Shows shows;
  bool later = false;  // the step and every one after it
};
const Known kKnown[] = {
    // A picture that cannot be read at start-up ends the program after its
    // box: nothing is retried, so no game can start in that run.
    {"GRAFIX\\", InStartUp, Shows::GameStops},
    // A player's portrait that cannot be read gives way to the side's default
    // portrait without a word (at start-up, in a restore, for the hall's
    // leader), a frame of the winner's animation to his portrait.
    {"GRAFIX\\PLAYERS\\", -1, Shows::NoBox},
    {"GRAFIX\\Animatio\\Yantgo", InEndOfGame, Shows::NoBox},
    // The copy of the word list's side files at start-up is not checked.
    {"DICT\\diction.2", InStartUp, Shows::NoBox},
    // The score's count reports nothing, its pictures included.
    {"GRAFIX\\Scr", InNewWord, Shows::NoBox, true},
    // A slot that cannot be read shows no date and cannot be chosen.
    {"save0.00", InRestoreGame, Shows::NoBox},
};

bool IsKnown(const Operation& o, const std::string& fault) {
  const bool noBox = fault.rfind("no box ", 0) == 0;
  const bool check = std::any_of(std::begin(kStepNames), std::end(kStepNames), [&](const char* step) {
    return fault.rfind(std::string(step) + ": ", 0) == 0;
  });
  for (const Known& k : kKnown)
    if ((k.step == -1 || k.step == o.step || (k.later && o.step > k.step)) && o.name.find(k.file) != std::string::npos &&
        (k.shows == Shows::NoBox ? noBox : check))
      return true;
  return false;
}

// A row fails the operations of its steps; a long step is shared by several
// rows, each taking every parts-th of its operations.
struct Row {
  std::string name;
  std::vector<int> steps;
  int part = 0, parts = 1;
};

class FileSweep : public ::testing::TestWithParam<Row> {};

// Each play runs in a program of its own, as a player starts the game: no
// state of an earlier play carries over, and the plays of a row run side by
// side. The child is this test itself, told which operation to fail.
constexpr const char* kRunVariable = "LEXARO_SWEEP_RUN";
constexpr const char* kOutVariable = "LEXARO_SWEEP_OUT";
// The clean play is the same for every row: under ctest one entry plays it
// before the rows and each row reads its result from the file named here.
constexpr const char* kCleanVariable = "LEXARO_SWEEP_CLEAN";
constexpr int kPlaysAtOnce = 2;

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

void WritePlayed(const Played& run, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  out << "step\t" << run.failedStep << "\n";
  out << "boxes\t" << run.boxes << "\n";
  for (const Operation& o : run.ops)
    out << "op\t" << static_cast<int>(o.op) << "\t" << o.step << "\t" << o.site << "\t" << Escape(o.name) << "\n";
  for (const std::string& t : run.shown) out << "shown\t" << Escape(t) << "\n";
  for (const std::string& f : run.faults) out << "fault\t" << Escape(f) << "\n";
  out << "end\n";  // a play cut short leaves no end
}

Played ReadPlayed(const std::string& file) {
  Played run;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) f.push_back(line.substr(at, tab - at));
    f.push_back(line.substr(at));
    if (f[0] == "step") run.failedStep = std::stoi(f[1]);
    if (f[0] == "boxes") run.boxes = std::stoul(f[1]);
    if (f[0] == "op" && f.size() == 5)
      run.ops.push_back(
          {static_cast<rtl::FileOp>(std::stoi(f[1])), Unescape(f[4]), std::stoi(f[2]), std::stoull(f[3])});
    if (f[0] == "shown") run.shown.push_back(Unescape(f[1]));
    if (f[0] == "fault") run.faults.push_back(Unescape(f[1]));
    if (f[0] == "end") run.complete = true;
  }
  return run;
}

// A play under way in a child program.
struct Child {
  pid_t pid = -1;
  long failAt = 0;
  std::string out, err;
};

Child StartPlay(long failAt, const fs::path& work) {
  Child c;
  c.failAt = failAt;
  c.out = (work / ("play" + std::to_string(failAt))).string();
  c.err = c.out + ".err";
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kRunVariable) + "=" + std::to_string(failAt));
  env.push_back(std::string(kOutVariable) + "=" + c.out);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string(), arg = filter;
  argv = {self.data(), arg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's test output too: a failure of its own (a window left open)
  // is told there.
  posix_spawn_file_actions_addopen(&actions, 1, c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (posix_spawn(&c.pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return c;
}

// The play's result; a program that did not finish is a fault of its own.
Played FinishPlay(const Child& c) {
  int status = 0;
  // A signal this program handles breaks off the wait, not the child.
  pid_t waited = -1;
  if (c.pid >= 0) {
    do waited = waitpid(c.pid, &status, 0);
    while (waited < 0 && errno == EINTR);
  }
  if (waited != c.pid) status = -1;
  Played run = ReadPlayed(c.out);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // From the child's first failure on, else its last lines.
    std::ifstream in(c.err);
    std::string tail, failure, line;
    while (std::getline(in, line)) {
      if (line.find("plugin does not support") != std::string::npos) continue;
      if (failure.empty() && line.find("Failure") != std::string::npos) failure = "\n";
      if (!failure.empty() && failure.size() < 3000) failure += line + "\n";
      tail = tail.size() > 1500 ? line : tail + line + "\n";
    }
    run.faults.push_back("the program ended badly (status " + std::to_string(status) + "):\n" +
                         (failure.empty() ? tail : failure));
  }
  return run;
}

TEST_P(FileSweep, EverySessionGoesOnAfterAnyOneFileOperationFails) {
  if (const char* n = getenv(kRunVariable)) {
    // an earlier result must not stand for a play that breaks off
    std::remove(getenv(kOutVariable));
    WritePlayed(PlaySession(std::atol(n)), getenv(kOutVariable));
    return;
  }
  const Row& row = GetParam();
  std::string folder = (fs::temp_directory_path() / "lexaro-sweep.XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const fs::path results = folder;  // the children's results
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } cleanup{results};
  Played clean;
  if (const char* shared = getenv(kCleanVariable)) {
    clean = ReadPlayed(shared);
    ASSERT_TRUE(clean.complete) << "no clean play in " << shared;
  } else {
    clean = FinishPlay(StartPlay(0, results));
  }
  ASSERT_TRUE(clean.faults.empty()) << "the session itself: " << clean.faults.front();
  ASSERT_EQ(clean.boxes, 0u) << "the session itself: " << clean.shown.back();

  // SWEEP_OPERATION=<n> plays the row's session with only that operation
  // failing: a reproducer of one finding.
  // Each place of the game that makes operations in the row's steps fails
  // once, at its first operation: a repeat of it (the next picture of a
  // loop, the next chunk of a read, the next tick of an animation) takes the
  // same error path. SWEEP_EVERY=1 fails every repeat as well.
  const long only = getenv("SWEEP_OPERATION") ? std::atol(getenv("SWEEP_OPERATION")) : 0;
  const bool every = getenv("SWEEP_EVERY") != nullptr;
  std::vector<long> places, plays;
  std::set<std::pair<int, std::size_t>> seen;
  std::size_t inSteps = 0;
  for (std::size_t i = 0; i < clean.ops.size(); ++i) {
    const Operation& o = clean.ops[i];
    const long n = static_cast<long>(i) + 1;
    if (std::find(row.steps.begin(), row.steps.end(), o.step) == row.steps.end()) continue;
    ++inSteps;
    if (only > 0) {
      if (n == only) plays.push_back(n);
    } else if (every || seen.insert({o.step, o.site}).second) {
      places.push_back(n);
    }
  }
  for (std::size_t k = 0; k < places.size(); ++k)
    if (static_cast<int>(k % static_cast<std::size_t>(row.parts)) == row.part) plays.push_back(places[k]);

  std::map<std::string, std::vector<std::string>> classes;  // what went wrong -> the operations
  std::vector<std::string> excused;                         // plays whose faults are all known
  std::vector<Child> running;
  std::size_t next = 0;
  while (next < plays.size() || !running.empty()) {
    while (next < plays.size() && running.size() < kPlaysAtOnce) running.push_back(StartPlay(plays[next++], results));
    const Child c = running.front();
    running.erase(running.begin());
    const Played run = FinishPlay(c);
    const long n = c.failAt;
    const Operation& o = clean.ops[static_cast<std::size_t>(n - 1)];
    const std::string what = "operation " + std::to_string(n) + ", " + Describe(o);
    const bool ended = !run.faults.empty() && run.faults.back().rfind("the program ended badly", 0) == 0;
    if (!ended && (run.ops.size() < static_cast<std::size_t>(n) || !(run.ops[static_cast<std::size_t>(n - 1)] == o))) {
      // Pictures that animate on the real clock may be read a little earlier
      // or later: that play's operation was another one, so it proves nothing.
      classes["took another way before it (not counted)"].push_back(std::to_string(n));
      std::size_t k = 0;
      while (k < run.ops.size() && k < clean.ops.size() && run.ops[k] == clean.ops[k]) ++k;
      std::cout << what << ": operation " << k + 1 << " was "
                << (k < run.ops.size() ? Describe(run.ops[k]) : std::string("none")) << "\n";
      continue;
    }
    std::vector<std::string> faults = run.faults;
    // The layer's own text, or the text of the reader that wraps it (a
    // picture's "cannot open"): either names the file.
    if (Raises(o)) {
      const std::string box = BoxOf(o), file = U(rtl::ExtractFileName(o.name));
      if (std::none_of(run.shown.begin(), run.shown.end(),
                       [&](const std::string& t) { return t.rfind(box, 0) == 0 || t.find(file) != std::string::npos; }))
        faults.insert(faults.begin(), "no box \"" + box + "\"");
    }
    std::vector<std::string> unknown;
    for (const std::string& f : faults)
      if (!IsKnown(o, f)) {
        unknown.push_back(f);
        classes[f.substr(0, f.find(" ("))].push_back(std::to_string(n));
      }
    if (!faults.empty() && unknown.empty())
      excused.push_back(what + ": " + faults.front() + (faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more)" : ""));
    faults = unknown;
    EXPECT_TRUE(faults.empty()) << what << ":\n  " << [&] {
      std::string text;
      for (const std::string& f : faults) text += f + "\n  ";
      text += "shown:";
      for (const std::string& t : run.shown) text += " [" + t + "]";
      return text;
    }();
  }
  // A play that went another way before its operation proves nothing about
  // it; more than a stray one means the session itself no longer repeats.
  const auto other = classes.find("took another way before it (not counted)");
  EXPECT_LE(other == classes.end() ? 0u : other->second.size(), 2u) << "plays that did not repeat the clean play";
  std::cout << row.name << ": " << inSteps << " operations in its steps at " << places.size() << " places, "
            << plays.size() << " failed one at a time\n";
  std::cout << "  " << excused.size() << " pass only through the known list\n";
  for (const std::string& e : excused) std::cout << "    " << e << "\n";
  for (const auto& [fault, ops] : classes) {
    std::cout << "  " << ops.size() << "x " << fault << ":";
    for (const std::string& n : ops) std::cout << " " << n;
    std::cout << "\n";
  }
}

// About ten places a row, so that a row stays short on a small, busy
// machine; a sanitizer build, several times slower, splits them three times
// finer.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFiner = 3;
#else
constexpr int kFiner = 1;
#endif
std::vector<Row> Rows() {
  std::vector<Row> rows;
  auto add = [&](const std::string& name, std::vector<int> steps, int parts) {
    parts *= kFiner;
    for (int k = 0; k < parts; ++k) rows.push_back({name + std::to_string(k + 1), steps, k, parts});
  };
  add("StartUp", {InStartUp}, 10);
  add("NewGame", {InNewGame}, 3);
  add("NewWordAndComputersMove", {InNewWord, InComputersMove}, 4);
  add("HintAndQuickLook", {InHint, InQuickLook}, 4);
  add("Exchange", {InExchange}, 2);
  add("Exclusion", {InExclusion}, 4);
  add("SaveAndRestore", {InSaveGame, InRestoreGame}, 3);
  add("SettingsAndEnd", {InSettings, InEndOfGame}, 4);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Session, FileSweep, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& p) { return p.param.name; });

}  // namespace
}  // namespace sweep
