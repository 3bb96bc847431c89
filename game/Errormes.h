// TErrorWindow: the message and question window (Tag 1 message, 2 question).
#pragma once

#include "platform/vcl/Forms.h"

class TErrorWindow : public vcl::TForm {
 public:
  explicit TErrorWindow(vcl::TComponent* owner);

  vcl::TLabel* Text_Shadow;
  vcl::TLabel* Text;
  vcl::TRxGIFAnimator* V_Button;
  vcl::TRxGIFAnimator* X_Button;

  void FormActivate(vcl::TObject* Sender);
  void FormPaint(vcl::TObject* Sender);
  void V_ButtonClick(vcl::TObject* Sender);
  void ErrWinButtonClick(vcl::TObject* Sender);
  void FormKeyPress(vcl::TObject* Sender, char& Key);
};

extern TErrorWindow* ErrorWindow;
// Backgrounds of the message and the question look, loaded by the main window.
extern vcl::TBitmap* ErrorWinBitmap;
extern vcl::TBitmap* QuestWinBitmap;
