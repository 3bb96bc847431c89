/*
 * Asks which letter a laid star stands for, in a borderless window of 32 letter labels and a
 * refusal button. Mouse movement lights one label at a time, tracked in LitLabel. A click leaves
 * the letter's code in Tag and ends the modal loop with mrYes, while the button and Escape end it
 * with mrNo. AskStarLetter shifts the window into place, runs it, reads Tag and moves it back.
 */
#include "game/Strwnd.h"

#include "platform/rtl/Cp1251.h"

TStarWindow* StarWindow = nullptr;
vcl::TBitmap* StarWinBitmap = nullptr;

namespace {

// Rows of six, as the window shows them (the hard and soft signs stand apart
// from alphabetical order, so a label's letter comes from its caption).
const char* const kLetters[32] = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П",
                                  "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ь", "Ы", "Ъ", "Э", "Ю", "Я"};

// The letters fill the panel of the window's picture, below its caption band:
// six columns of 32 pixels and six rows of 24.
constexpr int kPanelLeft = 7, kPanelTop = 29, kCellWidth = 32, kCellHeight = 24;

constexpr vcl::TColor kLetterColour = vcl::clRed;
constexpr vcl::TColor kLitColour = 0x800080;

}  // namespace

TStarWindow::TStarWindow(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("StarWindow");
  SetBorderStyle(vcl::bsNone);
  SetFormStyle(vcl::fsStayOnTop);
  // Lets the form see Escape in FormKeyPress before a focused control does.
  SetKeyPreview(true);
  SetColor(vcl::clNavy);
  SetClientWidth(205);
  SetClientHeight(216);
  SetCaption(rtl::Ansi("Замена звездочки"));
  SetHint(rtl::Ansi("Щелкните левой клавишей мыши на букве, которую желаете поставить вместо звездочки."));
  for (int i = 0; i < 32; ++i) {
    auto* l = new vcl::TLabel(this);
    l->SetName("Label" + std::to_string(i + 1));
    l->SetParent(this);
    l->SetAutoSize(false);
    // The index runs along the rows: i = 31 falls in column 1 of row 5, so its label stands at 39,
    // 149. That last row holds only two letters.
    l->SetBounds(kPanelLeft + kCellWidth * (i % 6), kPanelTop + kCellHeight * (i / 6), kCellWidth, kCellHeight);
    l->SetTransparent(true);
    l->SetAlignment(vcl::taCenter);
    l->Font().SetName("TagirCTT");
    l->Font().SetStyle(vcl::fsBold);
    l->Font().SetHeight(-21);
    l->Font().SetColor(kLetterColour);
    l->SetCaption(rtl::Ansi(kLetters[i]));
    l->OnClick = [this](vcl::TObject* s) { Label1Click(s); };
    l->OnMouseMove = [this](vcl::TObject* s, vcl::TShiftState sh, int x, int y) { Label1MouseMove(s, sh, x, y); };
    Labels[i] = l;
  }
  X_Button = new vcl::TRxGIFAnimator(this);
  X_Button->SetName("X_Button");
  X_Button->SetParent(this);
  X_Button->SetBounds(162, 177, 33, 33);
  X_Button->SetHint(rtl::Ansi("Пожалуй, нет!"));
  X_Button->SetShowHint(true);
  X_Button->OnClick = [this](vcl::TObject* s) { StarWindowButtonClick(s); };
  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnShow = [this](vcl::TObject* s) { FormShow(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  OnPaint = [this](vcl::TObject* s) { FormPaint(s); };
  OnKeyPress = [this](vcl::TObject* s, char& k) { FormKeyPress(s, k); };
  // Comes last because FormCreate, bound to OnCreate, loads the animation into X_Button, which
  // must exist by then.
  DoCreate();
}

void TStarWindow::FormCreate(vcl::TObject*) { X_Button->LoadFromFile("GRAFIX\\ANIMATIO\\Z_Button.gif"); }

void TStarWindow::FormShow(vcl::TObject*) {
  LitLabel = new vcl::TLabel(this);
  LitLabel->SetVisible(false);
}

void TStarWindow::Label1MouseMove(vcl::TObject* Sender, vcl::TShiftState, int, int) {
  auto* l = dynamic_cast<vcl::TLabel*>(Sender);
  // Movement within the lit label changes nothing, so its font is not set again at every mouse
  // message.
  if (!l || l == LitLabel) return;
  if (LitLabel) LitLabel->Font().SetColor(kLetterColour);
  LitLabel = l;
  l->BringToFront();
  l->Font().SetColor(kLitColour);
}

void TStarWindow::Label1Click(vcl::TObject* Sender) {
  auto* l = dynamic_cast<vcl::TLabel*>(Sender);
  if (!l || l->Caption().empty()) return;
  if (LitLabel) {
    for (int size = 22; size >= 1; --size) {
      LitLabel->Font().SetSize(size);
      LitLabel->Repaint();
    }
    // The same labels serve the next opening, so the shrunken one may not stay at size 1 in the
    // lit colour.
    LitLabel->Font().SetColor(kLetterColour);
    LitLabel->Font().SetSize(18);
  }
  // Turns the CP1251 capital into the game's letter code: А is 192 and gives 128 (0x80), Я is 223
  // and gives 159 (0x9F). The cast keeps the byte from turning negative where char is signed.
  SetTag(static_cast<unsigned char>(l->Caption()[0]) - 64);
  SetModalResult(vcl::mrYes);
}

void TStarWindow::StarWindowButtonClick(vcl::TObject*) { SetModalResult(vcl::mrNo); }

void TStarWindow::FormKeyPress(vcl::TObject*, char& Key) {
  if (Key == 27) StarWindowButtonClick(X_Button);
}

void TStarWindow::FormClose(vcl::TObject*, vcl::TCloseAction&) { LitLabel = nullptr; }

void TStarWindow::FormPaint(vcl::TObject*) {
  if (StarWinBitmap) Canvas().Draw(0, 0, *StarWinBitmap);
}
