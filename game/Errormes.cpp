/*
 * Shows one borderless, stay-on-top window either as a message or as a question, with the form's
 * Tag choosing between them. The Tag must be set before the window is activated, because
 * activation picks the button pictures from it; painting and key presses read it again. Both
 * buttons and the keyboard end in the same two click handlers, which hand back the answer as the
 * modal result.
 */
#include "game/Errormes.h"

#include "platform/rtl/Cp1251.h"

TErrorWindow* ErrorWindow = nullptr;
vcl::TBitmap* ErrorWinBitmap = nullptr;
vcl::TBitmap* QuestWinBitmap = nullptr;

namespace {

vcl::TLabel* MakeTextLabel(vcl::TForm* form, int left, int top, const char* name) {
  auto* l = new vcl::TLabel(form);
  l->SetName(name);
  l->SetParent(form);
  l->SetAutoSize(false);
  l->SetBounds(left, top, 304, 88);
  l->SetAlignment(vcl::taCenter);
  l->SetWordWrap(true);
  l->SetTransparent(true);
  l->Font().SetName("TagirCTT");
  l->Font().SetStyle(vcl::fsBold);
  l->Font().SetHeight(-17);
  l->Font().SetColor(vcl::clBlack);
  return l;
}

vcl::TRxGIFAnimator* MakeButton(vcl::TForm* form, int left, int top, const char* name, const char* hint) {
  auto* b = new vcl::TRxGIFAnimator(form);
  b->SetName(name);
  b->SetParent(form);
  b->SetBounds(left, top, 33, 33);
  b->SetHint(rtl::Ansi(hint));
  b->SetShowHint(true);
  return b;
}

}  // namespace

TErrorWindow::TErrorWindow(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("ErrorWindow");
  SetBorderStyle(vcl::bsNone);
  SetFormStyle(vcl::fsStayOnTop);
  SetKeyPreview(true);
  SetClientWidth(317);
  SetClientHeight(128);
  SetTag(1);
  // Created before Text and placed one pixel right and down of it (8, 18 against 7, 17), so it
  // lies underneath as the shadow.
  Text_Shadow = MakeTextLabel(this, 8, 18, "Text_Shadow");
  Text = MakeTextLabel(this, 7, 17, "Text");
  V_Button = MakeButton(this, 238, 85, "V_Button", "Да!");
  X_Button = MakeButton(this, 275, 85, "X_Button", "Пожалуй, нет!");
  V_Button->OnClick = [this](vcl::TObject* s) { V_ButtonClick(s); };
  X_Button->OnClick = [this](vcl::TObject* s) { ErrWinButtonClick(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnPaint = [this](vcl::TObject* s) { FormPaint(s); };
  OnKeyPress = [this](vcl::TObject* s, char& k) { FormKeyPress(s, k); };
  DoCreate();
}

void TErrorWindow::FormActivate(vcl::TObject*) {
  if (Tag() == 1) {
    V_Button->Clear();
    X_Button->LoadFromFile("GRAFIX\\ANIMATIO\\E_Button.gif");
  } else if (Tag() == 2) {
    V_Button->LoadFromFile("GRAFIX\\ANIMATIO\\V_Button.gif");
    X_Button->LoadFromFile("GRAFIX\\ANIMATIO\\X_Button.gif");
  }
}

void TErrorWindow::FormPaint(vcl::TObject*) {
  // With a Tag other than 1 or 2, or a bitmap that is still null, b is null and nothing is drawn.
  vcl::TBitmap* b = Tag() == 1 ? ErrorWinBitmap : Tag() == 2 ? QuestWinBitmap : nullptr;
  if (b) Canvas().Draw(0, 0, *b);
}

void TErrorWindow::V_ButtonClick(vcl::TObject*) { SetModalResult(vcl::mrYes); }

void TErrorWindow::ErrWinButtonClick(vcl::TObject*) { SetModalResult(vcl::mrNo); }

void TErrorWindow::FormKeyPress(vcl::TObject*, char& Key) {
  // Escape (27) answers no in either look; Enter (13) answers yes only to a question.
  if (Key == 27) ErrWinButtonClick(X_Button);
  if (Key == 13 && Tag() == 2) V_ButtonClick(V_Button);
}
