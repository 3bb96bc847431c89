#include "windows/_about.h"

#include <memory>

#include "platform/rtl/Cp1251.h"
#include "platform/win/Win.h"

TAbout* About = nullptr;
const char* const SponsorPageUrl = "https://lexaro.example/";
std::function<bool(const std::string& Url)> OpenWebPage = win::ShellExecuteOpen;
vcl::TImage* StartMenuPanel = nullptr;
vcl::TImage* StartMenuButton = nullptr;
std::function<void(vcl::TImage* Image, int X, int Y, int Divisor, bool Darken)> StartMenuShadow;

namespace {

constexpr vcl::TColor kTransparent = 0xFF00FF;
constexpr int kWidth = 300, kHeight = 296;
// The main window's client area, in which the window is centred.
constexpr int kHostWidth = 800, kHostHeight = 576;

// The sponsor's logo: a small plaque with the sponsor page's name on it.
void DrawLogo(vcl::TBitmap& logo) {
  logo.SetSize(100, 17);
  vcl::TCanvas& c = logo.Canvas();
  c.Brush().SetColor(vcl::clNavy);
  c.FillRect(vcl::Rect(0, 0, 100, 17));
  c.Brush().SetColor(vcl::RGB(0xE0, 0xB0, 0x30));
  c.FrameRect(vcl::Rect(0, 0, 100, 17));
  c.Brush().SetStyle(vcl::bsClear);
  c.Font().SetHeight(-11);
  c.Font().SetStyle(vcl::fsBold);
  c.Font().SetColor(vcl::clWhite);
  const std::string text = "lexaro.example";
  c.TextOut((100 - c.TextWidth(text)) / 2, (17 - c.TextHeight(text)) / 2, text);
}

void ShadeStartMenu(int dx, int dy, int divisor, bool darken) {
  if (StartMenuShadow)
    StartMenuShadow(StartMenuPanel, StartMenuPanel->Left() + dx, StartMenuPanel->Top() + dy, divisor, darken);
}

}  // namespace

TAbout::TAbout(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("About");
  SetCaption(rtl::Ansi("О программе..."));
  SetBorderStyle(vcl::bsNone);
  SetPosition(vcl::poScreenCenter);
  SetBounds((kHostWidth - kWidth) / 2, (kHostHeight - kHeight) / 2, kWidth, kHeight);

  Label2 = new vcl::TLabel(this);
  Label2->SetName("Label2");
  Label2->SetParent(this);
  Label2->SetAutoSize(false);
  Label2->SetBounds(89, 116, 160, 53);
  Label2->SetTransparent(true);
  Label2->Font().SetColor(vcl::clNavy);
  // Four lines in a box 53 pixels high.
  Label2->Font().SetHeight(-10);
  Label2->SetCaption(rtl::Ansi("Версия 1.4.1\r\nПрограммирование и графика:\r\n"
                               "Команда Lexaro\r\nteam@lexaro.example"));

  Label1 = new vcl::TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  Label1->SetAutoSize(false);
  Label1->SetBounds(67, 171, 91, 18);
  Label1->SetAlignment(vcl::taCenter);
  Label1->SetTransparent(true);
  Label1->Font().SetColor(vcl::clNavy);
  Label1->SetCaption(rtl::Ansi("Спонсор:"));

  Vintrel_logo = new vcl::TImage(this);
  Vintrel_logo->SetName("Vintrel_logo");
  Vintrel_logo->SetParent(this);
  Vintrel_logo->SetBounds(87, 187, 100, 17);
  Vintrel_logo->SetTransparent(true);
  DrawLogo(Vintrel_logo->Picture().Bitmap());

  Button1 = new vcl::TGraphicButton(this);
  Button1->SetName("Button1");
  Button1->SetParent(this);
  Button1->SetBounds(114, 235, 26, 19);
  Button1->SetCaption("Ok");

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnPaint = [this](vcl::TObject* s) { FormPaint(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  Button1->OnClick = [this](vcl::TObject* s) { Button1Click(s); };
  Vintrel_logo->OnClick = [this](vcl::TObject* s) { Vintrel_logoClick(s); };
  // The labels and the button lie over the window: moving over them is
  // moving over the rest of the window, where the arrow shows.
  const vcl::TMouseMoveEvent move = [this](vcl::TObject* s, vcl::TShiftState sh, int x, int y) {
    FormMouseMove(s, sh, x, y);
  };
  OnMouseMove = move;
  Label1->OnMouseMove = move;
  Label2->OnMouseMove = move;
  Button1->OnMouseMove = move;
  Vintrel_logo->OnMouseMove = move;
  DoCreate();
}

TAbout::~TAbout() {
  delete AboutPicture;
  if (About == this) About = nullptr;
}

void TAbout::FormCreate(vcl::TObject*) {
  auto picture = std::make_unique<vcl::TBitmap>();
  picture->LoadFromFile("GRAFIX\\About.bmp");
  AboutPicture = picture.release();
  // Where the picture is magenta the window has no surface.
  std::unique_ptr<vcl::TRegion> outline = win::BitmapToRegion(*AboutPicture, kTransparent);
  win::SetWindowRgn(*this, outline.get());
}

void TAbout::FormPaint(vcl::TObject*) {
  if (AboutPicture) Canvas().Draw(0, 0, *AboutPicture);
}

void TAbout::FormActivate(vcl::TObject*) {
  if (!StartMenuPanel || !StartMenuPanel->Visible()) return;
  StartMenuPanel->Hide();
  ShadeStartMenu(-4, 4, 512, false);
  ShadeStartMenu(-3, 3, 256, false);
}

void TAbout::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  // A quick move from the logo to the button can leave the hand as the
  // screen cursor; it must not stay over the game.
  if (vcl::Screen->Cursor() == vcl::crHandPoint) vcl::Screen->SetCursor(vcl::crDefault);
  if (!StartMenuPanel || !StartMenuButton || !StartMenuButton->Visible()) return;
  StartMenuPanel->Show();
  ShadeStartMenu(-3, 3, 256, true);
  ShadeStartMenu(-4, 4, 512, true);
}

void TAbout::Button1Click(vcl::TObject*) { SetModalResult(vcl::mrYes); }

void TAbout::Vintrel_logoClick(vcl::TObject*) {
  // A page that cannot be opened is not reported; the window stays open.
  if (OpenWebPage) OpenWebPage(SponsorPageUrl);
}

void TAbout::FormMouseMove(vcl::TObject* Sender, vcl::TShiftState, int, int) {
  vcl::Screen->SetCursor(Sender == Vintrel_logo ? vcl::crHandPoint : vcl::crDefault);
}
