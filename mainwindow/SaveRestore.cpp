// Saving and restoring a game: the save command, the restore command (from
// the restore button for the current first player, or from a known player's
// item under "Восстановить партию"), and the rebuild of everything the main
// window shows from the restored record.
//
// The save and restore window reads and checks the slot file and restores the
// game state itself; what is left here is the screen: the tiles, the command
// pictures with their shadows, the clocks, the strength, the hint command,
// the music and the status line.
#include <exception>
#include <string>

#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Screen.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "platform/rtl/Random.h"
#include "windows/Images.h"
#include "windows/savegame.h"

namespace {

constexpr TColor kAqua = 0xFFFF00;
constexpr TColor kGrey = 0x808080;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kViolet = 0xFF00FF;
constexpr std::uint8_t kUnlimitedHints = 11;
constexpr int kKnownPlayers = 20;
constexpr std::size_t kPortraitLength = 8;

std::string A(const char* utf8) { return rtl::Ansi(utf8); }

// The known player (0-based table position) a restore item "Load<i>" stands
// for; -1 for anything else.
int RestoreItemPosition(vcl::TObject* Sender) {
  const auto* item = dynamic_cast<vcl::TMenuItem*>(Sender);
  if (!item) return -1;
  const std::string name = item->Name();
  if (name.size() < 5 || name.size() > 6 || name.compare(0, 4, "Load") != 0) return -1;
  int i = 0;
  for (std::size_t k = 4; k < name.size(); ++k) {
    if (name[k] < '0' || name[k] > '9') return -1;
    i = i * 10 + (name[k] - '0');
  }
  if (i >= kKnownPlayers || KnownPlayers[i + 1].Name.empty()) return -1;
  return i;
}

// A command picture's soft shadow: three layers down to the left, or down to
// the right for one on the right side.
void ButtonShadow(vcl::TImage* b, bool rightSide, bool darken) {
  static constexpr int kLayers[3][2] = {{2, 3}, {3, 5}, {5, 7}};
  const int side = rightSide ? 1 : -1;
  for (const auto& l : kLayers) DrawShadow(b, b->Left() + side * l[0], b->Top() + l[1], 512, darken);
}

// The shadow goes with the picture: erased while it is seen, then drawn again
// once the picture shows in its new state.
void SetButtonVisible(vcl::TImage* b, bool rightSide, bool visible) {
  if (b->Visible()) ButtonShadow(b, rightSide, false);
  b->SetVisible(visible);
  if (visible) ButtonShadow(b, rightSide, true);
}

void LoadPortraitPicture(vcl::TPicture* picture, const TPlayer& player, const char* replacement) {
  if (!picture) return;
  try {
    const std::string file = FindPortrait(player.Portrait.view());
    if (file.empty()) throw rtl::EInOutError(rtl::ioFileNotFound, player.Portrait.str() + ".bmp");
    picture->LoadFromFile(file);
  } catch (const std::exception&) {
    try {
      picture->LoadFromFile(replacement);
    } catch (const std::exception&) {
      // Neither picture: the side keeps the portrait it showed.
    }
  }
}

// The tile picture of a code from a set, kept as it is when the set has none.
void ShowTilePicture(vcl::TImage* t, int set, std::uint8_t code) {
  if (vcl::TPicture* p = TilePicture(set, code)) t->Picture().Assign(p);
}

}  // namespace

void TMainScreen::BindRestoreEvents() {
  auto save = [this](vcl::TObject* s) { N4Click(s); };
  auto restore = [this](vcl::TObject* s) { N5Click(s); };
  N4->OnClick = save;
  s_button->OnClick = save;
  l_button->OnClick = restore;
  RestoreItemClick = restore;
  for (int i = 0; i < N5->Count(); ++i) N5->Items(i)->OnClick = restore;
}

bool TMainScreen::SaveCommandRefused() {
  if (DemoMode) return true;
  if (GamePhase == 14) {
    HintKeyPressed = true;
    return true;
  }
  return MovingTile != nullptr || !Commands.MayStart();
}

void TMainScreen::PointCommentRefs() {
  Comment1Ref = Comment1;
  Comment2Ref = Comment2;
  Comment3Ref = Comment3;
}

void TMainScreen::PauseMoveClock() {
  if (!MoveTimeLimit) return;
  MoveTimer->SetEnabled(false);
  HideBoardTiles();
}

void TMainScreen::ResumeMoveClock() {
  if (GamePhase == 12) MoveTimer->SetEnabled(true);
  ShowBoardTiles();
}

void TMainScreen::N4Click(vcl::TObject*) {
  if (SaveCommandRefused()) return;
  const TCommandGate::Hold command(Commands);
  PointCommentRefs();
  vcl::TImage* controls[formats::kControlCount] = {ChoiceFieldImage, GoButton1,     GoButton2,    ChangeButton1,
                                                   ChangeButton2,    PreviewButton, HintButton};
  for (int k = 0; k < formats::kControlCount; ++k) SaveRecord.ControlVisible[k] = controls[k]->Visible();
  if (HintsLeft == 0) SaveRecord.ControlVisible[6] = false;
  const bool moveLimit = MoveTimeLimit;
  PauseMoveClock();
  ShowSaveGameWindow(1);
  // The slot was written inside the window, whatever it returned.
  if (moveLimit) ResumeMoveClock();
}

void TMainScreen::N5Click(vcl::TObject* Sender) {
  if (SaveCommandRefused()) return;
  const TCommandGate::Hold command(Commands);
  // Restoring only reads: a profile that cannot be written (a full disk) is
  // reported, and the player still restores his game.
  try {
    SavePlayerProfile(Players[1].Name.view());
  } catch (const std::exception& e) {
    ShowError(e);
  }
  const TPlayer before = Players[1];
  const int item = RestoreItemPosition(Sender);
  if (item >= 0) {
    TPlayer& known = KnownPlayers[item + 1];
    // A portrait found nowhere on the portrait path (its folder or the
    // sub-folders the chooser offers) is marked by a "1".
    if (FindPortrait(known.Portrait.view()).empty() && known.Portrait.size() < kPortraitLength)
      known.Portrait = known.Portrait.str() + "1";
    Players[1] = known;
  }
  PointCommentRefs();
  const bool moveLimit = MoveTimeLimit;
  PauseMoveClock();
  const int result = ShowSaveGameWindow(2);
  if (result != vcl::mrYes) {
    Players[1] = before;
    if (moveLimit) ResumeMoveClock();
    SetScreenCursor(vcl::crArrow);
    return;
  }
  RebuildAfterRestore(item, moveLimit);
}

void TMainScreen::RebuildAfterRestore(int KnownPlayer, bool HadMoveLimit) {
  const formats::TSaveRecord& r = SaveRecord;
  const bool wasRunning = !GameStopped;

  // The player's own options come from his profile; the game's kind from the
  // record.
  try {
    LoadPlayerProfile(Players[1].Name.view());
  } catch (const std::exception& e) {
    ShowError(e);
  }
  GameMode = r.GameMode;
  Intellect = r.Intellect;
  GameLimit = r.GameLimit;
  WordStock = r.WordStock;
  if (KnownPlayer >= 0) Players[1].Portrait = KnownPlayers[KnownPlayer + 1].Portrait;

  LoadLetterPictures();
  if (!wasRunning) {
    if (BackBuffer && CleanBackground) BackBuffer->Assign(CleanBackground);
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{MenuBgr, MenuButton1, MenuButton2, MenuButton3,
                                                                   RxLabel1, RxLabel2, RxLabel3})
      c->Hide();
  }
  RxLabel4->SetCaption(A("Закончить партию"));
  Refresh();
  if (HadMoveLimit) ResumeMoveClock();
  SetScreenCursor(vcl::crHourGlass);

  FreeWordFrames();
  if (wasRunning)
    for (vcl::TImage* t : TileImages) {
      t->SetTag(-1);
      t->SetEnabled(false);
      t->SetHelpKeyword("new");
      t->SetHint("");
      t->SetHelpContext(0);
      t->Hide();
    }

  if (!wasRunning) {
    LoadPlayList();
    try {
      StartSong();
    } catch (const std::exception& e) {
      // A song that cannot start must not leave the screen half built.
      ShowError(e);
    }
    ProcessMessages();
    ShowGameScreen();
    GameStopped = false;
    if (vcl::Application)
      if (auto* w = dynamic_cast<vcl::TControl*>(vcl::Application->FindComponent("SplashWindow"))) w->SetHint("");
    N3->SetEnabled(false);
    N6->SetEnabled(true);
    N17->SetEnabled(false);
    N18->SetEnabled(false);
    N4->SetEnabled(true);
    N34->SetEnabled(true);
    N29->SetEnabled(false);
    FlashTimer->SetEnabled(true);
  }
  if (!MusicOn && MusicStream != 0) {
    audio::StreamFree(MusicStream);
    MusicStream = 0;
  }
  ShowLoadingStatus(A("ЗАГРУЖАЕМ ДАННЫЕ..."), kTeal);

  RestoreControls();
  RestoreTiles();
  RestoreClocks();

  switch (Intellect) {
    case 1: N12Click(this); break;
    case 2: N13Click(this); break;
    case 3: N14Click(this); break;
    default: break;
  }
  if (HintsLeft >= 1 && HintsLeft < kUnlimitedHints) {
    const std::string n = std::to_string(HintsLeft);
    HintButton->SetHint(A("Кнопочка \"Подсказка\"") + "\r" + A("Осталось подсказок - ") + n + " ");
    N33->SetCaption(A("Подсказка     (") + n + ")");
  } else {
    HintButton->SetHint(A("Кнопочка \"Подсказка\""));
    N33->SetCaption(A("Подсказка"));
  }
  N33->SetEnabled(GameMode == 0 && HintsLeft >= 1 && HintsLeft <= kUnlimitedHints);

  if (GamePhase == 13) {
    ShowDrawStatus(A("ВЫБИРАЙТЕ СЕБЕ БУКВЫ, ") + Players[CurrentPlayer].Name.str() + " !", kTeal);
  } else {
    ShowStatus(MovePrompt(), kTeal);
    rtl::Randomize();
    if (rtl::Random(100) < 33)
      PlaySample(SndYourMove1);
    else if (rtl::Random(100) < 66)
      PlaySample(SndYourMove2);
    else
      PlaySample(SndYourMove3);
  }
  SetScreenCursor(vcl::crArrow);
}

void TMainScreen::RestoreControls() {
  const auto& shown = SaveRecord.ControlVisible;
  ChoiceFieldImage->SetVisible(shown[0]);
  ChoiceFieldImage->Update();
  SetButtonVisible(GoButton1, false, shown[1]);
  SetButtonVisible(ChangeButton1, false, shown[3]);
  SetButtonVisible(GoButton2, true, shown[2]);
  SetButtonVisible(ChangeButton2, true, shown[4]);

  // The quick look shows in every move phase; the hint button exactly as at
  // every turn, whatever the saved game showed.
  if (PreviewButton->Visible()) ButtonShadow(PreviewButton, PreviewButton->Left() >= 400, false);
  if (GamePhase == 12) PreviewButton->Show();
  SetButtonVisible(HintButton, false, GameMode == 0 && HintsLeft > 0);
  HintButtonImage = HintButton;

  // With two humans, or no hints, the quick look stands on the mover's side.
  const bool sideOfMover = GameMode == 1 || HintsLeft == 0;
  const bool right = sideOfMover && CurrentPlayer == 2;
  PreviewButton->SetLeft(!sideOfMover ? 97 : right ? 702 : 75);
  Vintrel_logo->SetLeft(right ? 20 : 640);
  Logo_White->SetLeft(right ? 20 : 640);
  const std::size_t picture = right ? 4 : 2;
  if (ButtonBitmaps.size() > picture) PreviewButton->Picture().Assign(ButtonBitmaps[picture]);
  if (PreviewButton->Visible()) ButtonShadow(PreviewButton, right, true);
  if (!sideOfMover) PreviewButton->Repaint();

  Score1->SetCaption(std::to_string(Players[1].Score));
  Score2->SetCaption(std::to_string(Players[2].Score));
  LoadPortraitPicture(Player1Picture, Players[1], "GRAFIX\\PLAYERS\\Yant1.bmp");
  LoadPortraitPicture(Player2Picture, Players[2], "GRAFIX\\PLAYERS\\pc1.bmp");
  if (Player1Picture) Player1Image->Picture().Assign(Player1Picture);
  if (Player2Picture) Player2Image->Picture().Assign(Player2Picture);
  ShowPlayerNames();
  Invalidate();
}

void TMainScreen::RestoreTiles() {
  MovingTile = nullptr;
  const std::string starMark(1, static_cast<char>(kStar));
  for (std::size_t k = 0; k < TileImages.size() && k < SaveRecord.TileStates.size(); ++k) {
    vcl::TImage* t = TileImages[k];
    const formats::TImageState& s = SaveRecord.TileStates[k];
    const std::string hint = s.Hint.str();
    t->SetBounds(s.Left, s.Top, t->Width(), t->Height());
    t->SetHint(hint);
    const bool star = hint.find(starMark) != std::string::npos;
    t->SetHelpContext(star ? 1 : 0);
    t->SetTag(s.Tag);
    // The record was checked: a committed tile's hint holds its letter and
    // its owner's digit, every other tile's at least its letter.
    const std::uint8_t code = hint.empty() ? kBlank : static_cast<std::uint8_t>(hint[0]);
    if (s.Tag == -2) {
      const int set = ColouredTiles && hint.size() >= 2 ? hint[1] - '0' : 1;
      ShowTilePicture(t, set, code);
      DrawCommittedMark(t);
      t->SetEnabled(true);
      t->SetHelpKeyword("");
    } else if (s.Tag == -1) {
      ShowTilePicture(t, 1, kStar);
      t->SetEnabled(true);
    }
    if (s.Tag == 0) MovingTile = t;
    if (s.Tag >= 0) {
      ShowTilePicture(t, 0, code);
      t->SetEnabled(true);
    }
    t->SetVisible(s.Visible);
    t->BringToFront();
    t->Update();
  }
  MoveTimeLimit = false;
  if (MovingTile) MovingTile->BringToFront();
}

void TMainScreen::RestoreClocks() {
  const formats::TSaveRecord& r = SaveRecord;
  const std::string limit = GameLimit.str();
  const std::size_t dash = limit.find('-');
  if (dash != std::string::npos && limit.compare(0, dash, "Time") == 0) {
    Time2->SetHint(A("Время, оставшееся до конца партии"));
    CountdownOn = true;
    Time2->Font().SetColor(kAqua);
  } else {
    CountdownOn = false;
    Time2->SetHint(A("Продолжительность текущей партии"));
    Time2->Font().SetColor(kTeal);
  }
  Time1->Font().SetColor(kTeal);
  Time2->SetCaption(r.Clock2Caption.str());
  // The time of day shows at once, whatever minute the last showing had.
  LastClockHour = 0;
  LastClockMinute = 60;
  SystemTimerTimer(this);

  if (limit.find(" Move-") != std::string::npos) {
    if (GamePhase != 12) {
      Time1->Font().SetColor(kGrey);
      Time2->Font().SetColor(kGrey);
    } else if (CurrentPlayer == 1 || CurrentPlayer == 2) {
      vcl::TLabel* own = CurrentPlayer == 1 ? Time1 : Time2;
      const bool late = ClockMinutes == 0 && ClockSeconds < 20;
      own->Font().SetColor(late ? kRed : CurrentPlayer == 1 ? kGreen : kViolet);
    }
    MoveTimeLimit = true;
    Time1->SetHint(A("Время на ход \"зелёного\" оппонента"));
    Time2->SetHint(A("Время на ход \"фиолетового\" оппонента"));
    Time1->SetCaption(r.Clock1Caption.str());
    Time2->SetCaption(r.Clock2Caption.str());
    // Under a per-move limit only the move clock runs, and only while a word
    // is being made.
    MoveTimer->SetEnabled(GamePhase == 12);
    if (GamePhase == 12) MoveTimer->SetTag(CurrentPlayer);
    ElaspedTimer->SetEnabled(false);
    SystemTimer->SetEnabled(false);
  } else {
    MoveTimeLimit = false;
    Time1->SetHint(A("Системное время"));
    SystemTimerTimer(this);
    MoveTimer->SetEnabled(false);
    ElaspedTimer->SetEnabled(true);
    SystemTimer->SetEnabled(true);
  }
}
