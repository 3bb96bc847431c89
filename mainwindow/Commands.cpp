// The move and exchange commands, taking back the exchange marks and the
// tiles laid in this turn, the blinking, and the game's event bindings.
#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "game/Routines.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "platform/rtl/Cp1251.h"

namespace {

// Turns the players' clicks into finished turns. Both commands take one path: refuse while a tile
// is carried, the game is stopped or another command holds the gate, then hold the gate, show the
// button pressed, do the work and hand over with NextTurn. In phase 14, the hint search, a click
// only sets HintKeyPressed. The blink timer finds its tiles by the rack's Marked flags and by
// picture tags above 600, so the code that unmarks or recalls a tile resets that state and the
// picture together.
constexpr TColor kGrey = 0x808080;
constexpr TColor kSilver = 0xC0C0C0;
constexpr int kFastBlink = 250, kSlowBlink = 500;

void PlaceAtCorner(vcl::TForm* w, const vcl::TForm* main) {
  if (w) w->SetBounds(main->Left(), main->Top(), w->Width(), w->Height());
}

}  // namespace

// The stem and the player's number make both file names: "Go!_" for player 2 gives
// GRAFIX\Go!_2p.bmp for the pressed look and GRAFIX\Go!_2.bmp for the normal one. Any other stem
// selects a change button. The caller waits the 300 ms out.
void TMainScreen::PressButton(const char* Stem) {
  vcl::TImage* b = nullptr;
  if (std::string_view(Stem) == "Go!_")
    b = CurrentPlayer == 2 ? GoButton2 : GoButton1;
  else
    b = CurrentPlayer == 2 ? ChangeButton2 : ChangeButton1;
  const std::string file = std::string("GRAFIX\\") + Stem + std::to_string(CurrentPlayer);
  b->Picture().LoadFromFile(file + "p.bmp");
  b->Repaint();
  Delay(300);
  b->Picture().LoadFromFile(file + ".bmp");
  b->Repaint();
}

void TMainScreen::FreeWordFrames() {
  for (vcl::TShape* f : SelectShapes) delete f;
  SelectShapes.clear();
  // Reset along with the shapes, so that nothing follows a pointer to a deleted frame.
  LastSelectShape = nullptr;
  LastFrameTile = nullptr;
  for (auto& column : WordMarks)
    for (std::uint8_t& m : column) m = 0;
}

void TMainScreen::GoButton1Click(vcl::TObject* Sender) {
  if (GamePhase == 14) {
    HintKeyPressed = true;
    return;
  }
  if (MovingTile || GameStopped || !Commands.MayStart()) return;
  const TCommandGate::Hold command(Commands);
  // Null when the sender is not a picture; the check then runs with no button to disable.
  auto* clicked = dynamic_cast<vcl::TImage*>(Sender);
  // Steps 5 and 6 after the check: the arrow, the button, and the word
  // frames free for the next reading.
  auto checked = [&] {
    SetScreenCursor(vcl::crDefault);
    if (clicked) clicked->SetEnabled(true);
    for (vcl::TShape* f : SelectShapes) f->SetHint("");
  };
  if (clicked) clicked->SetEnabled(false);
  {
    // On its way to the error box the error (a button picture or a
    // dictionary that cannot be read) must not leave the button dead nor a
    // frame used up: the player mends the cause and presses again.
    const OnError checkFailed(checked);
    PressButton("Go!_");
    UnmarkRack();
    PlaceAtCorner(StarWindow, this);
    PlaceAtCorner(ErrorWindow, this);
    ScoreLabel = CurrentPlayer == 2 ? Score2 : Score1;
    ScoreImage = CurrentPlayer == 2 ? ScoreDisplay2 : ScoreDisplay1;
    HintButtonImage = HintButton;
    SetScreenCursor(vcl::crHourGlass);
    CheckPlayerMove(CurrentPlayer, GameStopped);
  }
  checked();
  // Tested before MoveAccepted: a game stopped during the check goes to EndGame whatever became of
  // the move.
  if (GameStopped) {
    EndGame();
    return;
  }
  // A refused move leaves without freeing the frames or passing the turn, so the player can
  // correct it and press again.
  if (!MoveAccepted) return;

  FreeWordFrames();
  HintUsed = false;
  MoveAccepted = false;
  NextTurn(CurrentPlayer, 0);
  // NextTurn works in two stages. With automatic letter choice the second follows at once;
  // otherwise the turn stays in phase 13 while the player picks.
  if (AutoLetterChoice) {
    NextTurn(CurrentPlayer, 1);
    if (GameStopped) return;
    ShowStatus(MovePrompt(), kTeal);
    if (GameMode == 1 && MoveTimeLimit) StartMoveClock(CurrentPlayer);
  } else if (GamePhase == 13 && (CountEmptyRackSlots(CurrentPlayer) == 0 || !FieldHasTile(true))) {
    // Nothing left to pick from: the rack stays short and the turn goes on.
    LettersPicked();
  }
}

void TMainScreen::ChangeButton1Click(vcl::TObject*) {
  if (GamePhase == 14) {
    HintKeyPressed = true;
    return;
  }
  if (MovingTile || GameStopped || !Commands.MayStart()) return;
  const TCommandGate::Hold command(Commands);
  // The press is shown before the marks are checked, so an exchange with nothing marked moves the
  // button too.
  PressButton("Cng!_");
  PlaceAtCorner(ErrorWindow, this);

  bool anyMarked = false;
  for (const TRackTile& s : Racks[CurrentPlayer]) anyMarked = anyMarked || s.Marked;
  if (!anyMarked) {
    // The clock pauses for the message and runs again only if it ran before.
    const bool clockRan = MoveTimer->Enabled();
    if (MoveTimeLimit) {
      MoveTimer->SetEnabled(false);
      HideBoardTiles();
    }
    PlaySample(SndError);
    ShowMessageAt(240, 200, rtl::Ansi("ВЫ НЕ ОТМЕТИЛИ ДЛЯ ЗАМЕНЫ НИ ОДНОЙ БУКВЫ"));
    if (MoveTimeLimit) {
      if (clockRan) MoveTimer->SetEnabled(true);
      ShowBoardTiles();
    }
    return;
  }
  // With Passes at 4 the exchange goes on unasked; from 5 the player must confirm, and a refusal
  // ends the game.
  if (Players[CurrentPlayer].Passes > 4 &&
      !AskQuestionAt(240, 200, rtl::Ansi("СДЕЛАНО СЛИШКОМ МНОГО ЗАМЕН ПОДРЯД. ЖЕЛАЕТЕ ПРОДОЛЖАТЬ ПАРТИЮ ?"))) {
    EndGame();
    return;
  }

  // Placed after the early returns, so an exchange refused for want of marks leaves the laid tiles
  // on the board.
  RecallLaidTiles();
  FreeWordFrames();
  HintUsed = false;
  MoveTimer->SetEnabled(false);
  if (MoveTimeLimit) {
    Time1->Font().SetColor(kGrey);
    Time2->Font().SetColor(kGrey);
  }
  ExchangeLetters(CurrentPlayer, GameStopped);
  if (GameStopped) {
    EndGame();
    return;
  }
  NextTurn(CurrentPlayer, 0);
  if (AutoLetterChoice) {
    NextTurn(CurrentPlayer, 1);
    if (GameStopped) return;
    ShowStatus(MovePrompt(), kTeal);
    if (GameMode == 1 && MoveTimeLimit) StartMoveClock(CurrentPlayer);
  } else if (GamePhase == 13 && (CountEmptyRackSlots(CurrentPlayer) == 0 || !FieldHasTile(true))) {
    LettersPicked();
  }
}

// On an odd beat FlashTimerTimer leaves a marked tile's picture empty. Clearing the mark alone
// could leave the tile invisible, so its face is assigned again from the letter.
void TMainScreen::UnmarkRack() {
  if (CurrentPlayer < 1 || CurrentPlayer > 2) return;
  for (TRackTile& s : Racks[CurrentPlayer]) {
    if (!s.Marked) continue;
    s.Marked = 0;
    if (vcl::TImage* t = TileImageAt(s.Image)) {
      if (vcl::TPicture* p = TilePicture(0, s.Letter)) t->Picture().Assign(p);
      t->Repaint();
    }
  }
}

// WorkLetter set while Letter is still blank means a tile laid in this turn. Cells with both set
// belong to earlier moves and stay.
void TMainScreen::RecallLaidTiles() {
  for (int y = 1; y <= 15; ++y)
    for (int x = 1; x <= 15; ++x) {
      TBoardCell& c = Board[x][y];
      if (c.WorkLetter == kBlank || c.Letter != kBlank) continue;
      // The tag drops to the player's number and the picture is shown before the flight; a tile
      // caught on a hidden beat would otherwise stay hidden and go on blinking.
      if (vcl::TImage* t = CellImage(x, y); t && t->Tag() > 600) {
        t->SetTag(CurrentPlayer);
        t->Show();
      }
      FlyTileToRack(12, CurrentPlayer, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
      c.WorkLetter = kBlank;
      c.Image = -1;
    }
}

// The form's own Tag counts the beats up to 1000 and then restarts at 0; odd beats hide, even
// beats show. The groups overwrite each other's interval: a marked rack tile asks for 250 ms, but
// a laid tile without the star hint, met afterwards, makes it 500.
void TMainScreen::FlashTimerTimer(vcl::TObject*) {
  const bool odd = Tag() % 2 == 1;
  int interval = 0;
  if (CurrentPlayer >= 1 && CurrentPlayer <= 2)
    for (const TRackTile& s : Racks[CurrentPlayer]) {
      vcl::TImage* t = s.Marked ? TileImageAt(s.Image) : nullptr;
      if (!t) continue;
      interval = kFastBlink;
      if (odd) {
        t->Picture().Clear();
      } else if (vcl::TPicture* p = TilePicture(0, s.Letter)) {
        t->Picture().Assign(p);
      }
      t->Repaint();
    }
  for (vcl::TImage* t : TileImages) {
    if (t->Tag() <= 600) continue;
    interval = !t->Hint().empty() && static_cast<std::uint8_t>(t->Hint()[0]) == kStar ? kFastBlink : kSlowBlink;
    t->SetVisible(!odd);
    t->Update();
  }
  if (BlinkStars && AllowStarReplace)
    for (vcl::TImage* t : TileImages) {
      if (t->Tag() != -2 || t->HelpContext() != 1) continue;
      interval = kSlowBlink;
      DrawStarMark(t, odd ? kSilver : vcl::clWhite);
      t->Repaint();
    }
  SetTag(Tag() >= 1000 ? 0 : Tag() + 1);
  // Zero means that nothing blinks, and the timer keeps its last period.
  if (interval != 0 && interval != FlashTimer->Interval()) FlashTimer->SetInterval(interval);
}

// BindHintEvents wraps whatever OnKeyPress the form has at that moment. A key handler assigned
// later would replace the wrapper and cut off the keys of a running hint search.
void TMainScreen::BindPlayEvents() {
  auto mmove = [this](vcl::TObject* s, vcl::TShiftState sh, int x, int y) { MMove(s, sh, x, y); };
  for (vcl::TImage* t : TileImages) {
    t->OnClick = [this](vcl::TObject* s) { Click(s); };
    t->OnMouseMove = mmove;
  }
  OnClick = [this](vcl::TObject* s) { MainScreenImageClick(s); };
  OnMouseMove = mmove;
  OnMouseDown = [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, y);
  };
  // Only empty handlers are filled: a control with a mouse-move handler of its own keeps it.
  for (int i = 0; i < ControlCount(); ++i)
    if (vcl::TControl* c = Controls(i); !c->OnMouseMove) c->OnMouseMove = mmove;
  // The rack backgrounds let the mouse through to the form, where a tile
  // dropped on an empty slot lands.
  Slot7_1->SetEnabled(false);
  Slot7_2->SetEnabled(false);

  for (vcl::TImage* b : {GoButton1, GoButton2}) b->OnClick = [this](vcl::TObject* s) { GoButton1Click(s); };
  for (vcl::TImage* b : {ChangeButton1, ChangeButton2})
    b->OnClick = [this](vcl::TObject* s) { ChangeButton1Click(s); };
  auto againstComputer = [this](vcl::TObject* s) { N17Click(s); };
  auto twoPlayers = [this](vcl::TObject* s) { N18Click(s); };
  N17->OnClick = againstComputer;
  MenuButton1->OnClick = againstComputer;
  RxLabel1->OnClick = againstComputer;
  N18->OnClick = twoPlayers;
  MenuButton2->OnClick = twoPlayers;
  RxLabel2->OnClick = twoPlayers;
  FlashTimer->OnTimer = [this](vcl::TObject* s) { FlashTimerTimer(s); };
  PopupTimer->OnTimer = [this](vcl::TObject* s) { PopupTimerTimer(s); };
  BindHintEvents();
  BindRestoreEvents();
}
