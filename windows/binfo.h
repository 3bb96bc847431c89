// TBonusInfo: the letter and cell values window. It stays on top of the game
// without stopping it, so the player can look up values while playing.
#pragma once

#include "platform/vcl/Vcl.h"

class TBonusInfo : public vcl::TForm {
 public:
  explicit TBonusInfo(vcl::TComponent* owner);
  ~TBonusInfo() override;

  // The picture of the values; exists from the first activation of a
  // showing until the window is closed.
  vcl::TBitmap* BonusInfoPicture = nullptr;

  void FormActivate(vcl::TObject* Sender);
  void FormPaint(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
};

extern TBonusInfo* BonusInfo;

// The main window's menu item "Ценность букв и ячеек" (N23), ticked while the
// window shows; closing the window unticks it. Set by the main window at
// start-up; while unset there is nothing to untick.
extern vcl::TMenuItem* BonusInfoMenuItem;
