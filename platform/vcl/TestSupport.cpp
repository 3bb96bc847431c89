/*
 * Turns form coordinates, characters and virtual keys into Qt events and delivers them with
 * sendEvent, so the handlers have run by the time a helper returns. The mouse helpers meet in
 * SendMouse, which picks the receiving widget and remembers the pressed one between calls. Keys
 * for a given form go through SendKey, while TypeKey follows the focus. InitHeadless has to come
 * first, since the widgets need the application it makes.
 */
#include "platform/vcl/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "platform/rtl/Cp1251.h"
#include "platform/vcl/MenuSupport.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinCtrls.h"

// Qt's own entry for delivering a key press to the shortcuts first, the
// one its test library uses.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                  const QString& text, bool autorep, ushort count);

namespace vcl::test {

namespace {

// The widget that took the press keeps the mouse until release, as Qt's grab does.
QPointer<QWidget>& Pressed() {
  // One pointer serves all forms. QPointer turns null when the widget is destroyed, so a later
  // move or release then falls back to the widget under the point.
  static QPointer<QWidget> w;
  return w;
}

Qt::MouseButton QtButton(TMouseButton b) {
  return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

Qt::MouseButtons QtButtons(TShiftState s) {
  Qt::MouseButtons b;
  if (s.Contains(ssLeft)) b |= Qt::LeftButton;
  if (s.Contains(ssRight)) b |= Qt::RightButton;
  if (s.Contains(ssMiddle)) b |= Qt::MiddleButton;
  return b;
}

Qt::KeyboardModifiers QtModifiers(TShiftState s) {
  Qt::KeyboardModifiers m;
  if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (s.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

void SendMouse(QEvent::Type type, TForm& form, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods) {
  QWidget* surface = form.Widget();
  QWidget* window = surface->window();
  // childAt searches in the top-level window's coordinates, and the form's widget may lie inside
  // that window, so the point is mapped first. Where no child covers it, the window itself gets
  // the event.
  const QPoint inWindow = surface->mapTo(window, QPoint(x, y));
  const QPoint global = surface->mapToGlobal(QPoint(x, y));
  QWidget* target = window->childAt(inWindow);
  if (!target) target = window;
  // A release, or a move with a button held, goes to the pressed widget even when the point has
  // left it. A move with no button held goes to whatever lies under the point.
  if (Pressed() && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      (type == QEvent::MouseButtonRelease || held != Qt::NoButton)) {
    target = Pressed();
  }
  // The position may lie outside the target: for a pressed widget at 100,50 in the window, a drag
  // to 90,60 arrives as -10,10.
  const QPoint local = target->mapFromGlobal(global);
  QMouseEvent event(type, QPointF(local), QPointF(global), button, held, mods);
  QApplication::sendEvent(target, &event);
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) Pressed() = target;
  // Only the last release ends the grab. With left and right down, releasing right leaves held at
  // left, and the pressed widget stays.
  if (type == QEvent::MouseButtonRelease && held == Qt::NoButton) Pressed() = nullptr;
}

QWidget* KeyTarget(TForm& form) {
  // An open drop-down list takes the keys, as the window system gives them
  // to it (to the widget in it that has the focus).
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == form.Widget() || form.Widget()->isAncestorOf(focus))) return focus;
  // Focus in some other form is not followed: the key then goes to this form's own widget.
  return form.Widget();
}

void SendKey(QEvent::Type type, TForm& form, int key, const QString& text, TShiftState shift) {
  QWidget* target = KeyTarget(form);
  // As the window system's keys do, a press is first offered to the
  // shortcuts (the menus' keys); a key taken by one goes no further.
  if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(target, 0, key, QtModifiers(shift), text, false, 1))
    return;
  QKeyEvent event(type, key, QtModifiers(shift), text);
  QApplication::sendEvent(target, &event);
}

// The character a key gives, as a real key press carries it.
QString TextOfKey(std::uint16_t vk, TShiftState shift) {
  // These virtual-key codes equal the character codes of their keys, so the number serves as the
  // text: VK_ESCAPE is 27, the escape character.
  if (vk == VK_ESCAPE || vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_SPACE) {
    return QString(QChar(vk));
  }
  // Letter codes are the capitals, and adding 32 gives the small letter: 65 becomes 97, "a". Ctrl
  // and Alt do not change the text, and a digit keeps its own character even with Shift.
  if (vk >= 'A' && vk <= 'Z') return QString(QChar(shift.Contains(ssShift) ? vk : vk + 32));
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  return {};
}

}  // namespace

void MouseDown(TForm& form, int x, int y, TMouseButton button, TShiftState shift) {
  const Qt::MouseButton b = QtButton(button);
  SendMouse(QEvent::MouseButtonPress, form, x, y, b, QtButtons(shift) | b, QtModifiers(shift));
}

void MouseMove(TForm& form, int x, int y, TShiftState buttons) {
  SendMouse(QEvent::MouseMove, form, x, y, Qt::NoButton, QtButtons(buttons), QtModifiers(buttons));
}

void MouseUp(TForm& form, int x, int y, TMouseButton button, TShiftState shift) {
  const Qt::MouseButton b = QtButton(button);
  // Qt lists the buttons still down after a release, so the released one is taken out even if
  // shift names it. A press, in contrast, includes its own button.
  SendMouse(QEvent::MouseButtonRelease, form, x, y, b, QtButtons(shift) & ~Qt::MouseButtons(b),
            QtModifiers(shift));
}

void Click(TForm& form, int x, int y, TMouseButton button) {
  MouseDown(form, x, y, button);
  MouseUp(form, x, y, button);
}

void DblClick(TForm& form, int x, int y) {
  Click(form, x, y);
  // In Qt the second press of a double click comes as this event in place of an ordinary press.
  // SendMouse treats it as a press, so the following release reaches the same widget.
  SendMouse(QEvent::MouseButtonDblClick, form, x, y, Qt::LeftButton, Qt::LeftButton, {});
  MouseUp(form, x, y, mbLeft);
}

void KeyPress(TForm& form, char key) {
  // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would turn
  // negative.
  const auto byte = static_cast<unsigned char>(key);
  const QChar ch(static_cast<char16_t>(rtl::Cp1251ToUnicode(byte)));
  int qtKey = 0;
  switch (byte) {
    case 27: qtKey = Qt::Key_Escape; break;
    case 13: qtKey = Qt::Key_Return; break;
    case 8: qtKey = Qt::Key_Backspace; break;
    case 9: qtKey = Qt::Key_Tab; break;
    // Qt numbers letter keys by their capital. Byte 0xE0 is U+0430, so the key is U+0410 while the
    // text keeps the small letter.
    default: qtKey = ch.toUpper().unicode(); break;
  }
  SendKey(QEvent::KeyPress, form, qtKey, QString(ch), {});
  SendKey(QEvent::KeyRelease, form, qtKey, QString(ch), {});
}

void KeyDown(TForm& form, std::uint16_t vk, TShiftState shift) {
  SendKey(QEvent::KeyPress, form, QtKeyOf(vk), TextOfKey(vk, shift), shift);
}

void KeyUp(TForm& form, std::uint16_t vk, TShiftState shift) {
  SendKey(QEvent::KeyRelease, form, QtKeyOf(vk), TextOfKey(vk, shift), shift);
}

void TypeKey(std::uint16_t vk, TShiftState shift) {
  QWidget* target = QApplication::activePopupWidget();
  if (target && target->focusWidget()) target = target->focusWidget();
  if (!target) target = QApplication::focusWidget();
  if (!target) return;
  // The press may destroy its target, for example when a key closes a dialog. The pointer is then
  // null and no release is sent.
  const QPointer<QWidget> alive(target);
  const int key = QtKeyOf(vk);
  const QString text = TextOfKey(vk, shift);
  // A shortcut that takes the key suppresses the press alone; the release still follows. It goes
  // to the widget that was the target before the press, even if the focus has moved on, as it does
  // with Tab.
  if (!qt_sendShortcutOverrideEvent(target, 0, key, QtModifiers(shift), text, false, 1)) {
    QKeyEvent press(QEvent::KeyPress, key, QtModifiers(shift), text);
    QApplication::sendEvent(target, &press);
  }
  if (!alive) return;
  QKeyEvent release(QEvent::KeyRelease, key, QtModifiers(shift), text);
  QApplication::sendEvent(alive.data(), &release);
}

bool FocusInside(const TForm& form) {
  const QWidget* focus = QApplication::focusWidget();
  // isAncestorOf is false for the widget itself, hence the separate comparison. No focus at all
  // counts as outside.
  return focus && (focus == form.Widget() || form.Widget()->isAncestorOf(focus));
}

bool TabsStayInside(const TForm& form, int presses, TShiftState shift, const std::function<void()>& afterEach) {
  bool inside = true;
  // The loop goes on after the focus has left, so afterEach runs for every press, but the result
  // stays false. Zero presses give true.
  for (int i = 0; i < presses; ++i) {
    TypeKey(VK_TAB, shift);
    Application->ProcessMessages();
    if (afterEach) afterEach();
    inside = inside && FocusInside(form);
  }
  return inside;
}

QImage ScreenImage(const TForm& form) {
  QWidget* surface = form.Widget();
  QWidget* window = surface->window();
  // grabWindow counts from the window's corner, so the form's offset in its window is passed
  // along. The fixed pixel format lets images be compared whatever the screen's depth.
  const QPoint at = surface->mapTo(window, QPoint(0, 0));
  QScreen* screen = window->screen();
  if (!screen) return {};
  return screen->grabWindow(window->winId(), at.x(), at.y(), surface->width(), surface->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

bool IsMessageBox(const TForm& form) { return form.Name() == "MessageBox"; }

std::string MessageBoxText(const TForm& box) {
  // The first label among the box's direct controls supplies the text; a box without one gives the
  // empty string.
  for (int i = 0; i < box.ControlCount(); ++i)
    if (auto* label = dynamic_cast<const TLabel*>(box.Controls(i))) return label->Caption();
  return {};
}

void ClickMessageBoxOk(TForm& box) {
  // The click lands in the button's middle: Left 100 and Width 75 give x 137.
  for (int i = 0; i < box.ControlCount(); ++i)
    if (auto* ok = dynamic_cast<TButton*>(box.Controls(i))) Click(box, ok->Left() + ok->Width() / 2, ok->Top() + ok->Height() / 2);
}

void InitHeadless() {
  // Qt reads this when the application is made, so it must be set before Initialize. The final 1
  // replaces a value already in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array. If it
    // fails, the variable stays unset and the start goes on.
    static char dir[] = "/tmp/lexaro-xdg-XXXXXX";
    if (mkdtemp(dir)) {
      chmod(dir, 0700);
      setenv("XDG_RUNTIME_DIR", dir, 1);
    }
  }
  Application->Initialize();
}

}  // namespace vcl::test
