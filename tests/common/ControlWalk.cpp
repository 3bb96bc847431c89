/*
 * Turns draws from the caller's generator into Qt events on one control. ListGesture and
 * ComboGesture pick a case, find a point in form coordinates, send the input, and pump the
 * messages so that its effects are handled before the name is returned. The draws share one
 * generator, so adding, dropping or reordering a Pick changes the rest of a walk made from the
 * same seed.
 */
#include "tests/common/ControlWalk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"

namespace testcommon {

namespace {

// Gives 0 to n - 1, both included; n must be at least 1, or the distribution's bounds would be the
// wrong way round.
int Pick(std::mt19937& random, int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

QPoint InForm(vcl::TForm& form, const vcl::TWinControl& control, int x, int y) {
  return control.Widget()->mapTo(form.Widget(), QPoint(x, y));
}

// The middle of row i of the list, in form coordinates; rows past the last
// lie below it (a row the list does not show is scrolled to first).
QPoint Row(vcl::TForm& form, vcl::TListBox& list, int i) {
  if (i >= list.Count() || list.Count() == 0) return InForm(form, list, list.Width() / 3, list.Height() - 6);
  auto* view = qobject_cast<QAbstractItemView*>(list.Inner());
  // The scroll comes before ItemRect is asked, because scrolling moves the row's rectangle.
  if (view) view->scrollTo(view->model()->index(i, 0));
  const vcl::TRect r = list.ItemRect(i);
  // At most 20 pixels in from the left: a row 200 wide is hit at 20, one 30 wide at 15.
  return InForm(form, list, r.Left + std::min(20, r.Width() / 2), r.Top + r.Height() / 2);
}

// The event goes straight to the child widget under the point, so the position is converted to
// that child's coordinates by way of global ones. One step is an angle delta of 120, a notch of an
// ordinary wheel. With no child at the point nothing is sent.
void WheelAt(vcl::TForm& form, const QPoint& at, int steps) {
  QWidget* window = form.Widget()->window();
  QWidget* target = window->childAt(form.Widget()->mapTo(window, at));
  if (!target) return;
  const QPoint global = form.Widget()->mapToGlobal(at);
  QWheelEvent e(QPointF(target->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, 120 * steps),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}

void Pump() { vcl::Application->ProcessMessages(); }

}  // namespace

void ClickWidget(QWidget* w, const QPoint& at, bool moveFirst) {
  const QPointF global(w->mapToGlobal(at));
  if (moveFirst) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), global, Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &move);
  }
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &press);
  // The buttons still held are none here, since Qt leaves the released button out of that state,
  // while a press includes its own.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(w, &release);
}

int WalkSteps(int full) {
#if defined(__SANITIZE_ADDRESS__)
  return full / 5;
#else
  return full;
#endif
}

std::string ListGesture(vcl::TForm& form, vcl::TListBox& list, std::mt19937& random, bool doubleClicks) {
  const int n = list.Count();
  // Drawing from n + 1 values lets a or b equal n, for which Row gives the point below the rows.
  // An empty list still has the one value 0 to draw.
  const int a = Pick(random, n + 1), b = Pick(random, n + 1);
  std::string name;
  // Cases 1 and 2 are both the drag and 6 to 8 fall to the default, so drags come up twice in nine
  // draws and keys three times.
  switch (Pick(random, 9)) {
    case 0: {
      const QPoint p = Row(form, list, a);
      vcl::test::Click(form, p.x(), p.y());
      name = "click " + std::to_string(a);
      break;
    }
    case 1:
    case 2: {
      // A drag through the rows between, possibly ending off them.
      const QPoint from = Row(form, list, a);
      vcl::test::MouseDown(form, from.x(), from.y());
      const int step = b >= a ? 1 : -1;
      // From a = 1 to b = 3 the pointer moves over rows 2 and 3; when a equals b the loop makes no
      // move.
      for (int r = a; r != b; r += step) {
        const QPoint p = Row(form, list, r + step);
        vcl::test::MouseMove(form, p.x(), p.y(), vcl::ssLeft);
      }
      QPoint to = Row(form, list, b);
      // One drag in three ends outside: the point lies within the list, so a whole list height up
      // or down leaves it.
      if (Pick(random, 3) == 0) to += QPoint(0, Pick(random, 2) == 0 ? -list.Height() : list.Height());
      vcl::test::MouseMove(form, to.x(), to.y(), vcl::ssLeft);
      vcl::test::MouseUp(form, to.x(), to.y());
      name = "drag " + std::to_string(a) + ">" + std::to_string(b);
      break;
    }
    case 3: {
      const QPoint p = Row(form, list, a);
      if (doubleClicks) {
        vcl::test::DblClick(form, p.x(), p.y());
        name = "double " + std::to_string(a);
      } else {
        vcl::test::Click(form, p.x(), p.y(), vcl::mbRight);
        name = "right " + std::to_string(a);
      }
      break;
    }
    case 4: {
      WheelAt(form, Row(form, list, 0), Pick(random, 2) == 0 ? 1 : -1);
      name = "wheel";
      break;
    }
    case 5: {
      const QPoint p = Row(form, list, a);
      const vcl::TShiftState mod = Pick(random, 2) == 0 ? vcl::TShiftState(vcl::ssShift) : vcl::TShiftState(vcl::ssCtrl);
      vcl::test::MouseDown(form, p.x(), p.y(), vcl::mbLeft, mod);
      vcl::test::MouseUp(form, p.x(), p.y(), vcl::mbLeft, mod);
      name = std::string(mod == vcl::TShiftState(vcl::ssShift) ? "shift" : "ctrl") + "-click " + std::to_string(a);
      break;
    }
    default: {
      // TypeKey is given no form or control, so the list must hold the focus before the key is
      // sent.
      if (!list.Focused()) {
        list.SetFocus();
        Pump();
      }
      static const std::uint16_t keys[] = {vcl::VK_DOWN, vcl::VK_UP, vcl::VK_HOME, vcl::VK_END, vcl::VK_NEXT, vcl::VK_PRIOR};
      const std::uint16_t key = keys[Pick(random, 6)];
      const bool shift = Pick(random, 4) == 0;
      // The draw comes before the test of n, so an empty list uses up as many random numbers here
      // as a full one. The test also guards the a % n below, which turns a = n into row 0.
      if (Pick(random, 6) == 0 && n > 0) {
        // The first letter of a row.
        const std::string row = list.Item(a % n);
        vcl::test::KeyPress(form, row.empty() ? 'x' : row[0]);
        name = "letter";
      } else {
        vcl::test::TypeKey(key, shift ? vcl::TShiftState(vcl::ssShift) : vcl::TShiftState());
        name = "key " + std::to_string(key) + (shift ? "+shift" : "");
      }
      break;
    }
  }
  Pump();
  return name;
}

bool ChooseComboEntry(vcl::TForm& form, vcl::TComboBox& combo, int i) {
  // The list takes no release as a choice within a double click's time of
  // its opening by a press; a player's click comes later.
  struct QuickClicks {
    int old = QApplication::doubleClickInterval();
    QuickClicks() { QApplication::setDoubleClickInterval(0); }
    // Puts the application-wide interval back on both ways out, the early false included.
    ~QuickClicks() { QApplication::setDoubleClickInterval(old); }
  } quick;
  const QPoint arrow = InForm(form, combo, combo.Width() - 8, combo.Height() / 2);
  vcl::test::Click(form, arrow.x(), arrow.y());
  Pump();
  QAbstractItemView* view = combo.Combo()->view();
  // An index out of range is refused only after the arrow was clicked, so the list may still be
  // open on a false return; ComboGesture closes it at its end.
  if (!view->isVisible() || i < 0 || i >= combo.ItemCount()) return false;
  const QModelIndex index = view->model()->index(i, 0);
  // Scrolls first, since visualRect gives the entry's place at the current scroll position.
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  ClickWidget(view->viewport(), at, true);
  Pump();
  return true;
}

std::string ComboGesture(vcl::TForm& form, vcl::TComboBox& combo, std::mt19937& random) {
  const bool field = combo.Style() == vcl::csDropDown;
  std::string name;
  const QPoint arrow = InForm(form, combo, combo.Width() - 8, combo.Height() / 2);
  // The keys go to the combo box, as after a click into it.
  auto focus = [&] {
    if (combo.Focused()) return;
    combo.SetFocus();
    Pump();
  };
  // The letter and Backspace need a text field, so they are cases 5 and 6, which only the
  // csDropDown style can draw.
  switch (Pick(random, field ? 7 : 5)) {
    case 0:
    case 1: {
      // An empty combo box asks for entry 0, which ChooseComboEntry refuses, so the gesture is
      // named as a bare arrow click.
      const int i = combo.ItemCount() > 0 ? Pick(random, combo.ItemCount()) : 0;
      name = ChooseComboEntry(form, combo, i) ? "choose " + std::to_string(i) : "arrow";
      break;
    }
    case 2: {
      vcl::test::Click(form, arrow.x(), arrow.y());
      Pump();
      vcl::test::TypeKey(vcl::VK_DOWN);
      vcl::test::TypeKey(vcl::VK_ESCAPE);
      name = "drop, Esc";
      break;
    }
    case 3: {
      focus();
      const bool down = Pick(random, 2) == 0;
      vcl::test::TypeKey(down ? vcl::VK_DOWN : vcl::VK_UP);
      name = down ? "Down" : "Up";
      break;
    }
    case 4: {
      WheelAt(form, InForm(form, combo, combo.Width() / 3, combo.Height() / 2), Pick(random, 2) == 0 ? 1 : -1);
      name = "wheel";
      break;
    }
    case 5: {
      focus();
      static const char* letters[] = {"А", "Я", "В", "П", "Г"};
      // In Windows-1251 a Cyrillic letter is one byte, so [0] is the whole letter; in UTF-8 it
      // would be half of one.
      vcl::test::KeyPress(form, rtl::Ansi(letters[Pick(random, 5)])[0]);
      name = "letter";
      break;
    }
    default: {
      if (!combo.Focused()) {
        combo.SetFocus();
        Pump();
      }
      vcl::test::TypeKey(vcl::VK_BACK);
      name = "Backspace";
      break;
    }
  }
  Pump();
  // A list left open would take the input of the next gesture.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    Pump();
  }
  return name;
}

}  // namespace testcommon
