/*
 * Answers the modal windows of a running game from a hook, so that a test can play to the end
 * without blocking and check afterwards what appeared. SetUp installs the hook and resets the
 * shared Showings, WhileOpen and YesAnswers. A test sets the last two before the action that opens
 * a window, then reads Showings, directly or through CountShowings. The free functions lay tiles
 * on the global Board or search it, so they need a started game.
 */
#include "endgame_env.h"

#include <algorithm>

#include "game/Errormes.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/Settings.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "tests/common/ModalWatchdog.h"
#include "windows/gameover.h"
#include "windows/hallfm.h"
#include "windows/newgame.h"

namespace endgametest {

std::vector<Showing> Showings;
std::function<void(vcl::TForm&)> WhileOpen;
bool YesAnswers = false;

namespace {

std::string Utf8(const std::string& s) { return rtl::Cp1251ToUtf8(s); }

void Record(const char* window, const std::string& text, const vcl::TForm& form) {
  Showings.push_back({window, Utf8(text), form.Tag(), Players[1].Score, Players[2].Score});
}

void AnswerModal(vcl::TForm& form) {
  if (WhileOpen) {
    // Taken out and cleared before the call, because the action may open another modal window and
    // re-enter this function, or set a new WhileOpen for the next one.
    auto act = std::move(WhileOpen);
    WhileOpen = nullptr;
    act(form);
  }
  if (&form == NewGameWindow) {
    if (form.ModalResult() == vcl::mrNone) NewGameWindow->V_Button->Click();
  } else if (&form == ErrorWindow) {
    Record("message", ErrorWindow->Text->Caption(), form);
    // A result other than mrNone means the action above has already closed the window; the showing
    // is still recorded.
    if (form.ModalResult() != vcl::mrNone) return;
    if (YesAnswers && form.Tag() == 2)
      ErrorWindow->V_Button->Click();
    else
      ErrorWindow->X_Button->Click();
  } else if (&form == StarWindow) {
    Record("star", "", form);
    if (form.ModalResult() != vcl::mrNone) return;
    StarWindow->SetTag(0x80);
    StarWindow->SetModalResult(vcl::mrYes);
  } else if (&form == SplashWindow) {
    Record("gameover", SplashWindow->NoWinner->Visible() ? SplashWindow->NoWinner->Caption()
                                                         : SplashWindow->WinnerName->Caption(),
           form);
    SplashWindow->X_Button->Click();
  } else if (&form == HallFame) {
    Record("hall", "", form);
    HallFame->X_Button->Click();
  } else {
    ADD_FAILURE() << "unexpected modal window " << form.Name();
    // ADD_FAILURE lets the test run on, so the window must still be closed or its modal loop would
    // go on waiting.
    form.SetModalResult(vcl::mrNo);
  }
}

}  // namespace

int CountShowings(const std::string& window) {
  return static_cast<int>(
      std::count_if(Showings.begin(), Showings.end(), [&](const Showing& s) { return s.window == window; }));
}

std::vector<vcl::TImage*> LayAWord() {
  // Only Letter counts here: tiles laid this turn sit in WorkLetter, so a board holding nothing
  // else still takes the centre branch.
  bool empty = true;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) empty = empty && Board[x][y].Letter == kBlank;
  if (empty) {
    const playtest::RackWord w = playtest::FindRackWord(1, true);
    // A three-letter word covers (8,8), (9,8) and (10,8).
    for (std::size_t i = 0; i < w.tiles.size(); ++i) playtest::LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
    return w.tiles;
  }
  const playtest::Placement p = playtest::FindCrossingPlacement(1);
  for (std::size_t i = 0; i < p.tiles.size(); ++i) playtest::LayTile(p.tiles[i], p.cells[i].first, p.cells[i].second);
  return p.tiles;
}

// Scans row by row and tests both letters, so a cell under a tile laid this turn is passed over.
std::pair<int, int> EmptyCell() {
  for (int y = 1; y <= 15; ++y)
    for (int x = 1; x <= 15; ++x)
      if (Board[x][y].Letter == kBlank && Board[x][y].WorkLetter == kBlank) return {x, y};
  return {0, 0};
}

int CountPlayed(const std::string& sample) {
  const auto& log = audio::PlayLog();
  return static_cast<int>(std::count(log.begin(), log.end(), sample));
}

void EndGameTest::SetUp() {
  PlayTest::SetUp();
  vcl::Application->CreateForm(HallFame);
  vcl::Application->CreateForm(SplashWindow);
  testcommon::SetWatchedModalHook(AnswerModal);
  Showings.clear();
  WhileOpen = nullptr;
  YesAnswers = false;
  // The buffer of the settings file lives for the process; each test starts
  // from a run that found no file.
  SettingsRecord.fill(0);
  for (THallEntry& e : HallOfFame) e = THallEntry{};
  ShowInterimResults = true;
  audio::ClearPlayLog();
}

void EndGameTest::TearDown() {
  // Dropped first, since the action may refer to locals of the test body, which are gone by now.
  WhileOpen = nullptr;
  delete SplashWindow;
  SplashWindow = nullptr;
  delete HallFame;
  HallFame = nullptr;
  PlayTest::TearDown();
}

void EndGameTest::StartWithLimit(const char* limit, unsigned seed, bool pick) {
  GameLimit = limit;
  StartAgainstComputer(seed);
  if (pick) playtest::PickLetters();
}

// Widened before multiplying, so a large n cannot overflow int; 90 becomes 90000 ms.
void EndGameTest::Seconds(int n) { rtl::AdvanceVirtual(static_cast<std::int64_t>(n) * 1000); }

bool EndGameTest::StartMenuShows() {
  return MainScreen->MenuButton1->Visible() && MainScreen->RxLabel1->Visible() &&
         !MainScreen->MainMessage->Visible() && !MainScreen->Time1->Visible();
}

}  // namespace endgametest
