// The hint command (the computer searches the board for the human's rack and
// shows every placement it finds, one by one), the keys while it runs, and the
// quick look (the move check scores the laid tiles without committing them).
#include <exception>
#include <string>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "game/Routines.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Screen.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Cp1251.h"

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kLime = 0x00FF00;
constexpr std::uint8_t kUnlimitedHints = 11;
constexpr char kEsc = 27;

// The glow of a pressed button: four diagonal layers, then four straight ones
// at half the strength; a negative divisor lightens.
constexpr int kGlowDiagonal[4][2] = {{5, -5}, {-5, 5}, {-5, -5}, {5, 5}};
constexpr int kGlowStraight[4][2] = {{0, -5}, {0, 5}, {-5, 0}, {5, 0}};

void Glow(vcl::TImage* b, bool draw) {
  for (const auto& o : kGlowDiagonal) DrawShadow(b, b->Left() + o[0], b->Top() + o[1], -512, draw);
  for (const auto& o : kGlowStraight) DrawShadow(b, b->Left() + o[0], b->Top() + o[1], -1024, draw);
}

// The button's own drop shadow, on the side of the window it stands in.
constexpr int kDropShadow[3][2] = {{2, 3}, {3, 5}, {5, 7}};

void DropShadow(vcl::TImage* b, bool draw) {
  const int side = b->Left() > 400 ? 1 : -1;
  for (const auto& s : kDropShadow) DrawShadow(b, b->Left() + side * s[0], b->Top() + s[1], 512, draw);
}

void SetButtonPicture(vcl::TImage* b, std::size_t index) {
  if (index < ButtonBitmaps.size() && ButtonBitmaps[index]) b->Picture().Assign(ButtonBitmaps[index]);
  b->Repaint();
}

void PlaceAtCorner(vcl::TForm* w, const vcl::TForm* main) {
  if (w) w->SetBounds(main->Left(), main->Top(), w->Width(), w->Height());
}

}  // namespace

void TMainScreen::HintButtonClick(vcl::TObject* Sender) { N33Click(Sender); }

void TMainScreen::N33Click(vcl::TObject*) {
  if (MovingTile) return;
  if (GamePhase == 14) {
    SkipRequested = true;
    HintKeyPressed = true;
    return;
  }
  // Only the human's turn against the computer has hints to offer.
  if (GamePhase != 12 || GameStopped || GameMode != 0 || CurrentPlayer != 1) return;
  if (!Commands.MayStart()) return;
  const TCommandGate::Hold command(Commands);

  HintButtonImage = HintButton;
  BusyCursor = vcl::crHourGlass;
  SetButtonPicture(HintButton, 1);
  DropShadow(HintButton, false);
  Glow(HintButton, true);

  // The hint of this turn is taken before the search; a search that fails
  // gives it back with its captions.
  const bool hintWasUsed = HintUsed;
  const std::uint8_t hintsBefore = HintsLeft;
  const std::string menuCaption = N33->Caption(), buttonHint = HintButton->Hint();
  if (!HintUsed) {
    const std::string n = rtl::Ansi("Кнопочка \"Подсказка\"");
    if (HintsLeft > 0 && HintAllowance < kUnlimitedHints) {
      --HintsLeft;
      const std::string left = std::to_string(HintsLeft);
      N33->SetCaption(rtl::Ansi("Подсказка     (") + left + ")");
      HintButton->SetHint(n + "\r" + rtl::Ansi("Осталось подсказок - ") + left + " ");
    } else {
      N33->SetCaption(rtl::Ansi("Подсказка"));
      HintButton->SetHint(n);
    }
  }

  PlaceAtCorner(ErrorWindow, this);
  RecallLaidTiles();
  UnmarkRack();
  GamePhase = 14;
  SkipRequested = false;
  ShowStatus(rtl::Ansi("\"ESC\" – ПРЕРВАТЬ ПОДСКАЗКУ !"), kTeal);
  const std::uint8_t strength = Intellect;
  Intellect = 3;
  for (vcl::TMenuItem* m : {N1, N30, N11}) m->SetEnabled(false);
  s_button->SetEnabled(false);
  l_button->SetEnabled(false);
  HintUsed = true;

  // What was set for the search goes back when it ends: the save and
  // restore pictures (step 10), the clock the search stopped (12), the scan
  // markers, the strength and the break-off request (14); then the player's
  // move comes back (16, 17).
  auto enableSaving = [this] {
    s_button->SetEnabled(true);
    l_button->SetEnabled(true);
  };
  auto restartClock = [this] {
    if (!MoveTimeLimit) return;
    Clock1Label->Font().SetColor(ClockMinutes == 0 && ClockSeconds < 20 ? kRed : kLime);
    Clock1Label->Repaint();
    MoveTimer->SetEnabled(true);
  };
  auto endSearch = [this, strength] {
    Marker1->Hide();
    Marker2->Hide();
    Intellect = strength;
    SkipRequested = false;
  };
  auto backToMove = [this] {
    GamePhase = 12;
    for (vcl::TMenuItem* m : {N1, N30, N11}) m->SetEnabled(true);
    ShowStatus(MovePrompt(), kTeal);
    SetButtonPicture(HintButton, 0);
    HintButton->Show();
    Glow(HintButton, false);
    DropShadow(HintButton, true);
    SetScreenCursor(vcl::crArrow);
    BusyCursor = vcl::crArrow;
  };
  // Every placement the search offered, for the deduction when one is laid.
  auto keepOffered = [this] { Hints.insert(Hints.end(), VirtOpp::Candidates.begin(), VirtOpp::Candidates.end()); };
  // Only this search's words are the hint's, also when it fails before
  // offering any.
  VirtOpp::Candidates.clear();
  {
    // A search left by an error (a dictionary that cannot be read) puts all
    // of it back before the error reaches its box: the game must not stay in
    // the search phase at the highest strength with its menus disabled. The
    // words it has already shown were seen, so they are kept for the
    // deduction and the hint that showed them stays spent; a search that
    // showed none costs nothing.
    const OnError searchFailed([&] {
      if (VirtOpp::Candidates.empty()) {
        HintUsed = hintWasUsed;
        HintsLeft = hintsBefore;
        N33->SetCaption(menuCaption);
        HintButton->SetHint(buttonHint);
      } else {
        keepOffered();
      }
      enableSaving();
      restartClock();
      endSearch();
      backToMove();
    });
    ComputerMove(1, 2, GameStopped);
  }

  enableSaving();
  keepOffered();
  restartClock();
  if (SkipRequested) RecallLaidTiles();
  endSearch();
  if (GameStopped) {
    EndGame();
    return;
  }
  backToMove();
}

bool TMainScreen::HintKeyPress(char& Key) {
  if (GamePhase != 14) return false;
  if (Key == kEsc) SkipRequested = true;
  HintKeyPressed = true;
  Key = 0;
  return true;
}

void TMainScreen::PreviewButtonClick(vcl::TObject* Sender) {
  if (GamePhase == 14) {
    HintKeyPressed = true;
    return;
  }
  N34Click(Sender);
}

void TMainScreen::N34Click(vcl::TObject*) {
  if (MovingTile) return;
  if (GamePhase == 14) {
    HintKeyPressed = true;
    return;
  }
  if (GamePhase != 12 || GameStopped || !Commands.MayStart()) return;
  const TCommandGate::Hold command(Commands);

  SetScreenCursor(vcl::crHourGlass);
  PreviewButton->SetEnabled(false);
  ShowStatus(rtl::Ansi("ИДЕТ ПРЕДВАРИТЕЛЬНЫЙ АНАЛИЗ ХОДА..."), kTeal);
  DropShadow(PreviewButton, false);
  Glow(PreviewButton, true);
  const bool second = CurrentPlayer == 2;
  SetButtonPicture(PreviewButton, second ? 5 : 3);
  PlaceAtCorner(StarWindow, this);
  PlaceAtCorner(ErrorWindow, this);

  const bool hintUsed = HintUsed;
  QuickLook = true;
  // A quick look costs no time: the clock stands and then goes on as it was.
  const bool clockRan = MoveTimer->Enabled();
  if (MoveTimeLimit) MoveTimer->SetEnabled(false);
  // Steps 7 to 10: the word frames free again, the clock, the quick-look
  // flag and the hint mark as they were, the button, the prompt, the arrow.
  auto lookDone = [&] {
    for (vcl::TShape* f : SelectShapes) f->SetHint("");
    if (MoveTimeLimit) MoveTimer->SetEnabled(clockRan);
    QuickLook = false;
    HintUsed = hintUsed;
    Glow(PreviewButton, false);
    DropShadow(PreviewButton, true);
    SetButtonPicture(PreviewButton, second ? 4 : 2);
    ShowStatus(MovePrompt(), kTeal);
    SetScreenCursor(vcl::crArrow);
    PreviewButton->SetEnabled(true);
  };
  {
    // A check left by an error (a dictionary that cannot be read) ends the
    // quick look the same way before the error reaches its box; else the
    // flag would leave every command dead.
    const OnError lookFailed(lookDone);
    // A quick look changes no score, so the player passed makes no difference.
    CheckPlayerMove(1, GameStopped);
  }
  lookDone();
  if (GameStopped) EndGame();
}

void TMainScreen::BindHintEvents() {
  N33->OnClick = [this](vcl::TObject* s) { N33Click(s); };
  HintButton->OnClick = [this](vcl::TObject* s) { HintButtonClick(s); };
  N34->OnClick = [this](vcl::TObject* s) { N34Click(s); };
  PreviewButton->OnClick = [this](vcl::TObject* s) { PreviewButtonClick(s); };
  for (vcl::TImage* t : TileImages)
    t->OnMouseUp = [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x, int y) {
      RightMBClick(s, b, sh, x, y);
    };
  // The keys of a running hint search come before every other key handler.
  vcl::TKeyPressEvent other = OnKeyPress;
  OnKeyPress = [this, other](vcl::TObject* s, char& key) {
    if (HintKeyPress(key)) return;
    if (other) other(s, key);
  };
}
