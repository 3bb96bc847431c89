// Windows drawn inside the main window: their place, their caption bar as
// the screen shows it, dragging, the close box, and the standard boxes.
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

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
  Window w(Application);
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

}  // namespace
