// THallFame: the hall of fame. The leader large with his portrait, places
// 2..7 as a list, a bar on the place just entered, twinkling stars; it
// closes with 1 on its button, Esc or Enter.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "mainwindow/MainState.h"
#include "mainwindow/Settings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RxAnimated.h"
#include "platform/vcl/Timer.h"

// The score a place shows: "1" when its High begins with "1", then its Low.
std::string HallScoreText(const THallEntry& e);

class THallFame : public vcl::TForm {
 public:
  explicit THallFame(vcl::TComponent* owner);
  ~THallFame() override;

  // Tag: the place (1..7) of the entry just made; set back to 0 on closing.
  vcl::TShape* SelectBar;
  vcl::TImage* LeaderImage;
  vcl::TLabel* LeaderName;
  vcl::TRxLabel* HallNumber;
  vcl::TRxLabel* HallList;
  vcl::TRxLabel* HallPoints;
  vcl::TRxLabel* NoList;
  vcl::TRxGIFAnimator* X_Button;
  vcl::TTimer* AnimTimer2;  // on while the window shows; drives nothing
  // Star[1]..Star[25]; there is no star 9 (Star[0] and Star[9] are null).
  std::array<vcl::TAnimatedImage*, 26> Star{};
  // The star strip, present only while the window shows.
  vcl::TBitmap* StarFlashBitmap = nullptr;

  void FormCreate(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void FormPaint(vcl::TObject* Sender);
  void FormKeyPress(vcl::TObject* Sender, char& Key);
  void X_ButtonClick(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);

  // Each star's frame interval (0: the animation's default) and the number of
  // frames its strip is cut into.
  struct StarSpec {
    int number, left, top, interval, frames;
  };
  static const std::array<StarSpec, 24> kStars;

  // The line pitch of the list of places 2..7, and where the bar of place p
  // (2..7) stands.
  static constexpr int kLinePitch = 24;
  static constexpr int BarTop(int place) { return (place - 2) * kLinePitch + 240; }

 private:
  void ShowLeaderPortrait(const std::string& name);
};

// The table shown is HallOfFame (mainwindow/Settings.h); the background is
// HallFameBitmap, which the main window loads and frees (mainwindow/MainState.h).
extern THallFame* HallFame;
