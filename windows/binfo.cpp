#include "windows/binfo.h"

#include "platform/rtl/Cp1251.h"

TBonusInfo* BonusInfo = nullptr;
vcl::TMenuItem* BonusInfoMenuItem = nullptr;

namespace {
constexpr int kWidth = 205, kHeight = 339;
// The main window's client area, in which the window is centred.
constexpr int kHostWidth = 800, kHostHeight = 576;
}  // namespace

TBonusInfo::TBonusInfo(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("BonusInfo");
  SetCaption(rtl::Ansi("Ценность букв и ячеек"));
  SetBorderStyle(vcl::bsSingle);
  SetBorderIcons(vcl::biSystemMenu);
  SetFormStyle(vcl::fsStayOnTop);
  SetPosition(vcl::poScreenCenter);
  SetBounds((kHostWidth - kWidth) / 2, (kHostHeight - kHeight) / 2, kWidth, kHeight);

  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnPaint = [this](vcl::TObject* s) { FormPaint(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  DoCreate();
}

TBonusInfo::~TBonusInfo() {
  delete BonusInfoPicture;
  if (BonusInfo == this) BonusInfo = nullptr;
}

void TBonusInfo::FormActivate(vcl::TObject*) {
  // Every activation reads the picture again into the one bitmap, so a
  // picture changed on disk shows at once and nothing piles up.
  if (!BonusInfoPicture) BonusInfoPicture = new vcl::TBitmap();
  BonusInfoPicture->LoadFromFile("GRAFIX\\bonuswin.bmp");
  Invalidate();
}

void TBonusInfo::FormPaint(vcl::TObject*) {
  if (BonusInfoPicture) Canvas().Draw(0, 0, *BonusInfoPicture);
}

void TBonusInfo::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  if (BonusInfoMenuItem) BonusInfoMenuItem->SetChecked(false);
  delete BonusInfoPicture;
  BonusInfoPicture = nullptr;
}
