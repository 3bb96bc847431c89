// The clocks under the board: the time of day, the length of the game or the
// time left of a game-time limit, and the move clock of a per-move limit,
// with the time-out that passes the turn.
//
// The three clocks share ClockMinutes and ClockSeconds; only one of them runs
// at a time. A countdown is loaded with 60 seconds at every minute step, so a
// clock started at m minutes shows m-1 and 59 after its first tick.
//
// A tick can fall inside long work that pumps messages (a command with its
// flights, blinks and questions, the computer's search and laying). The
// time-out and the end of the countdown play a turn of their own, so they
// wait at the command gate until that work has unwound (CommandGate.h):
// nothing is laid or scored once the turn has passed or the game is over.
#include <string>
#include <vector>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Clock.h"

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGrey = 0x808080;
constexpr TColor kMoveClock1 = 0x00FF00;
constexpr TColor kMoveClock2 = 0xFF00FF;

// A clock number: two digits, the first two of a longer number.
std::string TwoDigits(unsigned n) {
  if (n < 10) return "0" + std::to_string(n);
  return std::to_string(n).substr(0, 2);
}

// A running clock joins its two numbers with a blank and a point.
std::string ClockText(unsigned a, unsigned b) { return TwoDigits(a) + " ." + TwoDigits(b); }

// The windows that a game-time limit closes with "no" when it runs out; the
// settings and save windows are found by name, as they may not exist.
void AnswerOpenWindowsNo() {
  std::vector<vcl::TForm*> forms{StarWindow, ErrorWindow};
  if (vcl::Application)
    for (const char* name : {"Options", "SaveGameWindow"})
      forms.push_back(dynamic_cast<vcl::TForm*>(vcl::Application->FindComponent(name)));
  for (vcl::TForm* f : forms)
    if (f && f->Visible()) f->SetModalResult(vcl::mrNo);
}

}  // namespace

void TMainScreen::BindClockEvents() {
  SystemTimer->OnTimer = [this](vcl::TObject* s) { SystemTimerTimer(s); };
  ElaspedTimer->OnTimer = [this](vcl::TObject* s) { ElaspedTimerTimer(s); };
  MoveTimer->OnTimer = [this](vcl::TObject* s) { MoveTimerTimer(s); };
  auto endCommand = [this](vcl::TObject* s) { N6Click(s); };
  N6->OnClick = endCommand;
  MenuButton4->OnClick = endCommand;
  RxLabel4->OnClick = endCommand;
  N29->OnClick = [this](vcl::TObject* s) { N29Click(s); };
  N8->OnClick = [this](vcl::TObject* s) { N8Click(s); };
  if (!OnKeyPress)
    OnKeyPress = [this](vcl::TObject*, char& key) { DemoKeyPress(key); };
}

void TMainScreen::PollMusic() {
  if (MusicStream != 0 && audio::ChannelIsActive(MusicStream) == 0 && NextSongStep) NextSongStep(this);
}

void TMainScreen::SystemTimerTimer(vcl::TObject*) {
  const rtl::TimeOfDayValue now = rtl::TimeOfDay();
  NowHour = static_cast<std::uint16_t>(now.Hours);
  NowMinute = static_cast<std::uint16_t>(now.Minutes);
  NowSecond = static_cast<std::uint16_t>(now.Seconds);
  NowMSec = static_cast<std::uint16_t>(now.Ms);
  if (NowHour != LastClockHour || NowMinute != LastClockMinute) Time1->SetCaption(ClockText(NowHour, NowMinute));
  LastClockHour = NowHour;
  LastClockMinute = NowMinute;
  LastClockSecond = NowSecond;
  PollMusic();
}

void TMainScreen::ElaspedTimerTimer(vcl::TObject*) {
  if (endPending_) {
    EndWhenIdle();
    return;
  }
  if (!CountdownOn) {
    ElaspedTimer->SetTag(ElaspedTimer->Tag() + 1);
    if (ElaspedTimer->Tag() != 60) return;
    ++ClockMinutes;
    if (ClockMinutes % 60 == 0) {
      ++ClockHours;
      ClockMinutes = 0;
    }
    Time2->SetCaption(ClockText(ClockHours, ClockMinutes));
    ElaspedTimer->SetTag(0);
    return;
  }

  if (ClockSeconds > 0) --ClockSeconds;
  Time2->SetCaption(ClockText(ClockMinutes, ClockSeconds));
  if (ClockMinutes == 0) Time2->Font().SetColor(kRed);
  if (ClockSeconds != 0) return;
  if (ClockMinutes > 0) {
    ClockSeconds = 60;
    --ClockMinutes;
    return;
  }
  // The time is up: an open question counts as answered no.
  ElaspedTimer->SetEnabled(false);
  AnswerOpenWindowsNo();
  GameStopped = true;
  EndWhenIdle();
}

void TMainScreen::EndWhenIdle() {
  if (!MainMessage->Visible()) {
    // Someone has ended the game already.
    endPending_ = false;
    ElaspedTimer->SetEnabled(false);
    return;
  }
  if (!Commands.MayStart()) {
    // The work under way sees GameStopped and ends the game as it unwinds;
    // should it not, the game clock tries again every second.
    endPending_ = true;
    ElaspedTimer->SetEnabled(true);
    return;
  }
  endPending_ = false;
  const TCommandGate::Hold ending(Commands);
  EndGame();
}

void TMainScreen::StartMoveClock(std::uint8_t Player) {
  MoveTimer->SetEnabled(true);
  MoveTimer->SetTag(Player);
  const int minutes = MoveMinutes();
  ClockMinutes = static_cast<std::uint16_t>(minutes - 1);
  ClockSeconds = 60;
  if (Player != 1 && Player != 2) return;
  vcl::TLabel* own = Player == 1 ? Time1 : Time2;
  vcl::TLabel* other = Player == 1 ? Time2 : Time1;
  own->Font().SetColor(Player == 1 ? kMoveClock1 : kMoveClock2);
  other->Font().SetColor(kGrey);
  other->SetCaption("00.00");
  // The first showing joins the numbers by a point alone.
  own->SetCaption(TwoDigits(static_cast<unsigned>(minutes)) + ".00");
  own->Repaint();
  other->Repaint();
}

void TMainScreen::MoveTimerTimer(vcl::TObject*) {
  PollMusic();
  if (ClockSeconds > 0) --ClockSeconds;
  if (ClockSeconds >= 1 && ClockSeconds <= 10 && ClockMinutes == 0) PlaySample(SndTimeout);
  vcl::TLabel* label = MoveTimer->Tag() == 1 ? Time1 : MoveTimer->Tag() == 2 ? Time2 : nullptr;
  if (label) {
    label->SetCaption(ClockText(ClockMinutes, ClockSeconds));
    if (ClockSeconds == 20 && ClockMinutes == 0) label->Font().SetColor(kRed);
  }
  if (ClockSeconds != 0) return;
  if (MoveTimeLimit && ClockMinutes > 0) {
    ClockSeconds = 60;
    --ClockMinutes;
    return;
  }
  // A command, a search or a flight under way keeps the turn: the clock
  // waits at zero and the time-out is tried again on the next tick.
  if (GameStopped || !Commands.MayStart()) return;
  const TCommandGate::Hold timeOut(Commands);
  MoveTimeOut();
}

bool TMainScreen::MoveTimeOut() {
  // Put off while the message window shows; the counters stay at zero, so
  // the next tick tries again.
  if (ErrorWindow && ErrorWindow->Visible()) return false;
  if (MoveTimeLimit) PlaySample(SndComputerMove);
  UnmarkRack();

  if (MovingTile && CurrentPlayer >= 1 && CurrentPlayer <= 2) {
    for (TRackTile& slot : Racks[CurrentPlayer]) {
      if (slot.Image != -1) continue;
      vcl::TImage* tile = MovingTile;
      int index = -1;
      for (std::size_t i = 0; i < TileImages.size(); ++i)
        if (TileImages[i] == tile) index = static_cast<int>(i);
      slot.Letter = tile->Hint().empty() ? kBlank : static_cast<std::uint8_t>(tile->Hint()[0]);
      slot.Marked = 0;
      slot.Image = static_cast<std::int16_t>(index);
      tile->SetBounds(slot.HomeLeft, slot.HomeTop, tile->Width(), tile->Height());
      tile->SetTag(CurrentPlayer);
      tile->SetEnabled(true);
      tile->Repaint();
      MovingTile = nullptr;
      for (vcl::TImage* b : {GoButton1, ChangeButton1, GoButton2, ChangeButton2, HintButton, PreviewButton})
        b->SetEnabled(true);
      while (CursorShowCount < 0) CursorShowCount = vcl::ShowSystemCursor(true);
      break;
    }
  }

  FreeWordFrames();
  RestoreStars();
  RecallLaidTiles();
  // The player who ran out of time draws no letters.
  CurrentPlayer = CurrentPlayer >= PlayerCount ? 1 : static_cast<std::uint8_t>(CurrentPlayer + 1);
  if (MoveTimeLimit) StartMoveClock(CurrentPlayer);

  if (GameMode == 0 && CurrentPlayer == 2) {
    for (vcl::TImage* b : {GoButton1, ChangeButton1, GoButton2, ChangeButton2, HintButton, PreviewButton})
      SinkButton(b);
    Repaint();
    ScoreLabel = Score2;
    ScoreImage = ScoreDisplay2;
    for (vcl::TMenuItem* m : {N1, N30, N11}) m->SetEnabled(false);
    HintUsed = false;
    s_button->SetEnabled(false);
    l_button->SetEnabled(false);
    ComputerTurn();
    s_button->SetEnabled(true);
    l_button->SetEnabled(true);
    if (GameStopped) {
      EndGame();
      return true;
    }
    DrawLettersAuto(CurrentPlayer);
    NextTurn(CurrentPlayer, 1);
    if (GameStopped) {
      EndGame();
      return true;
    }
    for (vcl::TMenuItem* m : {N1, N30, N11}) m->SetEnabled(true);
    SetScreenCursor(vcl::crArrow);
    ShowStatus(MovePrompt(), kTeal);
    return true;
  }

  ShowStatus(MovePrompt(), kTeal);
  if (GameMode == 1) {
    const bool first = CurrentPlayer == 1;
    RaiseButton(first ? GoButton1 : GoButton2);
    RaiseButton(first ? ChangeButton1 : ChangeButton2);
    SinkButton(first ? GoButton2 : GoButton1);
    SinkButton(first ? ChangeButton2 : ChangeButton1);
    // The quick look changes sides with its shadow.
    const bool previewShown = PreviewButton->Visible();
    SinkButton(PreviewButton);
    PreviewButton->SetLeft(first ? 75 : 702);
    if (ButtonBitmaps.size() > 4) PreviewButton->Picture().Assign(ButtonBitmaps[first ? 2 : 4]);
    if (previewShown) RaiseButton(PreviewButton);
    Vintrel_logo->SetLeft(first ? 640 : 20);
    Logo_White->SetLeft(first ? 640 : 20);
  }
  return true;
}
