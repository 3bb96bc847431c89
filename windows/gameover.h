// TSplashWindow: the game-over window. It names the winner (or a draw), plays
// the winner's animation and the banner over its background and the
// game-over sound, and closes with 7 on its button or Esc.
#pragma once

#include <array>
#include <memory>

#include "mainwindow/MainState.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"

class TSplashWindow : public vcl::TForm {
 public:
  explicit TSplashWindow(vcl::TComponent* owner);
  ~TSplashWindow() override;

  // Tag: the winner code set before showing (0 draw, 1 or 2 that player,
  // 5 the computer). Hint: "Showed" once shown in this game; a new game and a
  // restore empty it.
  vcl::TLabel* WinnerNameShadow;
  vcl::TLabel* WinnerName;
  vcl::TLabel* Label1;
  vcl::TLabel* NoWinnerShadow;
  vcl::TLabel* NoWinner;
  vcl::TImage* Winner;     // where the winner's frames are drawn
  vcl::TImage* WaveImage;  // the banner frame of the latest tick
  vcl::TRxGIFAnimator* X_Button;
  vcl::TTimer* AnimTimer1;  // runs while the window shows; drives nothing
  vcl::TTimer* AnimTimer2;  // the winner's animation
  vcl::TTimer* AnimTimer3;  // the banner; Tag 0 while it fades in, 1 looping

  void FormCreate(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void FormPaint(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void FormKeyPress(vcl::TObject* Sender, char& Key);
  void X_buttonClick(vcl::TObject* Sender);
  void AnimTimer1Timer(vcl::TObject* Sender);
  void AnimTimer2Timer(vcl::TObject* Sender);
  void AnimTimer3Timer(vcl::TObject* Sender);

  // The frame counters, kept between showings: PlayerFrame 1..6,
  // ComputerFrame 1..4 (0 before the first tick), WaveFrame of the banner.
  int PlayerFrame() const { return playerFrame_; }
  int ComputerFrame() const { return computerFrame_; }
  int WaveFrame() const { return waveFrame_; }
  // The picture of a winner's frame slot (1..6), null when the slot is empty.
  const vcl::TPicture* FrameSlot(int i) const;

 private:
  // A frame slot shows a picture this window loaded (own) or the winner's
  // portrait, which belongs to the main window.
  struct Slot {
    std::unique_ptr<vcl::TPicture> own;
    vcl::TPicture* shown = nullptr;
  };
  void ClearSlots();
  void DrawBanner(const char* stem);

  std::array<Slot, 6> gameOverFrames_;
  int playerFrame_ = 0;
  int computerFrame_ = 0;
  int waveFrame_ = 0;
};

// Its background is GameOverBitmap, which the main window loads and frees
// (mainwindow/MainState.h).
extern TSplashWindow* SplashWindow;

// Shows SplashWindow modally, moved 251 right and 200 down from where the
// caller placed it, with the veil behind it; the caller has set its texts and
// its Tag.
void ShowGameOverWindow();
