/*
 * Runs the end-of-game window as a modal dialogue: ShowGameOverWindow places it and its veil, and
 * ShowModal blocks until the button or Esc sets a modal result. Activation loads the frames that
 * Tag calls for into gameOverFrames_, after which two timers draw straight onto the form's canvas,
 * one for the winner and one for the banner. The caller sets the texts and Tag before showing,
 * because activation reads both.
 */
#include "windows/gameover.h"

#include <optional>
#include <string>

#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "platform/rtl/Cp1251.h"

TSplashWindow* SplashWindow = nullptr;

namespace {

vcl::TLabel* MakeLabel(vcl::TForm* form, const char* name, int left, int top, vcl::TColor colour,
                       const char* fontName, int pixels, vcl::TFontStyles style) {
  auto* l = new vcl::TLabel(form);
  l->SetName(name);
  l->SetParent(form);
  l->SetTransparent(true);
  l->Font().SetName(fontName);
  l->Font().SetHeight(-pixels);
  l->Font().SetStyle(style);
  l->Font().SetColor(colour);
  l->SetLeft(left);
  l->SetTop(top);
  return l;
}

// A centred label of two lines: the winner's name and score, or the draw.
vcl::TLabel* MakeCentred(vcl::TForm* form, const char* name, int left, int top, int width, vcl::TColor colour,
                         int pixels) {
  vcl::TLabel* l =
      MakeLabel(form, name, left, top, colour, "Futuris Black", pixels, vcl::fsBold | vcl::fsItalic);
  l->SetAutoSize(false);
  l->SetAlignment(vcl::taCenter);
  // Three font heights hold the two lines: 60 pixels for the 20-pixel names, 111 for the 37-pixel
  // draw text.
  l->SetBounds(left, top, width, pixels * 3);
  return l;
}

vcl::TTimer* MakeTimer(vcl::TForm* form, const char* name, int interval) {
  auto* t = new vcl::TTimer(form);
  t->SetName(name);
  t->SetEnabled(false);
  t->SetInterval(interval);
  return t;
}

}  // namespace

TSplashWindow::TSplashWindow(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("SplashWindow");
  SetBorderStyle(vcl::bsNone);
  SetKeyPreview(true);
  SetColor(vcl::clNavy);
  SetClientWidth(308);
  SetClientHeight(222);

  Winner = new vcl::TImage(this);
  Winner->SetName("Winner");
  Winner->SetParent(this);
  // Same corner as the Draw call in AnimTimer2Timer (14, 86), so move both together. WaveImage
  // pairs with DrawBanner at 13, 22 in the same way.
  Winner->SetBounds(14, 86, 110, 110);
  Winner->SetVisible(false);
  WaveImage = new vcl::TImage(this);
  WaveImage->SetName("WaveImage");
  WaveImage->SetParent(this);
  WaveImage->SetBounds(13, 22, 282, 58);
  WaveImage->SetVisible(false);

  // Each shadow is created before its label, so it lies beneath, and sits 2 pixels right and 3
  // down: 137 against 135, 125 against 122.
  WinnerNameShadow = MakeCentred(this, "WinnerNameShadow", 137, 125, 160, vcl::clNavy, 20);
  WinnerName = MakeCentred(this, "WinnerName", 135, 122, 160, vcl::clWhite, 20);
  Label1 = MakeLabel(this, "Label1", 136, 98, vcl::clRed, "TagirCTT", 13, vcl::fsBold);
  Label1->SetCaption(rtl::Ansi("ПОБЕДИТЕЛЬ В ПАРТИИ"));
  NoWinnerShadow = MakeCentred(this, "NoWinnerShadow", 3, 90, 306, vcl::clNavy, 37);
  NoWinner = MakeCentred(this, "NoWinner", 1, 87, 306, vcl::clWhite, 37);
  NoWinnerShadow->SetVisible(false);
  NoWinner->SetVisible(false);

  X_Button = new vcl::TRxGIFAnimator(this);
  X_Button->SetName("X_Button");
  X_Button->SetParent(this);
  X_Button->SetBounds(259, 175, 33, 33);
  X_Button->SetHint(rtl::Ansi("Все понятно!"));
  X_Button->SetShowHint(true);
  X_Button->OnClick = [this](vcl::TObject* s) { X_buttonClick(s); };

  AnimTimer1 = MakeTimer(this, "AnimTimer1", 50);
  // At 150 ms a tick the six player frames take 900 ms a round and the four computer frames 600
  // ms.
  AnimTimer2 = MakeTimer(this, "AnimTimer2", 150);
  AnimTimer3 = MakeTimer(this, "AnimTimer3", 50);
  AnimTimer1->OnTimer = [this](vcl::TObject* s) { AnimTimer1Timer(s); };
  AnimTimer2->OnTimer = [this](vcl::TObject* s) { AnimTimer2Timer(s); };
  AnimTimer3->OnTimer = [this](vcl::TObject* s) { AnimTimer3Timer(s); };

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnPaint = [this](vcl::TObject* s) { FormPaint(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  OnKeyPress = [this](vcl::TObject* s, char& k) { FormKeyPress(s, k); };
  DoCreate();
}

TSplashWindow::~TSplashWindow() {
  // The timers' handlers use the frame slots: stop them before the members go.
  DestroyComponents();
}

void TSplashWindow::FormCreate(vcl::TObject*) { X_Button->LoadFromFile("GRAFIX\\ANIMATIO\\G_Button.gif"); }

// Slots are numbered from 1; 0, which AnimTimer2Timer passes when Tag names no winner, is out of
// range and gives null like an empty slot.
const vcl::TPicture* TSplashWindow::FrameSlot(int i) const {
  if (i < 1 || i > static_cast<int>(gameOverFrames_.size())) return nullptr;
  return gameOverFrames_[static_cast<std::size_t>(i - 1)].shown;
}

void TSplashWindow::ClearSlots() {
  for (Slot& s : gameOverFrames_) {
    s.shown = nullptr;
    s.own.reset();
  }
}

void TSplashWindow::FormActivate(vcl::TObject*) {
  AnimTimer1->SetEnabled(true);
  AnimTimer3->SetEnabled(true);
  // Tag 0 and waveFrame_ 0 restart the banner at its fade-in; the winner's counters are not reset
  // and go on from the last showing.
  AnimTimer3->SetTag(0);
  waveFrame_ = 0;
  Winner->Picture().Clear();
  WaveImage->Picture().Clear();
  WinnerNameShadow->SetCaption(WinnerName->Caption());
  NoWinnerShadow->SetCaption(NoWinner->Caption());

  // A missing frame must not cost the rest of the showing (the mark, the
  // sound, the other frames): the first error is reported once at the end.
  std::optional<std::string> error;
  ClearSlots();
  if (Tag() == 1 || Tag() == 2) {
    const TPlayer& p = Players[Tag()];
    std::string stem = p.Portrait.str();
    // The last character of the portrait name is dropped: a portrait "Yant1" gives the stem "Yant"
    // and the files Yantgo1.bmp to Yantgo6.bmp.
    if (!stem.empty()) stem.pop_back();
    vcl::TPicture* portrait = Tag() == 1 ? Player1Picture : Player2Picture;
    for (int i = 1; i <= 6; ++i) {
      AnimTimer2->SetEnabled(true);
      Slot& s = gameOverFrames_[static_cast<std::size_t>(i - 1)];
      s.own = std::make_unique<vcl::TPicture>();
      try {
        s.own->LoadFromFile("GRAFIX\\Animatio\\" + stem + "go" + std::to_string(i) + ".bmp");
        s.shown = s.own.get();
      } catch (const std::exception&) {
        // Without its frames the winner shows his portrait in their place.
        s.own.reset();
        s.shown = portrait;
      }
    }
  } else if (Tag() == 5) {
    // The computer has four frames, so slots 5 and 6 stay empty. A draw (Tag 0) takes neither
    // branch and does not start AnimTimer2.
    for (int i = 1; i <= 4; ++i) {
      AnimTimer2->SetEnabled(true);
      Slot& s = gameOverFrames_[static_cast<std::size_t>(i - 1)];
      s.own = std::make_unique<vcl::TPicture>();
      try {
        s.own->LoadFromFile("GRAFIX\\Animatio\\pcgo" + std::to_string(i) + ".bmp");
        s.shown = s.own.get();
      } catch (const std::exception& e) {
        s.own.reset();
        if (!error) error = e.what();
      }
    }
  }
  SetHint("Showed");
  PlaySample(SndGameOver);
  if (error) vcl::Application->ShowException(*error);
}

void TSplashWindow::FormPaint(vcl::TObject*) {
  if (GameOverBitmap) Canvas().Draw(0, 0, *GameOverBitmap);
}

void TSplashWindow::AnimTimer1Timer(vcl::TObject*) {}

void TSplashWindow::AnimTimer2Timer(vcl::TObject*) {
  // Both counters step at each tick whoever won, wrapping from 4 to 1 and from 6 to 1; Tag then
  // picks one of them.
  computerFrame_ = computerFrame_ >= 4 ? 1 : computerFrame_ + 1;
  playerFrame_ = playerFrame_ >= 6 ? 1 : playerFrame_ + 1;
  int frame = 0;
  if (Tag() == 1 || Tag() == 2) frame = playerFrame_;
  if (Tag() == 5) frame = computerFrame_;
  // An empty slot (a computer frame that failed to load) leaves the last
  // frame standing.
  const vcl::TPicture* pic = FrameSlot(frame);
  // FormPaint redraws just the background, so a repaint wipes this frame until a later tick draws
  // the next one.
  if (pic && pic->Graphic() && !pic->Graphic()->Empty()) Canvas().Draw(14, 86, *pic->Graphic());
  Winner->Refresh();
}

// waveFrame_ completes the file name, so the caller must set it to 1..5 first: stem "goblur" with
// 3 reads goblur3.bmp.
void TSplashWindow::DrawBanner(const char* stem) {
  try {
    WaveImage->Picture().LoadFromFile(std::string("GRAFIX\\ANIMATIO\\") + stem + std::to_string(waveFrame_) +
                                      ".bmp");
  } catch (...) {
    // Frames are read at the tick that shows them: without this the same
    // missing file would raise a new error box every 50 ms.
    AnimTimer3->SetEnabled(false);
    throw;
  }
  Canvas().Draw(13, 22, WaveImage->Picture().Bitmap());
}

// Ticks 1 to 5 draw goblur1 to goblur5. Tick 6 draws nothing but sets the counter to 0 and Tag to
// 1, so tick 7 starts with gowave1 and the loop runs 1 to 5 from there.
void TSplashWindow::AnimTimer3Timer(vcl::TObject*) {
  if (AnimTimer3->Tag() == 0) {
    ++waveFrame_;
    if (waveFrame_ < 6) {
      DrawBanner("goblur");
    } else {
      waveFrame_ = 0;
      AnimTimer3->SetTag(1);
    }
  } else {
    waveFrame_ = waveFrame_ >= 5 ? 1 : waveFrame_ + 1;
    DrawBanner("gowave");
  }
}

void TSplashWindow::X_buttonClick(vcl::TObject*) {
  // Portrait pictures in the slots belong to the main window; only the
  // frames loaded here are freed.
  ClearSlots();
  AnimTimer1->SetEnabled(false);
  AnimTimer2->SetEnabled(false);
  Winner->SetVisible(false);
  // Ends ShowModal; FormClose then stops the sound and the banner timer, which is still running
  // here.
  SetModalResult(vcl::mrNo);
}

void TSplashWindow::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  if (SoundEffects) audio::SampleStop(SndGameOver);
  AnimTimer1->SetEnabled(false);
  AnimTimer2->SetEnabled(false);
  AnimTimer3->SetEnabled(false);
}

void TSplashWindow::FormKeyPress(vcl::TObject*, char& Key) {
  if (Key == 27) X_buttonClick(X_Button);
}

void ShowGameOverWindow() {
  TSplashWindow* w = SplashWindow;
  if (!w) return;
  SetScreenCursor(vcl::crArrow);
  // The offset is added to the present place, so the caller must place the window before each
  // call: from 100, 50 it moves to 351, 250, and a second call without placing would take it on to
  // 602, 450. The veil goes 7 pixels further right and down.
  w->SetBounds(w->Left() + 251, w->Top() + 200, w->Width(), w->Height());
  if (ShadowForm) {
    ShadowForm->SetBounds(w->Left() + 7, w->Top() + 7, w->Width(), w->Height());
    ShadowForm->Show();
  }
  w->ShowModal();
  if (ShadowForm) ShadowForm->Hide();
}
