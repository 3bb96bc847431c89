// The end of a game: the winner in the game-over window, the hall of fame,
// the settings file, and the way back to the start menu; the command that
// ends a game on request; the demonstration game, in which the computer
// plays both sides.
#include <algorithm>
#include <exception>
#include <string>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Screen.h"
#include "mainwindow/Settings.h"
#include "platform/rtl/Cp1251.h"
#include "windows/Images.h"
#include "windows/gameover.h"
#include "windows/hallfm.h"
#include "windows/newgame.h"

namespace {

constexpr unsigned kHallMinimum = 100;
constexpr int kPlaces = 7;
const std::string kLineBreak = "\r\n";

std::string A(const char* utf8) { return rtl::Ansi(utf8); }

// The score an entry stands for: High followed by Low; anything that is not
// a number counts as an empty place.
unsigned EntryValue(const THallEntry& e) {
  const std::string digits = e.High.str() + e.Low.str();
  if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
      }))
    return 0;
  return static_cast<unsigned>(std::stoul(digits));
}

// Low keeps the last three digits ("005" of 1005, so that 1005 reads back as
// 1005); High marks a thousand. A score of 2000 or more is kept as 1000 plus
// its last three digits, the most the stored High can say.
THallEntry MakeEntry(std::string_view name, unsigned score) {
  THallEntry e;
  e.Name = name;
  const std::string digits = std::to_string(score);
  e.Low = digits.size() > 3 ? digits.substr(digits.size() - 3) : digits;
  e.High = digits.size() > 3 ? "1" : "";
  return e;
}

void ShowCursorAgain() {
  while (CursorShowCount < 0) CursorShowCount = vcl::ShowSystemCursor(true);
}

// A file that holds no options (none was read at start-up) would come back
// as strength 0, no names and no sound after a run that does not reach the
// exit: such a buffer takes the present options first.
bool BufferIsEmpty() {
  return std::all_of(SettingsRecord.begin(), SettingsRecord.end(), [](std::uint8_t b) { return b == 0; });
}

void WriteHallToSettingsFile() {
  if (BufferIsEmpty()) FillSettingsRecord();
  std::uint8_t* buf = SettingsRecord.data();
  for (int i = 1; i <= kPlaces; ++i)
    HallOfFame[i].Write(buf + settings_offset::HallOfFame + THallEntry::Size * static_cast<std::size_t>(i - 1));
  if (NewGameWindow && !NewGameWindow->PlayerList1->Items().empty() &&
      !NewGameWindow->PlayerList1->Items().front().empty())
    for (int i = 1; i <= 20; ++i)
      KnownPlayers[i].Write(buf + settings_offset::KnownPlayers + TPlayer::Size * static_cast<std::size_t>(i - 1));
  WriteSettingsRecord();
}

}  // namespace

int TMainScreen::EnterHallOfFame(std::string_view Name, unsigned Score) {
  // Compared as stored: a score of 2000 or more is kept as less than itself,
  // and its entry must not pass for an older, different one.
  const THallEntry entry = MakeEntry(Name, Score);
  const unsigned value = EntryValue(entry);
  if (!ShowInterimResults)
    for (int p = 1; p <= kPlaces; ++p)
      if (HallOfFame[p].Name.view() == Name && EntryValue(HallOfFame[p]) >= value) return 0;
  int place = 0;
  for (int p = 1; p <= kPlaces && place == 0; ++p)
    if (EntryValue(HallOfFame[p]) < value) place = p;
  if (place == 0) return 0;
  // Place 7 goes to the eighth entry, which a removal below brings back.
  for (int p = kPlaces + 1; p > place; --p) HallOfFame[p] = HallOfFame[p - 1];
  HallOfFame[place] = entry;
  if (!ShowInterimResults)
    for (int p = 1; p <= kPlaces; ++p) {
      if (HallOfFame[p].Name.view() != Name || EntryValue(HallOfFame[p]) == value) continue;
      for (int q = p; q <= kPlaces; ++q) HallOfFame[q] = HallOfFame[q + 1];
      break;
    }
  return place;
}

void TMainScreen::StopGame() {
  // Nothing of the ended game stays open over the game-over window.
  ContextHelpMenu->CloseMenu();
  Refresh();
  GameStopped = true;

  MediaPlayer1->Notify = false;
  if (MusicOn) {
    MediaPlayer1->Close();
    if (MusicStream != 0) audio::StreamFree(MusicStream);
    MusicStream = 0;
  }

  ShowCursorAgain();
  ElaspedTimer->SetEnabled(false);
  MoveTimer->SetEnabled(false);
  // The information view returns to the clock view by its timer, which
  // would bring the clocks back over the start menu. The next game opens
  // on the clock view, so the first "i" opens the information view.
  InfoTimer->SetEnabled(false);
  ClockView = true;
  MoveTimeLimit = false;
  if (CountdownOn) Time2->SetCaption("00.00");
  FreeWordFrames();
}

void TMainScreen::EndGame() {
  // Only while the game screen is up: the reset hides it, so a second call
  // for one game does nothing; nor does a call from inside the windows below.
  if (!MainMessage->Visible() || endingGame_) return;
  endingGame_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{endingGame_};
  endPending_ = false;
  StopGame();

  if (!DemoMode && SplashWindow) {
    const std::uint8_t leader = GetLeader();
    SplashWindow->SetTag(leader);
    const bool draw = leader != 1 && leader != 2 && leader != 5;
    if (draw) {
      SplashWindow->NoWinner->SetCaption(A("НИЧЬЯ") + kLineBreak + std::to_string(Players[1].Score) + " - " +
                                         std::to_string(Players[2].Score));
    } else {
      const int p = leader == 5 ? 2 : leader;
      const std::string name = leader == 5 ? A("КОМПЬЮТЕР") : Players[p].Name.str();
      SplashWindow->WinnerName->SetCaption(name + kLineBreak + std::to_string(Players[p].Score));
    }
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{SplashWindow->NoWinner, SplashWindow->NoWinnerShadow})
      c->SetVisible(draw);
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{SplashWindow->WinnerName,
                                                                   SplashWindow->WinnerNameShadow, SplashWindow->Label1})
      c->SetVisible(!draw);
    SplashWindow->SetBounds(Left(), Top(), SplashWindow->Width(), SplashWindow->Height());
    if (SplashWindow->Hint() != "Showed") ShowGameOverWindow();

    if (!draw) {
      const int p = leader == 5 ? 2 : leader;
      if (Players[p].Score >= kHallMinimum) {
        const int place = EnterHallOfFame(Players[p].Name.view(), Players[p].Score);
        if (place != 0 && HallFame) {
          HallFame->SetTag(place);
          N8Click(N8);
        }
        // A file that cannot be written is reported; the game still ends, so
        // the start menu comes back and a second end enters nobody again.
        Reported([] { WriteHallToSettingsFile(); });
      }
    }
  }

  ShowStartMenu();
}

void TMainScreen::ShowStartMenu() {
  for (vcl::TTimer* t : {FlashTimer, SystemTimer, ElaspedTimer, PopupTimer}) t->SetEnabled(false);
  ShowStatus(A("СОБИРАЕМ ФИШКИ..."), kTeal);
  // A tile carried at the end is dropped with the others; the next game
  // must not find it still in the hand.
  MovingTile = nullptr;
  for (vcl::TImage* t : TileImages) {
    t->SetTag(-1);
    t->SetEnabled(false);
    t->SetHelpKeyword("new");
    t->SetHint("");
    t->SetVisible(false);
    t->SetHelpContext(0);
  }
  if (BackBuffer && CleanBackground) BackBuffer->Assign(CleanBackground);
  Invalidate();
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
           PlayerName1, PlayerName1Outline1, PlayerName1Outline2, PlayerName1Shadow, PlayerName2,
           PlayerName2Outline1, PlayerName2Outline2, PlayerName2Shadow, Slot7_1, Slot7_2, Score1, ScoreDisplay1,
           Score2, ScoreDisplay2, Player1Image, Player2Image, TimeTerminal1, TimeTerminal2, Time1, Time2,
           MenuButton4, RxLabel4, i_button, o_button, s_button, l_button, Comment1, Comment2, Comment3,
           Comment4, ChoiceFieldImage, GoButton1, ChangeButton1, GoButton2, ChangeButton2, HintButton,
           PreviewButton, Marker1, Marker2, PopupPanel, PopupPanel1})
    c->Hide();
  // A command picture left disabled by an interrupted command would refuse
  // the next game's first click.
  for (vcl::TImage* b : {GoButton1, ChangeButton1, GoButton2, ChangeButton2, HintButton, PreviewButton})
    b->SetEnabled(true);
  for (int i = 1; i <= 7; ++i) Prevalue[i]->Hide();
  for (vcl::TLabel* l : {MainMessage, MainMessageLight, MainMessageDark}) {
    l->SetCaption("");
    l->Hide();
  }
  for (vcl::TMenuItem* m : {N1, N30, N11, N3, N12, N13, N14, N17, N18, N29}) m->SetEnabled(true);
  N11->SetVisible(true);
  for (vcl::TMenuItem* m : {N6, N4, N33, N34}) m->SetEnabled(false);
  HintsLeft = HintAllowance;
  N33->SetCaption(A("Подсказка"));
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{MenuBgr, MenuButton1, MenuButton2, MenuButton3,
                                                                 RxLabel1, RxLabel2, RxLabel3})
    c->Show();
  DrawShadow(MenuBgr, MenuBgr->Left() - 3, MenuBgr->Top() + 3, 256, true);
  DrawShadow(MenuBgr, MenuBgr->Left() - 4, MenuBgr->Top() + 4, 512, true);
  SetScreenCursor(vcl::crDefault);
}

void TMainScreen::N8Click(vcl::TObject*) {
  if (!HallFame) return;
  PlaySample(SndHallFame);
  SetScreenCursor(vcl::crArrow);
  CursorShowCount = vcl::ShowSystemCursor(true);
  HallFame->SetBounds(Left() + 218, Top() + 75, HallFame->Width(), HallFame->Height());
  if (ShadowForm) {
    ShadowForm->SetBounds(HallFame->Left() + 7, HallFame->Top() + 7, HallFame->Width(), HallFame->Height());
    ShadowForm->Show();
  }
  HallFame->ShowModal();
  if (ShadowForm) ShadowForm->Hide();
  CursorShowCount = vcl::ShowSystemCursor(false);
  if (SoundEffects && SndHallFame) audio::SampleStop(SndHallFame);
  if (MusicOn) {
    const std::uint32_t v = static_cast<std::uint32_t>(MusicVolume) * 655;
    SetMidiVolume(v | (v << 16));
  }
}

void TMainScreen::N6Click(vcl::TObject*) {
  if (vcl::Screen && vcl::Screen->Cursor() == vcl::crHourGlass) return;
  if (DemoMode) {
    GameStopped = true;
    return;
  }
  if (GamePhase == 14) {
    HintKeyPressed = true;
    return;
  }
  // Ignored, like the hourglass, while another command runs.
  if (!Commands.MayStart() || !MainMessage->Visible()) return;
  const TCommandGate::Hold command(Commands);
  if (ErrorWindow) ErrorWindow->SetBounds(Left(), Top(), ErrorWindow->Width(), ErrorWindow->Height());
  bool leaderAt300 = false;
  for (const TPlayer& p : Players) leaderAt300 = leaderAt300 || p.Score >= 300;
  if (leaderAt300 ||
      AskQuestionAt(240, 200, A("ПАРТИЯ В САМОМ РАЗГАРЕ !") + "\r" + A("ВЫ ДЕЙСТВИТЕЛЬНО ЖЕЛАЕТЕ ЗАВЕРШИТЬ ЕЕ ?")))
    EndGame();
}

bool TMainScreen::DemoKeyPress(char& Key) {
  if (Key != 27 || !DemoMode || GamePhase == 14) return false;
  GameStopped = true;
  Key = 0;
  return true;
}

void TMainScreen::DemoWait(std::uint16_t Ms) {
  const TCommandGate::Pause pause(Commands);
  if (settingsHeld_ && !GameStopped) {
    // An error of the settings (a song that cannot be found) is reported as
    // from the menu, and the demo plays on.
    Reported([this] { N9Click(this); });
  }
  Delay(Ms);
}

void TMainScreen::RestoreDemoPlayer() {
  // A settings request the demo never came to wait for goes with it.
  settingsHeld_ = false;
  N5->SetEnabled(true);
  Players[1].Name = DemoPlayerBackup.Name.view().substr(0, 9);
  Players[1].Portrait = DemoPlayerBackup.Portrait.view().substr(0, 8);
  Players[1].Id = DemoPlayerBackup.Id;
  if (Player1Picture) {
    const std::string file = FindPortrait(Players[1].Portrait.view());
    try {
      if (file.empty()) throw vcl::EFOpenError(Players[1].Portrait.str());
      Player1Picture->LoadFromFile(file);
    } catch (const std::exception&) {
      Player1Picture->LoadFromFile("GRAFIX\\PLAYERS\\Yant1.BMP");
    }
  }
  DemoMode = false;
}

void TMainScreen::N29Click(vcl::TObject* Sender) {
  // Between games only (the command is disabled while one runs).
  if (DemoMode || !GameStopped || !Commands.MayStart()) return;
  // The whole demo game is one command; Esc and the end command stop it.
  const TCommandGate::Hold command(Commands);
  DemoMode = true;
  DemoPlayerBackup.Name = Players[1].Name.view();
  DemoPlayerBackup.Portrait = Players[1].Portrait.view();
  DemoPlayerBackup.Id = Players[1].Id;
  try {
    for (int p = 1; p <= 2; ++p) {
      Players[p].Name = A("КОМПЬЮТЕР");
      Players[p].Portrait = "PC1";
      Players[p].Id = 1;
    }
    for (vcl::TPicture* picture : {Player1Picture, Player2Picture})
      if (picture) picture->LoadFromFile("GRAFIX\\PLAYERS\\PC1.BMP");
    GameMode = 0;
    RxLabel4->SetCaption(A("Прервать демо"));
    N5->SetEnabled(false);
    // The whole game runs inside this call.
    N3Click(Sender);
    // However the game came to its end, the start menu comes back.
    if (MainMessage->Visible()) {
      GameStopped = true;
      EndGame();
    }
  } catch (...) {
    // The game cannot go on: it ends, still as a demo, and the first player
    // gets his own name back before the error is reported.
    GameStopped = true;
    try {
      EndGame();
    } catch (...) {
    }
    RestoreDemoPlayer();
    throw;
  }
  RestoreDemoPlayer();
}
