/*
 * Shows the hall of fame: first place with portrait, name and score at the top, places 2 to 7 in
 * three columns side by side, and small animated stars over the background. FormShow loads the
 * strip the stars share, FormActivate fills the texts from HallOfFame, and FormClose frees the
 * strip and resets Tag. Tag carries the place to highlight, 2 to 7, and must be set before each
 * showing because closing clears it.
 */
#include "windows/hallfm.h"

#include <QPainter>
#include <QString>
#include <QStringList>
#include <exception>
#include <type_traits>

#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/QtBridge.h"
#include "windows/Images.h"

namespace {

// A shadowed label whose lines stand a fixed pitch apart, whatever the line
// height of the font that stands in for the game's own: the list of places
// must line up with the background's rules and the highlight bar.
class TListLabel : public vcl::TRxLabel {
 public:
  explicit TListLabel(vcl::TComponent* owner) : vcl::TRxLabel(owner) {}

  void Paint(QPainter& painter) override {
    painter.setFont(vcl::ToQFont(Font()));
    int flags = Qt::AlignTop | Qt::TextDontClip;
    flags |= Alignment() == vcl::taRightJustify ? Qt::AlignRight
             : Alignment() == vcl::taCenter     ? Qt::AlignHCenter
                                                : Qt::AlignLeft;
    QString text = vcl::ToQString(Caption());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QChar('\n'));
    const int s = ShadowSize();
    for (int i = 0; i < lines.size(); ++i) {
      const int top = i * THallFame::kLinePitch;
      // The shadow is drawn first so that the text covers it.
      if (s > 0) {
        painter.setPen(vcl::ToQColor(ShadowColor()));
        // Text and shadow rectangles are both narrowed by the shadow size: with s = 2 in the
        // 64-pixel points column, right-aligned text ends at 62 and its shadow at 64, still inside
        // the label.
        painter.drawText(QRect(s, top + s, Width() - s, THallFame::kLinePitch), flags, lines[i]);
      }
      painter.setPen(vcl::ToQColor(Font().Color()));
      painter.drawText(QRect(0, top, Width() - s, THallFame::kLinePitch), flags, lines[i]);
    }
  }
};

template <class L>
L* MakeText(vcl::TForm* form, const char* name, int left, int top, int width, int height, vcl::TColor colour,
            int pixels, vcl::TFontStyles style, vcl::TAlignment alignment) {
  auto* l = new L(form);
  l->SetName(name);
  l->SetParent(form);
  l->SetTransparent(true);
  l->SetAutoSize(false);
  l->SetAlignment(alignment);
  l->Font().SetName("Futuris Black");
  l->Font().SetHeight(-pixels);
  l->Font().SetStyle(style);
  l->Font().SetColor(colour);
  l->SetBounds(left, top, width, height);
  // The shadow setters belong to TRxLabel, so the compile-time test skips them for the plain
  // TLabel LeaderName; TListLabel derives from TRxLabel and gets its shadow.
  if constexpr (std::is_base_of_v<vcl::TRxLabel, L>) {
    l->SetShadowColor(vcl::clNavy);
    l->SetShadowSize(2);
    l->SetShadowPos(vcl::spRightBottom);
  }
  return l;
}

const std::string kLineBreak = "\r\n";

// A name as one line: a line break read from a damaged file would push every
// later name off its score.
std::string OneLine(const THallEntry& e) {
  std::string name;
  bool inBreak = false;
  for (char c : e.Name.view()) {
    // A whole run of CR and LF becomes one space: "Ann\r\nLee" gives "Ann Lee".
    const bool lineBreak = c == '\r' || c == '\n';
    if (!lineBreak) name += c;
    else if (!inBreak) name += ' ';
    inBreak = lineBreak;
  }
  return name;
}

}  // namespace

THallFame* HallFame = nullptr;

// High contributes a leading 1 or nothing: High "1" with Low "250" reads "1250", while an empty
// High or one starting with another character leaves "250".
std::string HallScoreText(const THallEntry& e) {
  return (!e.High.empty() && e.High[0] == '1' ? std::string("1") : std::string()) + e.Low.str();
}

// The first value is the star's number, used in its component name and as its index in Star.
// Numbers run from 1 to 25 without 9, so Star needs at least 26 elements, and loops must reach the
// stars through this table rather than by counting: Star[9] is not set here.
const std::array<THallFame::StarSpec, 24> THallFame::kStars = {{
    {1, 72, 159, 0, 45},     {2, 33, 144, 200, 150},  {3, 51, 176, 80, 100},   {4, 93, 113, 200, 60},
    {5, 103, 134, 200, 120}, {6, 52, 157, 200, 80},   {7, 18, 185, 200, 150},  {8, 60, 198, 200, 90},
    {10, 99, 27, 0, 50},     {11, 72, 12, 200, 110},  {12, 27, 14, 0, 70},     {13, 141, 6, 200, 47},
    {14, 186, 21, 200, 100}, {15, 204, 13, 200, 140}, {16, 234, 22, 70, 60},   {17, 242, 49, 200, 90},
    {18, 252, 22, 200, 145}, {19, 331, 11, 0, 55},    {20, 112, 56, 0, 80},    {21, 335, 52, 200, 120},
    {22, 251, 135, 80, 45},  {23, 272, 135, 0, 60},   {24, 294, 157, 80, 100}, {25, 330, 191, 200, 150},
}};

THallFame::THallFame(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("HallFame");
  SetBorderStyle(vcl::bsNone);
  SetKeyPreview(true);
  SetColor(vcl::clNavy);
  SetClientWidth(350);
  SetClientHeight(467);

  // The bar lies under the list, so the place it marks stays readable.
  SelectBar = new vcl::TShape(this);
  SelectBar->SetName("SelectBar");
  SelectBar->SetParent(this);
  SelectBar->SetShape(vcl::stRoundRect);
  SelectBar->SetBounds(19, BarTop(2), 315, 22);
  SelectBar->Brush().SetColor(0xFF8080);
  SelectBar->Pen().SetColor(0xFF8080);
  SelectBar->Pen().SetWidth(2);
  SelectBar->SetVisible(false);

  LeaderImage = new vcl::TImage(this);
  LeaderImage->SetName("LeaderImage");
  LeaderImage->SetParent(this);
  LeaderImage->SetBounds(120, 27, 99, 99);
  LeaderImage->SetAutoSize(true);

  LeaderName = MakeText<vcl::TLabel>(this, "LeaderName", 80, 153, 185, 56, vcl::clRed, 21,
                                     vcl::fsBold | vcl::fsItalic, vcl::taCenter);
  // Room for the six places 2 to 7. The three columns share this height and the top at 237, which
  // keeps the number, name and score of a place on one row.
  const int listHeight = 6 * kLinePitch + 4;
  HallNumber = MakeText<TListLabel>(this, "HallNumber", 35, 237, 24, listHeight, vcl::clBlue, 21, vcl::fsBold,
                                    vcl::taLeftJustify);
  HallList = MakeText<TListLabel>(this, "HallList", 60, 237, 196, listHeight, vcl::clWhite, 21, vcl::fsBold,
                                  vcl::taLeftJustify);
  HallPoints = MakeText<TListLabel>(this, "HallPoints", 259, 237, 64, listHeight, vcl::clYellow, 21,
                                    vcl::fsBold, vcl::taRightJustify);
  NoList = MakeText<vcl::TRxLabel>(this, "NoList", 48, 203, 254, 180, vcl::clWhite, 32, vcl::fsBold,
                                   vcl::taCenter);
  NoList->SetCaption(rtl::Ansi("ЗАЛ СЛАВЫ") + kLineBreak + rtl::Ansi("ЖДЕТ") + kLineBreak + rtl::Ansi("СВОИХ") +
                     kLineBreak + rtl::Ansi("ГЕРОЕВ"));
  NoList->SetVisible(false);

  for (const StarSpec& s : kStars) {
    auto* star = new vcl::TAnimatedImage(this);
    star->SetName("Star" + std::to_string(s.number));
    star->SetParent(this);
    star->SetBounds(s.left, s.top, 3, 3);
    // An interval of 0 in the table keeps the control's own default.
    if (s.interval > 0) star->SetInterval(s.interval);
    star->SetActive(true);
    Star[static_cast<std::size_t>(s.number)] = star;
  }

  X_Button = new vcl::TRxGIFAnimator(this);
  X_Button->SetName("X_Button");
  X_Button->SetParent(this);
  X_Button->SetBounds(306, 424, 33, 33);
  X_Button->SetHint(rtl::Ansi("Все понятно!"));
  X_Button->SetShowHint(true);
  X_Button->OnClick = [this](vcl::TObject* s) { X_ButtonClick(s); };

  AnimTimer2 = new vcl::TTimer(this);
  AnimTimer2->SetName("AnimTimer2");
  AnimTimer2->SetEnabled(false);
  AnimTimer2->SetInterval(50);

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnShow = [this](vcl::TObject* s) { FormShow(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnPaint = [this](vcl::TObject* s) { FormPaint(s); };
  OnKeyPress = [this](vcl::TObject* s, char& k) { FormKeyPress(s, k); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  DoCreate();
}

THallFame::~THallFame() {
  // The stars go first, since FormShow gave them StarFlashBitmap and it must outlive them.
  DestroyComponents();
  delete StarFlashBitmap;
}

void THallFame::FormCreate(vcl::TObject*) { X_Button->LoadFromFile("GRAFIX\\ANIMATIO\\S_Button.gif"); }

void THallFame::FormShow(vcl::TObject*) {
  delete StarFlashBitmap;
  StarFlashBitmap = new vcl::TBitmap();
  // The member already holds the bitmap, so if the load throws it is still freed by the next
  // FormShow, FormClose or the destructor.
  StarFlashBitmap->LoadFromFile("GRAFIX\\starflsh.bmp");
  for (const StarSpec& s : kStars) {
    vcl::TAnimatedImage* star = Star[static_cast<std::size_t>(s.number)];
    star->SetGlyph(StarFlashBitmap);
    star->SetNumGlyphs(s.frames);
  }
}

// Tries the computer's picture, then the first known player of that name, then the default. A load
// error for a known player falls through to the default; an error from the computer's or the
// default picture goes up to FormActivate, which clears the image and rethrows once the list is
// filled.
void THallFame::ShowLeaderPortrait(const std::string& name) {
  if (name == rtl::Ansi("КОМПЬЮТЕР")) {
    LeaderImage->Picture().LoadFromFile("GRAFIX\\PLAYERS\\pc1.bmp");
    return;
  }
  for (int k = 1; k <= 20; ++k) {
    if (KnownPlayers[k].Name.view() != name) continue;
    const std::string file = FindPortrait(KnownPlayers[k].Portrait.view());
    if (!file.empty()) {
      try {
        LeaderImage->Picture().LoadFromFile(file);
        return;
      } catch (const std::exception&) {
      }
    }
    break;
  }
  // A leader who is not a known player (or whose portrait cannot be loaded)
  // gets the default portrait rather than whoever led the last showing.
  LeaderImage->Picture().LoadFromFile("GRAFIX\\PLAYERS\\Yant1.bmp");
}

void THallFame::FormActivate(vcl::TObject*) {
  AnimTimer2->SetEnabled(true);
  // First place has no bar, being shown above the list; a Tag of 0 or 1 leaves the bar as it is.
  if (Tag() >= 2 && Tag() <= 7) {
    SelectBar->SetTop(BarTop(Tag()));
    SelectBar->SetVisible(true);
  }
  HallList->SetCaption("");
  HallPoints->SetCaption("");
  HallNumber->SetCaption("");
  // A portrait that cannot be read is reported once the list is filled: the
  // other places still show, and no earlier leader's face is left in place.
  std::exception_ptr portraitFailed;
  // A Low of "0" marks an unused entry; High is not looked at.
  if (HallOfFame[1].Low == "0") {
    // An empty hall: its invitation, and no leader left from an earlier showing.
    NoList->SetVisible(true);
    LeaderName->SetCaption("");
    LeaderImage->Picture().Clear();
  } else {
    NoList->SetVisible(false);
    LeaderName->SetCaption(OneLine(HallOfFame[1]) + kLineBreak + HallScoreText(HallOfFame[1]));
    try {
      ShowLeaderPortrait(HallOfFame[1].Name.str());
    } catch (...) {
      LeaderImage->Picture().Clear();
      portraitFailed = std::current_exception();
    }
  }
  std::string list, points, numbers;
  for (int p = 2; p <= 7; ++p) {
    const THallEntry& e = HallOfFame[p];
    // The list ends at the first unused place: with 2 to 4 filled and 5 unused, each column gets
    // three lines, even if 6 holds a score. Adding one line to each of the three strings per place
    // keeps the rows matched.
    if (e.Low == "0") break;
    list += OneLine(e) + kLineBreak;
    points += HallScoreText(e) + kLineBreak;
    numbers += std::to_string(p) + kLineBreak;
  }
  HallList->SetCaption(list);
  HallPoints->SetCaption(points);
  HallNumber->SetCaption(numbers);
  if (portraitFailed) std::rethrow_exception(portraitFailed);
}

void THallFame::FormPaint(vcl::TObject*) {
  if (HallFameBitmap) Canvas().Draw(0, 0, *HallFameBitmap);
}

void THallFame::FormKeyPress(vcl::TObject*, char& Key) {
  if (Key == 27 || Key == 13) X_ButtonClick(X_Button);
}

void THallFame::X_ButtonClick(vcl::TObject*) { SetModalResult(vcl::mrOk); }

void THallFame::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  SelectBar->SetVisible(false);
  // The stars keep no copy of the strip once the window is gone, so their
  // frame timers rest until it shows again.
  for (const StarSpec& s : kStars) Star[static_cast<std::size_t>(s.number)]->SetGlyph(nullptr);
  // Deleted after the stars have let go of it; the null lets the next FormShow and the destructor
  // delete the pointer again without harm.
  delete StarFlashBitmap;
  StarFlashBitmap = nullptr;
  AnimTimer2->SetEnabled(false);
  // Without this the next showing would highlight the same place again unless the caller set Tag
  // anew.
  SetTag(0);
}
