// Starting a game: the kind of game, the new-game window, the switch from
// the start menu to the game screen, the clocks and the first letters.
#include <string>

#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "mainwindow/Board.h"
#include "mainwindow/CommandGate.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Screen.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "windows/newgame.h"

namespace {

constexpr TColor kGrey = 0x808080;
constexpr TColor kAqua = 0xFFFF00;
constexpr std::uint8_t kUnlimitedHints = 11;

std::string A(const char* utf8) { return rtl::Ansi(utf8); }

void LoadPortrait(vcl::TPicture* picture, const char* file) {
  if (picture) picture->LoadFromFile(file);
}

// The game-over window shows once per game: a new game clears its mark.
void ClearGameOverMark() {
  if (!vcl::Application) return;
  if (auto* w = dynamic_cast<vcl::TControl*>(vcl::Application->FindComponent("SplashWindow"))) w->SetHint("");
}

}  // namespace

void TMainScreen::N17Click(vcl::TObject* Sender) {
  if (!Commands.MayStart()) return;
  const TCommandGate::Hold command(Commands);
  Players[2].Name = A("КОМПЬЮТЕР");
  Players[2].Portrait = "pc1";
  LoadPortrait(Player2Picture, "GRAFIX\\Players\\pc1.bmp");
  GameMode = 0;
  PreviewButton->SetLeft(97);
  Vintrel_logo->SetLeft(640);
  Logo_White->SetLeft(640);
  RxLabel4->SetCaption(A("Закончить партию"));
  N3Click(Sender);
}

void TMainScreen::N18Click(vcl::TObject* Sender) {
  if (!Commands.MayStart()) return;
  const TCommandGate::Hold command(Commands);
  // A second player of an earlier two-player game stays.
  if (Players[2].Name == A("КОМПЬЮТЕР")) {
    Players[2].Name = A("ИГРОК 2");
    Players[2].Portrait = "Yant1";
    LoadPortrait(Player2Picture, "GRAFIX\\Players\\Yant1.bmp");
    Players[2].Id = 1;
  }
  GameMode = 1;
  RxLabel4->SetCaption(A("Закончить партию"));
  N3Click(Sender);
}

void TMainScreen::ShowStrengthMenu() {
  N12->SetChecked(Intellect == 1);
  N13->SetChecked(Intellect == 2);
  N14->SetChecked(Intellect == 3);
}

void TMainScreen::N3Click(vcl::TObject*) {
  LoadPlayList();
  if (NewGameWindow)
    NewGameWindow->SetBounds(Left(), Top(), NewGameWindow->Width(), NewGameWindow->Height());
  MainMenuRef = MainMenu1;
  int answer = vcl::mrYes;
  if (!DemoMode) answer = ShowNewGameWindow();
  // The window may have changed the strength, also when it was cancelled.
  ShowStrengthMenu();
  if (!DemoMode) {
    if (answer != vcl::mrYes) return;
    SetScreenCursor(vcl::crHourGlass);
  }
  // A game that cannot be set up (a picture that cannot be read) puts back
  // the start menu it took away, with its menus and clocks, before the box:
  // the player can start a game again.
  const OnError backToMenu([this] {
    StopGame();
    ShowStartMenu();
  });

  if (BackBuffer && CleanBackground) BackBuffer->Assign(CleanBackground);
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{MenuBgr, MenuButton1, MenuButton2, MenuButton3,
                                                                 RxLabel1, RxLabel2, RxLabel3})
    c->Hide();
  Refresh();

  // The new-game window adds an item for each player it registers, in
  // table order.
  for (int i = 0; i < 20 && i < N5->Count() && !KnownPlayers[i + 1].Name.empty(); ++i)
    if (RestoreItemClick) N5->Items(i)->OnClick = RestoreItemClick;

  N3->SetEnabled(false);
  N4->SetEnabled(!DemoMode);
  N6->SetEnabled(true);
  for (vcl::TMenuItem* m : {N17, N29, N18}) m->SetEnabled(false);
  if (!AutoLetterChoice) {
    ChoiceFieldImage->Show();
    ChoiceFieldImage->Repaint();
  }
  GameStopped = false;
  ClockView = true;
  FlashTimer->SetEnabled(true);
  if (GameLimit.view().find(" Move-") == std::string_view::npos) {
    SystemTimer->SetEnabled(true);
    ElaspedTimer->SetEnabled(true);
    ElaspedTimer->SetTag(0);
  }

  if (HintsLeft >= 1 && HintsLeft < kUnlimitedHints) {
    const std::string n = std::to_string(HintsLeft);
    HintButton->SetHint(A("Кнопочка \"Подсказка\"") + "\r" + A("Осталось подсказок - ") + n + " ");
    N33->SetCaption(A("Подсказка     (") + n + ")");
  } else {
    HintButton->SetHint(A("Кнопочка \"Подсказка\""));
    N33->SetCaption(A("Подсказка"));
  }

  StartGameMusic();
  Hints.clear();
  FreeWordFrames();
  ProcessMessages();
  SetupNewGame();
}

void TMainScreen::SetupNewGame() {
  LoadLetterPictures();
  for (vcl::TLabel* t : {Time1, Time2}) {
    t->SetCaption("00 .00");
    t->Font().SetColor(kTeal);
  }
  HintUsed = false;
  ClockHours = ClockMinutes = ClockSeconds = LastClockHour = 0;
  for (TPlayer& p : Players) {
    p.Score = 0;
    p.Passes = 0;
  }
  Player1Image->SetHint("");
  Player2Image->SetHint("");
  Score1->SetCaption("0");
  Score2->SetCaption("0");

  const std::string limit = GameLimit.str();
  const std::size_t dash = limit.find('-');
  if (dash != std::string::npos && limit.substr(0, dash) == "Time") {
    Time2->SetHint(A("Время, оставшееся до конца партии"));
    CountdownOn = true;
    Time2->Font().SetColor(kAqua);
    const std::string digits = limit.substr(dash + 1, 2);
    Time2->SetCaption(digits + ".00");
    int minutes = 0;
    for (char c : digits)
      if (c >= '0' && c <= '9') minutes = minutes * 10 + (c - '0');
    ClockMinutes = static_cast<std::uint16_t>(minutes > 0 ? minutes - 1 : 0);
    ClockSeconds = 60;
    LastClockSecond = 0;
  } else {
    CountdownOn = false;
    Time2->SetHint(A("Продолжительность текущей партии"));
  }
  if (limit.find(" Move-") != std::string::npos) {
    Time1->Font().SetColor(kGrey);
    Time2->Font().SetColor(kGrey);
    MoveTimeLimit = true;
    Time1->SetHint(A("Время на ход \"зелёного\" оппонента"));
    Time2->SetHint(A("Время на ход \"фиолетового\" оппонента"));
  } else {
    MoveTimeLimit = false;
    Time1->SetHint(A("Системное время"));
  }

  ShowGameScreen();
  ShowPlayerNames();
  ClearBoard();
  ShuffleTiles();
  InitBonusCells();
  ClearGameOverMark();

  rtl::Randomize();
  CurrentPlayer = static_cast<std::uint8_t>(rtl::Random(2) + 1);
  GamePhase = 13;
  const bool automatic = AutoLetterChoice || DemoMode;
  if (CurrentPlayer == 2 && GameMode == 0) {
    DrawLettersAuto(2);
    CurrentPlayer = 1;
    if (automatic) {
      DrawLettersAuto(1);
      if (GameStopped) {
        EndGame();
        return;
      }
      // The computer was drawn to start: it moves before the human sees the prompt.
      NextTurn(CurrentPlayer, 1);
      if (!GameStopped) ShowStatus(MovePrompt(), kTeal);
    } else {
      ShowDrawStatus(A("ВЫБИРАЙТЕ СЕБЕ БУКВЫ, ") + Players[1].Name.str() + " !", kTeal);
    }
  } else if (CurrentPlayer == 2) {
    NextTurn(CurrentPlayer, 0);
    if (automatic) {
      DrawLettersAuto(1);
      CurrentPlayer = 1;
      NextTurn(CurrentPlayer, 1);
      ShowStatus(MovePrompt(), kTeal);
      if (MoveTimeLimit) StartMoveClock(CurrentPlayer);
    }
  } else {
    NextTurn(CurrentPlayer, 0);
    if (automatic) {
      DrawLettersAuto(2);
      if (GameStopped) {
        EndGame();
        return;
      }
      CurrentPlayer = 2;
      NextTurn(CurrentPlayer, 1);
      if (!GameStopped) {
        ShowStatus(MovePrompt(), kTeal);
        if (GameMode == 1 && MoveTimeLimit) StartMoveClock(CurrentPlayer);
      }
    }
  }
}

void TMainScreen::ShowPlayerNames() {
  for (vcl::TLabel* l : {PlayerName1, PlayerName1Outline1, PlayerName1Outline2, PlayerName1Shadow}) {
    l->SetCaption(Players[1].Name.str());
    l->Show();
    l->Repaint();
  }
  for (vcl::TLabel* l : {PlayerName2, PlayerName2Outline1, PlayerName2Outline2, PlayerName2Shadow}) {
    l->SetCaption(Players[2].Name.str());
    l->Show();
    l->Repaint();
  }
}

void TMainScreen::ShowGameScreen() {
  for (vcl::TLabel* l : {MainMessage, MainMessageLight, MainMessageDark}) l->Show();
  StatusLabel = MainMessage;
  StatusLabel2 = MainMessageLight;
  StatusLabel3 = MainMessageDark;
  ShowLoadingStatus(A("ЗАГРУЖАЕМСЯ..."), kTeal);
  SetScreenCursor(vcl::crHourGlass);
  if (Player1Picture) Player1Image->Picture().Assign(Player1Picture);
  if (Player2Picture) Player2Image->Picture().Assign(Player2Picture);

  // Player 1's widgets cast their shadows down to the left, player 2's down
  // to the right, those under the board straight down.
  struct Shadowed {
    vcl::TImage* image;
    int dx;        // sideways step of the outer layer: -5, +5 or 0
    bool under;    // under the board: deeper and softer
  };
  const Shadowed widgets[] = {{ScoreDisplay1, -5, false}, {Slot7_1, -5, false},      {Slot7_2, 5, false},
                              {ScoreDisplay2, 5, false},  {Player1Image, -5, false}, {Player2Image, 5, false},
                              {TimeTerminal1, 0, true},   {TimeTerminal2, 0, true},  {MenuButton4, 0, true}};
  for (const Shadowed& w : widgets) {
    w.image->Show();
    const int side = w.dx > 0 ? 1 : w.dx < 0 ? -1 : 0;
    if (w.under) {
      DrawShadow(w.image, w.image->Left(), w.image->Top() + 10, 1024, true);
      DrawShadow(w.image, w.image->Left(), w.image->Top() + 8, 1024, true);
      DrawShadow(w.image, w.image->Left(), w.image->Top() + 6, 512, true);
    } else {
      DrawShadow(w.image, w.image->Left() + 5 * side, w.image->Top() + 7, 512, true);
      DrawShadow(w.image, w.image->Left() + 3 * side, w.image->Top() + 5, 512, true);
      DrawShadow(w.image, w.image->Left() + 2 * side, w.image->Top() + 3, 512, true);
    }
  }
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Score1, Score2, Time1, Time2, RxLabel4}) c->Show();
  // A game that ended inside the computer's move left save and restore
  // disabled; the turn flow disables them again while the computer moves.
  for (vcl::TImage* b : {i_button, o_button, l_button, s_button}) {
    b->Show();
    b->SetEnabled(true);
    DrawShadow(b, b->Left(), b->Top() + 7, 256, true);
  }
  if (ButtonBitmaps.size() > 2) {
    HintButton->Picture().Assign(ButtonBitmaps[0]);
    PreviewButton->Picture().Assign(ButtonBitmaps[2]);
  }
  Repaint();
}
