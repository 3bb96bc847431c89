// TStarWindow: the choice of the letter a star tile stands for. Its Tag
// carries the chosen letter code when it closes with 6.
#pragma once

#include "platform/vcl/Forms.h"

class TStarWindow : public vcl::TForm {
 public:
  explicit TStarWindow(vcl::TComponent* owner);

  vcl::TLabel* Labels[32];  // Label1..Label32
  vcl::TRxGIFAnimator* X_Button;
  // The letter label under the mouse; a hidden stand-in before the first.
  vcl::TLabel* LitLabel = nullptr;

  void FormCreate(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void Label1MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
  void Label1Click(vcl::TObject* Sender);
  void StarWindowButtonClick(vcl::TObject* Sender);
  void FormKeyPress(vcl::TObject* Sender, char& Key);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void FormPaint(vcl::TObject* Sender);
};

extern TStarWindow* StarWindow;
extern vcl::TBitmap* StarWinBitmap;  // loaded by the main window
