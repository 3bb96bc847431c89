// Windows drawn inside the main window: their place, their caption bar as
// the screen shows it, dragging, the close box, and the standard boxes; and
// what controls show of their texts: hints, "&", dropped lists, and the
// open-file dialog's language and file types.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/rtl/Cp1251.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"
#include "vcl_env.h"

using namespace vcl;

namespace {

// A window of 200 by 100 client pixels, placed at (5, 7) unless centred.
struct Window : TForm {
  explicit Window(TComponent* o) : TForm(o) {
    SetBounds(5, 7, 200, 100);
    SetColor(clWhite);
    OnClose = [this](TObject*, TCloseAction&) { ++closes; };
  }
  int closes = 0;
};

// The main window becomes the active window again (after a window of its own
// was up), as the later tests of this program expect.
void TakeBackActivation() {
  vcltest::MainForm->Frame()->activateWindow();
  Application->ProcessMessages();
}

// Pixels of the main window's screen inside a rectangle of its client area
// that are neither of the two colours.
int OtherPixels(const TRect& r, QRgb a, QRgb b) {
  const QImage shot = test::ScreenImage(*vcltest::MainForm);
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += shot.pixel(x, y) != a && shot.pixel(x, y) != b;
  return n;
}

// The window's caption bar in client coordinates of the main window.
TRect BarOnMain(const TForm& w) {
  const TRect bar = w.CaptionBarRect();
  const QPoint at = vcltest::MainForm->Widget()->mapFromGlobal(w.Widget()->mapToGlobal(QPoint(bar.Left, bar.Top)));
  return Bounds(at.x(), at.y(), bar.Width(), bar.Height());
}

TEST(Overlay, ACentredWindowWithACaptionShowsItInItsOwnBarAndIsDraggedByIt) {
  // Made before the main window shows, as the game makes its windows.
  vcltest::MainForm->Hide();
  Window w(Application);
  vcltest::MainForm->Show();
  TakeBackActivation();
  w.SetCaption(rtl::Ansi("Настройки"));
  w.SetBorderStyle(bsSingle);
  w.SetPosition(poScreenCenter);
  w.Show();
  Application->ProcessMessages();
  ASSERT_TRUE(w.Decorated());
  // Centred on the main window's client area, frame and all.
  EXPECT_EQ(w.Left(), (800 - w.OuterWidth()) / 2);
  EXPECT_EQ(w.Top(), (576 - w.OuterHeight()) / 2);
  EXPECT_GT(w.OuterHeight(), w.Height());
  EXPECT_EQ(w.Frame()->size(), QSize(w.OuterWidth(), w.OuterHeight()));

  const TRect bar = BarOnMain(w);
  ASSERT_GT(bar.Height(), 10);
  const QImage shot = test::ScreenImage(*vcltest::MainForm);
  const QRgb barColour = shot.pixel(bar.Right - 4, bar.Top + bar.Height() / 2);
  EXPECT_NE(barColour, qRgb(255, 255, 255));
  // The caption is written in white on the bar, at its left.
  int white = 0;
  for (int y = bar.Top; y < bar.Bottom; ++y)
    for (int x = bar.Left; x < bar.Left + 80; ++x) white += shot.pixel(x, y) == qRgb(255, 255, 255);
  EXPECT_GT(white, 20);
  EXPECT_EQ(w.CloseBoxRect().Width(), 16) << "the default border icons have a close box";

  // Dragged by its bar 100 to the right and 50 up; the screen shows it there.
  const TRect cb = w.CaptionBarRect();
  const int left = w.Left(), top = w.Top();
  test::MouseDown(w, cb.Left + 30, cb.Top + 5);
  test::MouseMove(w, cb.Left + 130, cb.Top - 45, ssLeft);
  test::MouseUp(w, cb.Left + 30, cb.Top + 5);
  Application->ProcessMessages();
  EXPECT_EQ(w.Left(), left + 100);
  EXPECT_EQ(w.Top(), top - 50);
  const QImage moved = test::ScreenImage(*vcltest::MainForm);
  const QPoint client = vcltest::MainForm->Widget()->mapFromGlobal(w.Widget()->mapToGlobal(QPoint(0, 0)));
  EXPECT_EQ(client.x(), w.Left() + (w.OuterWidth() - w.Width()) / 2);
  EXPECT_EQ(moved.pixel(client.x() + 100, client.y() + 50), qRgb(255, 255, 255));

  // Never dragged out of reach: some of its bar stays inside the main window.
  struct Drag {
    int dx, dy, left, top;
  };
  for (const Drag d : {Drag{2000, -2000, 800 - 60, 0}, Drag{-3000, 3000, 60 - w.OuterWidth(), 576 - 22}}) {
    const TRect at = w.CaptionBarRect();
    test::MouseDown(w, at.Left + 30, at.Top + 5);
    test::MouseMove(w, at.Left + 30 + d.dx, at.Top + 5 + d.dy, ssLeft);
    test::MouseUp(w, at.Left + 30, at.Top + 5);
    EXPECT_EQ(w.Left(), d.left);
    EXPECT_EQ(w.Top(), d.top);
  }

  // The close box closes it through its close handler.
  const TRect box = w.CloseBoxRect();
  test::Click(w, box.Left + 8, box.Top + 8);
  EXPECT_EQ(w.closes, 1);
  EXPECT_FALSE(w.Visible());
}

// What decides the bar and the close box; a window without a bar stays where
// it was put.
TEST(Overlay, OnlyABorderedWindowWithACaptionHasABarAndOnlyItsSystemMenuGivesAClosebox) {
  struct Case {
    TFormBorderStyle border;
    const char* caption;
    TBorderIcons icons;
    bool bar, close;
  };
  for (const Case c : {Case{bsSingle, "Ценность", biSystemMenu, true, true},
                       Case{bsSingle, "Настройки", 0, true, false},
                       Case{bsDialog, "Замечание", biSystemMenu | biMinimize, true, true},
                       Case{bsNone, "О программе...", biSystemMenu, false, false},
                       Case{bsSingle, "", biSystemMenu, false, false}}) {
    SCOPED_TRACE(c.caption);
    Window w(Application);
    w.SetCaption(rtl::Ansi(c.caption));
    w.SetBorderStyle(c.border);
    w.SetBorderIcons(c.icons);
    w.Show();
    Application->ProcessMessages();
    EXPECT_EQ(w.Decorated(), c.bar);
    EXPECT_EQ(w.CloseBoxRect().Width() > 0, c.close);
    EXPECT_EQ(w.Left(), 5);
    EXPECT_EQ(w.Top(), 7);
    const QPoint client = vcltest::MainForm->Widget()->mapFromGlobal(w.Widget()->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(client.y() > 7, c.bar);
    if (!c.bar) {
      // Nothing but the window's own white and the main window's colour lies above it.
      EXPECT_EQ(OtherPixels(Bounds(5, 7, 200, 100), qRgb(255, 255, 255), QColor(ToQColor(vcltest::MainForm->Color())).rgb()), 0);
    }
  }
}

// The message box is a window of the game like the others: captioned,
// centred, answered with its OK button.
TEST(Overlay, TheMessageBoxIsDrawnInsideTheMainWindowWithItsCaption) {
  SetMessageBoxHook({});
  std::string caption;
  bool decorated = false, centred = false;
  SetModalHook([&](TForm& box) {
    caption = rtl::Cp1251ToUtf8(box.Caption());
    decorated = box.Decorated();
    centred = box.Left() == (800 - box.OuterWidth()) / 2 && box.Top() == (576 - box.OuterHeight()) / 2;
    // The OK button is the box's only windowed control.
    for (int i = 0; i < box.ControlCount(); ++i)
      if (auto* ok = dynamic_cast<TButton*>(box.Controls(i))) test::Click(box, ok->Left() + 5, ok->Top() + 5);
  });
  EXPECT_EQ(MessageBox(rtl::Ansi("Имя уже есть"), rtl::Ansi("Замечание")), mrOk);
  SetModalHook({});
  SetMessageBoxHook([](const std::string& text, const std::string&) { vcltest::ErrorBoxes.push_back(text); });
  EXPECT_EQ(caption, "Замечание");
  EXPECT_TRUE(decorated);
  EXPECT_TRUE(centred);
}

// A name far wider than the main window (a file in a long folder) is broken
// into lines: the box, both its edges and all its text stay on the main window.
TEST(Overlay, TheMessageBoxBreaksALongNameIntoLinesInsideTheMainWindow) {
  SetMessageBoxHook({});
  const std::string text = rtl::Ansi("Не удается открыть файл \"") + std::string(300, 'z') + "\"";
  TRect outer;
  int inkLines = 0, inkLeft = 100000, inkRight = -1;
  SetModalHook([&](TForm& box) {
    const QPoint at = vcltest::MainForm->Widget()->mapFromGlobal(box.Frame()->mapToGlobal(QPoint(0, 0)));
    outer = Bounds(at.x(), at.y(), box.OuterWidth(), box.OuterHeight());
    TButton* ok = nullptr;
    for (int i = 0; i < box.ControlCount(); ++i)
      if (auto* b = dynamic_cast<TButton*>(box.Controls(i))) ok = b;
    ASSERT_NE(ok, nullptr);
    // Dark pixels between the caption bar and the OK button: the text.
    const QImage shot = test::ScreenImage(*vcltest::MainForm);
    const QPoint client = vcltest::MainForm->Widget()->mapFromGlobal(box.Widget()->mapToGlobal(QPoint(0, 0)));
    bool inLine = false;
    for (int y = client.y(); y < client.y() + ok->Top(); ++y) {
      bool ink = false;
      for (int x = std::max(client.x(), 0); x < std::min(client.x() + box.Width(), 800); ++x) {
        if (qGray(shot.pixel(x, y)) >= 100) continue;
        ink = true;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
      if (ink && !inLine) ++inkLines;
      inLine = ink;
    }
    test::Click(box, ok->Left() + 5, ok->Top() + 5);
  });
  EXPECT_EQ(MessageBox(text, rtl::Ansi("Замечание")), mrOk);
  SetModalHook({});
  SetMessageBoxHook([](const std::string& t, const std::string&) { vcltest::ErrorBoxes.push_back(t); });
  EXPECT_GE(outer.Left, 0);
  EXPECT_GE(outer.Top, 0);
  EXPECT_LE(outer.Right, 800);
  EXPECT_LE(outer.Bottom, 576);
  EXPECT_GE(inkLines, 4) << "300 letters take several lines";
  EXPECT_GT(inkLeft, outer.Left + 4);
  EXPECT_LT(inkRight, outer.Right - 4);
}

// The tool tip the main window shows with the mouse resting at (x, y), or
// empty when none shows.
QString TipAt(int x, int y) {
  QWidget* surface = vcltest::MainForm->Widget();
  const QPoint global = surface->mapToGlobal(QPoint(x, y));
  // A tip that is being hidden keeps its text for a while: a mark tells
  // whether a new one came.
  const QString none = QStringLiteral("(none)");
  QToolTip::showText(global, none, surface);
  QHelpEvent e(QEvent::ToolTip, QPoint(x, y), global);
  QApplication::sendEvent(surface, &e);
  return QToolTip::text() == none ? QString() : QToolTip::text();
}

TEST(Hints, DisabledControlsShowTheirHintsAndCrEndsALine) {
  auto* portrait = new TImage(vcltest::MainForm);
  portrait->SetParent(vcltest::MainForm);
  portrait->SetBounds(300, 300, 60, 60);
  portrait->SetShowHint(true);
  portrait->SetHint(rtl::Ansi("Выложенные слова:") + "\r---\r" + rtl::Ansi("КОТ") + "  (+12)\r\n" + rtl::Ansi("ДОМ"));
  struct Case {
    bool enabled, visible, showHint;
    const char* shown;
  };
  for (const Case c : {Case{false, true, true, "Выложенные слова:\n---\nКОТ  (+12)\nДОМ"},
                       Case{true, true, true, "Выложенные слова:\n---\nКОТ  (+12)\nДОМ"},
                       Case{false, false, true, ""}, Case{false, true, false, ""}}) {
    SCOPED_TRACE(c.shown);
    portrait->SetEnabled(c.enabled);
    portrait->SetVisible(c.visible);
    portrait->SetShowHint(c.showHint);
    EXPECT_EQ(TipAt(310, 310).toStdString(), c.shown);
  }
  // Several lines are shown as several lines: the tip is taller than two.
  portrait->SetVisible(true);
  portrait->SetShowHint(true);
  ASSERT_FALSE(TipAt(310, 310).isEmpty());
  int tipHeight = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits("QLabel")) tipHeight = std::max(tipHeight, w->height());
  EXPECT_GT(tipHeight, 3 * QFontMetrics(QToolTip::font()).height());
  QToolTip::hideText();
  delete portrait;
}

// A label's "&" is a letter: the label is as wide as the whole text.
TEST(Labels, AnAmpersandShowsAsItself) {
  for (const char* name : {"Маша&Петя", "&", "A&&B"}) {
    SCOPED_TRACE(name);
    TLabel label(nullptr);
    label.SetParent(vcltest::MainForm);
    label.SetCaption(rtl::Ansi(name));
    const QFontMetrics fm(ToQFont(label.Font()));
    EXPECT_EQ(label.Width(), fm.boundingRect(QRect(0, 0, 100000, 100000), 0, QString::fromUtf8(name)).width());
    EXPECT_GT(label.Width(), fm.horizontalAdvance(QString::fromUtf8(name).remove('&')));
  }
}

// A list that cannot be edited shows DropDownCount entries at a time, like
// one that can.
TEST(ComboBoxes, TheDroppedListShowsDropDownCountEntries) {
  for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
    TComboBox combo(nullptr);
    combo.SetParent(vcltest::MainForm);
    combo.SetStyle(style);
    for (int i = 1; i <= 10; ++i) combo.AddItem(std::to_string(i * 5));
    combo.SetDropDownCount(5);
    combo.SetDroppedDown(true);
    Application->ProcessMessages();
    ASSERT_TRUE(combo.DroppedDown());
    QAbstractItemView* view = combo.Combo()->view();
    int shown = 0;
    for (int i = 0; i < 10; ++i)
      shown += view->viewport()->rect().contains(view->visualRect(view->model()->index(i, 0)));
    EXPECT_EQ(shown, 5) << (style == csDropDownList ? "list" : "editable");
    combo.SetDroppedDown(false);
  }
}

// The open-file dialog as the settings window runs it, looked at and
// cancelled from its own loop.
TEST(OpenDialog, SpeaksRussianAndShowsTheFileTypeAsWritten) {
  TOpenDialog open(nullptr);
  open.Filter = rtl::Ansi("Точечные рисунки (*.bmp)|*.bmp");
  open.InitialDir = ".";
  QStringList types, buttons;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (auto* combo : dialog->findChildren<QComboBox*>(QStringLiteral("fileTypeCombo")))
      for (int i = 0; i < combo->count(); ++i) types << combo->itemText(i);
    for (auto* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
    dialog->reject();
  });
  EXPECT_FALSE(open.Execute());
  TakeBackActivation();
  EXPECT_EQ(types, QStringList{QStringLiteral("Точечные рисунки (*.bmp)")});
  EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена"))) << buttons.join(',').toStdString();
}

}  // namespace
