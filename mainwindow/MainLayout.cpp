// The main window's components at their places, as its stored layout held
// them, and the menu tree.
#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>

#include "mainwindow/MainScreen.h"
#include "platform/rtl/Cp1251.h"

// Builds the main window in code: the constructor sets the form up, CreateComponents makes the
// controls and timers, CreateMenu makes the menu tree and binds the exit command, and only then
// does DoCreate let the form's start-up handler run. The global pointer is set first, so code
// reached from any of these steps can already use it. Components have the form as owner, which
// frees them, except the media player, held by a unique_ptr. Creation order matters, because a
// control made later is drawn over an earlier one at the same place. Most game controls start
// hidden, while the start menu is visible from the beginning.
TMainScreen* MainScreen = nullptr;

namespace {

constexpr vcl::TColor kFormColour = 8404992;       // red 0, green 64, blue 128
constexpr vcl::TColor kHintColour = 12712959;      // the pale yellow of the hints
constexpr int kHintPauseMs = 1000;
// A TColor holds blue, green and red from the high byte down: 0x3A9E1E is red 30, green 158, blue
// 58.
constexpr vcl::TColor kPlayer1Colour = 0x3A9E1E;   // green
constexpr vcl::TColor kPlayer2Colour = 0xC43C8A;   // violet
constexpr vcl::TColor kStatusGreen = 0x008000;

std::string A(const char* utf8) { return rtl::Ansi(utf8); }

// The hint look of the whole program: pale yellow, after a pause of one second.
class HintStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // Only the wake-up delay of tool tips is answered here; every other question goes on to the
  // wrapped style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintPauseMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// May be called again: the static flag keeps the style from being wrapped twice, while the palette
// is simply set anew. Without an application object there is nothing to style, and the call
// returns.
void ApplyHintLook() {
  if (!qApp) return;
  static bool applied = false;
  if (!applied) {
    applied = true;
    // The proxy gets a fresh style of the current name, not the running one, because setStyle
    // deletes the application's previous style. The application then owns the proxy, and the proxy
    // owns its base.
    QApplication::setStyle(new HintStyle(QStyleFactory::create(QApplication::style()->name())));
  }
  QPalette pal = QToolTip::palette();
  // QColor wants red first, so the bytes are taken from the low end: 12712959 is 0xC1FBFF, which
  // gives red 255, green 251, blue 193.
  pal.setColor(QPalette::ToolTipBase, QColor(kHintColour & 0xFF, (kHintColour >> 8) & 0xFF, kHintColour >> 16));
  pal.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(pal);
}

// The exclusion items' picture, a red cross, drawn here because the form
// carried it rather than a file. Its corner colour is left out when shown.
void DrawDelPicture(vcl::TBitmap& b) {
  b.SetSize(16, 16);
  vcl::TCanvas& c = b.Canvas();
  c.Brush().SetColor(vcl::clFuchsia);
  c.FillRect(vcl::Rect(0, 0, 16, 16));
  // Two passes: dark arms three pixels wide, then a bright core one pixel wide on top; in the
  // other order the dark would cover the core. Row 3 darkens columns 2 to 4 and 11 to 13, and the
  // core then takes columns 3 and 12. The corners keep the fuchsia that serves as the transparent
  // colour.
  for (const bool core : {false, true})
    for (int i = 3; i <= 12; ++i)
      for (int d = core ? 0 : -1; d <= (core ? 0 : 1); ++d) {
        const vcl::TColor colour = core ? vcl::RGB(235, 40, 30) : vcl::RGB(120, 0, 0);
        c.SetPixel(i + d, i, colour);
        c.SetPixel(15 - i - d, i, colour);
      }
  b.SetTransparent(true);
}

}  // namespace

// The steps depend on each other: CreateMenu binds clicks to MenuButton3 and RxLabel3, so the
// components must exist before it, and the event handlers must be assigned before DoCreate, which
// fires OnCreate.
TMainScreen::TMainScreen(vcl::TComponent* owner) : vcl::TForm(owner) {
  MainScreen = this;
  SetName("MainScreen");
  SetBorderStyle(vcl::bsSingle);
  SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
  SetPosition(vcl::poScreenCenter);
  // The form sees key presses before the focused control does.
  SetKeyPreview(true);
  SetColor(kFormColour);
  SetClientWidth(800);
  SetClientHeight(576);
  CreateComponents();
  CreateMenu();
  ApplyHintLook();
  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnPaint = [this](vcl::TObject* s) { FormPaint(s); };
  DoCreate();
}

// Three helpers do the repeated work: make creates, names and parents a control, while picture and
// label build on it with bounds and looks. Each stores the new control in the field passed by
// reference, so the rest of the class can use it from then on.
void TMainScreen::CreateComponents() {
  auto make = [this]<class T>(T*& field, const char* name) -> T* {
    field = new T(this);
    field->SetName(name);
    field->SetParent(this);
    return field;
  };
  // A picture control; the hidden ones are shown by the game's screens.
  auto picture = [&](vcl::TImage*& field, const char* name, int left, int top, int width, int height,
                     bool visible, bool transparent) {
    make(field, name);
    field->SetBounds(left, top, width, height);
    field->SetVisible(visible);
    field->SetTransparent(transparent);
    return field;
  };
  auto label = [&](vcl::TLabel*& field, const char* name, int left, int top, int width, int height,
                   const char* font, int pixels, vcl::TFontStyles style, vcl::TColor colour) {
    make(field, name);
    // Automatic sizing goes off before the bounds are set, or the label would shrink to its
    // caption and centred text would lose its box.
    field->SetAutoSize(false);
    field->SetBounds(left, top, width, height);
    field->SetTransparent(true);
    field->Font().SetName(font);
    // A negative height is the size of the characters in pixels, without the line's extra leading.
    field->Font().SetHeight(-pixels);
    field->Font().SetStyle(style);
    field->Font().SetColor(colour);
    return field;
  };

  picture(RepaintImage, "RepaintImage", 0, 0, 10, 10, false, false);
  picture(ChoiceFieldImage, "ChoiceFieldImage", 189, 62, 419, 418, false, false);
  // Disabled, so that mouse clicks pass through to what lies below. With automatic sizing on, the
  // 419 by 418 bounds hold only until a picture of another size is loaded.
  ChoiceFieldImage->SetEnabled(false);
  ChoiceFieldImage->SetAutoSize(true);
  picture(Slot7_1, "Slot7_1", 4, 317, 160, 92, false, true);
  picture(Slot7_2, "Slot7_2", 637, 317, 160, 92, false, true);

  for (vcl::TImage** p : {&Player1Image, &Player2Image}) {
    // Compares the addresses of the fields, not the pointers in them, which may not be set yet.
    const bool first = p == &Player1Image;
    picture(*p, first ? "Player1Image" : "Player2Image", first ? 29 : 656, 69, 119, 122, false, false);
    (*p)->SetEnabled(false);
    (*p)->SetCenter(true);
    (*p)->SetShowHint(true);
  }

  // Each name in four layers: a shadow, two light outlines and the text.
  struct NameLayer {
    vcl::TLabel** field;
    const char* name;
    int dx, dy;
    bool text;
  };
  const NameLayer names[] = {
      {&PlayerName1Shadow, "PlayerName1Shadow", 2, 2, false},   {&PlayerName1Outline1, "PlayerName1Outline1", -1, -1, false},
      {&PlayerName1Outline2, "PlayerName1Outline2", 1, 1, false}, {&PlayerName1, "PlayerName1", 0, 0, true},
      {&PlayerName2Shadow, "PlayerName2Shadow", 2, 2, false},   {&PlayerName2Outline1, "PlayerName2Outline1", -1, -1, false},
      {&PlayerName2Outline2, "PlayerName2Outline2", 1, 1, false}, {&PlayerName2, "PlayerName2", 0, 0, true}};
  for (const NameLayer& n : names) {
    // Character 10 is the digit right after "PlayerName", the same position in all eight names.
    const bool second = n.name[10] == '2';
    // The text layer takes the player's colour. Of the other layers, the one shifted by 2 is the
    // black shadow and those shifted by 1 are white outlines.
    const vcl::TColor colour = n.text ? (second ? kPlayer2Colour : kPlayer1Colour)
                                      : (n.dx == 2 ? vcl::clBlack : vcl::clWhite);
    // For player 1 the shadow lands at 31,198, the outlines at 28,195 and 30,197, and the text at
    // 29,196. The table lists the text last for each player, so it is drawn on top.
    label(*n.field, n.name, (second ? 656 : 29) + n.dx, 196 + n.dy, 119, 26, "Futuris Black", 19,
          vcl::fsBold | vcl::fsItalic, colour);
    (*n.field)->SetAlignment(vcl::taCenter);
    (*n.field)->SetCaption(A("КОМПЬЮТЕР"));
    (*n.field)->SetVisible(false);
  }

  picture(ScoreDisplay1, "ScoreDisplay1", 33, 236, 110, 36, false, true);
  ScoreDisplay1->SetHint(A("Очки \"зеленого\" игрока"));
  picture(ScoreDisplay2, "ScoreDisplay2", 660, 236, 110, 36, false, true);
  ScoreDisplay2->SetHint(A("Очки  \"фиолетового\" игрока"));
  // Made after the score displays and set 2 pixels inside them at top and bottom, so the digits
  // stand on the display picture.
  label(Score1, "Score1", 33, 238, 110, 32, "Crystal", 26, vcl::fsBold | vcl::fsItalic, vcl::clLime);
  label(Score2, "Score2", 660, 238, 110, 32, "Crystal", 26, vcl::fsBold | vcl::fsItalic, vcl::clFuchsia);
  for (vcl::TLabel* s : {Score1, Score2}) {
    s->SetCaption("0");
    s->SetAlignment(vcl::taCenter);
    s->SetLayout(vcl::tlCenter);
    s->SetShowHint(true);
    s->SetVisible(false);
  }
  Score1->SetHint(A("Очки \"зеленого\" оппонента"));
  Score2->SetHint(A("Очки  \"фиолетового\" оппонента"));

  picture(GoButton1, "GoButton1", 88, 444, 56, 40, false, true);
  picture(GoButton2, "GoButton2", 658, 444, 56, 40, false, true);
  picture(ChangeButton1, "ChangeButton1", 27, 444, 56, 40, false, true);
  picture(ChangeButton2, "ChangeButton2", 718, 444, 56, 40, false, true);
  for (vcl::TImage* b : {GoButton1, GoButton2}) b->SetHint(A("Кнопочка \"Хожу!\""));
  for (vcl::TImage* b : {ChangeButton1, ChangeButton2}) b->SetHint(A("Кнопочка \"Меняю буквы!\""));
  picture(HintButton, "HintButton", 60, 492, 30, 30, false, true);
  HintButton->SetHint(A("Кнопка \"Подсказка\""));
  HintButton->SetCursor(vcl::crHandPoint);
  picture(PreviewButton, "PreviewButton", 97, 492, 30, 30, false, true);
  PreviewButton->SetHint(A("Кнопочка \"Быстрый взгляд\""));
  for (vcl::TImage* b : {GoButton1, GoButton2, ChangeButton1, ChangeButton2, HintButton, PreviewButton})
    b->SetShowHint(true);

  picture(TimeTerminal1, "TimeTerminal1", 211, 520, 107, 54, false, true);
  picture(TimeTerminal2, "TimeTerminal2", 483, 520, 107, 54, false, true);
  label(Time1, "Time1", 211, 532, 107, 30, "Crystal", 24, vcl::fsBold, vcl::clTeal);
  label(Time2, "Time2", 483, 532, 107, 30, "Crystal", 24, vcl::fsBold, vcl::clTeal);
  for (vcl::TLabel* t : {Time1, Time2}) {
    t->SetCaption("00 .00");
    t->SetAlignment(vcl::taCenter);
    t->SetLayout(vcl::tlCenter);
    t->SetShowHint(true);
    t->SetVisible(false);
  }

  vcl::TLabel** comments[] = {&Comment1, &Comment2, &Comment3, &Comment4};
  // The tops are 12 or 13 pixels apart but each label is 22 high, so neighbours overlap; they stay
  // readable because label makes them transparent.
  const int commentTops[] = {518, 530, 542, 555};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Comment" + std::to_string(i + 1);
    label(*comments[i], name.c_str(), 164, commentTops[i], 476, 22, "PT Sans", 11, vcl::fsBold, vcl::clWhite);
    (*comments[i])->SetVisible(false);
  }

  struct SmallButton {
    vcl::TImage** field;
    const char* name;
    int left;
    const char* hint;
  };
  const SmallButton small[] = {{&i_button, "i_button", 446, "Информация о партии"},
                               {&o_button, "o_button", 327, "Настройки"},
                               {&s_button, "s_button", 366, "Сохранение текущей партии"},
                               {&l_button, "l_button", 406, "Востановление партии текущего игрока"}};
  for (const SmallButton& b : small) {
    picture(*b.field, b.name, b.left, 484, 34, 30, false, true);
    (*b.field)->SetHint(A(b.hint));
    (*b.field)->SetShowHint(true);
    (*b.field)->SetCursor(vcl::crHandPoint);
  }

  picture(MenuButton4, "MenuButton4", 320, 531, 160, 32, false, true);
  // Created right after its button so that it lies over it; bounds, font and caption follow in the
  // loop over the menu captions below.
  make(RxLabel4, "RxLabel4");

  picture(Vintrel_logo, "Vintrel_logo", 640, 532, 140, 40, true, true);
  // Takes the same place as the coloured logo and starts hidden and disabled, so the mouse reaches
  // the one beneath.
  picture(Logo_White, "Logo_White", 640, 532, 140, 40, false, true);
  Logo_White->SetEnabled(false);
  for (vcl::TImage* l : {Vintrel_logo, Logo_White}) {
    l->SetHint(A("Добро пожаловать на сайт спонсора"));
    l->SetShowHint(true);
    l->SetCursor(vcl::crHandPoint);
  }
  picture(DelImage, "DelImage", 0, 0, 16, 16, false, true);
  DrawDelPicture(DelImage->Picture().Bitmap());

  // The status line: a light and a dark copy under the coloured text.
  label(MainMessageDark, "MainMessageDark", 166, 18, 466, 26, "TagirCTT", 21, vcl::fsBold, vcl::clBlack);
  // One pixel up and left of the text, as the dark copy is one pixel down and right. All three
  // labels must carry the same caption for the relief to look right.
  label(MainMessageLight, "MainMessageLight", 164, 16, 466, 26, "TagirCTT", 21, vcl::fsBold, vcl::clWhite);
  label(MainMessage, "MainMessage", 165, 17, 466, 26, "TagirCTT", 21, vcl::fsBold, kStatusGreen);
  for (vcl::TLabel* m : {MainMessageDark, MainMessageLight, MainMessage}) m->SetAlignment(vcl::taCenter);
  MainMessageLight->SetVisible(false);

  // Indices run from 1, so slot 0 is null and must not be used. The 225 pictures match the 15 by
  // 15 cells of the board; they wait hidden at 0,0 until they are placed.
  Image[0] = nullptr;
  for (int k = 1; k <= 225; ++k) {
    const std::string name = "Image" + std::to_string(k);
    picture(Image[k], name.c_str(), 0, 0, 24, 24, false, false);
  }
  // Created after the tile pictures, so the markers are drawn over them.
  picture(Marker1, "Marker1", 178, 49, 11, 11, false, true);
  picture(Marker2, "Marker2", 609, 49, 11, 11, false, true);

  // Also counted from 1, with slot 0 left null.
  Prevalue[0] = nullptr;
  for (int i = 1; i <= 7; ++i) {
    const std::string name = "Prevalue" + std::to_string(i);
    label(Prevalue[i], name.c_str(), 0, 0, 40, 22, "TagirCTT", 17, vcl::fsBold, vcl::clYellow);
    // The points stand on their own plate, readable over any tile.
    Prevalue[i]->SetTransparent(false);
    // Reverses the helper's fixed size, so that the plate fits the points written on it.
    Prevalue[i]->SetAutoSize(true);
    Prevalue[i]->SetCaption("+10");
    Prevalue[i]->SetVisible(false);
    // A disabled label takes no clicks, so the tile under the points still gets them.
    Prevalue[i]->SetEnabled(false);
  }

  // The start menu on the board.
  picture(MenuBgr, "MenuBgr", 299, 137, 200, 190, true, true);
  // The three buttons are 42 pixels apart and stand 20 pixels inside the left and right edges of
  // the background, which is created first and so lies beneath them.
  picture(MenuButton1, "MenuButton1", 319, 187, 160, 32, true, true);
  picture(MenuButton2, "MenuButton2", 319, 229, 160, 32, true, true);
  picture(MenuButton3, "MenuButton3", 319, 271, 160, 32, true, true);
  make(RxLabel1, "RxLabel1");
  make(RxLabel2, "RxLabel2");
  make(RxLabel3, "RxLabel3");
  struct MenuCaption {
    vcl::TRxLabel* label;
    vcl::TImage* button;
    const char* caption;
  };
  for (const MenuCaption& m : {MenuCaption{RxLabel1, MenuButton1, "Игра с компьютером"},
                               MenuCaption{RxLabel2, MenuButton2, "Игра на 2-х игроков"},
                               MenuCaption{RxLabel3, MenuButton3, "Выход"},
                               MenuCaption{RxLabel4, MenuButton4, "Прервать демо"}}) {
    m.label->SetAutoSize(false);
    // The label copies its button's bounds and covers it completely. A click therefore lands on
    // the label, which is why label and button need the same cursor and the same click handler.
    m.label->SetBounds(m.button->Left(), m.button->Top(), m.button->Width(), m.button->Height());
    m.label->SetTransparent(true);
    m.label->SetAlignment(vcl::taCenter);
    m.label->SetLayout(vcl::tlCenter);
    m.label->Font().SetName("TagirCTT");
    m.label->Font().SetHeight(-14);
    m.label->Font().SetStyle(vcl::fsBold);
    m.label->Font().SetColor(vcl::clWhite);
    m.label->SetShadowColor(vcl::clBlack);
    m.label->SetShadowPos(vcl::spRightBottom);
    m.label->SetCaption(A(m.caption));
    m.label->SetCursor(vcl::crHandPoint);
    m.button->SetCursor(vcl::crHandPoint);
  }
  // The other three captions are visible at once with the start menu; this one belongs to
  // MenuButton4, which starts hidden.
  RxLabel4->SetVisible(false);

  // Below the client area of the windowed mode: seen only in full screen.
  make(Shape1, "Shape1");
  Shape1->SetBounds(0, 576, 800, 1);
  Shape1->Brush().SetColor(vcl::clGray);
  Shape1->Pen().SetStyle(vcl::psClear);
  label(FullScreenLabel, "FullScreenLabel", 8, 578, 784, 20, "PT Sans", 13, vcl::fsBold, vcl::clWhite);
  FullScreenLabel->SetCaption(
      A("Вызов меню:   Alt-1  Игровые функции    Alt-2  Смена интеллекта    Alt-3  Помощь    Выход: Esc"));

  // Hover hints over word frames and star tiles.
  auto panel = [&](vcl::TPanel*& p, const char* name, vcl::TLabel*& l, const char* labelName, const char* text) {
    make(p, name);
    p->SetBounds(0, 0, 150, 20);
    p->SetColor(kHintColour);
    p->SetBevelOuter(vcl::bvNone);
    p->SetVisible(false);
    // The form owns the label, but the panel is its parent, so the bounds count from the panel's
    // corner: 142 by 14 inside 150 by 20 leaves 4 pixels at the sides and 3 above and below.
    // Hiding the panel hides the label too.
    l = new vcl::TLabel(this);
    l->SetName(labelName);
    l->SetParent(p);
    l->SetBounds(4, 3, 142, 14);
    l->SetTransparent(true);
    l->SetCaption(A(text));
  };
  panel(PopupPanel, "PopupPanel", PopupLabel, "PopupLabel", "— снять выделение");
  panel(PopupPanel1, "PopupPanel1", Label1, "Label1", "— взять \"звездочку\"");

  struct TimerSpec {
    vcl::TTimer** field;
    const char* name;
    int interval;
  };
  // All timers are created stopped, so no handler can run before the game starts one. The
  // intervals are starting values; FlashTimerTimer changes its own between 250 and 500 ms.
  for (const TimerSpec& t : {TimerSpec{&FlashTimer, "FlashTimer", 500}, TimerSpec{&SystemTimer, "SystemTimer", 500},
                             TimerSpec{&ElaspedTimer, "ElaspedTimer", 1000}, TimerSpec{&MoveTimer, "MoveTimer", 1000},
                             TimerSpec{&PopupTimer, "PopupTimer", 50}, TimerSpec{&InfoTimer, "InfoTimer", 1000}}) {
    *t.field = new vcl::TTimer(this);
    (*t.field)->SetName(t.name);
    (*t.field)->SetEnabled(false);
    (*t.field)->SetInterval(t.interval);
  }

  MediaPlayer1 = std::make_unique<audio::TMediaPlayer>();

  ContextHelpMenu = new vcl::TPopupMenu(this);
  ContextHelpMenu->SetName("ContextHelpMenu");
}

// Items appear in the order in which they are added, and a parent must be created before its
// children, since item adds to it at once. A caption of "-" makes a separator line. A shortcut of
// 0, the default, means none.
void TMainScreen::CreateMenu() {
  MainMenu1 = new vcl::TMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  auto item = [this](vcl::TMenuItem*& field, vcl::TMenuItem* parent, const char* name, const char* caption,
                     vcl::TShortCut shortCut = 0) {
    field = new vcl::TMenuItem(this);
    field->SetName(name);
    field->SetCaption(A(caption));
    field->SetShortCut(shortCut);
    parent->Add(field);
    return field;
  };
  using vcl::scCtrl;
  vcl::TMenuItem* root = MainMenu1->Items();

  item(N1, root, "N1", "Игра", scCtrl | vcl::VK_F1);
  item(N3, N1, "N3", "Начать новую партию");
  item(N17, N3, "N17", "против компьютера", vcl::VK_F2);
  item(N18, N3, "N18", "на 2-х игроков", vcl::VK_F3);
  item(N19, N3, "N19", "по сети...", vcl::VK_F3);
  N19->SetEnabled(false);
  N19->SetVisible(false);
  item(N4, N1, "N4", "Сохранить партию...", vcl::VK_F5);
  // N4, N6, N33 and N34 start disabled because they need a running game; ShowStartMenu puts them
  // back into this state after each one.
  N4->SetEnabled(false);
  item(N5, N1, "N5", "Восстановить партию");
  item(N2, N1, "N2", "-");
  item(N6, N1, "N6", "Закончить партию", vcl::VK_F8);
  N6->SetEnabled(false);
  item(N29, N1, "N29", "Демо-режим");
  item(N15, N1, "N15", "-");
  item(N8, N1, "N8", "Лучшие результаты...");
  item(N9, N1, "N9", "Настройки...", vcl::VK_F9);
  item(N16, N1, "N16", "-");
  item(N10, N1, "N10", "Выход");

  item(N11, root, "N11", "Интеллект", scCtrl | vcl::VK_F2);
  for (vcl::TMenuItem** s : {&N12, &N13, &N14}) {
    // The position in the list selects both the name and the caption, so the two arrays below must
    // keep the order of the fields.
    const int i = s == &N12 ? 0 : s == &N13 ? 1 : 2;
    const char* names[] = {"N12", "N13", "N14"};
    const char* captions[] = {"Невысокий", "Нормальный", "Достойный"};
    item(*s, N11, names[i], captions[i]);
    (*s)->SetRadioItem(true);
  }

  item(N30, root, "N30", "Помощь", scCtrl | vcl::VK_F3);
  N30->SetHint(A("Руководство по пользованию программой"));
  item(N26, N30, "N26", "Справка по игре", vcl::VK_F1);
  item(N25, N30, "N25", "Правила игры");
  item(N24, N30, "N24", "Как начать новую партию?");
  item(N7, N30, "N7", "-");
  item(N21, N30, "N21", "О программе...");
  item(N22, N30, "N22", "-");
  item(N23, N30, "N23", "Ценность букв и ячеек", vcl::VK_F10);
  item(N20, N30, "N20", "-");
  item(N33, N30, "N33", "Подсказка");
  N33->SetEnabled(false);
  item(N34, N30, "N34", "Быстрый взгляд");
  N34->SetEnabled(false);
  item(N27, N30, "N27", "-");
  item(N28, N30, "N28", "Домашняя страница в Интернете");

  // The finished tree is attached to the form in one step, after the last item is in place.
  SetMenu(MainMenu1);

  // Only the exit command is bound directly here, for the menu item and for the start menu's
  // button with its label. The play commands get their handlers in BindPlayEvents.
  N10->OnClick = [this](vcl::TObject* s) { N10Click(s); };
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{MenuButton3, RxLabel3})
    c->OnClick = [this](vcl::TObject* s) { N10Click(s); };
  BindClockEvents();
  BindMenuEvents();
}

// Close goes through the form's OnClose event, so FormClose runs for this command just as it does
// when the window is closed by its own button.
void TMainScreen::N10Click(vcl::TObject*) { Close(); }
