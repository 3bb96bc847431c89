// The status line, the message and question window, pauses, tile flights and
// the other helpers through which the rules talk to the player.
#include "game/ProcsUi.h"

#include <memory>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Win.h"

// Reaches labels, timers and windows through null checks, so the rules can call on them before
// they exist. Status texts go through PutStatus, while beforeDraw and loadingShown keep track of
// what a draw prompt covers, until the next ordinary text clears both. Messages and questions
// share one modal window that is shifted, shown and then put back. Tile flights are timed by
// Delay, which pumps messages and gives up early once SkipRequested or GameStopped is set.
void ProcessMessages() {
  if (vcl::Application) vcl::Application->ProcessMessages();
}

void SetScreenCursor(vcl::TCursor cursor) {
  if (vcl::Screen) vcl::Screen->SetCursor(cursor);
}

void SetTimerEnabled(vcl::TTimer* timer, bool on) {
  if (timer) timer->SetEnabled(on);
}

// A zero handle stands for no sample and is ignored, as is every call while SoundEffects is off.
void PlaySample(audio::Handle Sample) {
  if (SoundEffects && Sample) audio::SamplePlay(Sample);
}

namespace {

// The status line before the draw prompt that shows, if one does.
std::optional<TStatusText> beforeDraw;
// True from ShowLoadingStatus until the next ShowStatus; draw prompts leave it alone.
bool loadingShown = false;

void PutStatus(std::string_view Text, TColor Color) {
  if (StatusLabel) StatusLabel->Font().SetColor(Color);
  for (vcl::TLabel* l : {StatusLabel, StatusLabel2, StatusLabel3})
    if (l) l->SetCaption(std::string(Text));
  // Repaint draws at once, so the text is visible even if the caller works on without pumping
  // messages.
  for (vcl::TLabel* l : {StatusLabel, StatusLabel2, StatusLabel3})
    if (l) l->Repaint();
}

}  // namespace

void ShowStatus(std::string_view Text, TColor Color) {
  beforeDraw.reset();
  loadingShown = false;
  PutStatus(Text, Color);
}

void ShowLoadingStatus(std::string_view Text, TColor Color) {
  ShowStatus(Text, Color);
  // Must follow ShowStatus, which clears the flag.
  loadingShown = true;
}

void ShowDrawStatus(std::string_view Text, TColor Color) {
  // Only the first of several draw prompts in a row saves the line; a later one would save the
  // earlier prompt instead.
  if (!beforeDraw) {
    beforeDraw.emplace();
    if (StatusLabel) {
      // A loading text is not kept for later, though its colour is.
      if (!loadingShown) beforeDraw->Text = StatusLabel->Caption();
      beforeDraw->Color = StatusLabel->Font().Color();
    }
  }
  PutStatus(Text, Color);
}

std::optional<TStatusText> StatusBeforeDraw() { return beforeDraw; }

std::string MovePrompt() {
  std::string name;
  if (CurrentPlayer >= 1 && CurrentPlayer <= 4) name = Players[CurrentPlayer].Name.str();
  return rtl::Ansi("ВАШ ХОД, ") + name + rtl::Ansi(", СОСТАВЛЯЙТЕ СЛОВО !");
}

namespace {

// Shows the window moved by (DX, DY) with the veil behind it, and puts both
// back afterwards; returns the modal result.
int ShowErrorWindow(std::uint16_t DX, std::uint16_t DY) {
  TErrorWindow* w = ErrorWindow;
  const int oldLeft = w->Left(), oldTop = w->Top();
  if (ShadowForm) {
    // DX and DY are added to the window's resting place, and the veil lies 7 pixels further: Left
    // 100 with DX 240 puts the window at 340 and the veil at 347.
    ShadowForm->SetBounds(oldLeft + DX + 7, oldTop + DY + 7, w->Width(), w->Height());
    ShadowForm->Show();
  }
  w->SetBounds(oldLeft + DX, oldTop + DY, w->Width(), w->Height());
  // On return the window is still shifted and the veil still up; the caller ends with
  // RestoreErrorWindow.
  const int result = w->ShowModal();
  return result;
}

void RestoreErrorWindow(int oldLeft, int oldTop) {
  ErrorWindow->SetBounds(oldLeft, oldTop, ErrorWindow->Width(), ErrorWindow->Height());
  if (ShadowForm) ShadowForm->Hide();
}

}  // namespace

void ShowMessageAt(std::uint16_t DX, std::uint16_t DY, std::string_view Text) {
  SetScreenCursor(vcl::crDefault);
  if (!QuickLook && !HintUsed && !GameStopped && !DemoMode) ShowStatus(rtl::Ansi("Я В НЕДОУМЕНИИ..."), kTeal);
  TErrorWindow* w = ErrorWindow;
  if (!w) return;
  // Taken before the window moves: offsets count from this place, so without the restore each
  // message would drift further.
  const int oldLeft = w->Left(), oldTop = w->Top();
  w->Text->Font().SetColor(0x5959FF);
  w->Text->SetCaption(std::string(Text));
  w->Text_Shadow->SetCaption(std::string(Text));
  w->SetTag(1);
  w->X_Button->SetHint(rtl::Ansi("Убрать замечание!"));
  w->V_Button->SetVisible(false);
  ShowErrorWindow(DX, DY);
  if (!GameStopped && !DemoMode) ShowStatus(MovePrompt(), kTeal);
  RestoreErrorWindow(oldLeft, oldTop);
}

bool AskQuestionAt(std::uint16_t DX, std::uint16_t DY, std::string_view Text) {
  SetScreenCursor(vcl::crDefault);
  TErrorWindow* w = ErrorWindow;
  // Without a window the answer counts as no.
  if (!w) return false;
  const int oldLeft = w->Left(), oldTop = w->Top();
  w->Text->Font().SetColor(0xFFFFFF);
  w->Text->SetCaption(std::string(Text));
  w->Text_Shadow->SetCaption(std::string(Text));
  w->SetTag(2);
  w->X_Button->SetHint(rtl::Ansi("Пожалуй, нет!"));
  w->V_Button->SetVisible(true);
  const int result = ShowErrorWindow(DX, DY);
  RestoreErrorWindow(oldLeft, oldTop);
  return result == vcl::mrYes;
}

void Delay(std::uint16_t Ms) {
  auto stop = [] { return SkipRequested || GameStopped; };
  // A skipped pause still pumps messages once, so a loop of short pauses keeps the program
  // responsive.
  if (stop()) {
    ProcessMessages();
    return;
  }
  vcl::PumpWait(Ms, stop);
}

std::function<void(std::uint16_t)> DemoPauseHandler;

void DemoPause(std::uint16_t Ms) {
  if (DemoPauseHandler)
    DemoPauseHandler(Ms);
  else
    Delay(Ms);
}

void MoveTileAnimated(std::uint8_t Player, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                      std::uint16_t Y2) {
  vcl::TImage* tile = nullptr;
  // The tile is found by its exact top left corner; Tag -1 marks one that ExchangeLetters has put
  // back, which must not fly.
  for (vcl::TImage* t : TileImages)
    if (t && t->Left() == X1 && t->Top() == Y1 && t->Tag() != -1) {
      tile = t;
      break;
    }
  if (!tile) return;
  MovingTile = tile;
  tile->BringToFront();
  const int x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
  if (x1 != x2) {
    const int step = x2 >= x1 ? 25 : -25;
    for (int x = x1; x2 >= x1 ? x < x2 : x > x2; x += step) {
      // The straight line through both ends, solved for y: from (100, 50) to (200, 150), x = 125
      // gives (12500 - 15000 + 10000) / 100 = 75. The division needs x1 != x2; a vertical move
      // skips the loop and jumps.
      const int y = ((y2 - y1) * x - y2 * x1 + x2 * y1) / (x2 - x1);
      tile->SetBounds(x, y, tile->Width(), tile->Height());
      tile->Repaint();
      Delay(8);
    }
  }
  // Steps of 25 rarely meet the target exactly, and the loop stops short of it, so the end
  // position is set here.
  tile->SetBounds(x2, y2, tile->Width(), tile->Height());
  MovingTile = nullptr;
}

namespace {
void SetBoardTilesVisible(bool on) {
  if (GamePhase == 13) return;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y)
      if (vcl::TImage* t = CellImage(x, y)) t->SetVisible(on);
}
}  // namespace

void HideBoardTiles() { SetBoardTilesVisible(false); }
void ShowBoardTiles() { SetBoardTilesVisible(true); }

void SetMidiVolume(std::uint32_t Volume) { audio::MidiOutSetVolume(Volume); }

vcl::TRegion BitmapToRegion(vcl::TBitmap& Bitmap, TColor TransparentColor) {
  std::unique_ptr<vcl::TRegion> region = win::BitmapToRegion(Bitmap, TransparentColor);
  return region ? *region : vcl::TRegion();
}
