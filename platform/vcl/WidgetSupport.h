#pragma once
// The library's own Qt side: the widget behind every windowed control and the
// routing of Qt's events into the controls' handlers.

#include <QWidget>
#include <unordered_set>

#include "platform/vcl/Controls.h"

class QKeyEvent;

namespace vcl {

class TForm;

// The widget of a windowed control: it paints the control and hands it the
// mouse and the keys.
class WinSurface : public QWidget {
 public:
  explicit WinSurface(TWinControl* owner);
  ~WinSurface() override;
  TWinControl* Owner() const { return owner_; }
  void Detach() { owner_ = nullptr; }
  static std::unordered_set<WinSurface*>& AllSurfaces();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Mouse(QMouseEvent* event);
  TWinControl* owner_;
};

namespace detail {
bool Alive(const TControl* c);
Qt::CursorShape QtCursorShape(TCursor c);
// A Qt key event for a windowed control: key down or up, and the character.
// Forms that preview keys see them before the control. A key for a control
// or form that a modal window covers goes to the modal window instead; true
// then (the covered control must not take it).
bool DispatchKeyEvent(TWinControl* target, QKeyEvent* event);
// The virtual-key code of a Qt key event (0 when it has none).
std::uint16_t VirtualKeyOf(const QKeyEvent* event);
// Frees a Qt object once no event is being delivered (at the next pump that
// runs outside every event), so nothing is freed under its own event.
void DeleteWhenIdle(QObject* object);
}  // namespace detail

}  // namespace vcl
