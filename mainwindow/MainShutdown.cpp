// Leaving the game: the question, and on yes the release of everything that
// start-up made, the settings file and the first player's profile.
//
// The close may come while a handler pumps messages (a computer move, a
// tile flight, a score count): the release must not pull the pictures and
// lists from under it. So the answer only stops the game and hides the
// window; the release runs when the window is destroyed, after the message
// loop has ended, when every handler has returned.
#include <exception>

#include "game/Errormes.h"
#include "game/Strwnd.h"
#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Settings.h"
#include "platform/help/Help.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileSearch.h"
#include "platform/vcl/Signals.h"
#include "platform/win/Win.h"

namespace {

constexpr int kQuestionLeft = 244, kQuestionTop = 220;
constexpr int kQuestionIndent = 41;

void ShowCursorAgain() {
  while (CursorShowCount < 0) CursorShowCount = vcl::ShowSystemCursor(true);
}

void EraseWorkFile(rtl::RecordFile& f) {
  try {
    f.Rewrite();
    f.Close();
    f.Erase();
  } catch (const std::exception&) {
    // A work file that cannot be emptied is left to the next run, which
    // rewrites it before use.
  }
}

}  // namespace

void TMainScreen::FormClose(vcl::TObject*, vcl::TCloseAction& Action) {
  if (closing_) {
    Action = vcl::caFree;
    return;
  }
  // The question uses the message window: while that is open (the close box
  // clicked during a message) the close waits for the player to answer it.
  if (!ErrorWindow || ErrorWindow->Visible()) {
    Action = vcl::caNone;
    return;
  }
  ShowCursorAgain();
  ErrorWindow->SetBounds(Left(), Top(), ErrorWindow->Width(), ErrorWindow->Height());
  const bool moveClockRan = MoveTimer->Enabled();
  if (moveClockRan) {
    HideBoardTiles();
    MoveTimer->SetEnabled(false);
  }

  const bool leave =
      AskQuestionAt(kQuestionLeft, kQuestionTop, std::string(kQuestionIndent, ' ') + rtl::Ansi("ЖЕЛАЕТЕ ПОКИНУТЬ НАС ?"));
  // A signal that came while the question was open has left already.
  if (closing_) {
    Action = vcl::caFree;
    return;
  }
  if (!leave) {
    Action = vcl::caNone;
    // Only a clock that ran before the question runs again: a move that was
    // being checked when the close came keeps its clock stopped.
    if (MoveTimeLimit && moveClockRan) {
      ShowBoardTiles();
      if (GamePhase == 12) MoveTimer->SetEnabled(true);
    }
    return;
  }
  Leave();
  Action = vcl::caFree;
}

void TMainScreen::Leave() {
  if (DemoMode) {
    Players[1].Name = DemoPlayerBackup.Name;
    Players[1].Portrait = DemoPlayerBackup.Portrait;
    Players[1].Id = DemoPlayerBackup.Id;
  }
  Repaint();
  vcl::Screen->SetCursor(vcl::crHourGlass);
  Hide();
  ShowCursorAgain();

  // Whatever still runs stops at its next wait; the running game is not
  // ended: with the status line hidden the end-of-game routine does nothing.
  closing_ = true;
  GameStopped = true;
  SkipRequested = true;
  MainMessage->SetVisible(false);
  for (vcl::TTimer* t : {FlashTimer, SystemTimer, ElaspedTimer, MoveTimer, PopupTimer, InfoTimer})
    t->SetEnabled(false);
}

void TMainScreen::LeaveOnSignal() {
  if (!closing_) {
    ShowCursorAgain();
    Leave();
  }
  // Every modal loop and then the message loop end; the window's
  // destruction writes the files.
  vcl::Application->Terminate();
}

void TMainScreen::CompleteClose() {
  ReleaseResources();
  EraseWorkFile(PickedWordsFile);
  EraseWorkFile(FragmentsFile);
  EraseWorkFile(CandidatesFile);

  // The settings file and the profile store the hints per game.
  HintsLeft = HintAllowance;
  Reported([] { WriteSettingsFile(); });
  Reported([] { SavePlayerProfile(Players[1].Name.view()); });

  if (MediaPlayer1) MediaPlayer1->Close();
  audio::Stop();
  audio::Free();

  if (vcl::Screen) vcl::Screen->SetCursor(vcl::crDefault);
  if (HelpHook) HelpHook->CloseAll();
  delete HelpHook;
  HelpHook = nullptr;

  for (const rtl::TSearchRec& f : rtl::FindFiles("FONTS\\*.*", 0)) win::RemoveFontResource("FONTS\\" + f.Name);
}

void TMainScreen::ReleaseResources() {
  TileImages.clear();
  MoveImages.clear();
  auto release = [](vcl::TBitmap*& b) {
    delete b;
    b = nullptr;
  };
  release(BackBuffer);
  release(CleanBackground);
  release(QuestWinBitmap);
  release(ErrorWinBitmap);
  release(SaveGameBitmap);
  release(StarWinBitmap);
  release(GameOverBitmap);
  release(HallFameBitmap);
  delete ShadowForm;
  ShadowForm = nullptr;
  for (vcl::TBitmap*& b : SafeFrames) release(b);
  for (auto& slot : SlotFrames)
    for (vcl::TBitmap*& b : slot) release(b);
  for (auto& set : TilePictures)
    for (vcl::TPicture*& p : set) {
      delete p;
      p = nullptr;
    }
  // The tile in flight is one of the window's own pictures, freed with it.
  MovingTile = nullptr;
  for (vcl::TBitmap*& b : ButtonBitmaps) delete b;
  ButtonBitmaps.clear();
  delete Player1Picture;
  Player1Picture = nullptr;
  delete Player2Picture;
  Player2Picture = nullptr;
}

void TMainScreen::ClearReferences() {
  for (int i = 1; i <= 7; ++i) WordScoreLabels[i] = nullptr;
  Clock1Label = Clock2Label = nullptr;
  ElapsedTimer = MoveTimerRef = nullptr;
  Marker1Image = Marker2Image = nullptr;
  MediaPlayerRef = nullptr;
  Player1ImageRef = Player2ImageRef = nullptr;
  StatusLabel = StatusLabel2 = StatusLabel3 = nullptr;
  ScoreLabel = nullptr;
  ScoreImage = nullptr;
  HintButtonImage = nullptr;
}

TMainScreen::~TMainScreen() {
  // The window's own handler goes with it. A signal that comes while the
  // files are written must not cut the exit short (the process would end as
  // killed): it only ends a box that waits there; after that they are
  // ignored, as the program ends anyway.
  vcl::WatchTerminationSignals([] { vcl::Application->Terminate(); });
  if (closing_) {
    CompleteClose();
  } else {
    // Not left through the question (a test, or a start that never showed
    // the window): nothing is written, but nothing is kept either.
    ReleaseResources();
    delete HelpHook;
    HelpHook = nullptr;
  }
  vcl::IgnoreTerminationSignals();
  ClearReferences();
  DemoPauseHandler = nullptr;
  if (MediaPlayer1) MediaPlayer1->Close();
  // The components go first, while the window's members still exist.
  DestroyComponents();
  if (MainScreen == this) MainScreen = nullptr;
}
