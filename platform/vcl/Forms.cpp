#include "platform/vcl/Forms.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLinearGradient>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <cstdio>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/MenuSupport.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Signals.h"
#include "platform/vcl/WidgetSupport.h"
#include "platform/vcl/WinCtrls.h"

namespace vcl {

TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

namespace {

struct Hooks {
  std::function<void(const std::string&)> errorBox;
  std::function<void(const std::string&, const std::string&)> messageBox;
  std::function<void(TForm&)> modal;
  std::function<void(int)> busyWait;
  int cursorShowCount = 0;
};

Hooks& H() {
  static Hooks h;
  return h;
}

// The decoration of a window drawn inside the main window.
constexpr int kBorder = 2;
constexpr int kCaptionHeight = 20;
constexpr int kCloseSize = 16;

// Whether w is a stop of the Tab chain, as Qt's own chain decides: a widget
// standing for its focus proxy counts as that proxy, and a compound widget is
// entered only from its outside. The focused widget is no stop.
bool TakesTabFocus(QWidget* w, bool next) {
  QWidget* proxy = w->focusProxy();
  while (proxy && proxy->focusProxy()) proxy = proxy->focusProxy();
  QWidget* taker = proxy ? proxy : w;
  if ((taker->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) return false;
  if (proxy && (next ? proxy->isAncestorOf(w) : w->isAncestorOf(proxy))) return false;
  if (taker == QApplication::focusWidget()) return false;
  return w->isVisible() && w->isEnabled() && taker->isVisible() && taker->isEnabled();
}

// The outer window of a form: top-level, or a child of the main window.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(TForm* form) : form_(form) {}
  void Detach() { form_ = nullptr; }
  TForm* Form() const { return form_; }

 protected:
  // The window manager's close (title bar, Alt+F4) is answered at once and
  // the close runs after the event: run inside it, the exit question's loop
  // would be under Qt's own close handling, and Qt takes a second close of
  // the same window then as done and destroys the window under the question.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (!form_ || closeQueued_ || HeldByModal()) return;
    closeQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      closeQueued_ = false;
      if (form_ && !HeldByModal() && !Application->Terminated()) detail::Guarded([this] { form_->Close(); });
    });
  }
  // Tab and Shift+Tab stay inside a modal window drawn in the main window:
  // Qt's chain runs on through the whole main window, whose surface behind
  // would take the keys.
  bool focusNextPrevChild(bool next) override {
    if (!form_ || !form_->Modal() || isWindow()) return QWidget::focusNextPrevChild(next);
    if (QWidget* to = NextStop(next)) to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  // A key that reaches the window itself (no control of it holds the
  // focus, or the menu bar passed it on) is the form's key.
  void keyPressEvent(QKeyEvent* e) override { FormKey(e); }
  void keyReleaseEvent(QKeyEvent* e) override { FormKey(e); }
  void paintEvent(QPaintEvent*) override {
    if (!form_ || !form_->Decorated()) return;
    QPainter p(this);
    p.setPen(QColor(0xC8, 0xD8, 0xF0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(0x30, 0x50, 0x90));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
  }

 private:
  // Under a modal window only that window's own handlers run; the exit
  // question is one of them. (Keys under it go to it: DispatchKeyEvent.)
  bool HeldByModal() const {
    const TForm* modal = Application->ModalForm();
    return modal && modal != form_;
  }
  // The next (or previous) control inside this window that takes the focus
  // by Tab, after the focused one, wrapping round. The window's own surface
  // shows no focus, so it is a stop only when nothing else is.
  QWidget* NextStop(bool next) const {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused)) focused = form_->Widget();
    QWidget* surface = form_->Widget();
    QWidget* found = nullptr;
    for (QWidget* w = focused->nextInFocusChain(); w && w != focused; w = w->nextInFocusChain()) {
      if (!isAncestorOf(w) || w == surface || !TakesTabFocus(w, next)) continue;
      found = w;
      if (next) break;  // the first after the focused one; backwards the last
    }
    if (found) return found;
    // The one control that takes the focus keeps it: the surface would take
    // the keys from it.
    if (focused != surface && isAncestorOf(focused) && (focused->focusPolicy() & Qt::TabFocus)) return focused;
    return surface;
  }
  void FormKey(QKeyEvent* e) {
    // A key the menu bar leaves while the player walks it is no key of the form.
    const bool walking = form_ && form_->MenuBar() && form_->MenuBar()->activeAction();
    if (form_ && !walking) detail::DispatchKeyEvent(form_, e);
    e->accept();
  }
  TForm* form_;
  bool closeQueued_ = false;

 public:
  // The control of this window that last had the focus: the form's active
  // control, which gets the focus back when the form is activated again.
  QPointer<QWidget> activeControl;
};

// The window of the form that w lies in, or null.
FrameWidget* FrameOf(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* frame = dynamic_cast<FrameWidget*>(w)) return frame;
  return nullptr;
}

// The keys of the menu bar while the player is not walking it: it keeps the
// focus after a menu closed by Esc (and after the window was left and
// entered again), and would take Esc and letters for itself. The form sees
// them as its own keys, previewing forms first.
class MenuBarKeys : public QObject {
 public:
  MenuBarKeys(QMenuBar* bar, TForm* form) : QObject(bar), bar_(bar), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != bar_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) return false;
    if (bar_->activeAction()) return false;
    detail::DispatchKeyEvent(form_, static_cast<QKeyEvent*>(event));
    event->accept();
    return true;
  }

 private:
  QMenuBar* bar_;
  TForm* form_;
};

// The caption bar of a window drawn inside the main window: its caption, the
// close box where the window has one, and dragging.
class CaptionBar : public QWidget {
 public:
  CaptionBar(TForm* form, QWidget* parent) : QWidget(parent), form_(form) {}
  void Detach() { form_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!form_) return;
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x3A, 0x6E, 0xC0));
    g.setColorAt(1, QColor(0x0C, 0x2C, 0x70));
    p.fillRect(rect(), g);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    const QRect text = rect().adjusted(6, 0, HasClose() ? -(kCloseSize + 8) : -6, 0);
    const QString caption = QFontMetrics(f).elidedText(ToQString(form_->Caption()), Qt::ElideRight, text.width());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    if (!HasClose()) return;
    const QRect box = CloseRect();
    p.fillRect(box, QColor(0xD8, 0xDC, 0xE4));
    p.setPen(QColor(0x50, 0x50, 0x60));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    QPen cross(QColor(0x20, 0x20, 0x30), 2);
    p.setPen(cross);
    p.drawLine(box.topLeft() + QPoint(4, 4), box.bottomRight() - QPoint(4, 4));
    p.drawLine(QPoint(box.right() - 4, box.top() + 4), QPoint(box.left() + 4, box.bottom() - 4));
  }
  void mousePressEvent(QMouseEvent* e) override {
    e->accept();
    if (!form_ || e->button() != Qt::LeftButton) return;
    const QPoint at = e->position().toPoint();
    if (HasClose() && CloseRect().contains(at)) {
      closing_ = true;
      return;
    }
    dragging_ = true;
    grab_ = e->globalPosition().toPoint() - QPoint(form_->Left(), form_->Top());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    e->accept();
    if (!form_ || !dragging_) return;
    const QPoint to = e->globalPosition().toPoint() - grab_;
    form_->MoveInside(to.x(), to.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    e->accept();
    const bool close = closing_ && HasClose() && CloseRect().contains(e->position().toPoint());
    dragging_ = closing_ = false;
    if (close && form_) detail::Guarded([this] { form_->Close(); });
  }

 private:
  bool HasClose() const { return form_ && (form_->BorderIcons() & biSystemMenu) != 0; }
  QRect CloseRect() const {
    const TRect bar = form_->CaptionBarRect();
    return ToQRect(form_->CloseBoxRect()).translated(-bar.Left, -bar.Top);
  }
  TForm* form_;
  bool dragging_ = false;
  bool closing_ = false;
  QPoint grab_;
};

// Lies under a modal form over the whole main window and takes the mouse.
class InputBlocker : public QWidget {
 public:
  explicit InputBlocker(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

 protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

int MenuHeight(QMenuBar* bar) { return bar ? bar->sizeHint().height() : 0; }

// Qt objects the layer took off the screen wait here until no event is being
// delivered: a menu rebuilt while one of its items runs a modal window is
// still inside its own mouse release (or shortcut) when the window closes.
// Qt's deleteLater would free it in the nested loop, under its own event.
struct Retired {
  int eventDepth = 0;
  std::vector<QPointer<QObject>> objects;
};

Retired& R() {
  static Retired r;
  return r;
}

void FreeRetired() {
  if (R().eventDepth != 0) return;
  std::vector<QPointer<QObject>> objects;
  objects.swap(R().objects);
  for (const QPointer<QObject>& o : objects) delete o.data();
}

// While a modal window is open only its own handlers run: a key typed into
// the main window, which holds the modal window and the menu bar, is never
// taken as a menu shortcut there and goes to the modal window as a plain key.
// Qt asks with ShortcutOverride before it looks for a shortcut.
bool HoldBackMenuKey(QObject* receiver, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  const auto* widget = qobject_cast<QWidget*>(receiver);
  const TForm* main = Application->MainForm();
  if (!widget || !main || widget->window() != main->Frame() || !Application->ModalForm()) return false;
  event->accept();
  return true;
}

// Counts the events being delivered, nested ones included, and holds back
// the main window's menu keys under a modal window.
class LayerApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (HoldBackMenuKey(receiver, event)) return true;
    ++R().eventDepth;
    struct Leave {
      ~Leave() { --R().eventDepth; }
    } leave;
    if (QWidget* surface = SurfaceKeepingFocus(receiver, event)) {
      // Qt would give the focus to the surface on the way to the press.
      surface->setFocusPolicy(Qt::NoFocus);
      struct Restore {
        QPointer<QWidget> w;
        ~Restore() {
          if (w) w->setFocusPolicy(Qt::StrongFocus);
        }
      } restore{surface};
      return QApplication::notify(receiver, event);
    }
    return QApplication::notify(receiver, event);
  }

 private:
  // A press on a form (its picture, its empty part, a group's frame) leaves
  // the keys with the control of the form that holds them, as the class
  // library's forms do: the form's surface takes the focus from nothing
  // inside it. The surface whose click focus is held back, or null.
  static QWidget* SurfaceKeepingFocus(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return nullptr;
    auto* w = qobject_cast<QWidget*>(receiver);
    QWidget* focus = QApplication::focusWidget();
    if (!w || !focus) return nullptr;
    for (; w && !w->isWindow(); w = w->parentWidget()) {
      auto* surface = dynamic_cast<WinSurface*>(w);
      if (!surface || !dynamic_cast<TForm*>(surface->Owner())) continue;
      if (surface->focusPolicy() != Qt::StrongFocus || !surface->isAncestorOf(focus)) return nullptr;
      return surface;
    }
    return nullptr;
  }
};

}  // namespace

// ---- error handling and keys ----

namespace detail {

void Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  } catch (...) {
    Application->ShowException(rtl::Ansi("Неизвестная ошибка"));
  }
}

std::uint16_t VirtualKeyOf(const QKeyEvent* e) {
  const int k = e->key();
  if ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z')) return static_cast<std::uint16_t>(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return static_cast<std::uint16_t>(VK_F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
  }
  // Letters of other layouts: the Latin key is unknown, the character still comes.
  return 0;
}

// The modal window that covers the forms target lies in, or null: a control
// of a form that is the modal window, or was shown over it, is not covered.
TForm* ModalOver(const TWinControl* target) {
  TForm* over = nullptr;
  for (const TControl* c = target; c; c = c->Parent()) {
    if (const auto* f = dynamic_cast<const TForm*>(c)) {
      over = Application->ModalOver(f);
      if (!over) return nullptr;
    }
  }
  return over;
}

bool DispatchKeyEvent(TWinControl* target, QKeyEvent* e) {
  // While a modal window is up it takes every key: one that still reaches a
  // window under it (the system may leave the keyboard focus on a control
  // there) is the modal window's, as if typed into it. The covered window's
  // handlers and key preview never see it.
  if (TForm* modal = ModalOver(target)) {
    DispatchKeyEvent(modal, e);
    return true;
  }
  // Forms that preview keys, outermost first, see the key before the target.
  std::vector<TForm*> previewers;
  for (TControl* c = target->Parent(); c; c = c->Parent()) {
    if (auto* f = dynamic_cast<TForm*>(c); f && f->KeyPreview()) previewers.insert(previewers.begin(), f);
  }
  if (auto* f = dynamic_cast<TForm*>(target); f && f->KeyPreview()) previewers.push_back(f);
  auto* targetForm = dynamic_cast<TForm*>(target);
  const TShiftState shift = ShiftFromQt(0, e->modifiers());
  const bool down = e->type() == QEvent::KeyPress;
  if (!down && e->isAutoRepeat()) return false;

  std::uint16_t key = VirtualKeyOf(e);
  if (key != 0) {
    bool swallowed = false;
    for (TForm* f : previewers) {
      if (f == targetForm) continue;
      auto& handler = down ? f->OnKeyDown : f->OnKeyUp;
      if (handler) Guarded([&] { handler(f, key, shift); });
      if (key == 0) {
        swallowed = true;
        break;
      }
    }
    if (!swallowed && Alive(target)) Guarded([&] { down ? target->KeyDown(key, shift) : target->KeyUp(key, shift); });
  }
  if (!down || !Alive(target)) return false;
  const QString text = e->text();
  if (text.isEmpty()) return false;
  char ch = static_cast<char>(rtl::UnicodeToCp1251(text.at(0).unicode()));
  if (text.at(0).unicode() < 0x80) ch = static_cast<char>(text.at(0).unicode());
  for (TForm* f : previewers) {
    if (f == targetForm) continue;
    if (f->OnKeyPress) Guarded([&] { f->OnKeyPress(f, ch); });
    if (ch == 0) return false;
  }
  if (Alive(target)) Guarded([&] { target->KeyPress(ch); });
  return false;
}

void DeleteWhenIdle(QObject* object) {
  if (object) R().objects.emplace_back(object);
}

void RefreshCursors() {
  const QPoint global = QCursor::pos();
  for (WinSurface* s : WinSurface::AllSurfaces()) {
    TWinControl* owner = s->Owner();
    if (!owner) continue;
    TCursor c = Screen->Cursor();
    if (c == crDefault) {
      const QPoint p = s->mapFromGlobal(global);
      c = owner->ControlForCursor(p.x(), p.y())->EffectiveCursor();
    }
    const Qt::CursorShape shape = H().cursorShowCount < 0 ? Qt::BlankCursor : QtCursorShape(c);
    if (s->cursor().shape() != shape) s->setCursor(shape);
  }
}

}  // namespace detail

int ShowSystemCursor(bool show) {
  H().cursorShowCount += show ? 1 : -1;
  detail::RefreshCursors();
  return H().cursorShowCount;
}

// ---- regions ----

TRegion::TRegion() : region_(std::make_unique<QRegion>()) {}
TRegion::TRegion(const TRegion& other) : region_(std::make_unique<QRegion>(*other.region_)) {}
TRegion& TRegion::operator=(const TRegion& other) {
  *region_ = *other.region_;
  return *this;
}
TRegion::~TRegion() = default;
void TRegion::Add(const TRect& r) {
  if (r.Width() > 0 && r.Height() > 0) *region_ += ToQRect(r);
}
bool TRegion::Empty() const { return region_->isEmpty(); }
std::int64_t TRegion::Area() const {
  std::int64_t a = 0;
  for (const QRect& r : *region_) a += static_cast<std::int64_t>(r.width()) * r.height();
  return a;
}
bool TRegion::Contains(int x, int y) const { return region_->contains(QPoint(x, y)); }
TRect TRegion::BoundingRect() const { return FromQRect(region_->boundingRect()); }
QRegion& TRegion::Qt() { return *region_; }
const QRegion& TRegion::Qt() const { return *region_; }

// ---- TForm ----

TForm::TForm(TComponent* owner)
    : TWinControl(owner),
      frame_(new FrameWidget(this)),
      surface_(std::make_unique<QImage>()),
      pending_(std::make_unique<QRegion>()),
      drawn_(std::make_unique<QRegion>()),
      canvas_(std::make_unique<TCanvas>()) {
  InitVisible(false);
  Widget()->setParent(frame_);
  Widget()->setFocusPolicy(Qt::StrongFocus);
  Widget()->show();
  canvas_->Bind(surface_.get(), [this](const TRect& r) {
    if (painting_) return;
    *drawn_ += ToQRect(r);
    Widget()->update(ToQRect(r));
  });
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  if (OnDestroy) detail::Guarded([this] { OnDestroy(this); });
  Application->FormDestroyed(this);
  DestroyComponents();
  // Windows drawn inside this one are forms of their own and outlive it; Qt
  // would delete their widgets with this frame.
  const QObjectList children = frame_->children();
  for (QObject* child : children) {
    if (auto* inner = dynamic_cast<FrameWidget*>(child)) {
      inner->hide();
      inner->setParent(nullptr);
    }
  }
  static_cast<FrameWidget*>(frame_)->Detach();
  if (captionBar_) static_cast<CaptionBar*>(captionBar_)->Detach();
  delete blocker_;
  Widget()->setParent(nullptr);
  delete frame_;
}

void TForm::DoCreate() {
  if (OnCreate) detail::Guarded([this] { OnCreate(this); });
}

bool TForm::IsOverlay() const {
  const TForm* main = Application->MainForm();
  return main && main != this && main->frame_->isVisible();
}

bool TForm::Active() const { return Application->ActiveForm() == this; }

bool TForm::Decorated() const { return IsOverlay() && borderStyle_ != bsNone && !caption_.empty(); }

int TForm::OuterWidth() const { return Width() + (Decorated() ? 2 * kBorder : 0); }

int TForm::OuterHeight() const {
  return Height() + MenuHeight(menuBar_) + (Decorated() ? 2 * kBorder + kCaptionHeight : 0);
}

TRect TForm::CaptionBarRect() const {
  if (!Decorated()) return {};
  return Bounds(0, -MenuHeight(menuBar_) - kCaptionHeight, Width(), kCaptionHeight);
}

TRect TForm::CloseBoxRect() const {
  if (!Decorated() || !(borderIcons_ & biSystemMenu)) return {};
  const TRect bar = CaptionBarRect();
  return Bounds(bar.Right - kCloseSize - 3, bar.Top + (kCaptionHeight - kCloseSize) / 2, kCloseSize, kCloseSize);
}

void TForm::MoveInside(int left, int top) {
  const TForm* main = Application->MainForm();
  if (!IsOverlay() || !main) return;
  // Part of it may leave the main window, but enough of its caption bar
  // stays inside to take hold of it again.
  constexpr int kKeptInside = 60;
  left = std::max(kKeptInside - OuterWidth(), std::min(left, main->Width() - kKeptInside));
  top = std::max(0, std::min(top, main->Height() - kCaptionHeight - kBorder));
  InitPosition(left, top);
  PlaceFrame();
}

void TForm::SetCaption(const std::string& c) {
  const bool wasDecorated = Decorated();
  caption_ = c;
  if (!IsOverlay()) frame_->setWindowTitle(ToQString(c.empty() ? Application->Title() : c));
  if (wasDecorated != Decorated()) {
    PlaceFrame();
  } else if (captionBar_) {
    captionBar_->update();
  }
}

void TForm::SetBorderStyle(TFormBorderStyle s) {
  borderStyle_ = s;
  if (frame_->isVisible()) PlaceFrame();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  borderIcons_ = icons;
  if (frame_->isVisible()) PlaceFrame();
  if (captionBar_) captionBar_->update();
}

void TForm::SetFormStyle(TFormStyle s) {
  formStyle_ = s;
  if (frame_->isVisible()) PlaceFrame();
}

void TForm::SetAlphaBlend(bool a) {
  alphaBlend_ = a;
  if (frame_->isVisible()) PlaceFrame();
  Invalidate();
}

void TForm::SetAlphaBlendValue(int v) {
  alphaBlendValue_ = std::clamp(v, 0, 255);
  if (frame_->isVisible()) PlaceFrame();
  Invalidate();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  if (Application->MainForm() == this) left = top = 0;
  const int oldW = Width(), oldH = Height();
  TControl::SetBounds(left, top, width, height);
  if (Width() != oldW || Height() != oldH || surface_->isNull()) {
    QImage grown(std::max(Width(), 1), std::max(Height(), 1), QImage::Format_RGB32);
    grown.fill(ToQColor(Color()));
    if (!surface_->isNull()) {
      QPainter p(&grown);
      p.drawImage(0, 0, *surface_);
    }
    *surface_ = grown;
    InvalidateArea(ClientRect());
    AlignControls();
  }
  PlaceFrame();
}

void TForm::PlaceWidget() { PlaceFrame(); }

void TForm::PlaceFrame() {
  const int menuH = MenuHeight(menuBar_);
  const bool decorated = Decorated();
  const int border = decorated ? kBorder : 0;
  const int captionH = decorated ? kCaptionHeight : 0;
  if (IsOverlay()) {
    QWidget* host = Application->MainForm()->frame_;
    if (frame_->parentWidget() != host) {
      const bool shown = frame_->isVisible();
      frame_->setParent(host);
      frame_->setWindowFlags(Qt::Widget);
      // A form placed first as a window of its own (made before the main
      // window showed) was given that window's fixed size; inside the main
      // window it takes whatever size it is given.
      frame_->setMinimumSize(0, 0);
      frame_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      frame_->setVisible(shown);
    }
    frame_->setGeometry(Left(), Top() + Application->MainForm()->Widget()->y(), OuterWidth(), OuterHeight());
  } else {
    if (frame_->parentWidget()) {
      frame_->setParent(nullptr);
    }
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone) {
      flags |= Qt::FramelessWindowHint;
    } else {
      // The title bar offers only the buttons the border icons name.
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (borderIcons_ & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (borderIcons_ & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
      if (borderIcons_ & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    }
    if (formStyle_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    if (frame_->windowFlags() != flags) {
      const bool shown = frame_->isVisible();
      frame_->setWindowFlags(flags);
      frame_->setVisible(shown);
    }
    frame_->setFixedSize(Width(), Height() + (fullScreen_ ? 0 : menuH));
    frame_->setWindowTitle(ToQString(caption_.empty() ? Application->Title() : caption_));
    frame_->setWindowOpacity(alphaBlend_ ? alphaBlendValue_ / 255.0 : 1.0);
    if (Application->MainForm() != this) frame_->move(Left(), Top());
  }
  if (decorated) {
    if (!captionBar_) captionBar_ = new CaptionBar(this, frame_);
    captionBar_->setGeometry(border, border, Width(), captionH);
    captionBar_->show();
    captionBar_->update();
  } else if (captionBar_) {
    captionBar_->hide();
  }
  // In full screen the menu bar lies just above the screen.
  const int clientTop = border + captionH + (fullScreen_ ? 0 : menuH);
  if (menuBar_) menuBar_->setGeometry(border, clientTop - menuH, Width(), menuH);
  Widget()->setGeometry(border, clientTop, Width(), Height());
  if (region_) {
    frame_->setMask(region_->Qt().translated(border, clientTop));
  } else {
    frame_->clearMask();
  }
}

void TForm::SetFullScreen(bool on) {
  if (on == fullScreen_ || IsOverlay()) return;
  if (on) {
    // The place of the window's inside: the window manager's frame is gone
    // while the screen is full, and a place given with it would then be
    // taken for the inside's own.
    windowedX_ = frame_->geometry().x();
    windowedY_ = frame_->geometry().y();
    fullScreen_ = true;
    PlaceFrame();
    // Without a window manager nobody else moves it to the screen's corner.
    // The move goes first: a move after the full-screen request makes the
    // window manager drop that state and keep its title bar on the screen.
    if (QScreen* screen = frame_->screen()) frame_->move(screen->geometry().topLeft());
    frame_->showFullScreen();
  } else {
    fullScreen_ = false;
    frame_->showNormal();
    PlaceFrame();
    frame_->setGeometry(windowedX_, windowedY_, frame_->width(), frame_->height());
  }
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu_) menu_->OnChanged = nullptr;
  menu_ = menu;
  if (menu_) {
    if (!menuBar_) {
      menuBar_ = new QMenuBar(frame_);
      menuBar_->setNativeMenuBar(false);
      menuBar_->installEventFilter(new MenuBarKeys(menuBar_, this));
    }
    menu_->OnChanged = [this] {
      if (menuRebuildQueued_) return;
      menuRebuildQueued_ = true;
      QTimer::singleShot(0, frame_, [this] { RebuildMenu(); });
    };
    RebuildMenu();
  } else if (menuBar_) {
    delete menuBar_;
    menuBar_ = nullptr;
  }
  PlaceFrame();
}

void TForm::RebuildMenu() {
  menuRebuildQueued_ = false;
  if (!menuBar_ || !menu_) return;
  ClearQtMenu(menuBar_);
  FillQtMenu(menuBar_, menu_->Items());
  menuBar_->show();
}

void TForm::SetWindowRegion(const TRegion* region) {
  region_ = region ? std::make_unique<TRegion>(*region) : nullptr;
  PlaceFrame();
}

TCanvas& TForm::Canvas() { return *canvas_; }

void TForm::InvalidateArea(const TRect& r) {
  *pending_ += ToQRect(r) & QRect(0, 0, Width(), Height());
  Widget()->update(ToQRect(r));
}

void TForm::RepaintArea(const TRect& r) {
  *pending_ += ToQRect(r) & QRect(0, 0, Width(), Height());
  Widget()->repaint(ToQRect(r));
}

void TForm::Repaint() { RepaintArea(ClientRect()); }

void TForm::ShowDrawing() {
  if (drawn_->isEmpty() || !Widget()->isVisible()) return;
  const QRegion drawn = *drawn_;
  showingOnly_ = true;
  Widget()->repaint(drawn);
  showingOnly_ = false;
  // Qt now counts the invalid parts as painted; they still wait for OnPaint.
  if (!pending_->isEmpty()) Widget()->update(*pending_);
}

void TForm::PaintWindow(QPainter& painter, const QRegion& region) {
  *drawn_ -= region;
  if (!pending_->isEmpty() && !showingOnly_) {
    // The invalid part is erased with the form's colour and handed to OnPaint.
    const QRegion clip = *pending_;
    *pending_ = QRegion();
    {
      QPainter erase(surface_.get());
      erase.setClipRegion(clip);
      erase.fillRect(surface_->rect(), ToQColor(Color()));
    }
    if (OnPaint) {
      canvas_->SetClip(&clip);
      painting_ = true;
      detail::Guarded([this] { OnPaint(this); });
      painting_ = false;
      canvas_->SetClip(nullptr);
    }
  }
  if (alphaBlend_ && IsOverlay()) painter.setOpacity(alphaBlendValue_ / 255.0);
  painter.drawImage(0, 0, *surface_);
  painter.setOpacity(1.0);
  PaintControls(painter, region);
}

bool TForm::KeyDown(std::uint16_t& key, TShiftState shift) { return TWinControl::KeyDown(key, shift); }
bool TForm::KeyPress(char& key) { return TWinControl::KeyPress(key); }
bool TForm::KeyUp(std::uint16_t& key, TShiftState shift) { return TWinControl::KeyUp(key, shift); }

void TForm::ShowFrame() {
  if (IsOverlay() && position_ != poDesigned) {
    // Centred in the main window each time it is shown.
    const TForm* main = Application->MainForm();
    InitPosition((main->Width() - OuterWidth()) / 2, (main->Height() - OuterHeight()) / 2);
  }
  PlaceFrame();
  if (!IsOverlay() && !placedOnce_ && position_ == poScreenCenter) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect g = screen->availableGeometry();
      frame_->move(g.x() + (g.width() - frame_->width()) / 2, g.y() + (g.height() - frame_->height()) / 2);
    }
  }
  placedOnce_ = true;
  if (modal_ && IsOverlay()) {
    QWidget* host = Application->MainForm()->frame_;
    if (!blocker_) blocker_ = new InputBlocker(host);
    blocker_->setGeometry(host->rect());
    blocker_->show();
    blocker_->raise();
  }
  frame_->show();
  frame_->raise();
  InvalidateArea(ClientRect());
  Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::FocusFirstControl() {
  // A form that opens gives the keys to its first control in tab order, as
  // the class library's forms do, unless its own handlers focused one; the
  // shown and activation handlers have run, so it is enabled as they left it.
  QWidget* surface = Widget();
  if (!surface->isVisible()) return;
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus != surface && surface->isAncestorOf(focus)) return;
  for (QWidget* w = surface->nextInFocusChain(); w && w != surface; w = w->nextInFocusChain()) {
    if (surface->isAncestorOf(w) && TakesTabFocus(w, true)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void TForm::GiveFocusBack() {
  QWidget* control = static_cast<FrameWidget*>(frame_)->activeControl;
  if (!control || !Widget()->isAncestorOf(control) || !control->isVisible() || !control->isEnabled()) return;
  control->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::HideFrame() {
  frame_->hide();
  if (blocker_) blocker_->hide();
}

void TForm::SetVisible(bool v) {
  if (v == Visible()) {
    if (v) frame_->raise();
    return;
  }
  InitVisible(v);
  if (v) {
    ShowFrame();
    if (OnShow) detail::Guarded([this] { OnShow(this); });
    Application->FormShown(this);
    FocusFirstControl();
  } else {
    if (OnHide) detail::Guarded([this] { OnHide(this); });
    HideFrame();
    Application->FormHidden(this);
  }
}

void TForm::Show() {
  SetVisible(true);
  frame_->raise();
}

void TForm::Hide() { SetVisible(false); }

bool TForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) detail::Guarded([&] { OnCloseQuery(this, can); });
  return can;
}

TCloseAction TForm::DoClose() {
  TCloseAction action = caHide;
  if (OnClose) detail::Guarded([&] { OnClose(this, action); });
  return action;
}

void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  const TCloseAction action = DoClose();
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  Hide();
  if (action == caFree) {
    QPointer<QWidget> guard(frame_);
    QTimer::singleShot(0, [this, guard] {
      if (guard) delete this;
    });
  }
}

int TForm::ShowModal() {
  if (modal_ || Visible()) throw Exception(rtl::Ansi("Нельзя сделать видимое окно модальным"));
  QPointer<QWidget> previousFocus = QApplication::focusWidget();
  modal_ = true;
  modalResult_ = mrNone;
  Show();
  bool first = true;
  for (;;) {
    if (first) {
      first = false;
      Application->ProcessMessages();
      if (modalResult_ == mrNone && H().modal) detail::Guarded([this] { H().modal(*this); });
    } else {
      Application->HandleMessage();
    }
    if (Application->Terminated()) modalResult_ = mrCancel;
    if (modalResult_ == mrNone) continue;
    // The window closes only when its close handlers agree.
    if (!Application->Terminated() && (!CloseQuery() || DoClose() == caNone)) {
      modalResult_ = mrNone;
      continue;
    }
    break;
  }
  const TModalResult result = modalResult_;
  Hide();
  modal_ = false;
  // The window below took its active control's focus back as it was
  // activated again; otherwise the keys go where they were.
  QWidget* now = QApplication::focusWidget();
  const bool givenBack = now && previousFocus && now != previousFocus && FrameOf(now) == FrameOf(previousFocus) &&
                         !dynamic_cast<WinSurface*>(now);
  if (previousFocus && !givenBack) previousFocus->setFocus(Qt::OtherFocusReason);
  return result;
}

void TForm::Activate() {
  if (OnActivate) detail::Guarded([this] { OnActivate(this); });
}

void TForm::Deactivate() {
  if (OnDeactivate) detail::Guarded([this] { OnDeactivate(this); });
}

// ---- TApplication ----

struct TApplication::Qt {
  int argc = 1;
  char name[8] = "Lexaro2";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  std::unique_ptr<QTimer> wake;
  std::unique_ptr<QTranslator> translator;
  std::unique_ptr<QObject> focusWatch;
};

TApplication::TApplication() : TComponent(nullptr), qt_(std::make_unique<Qt>()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  if (!QCoreApplication::instance()) qt_->app = std::make_unique<LayerApplication>(qt_->argc, qt_->argv);
  if (!qt_->translator) {
    // Qt's own dialogs speak the game's language.
    qt_->translator = std::make_unique<QTranslator>();
    if (qt_->translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(qt_->translator.get());
  }
  if (!qt_->focusWatch) {
    // Each form remembers its control that last had the focus; its own
    // surface and the menu bar are no controls.
    qt_->focusWatch = std::make_unique<QObject>();
    QObject::connect(qApp, &QApplication::focusChanged, qt_->focusWatch.get(), [](QWidget*, QWidget* now) {
      FrameWidget* frame = FrameOf(now);
      if (!frame || !frame->Form() || now == frame->Form()->Widget() || !frame->Form()->Widget()->isAncestorOf(now))
        return;
      frame->activeControl = now;
    });
  }
  if (!qt_->wake) {
    qt_->wake = std::make_unique<QTimer>();
    qt_->wake->setSingleShot(true);
    qt_->wake->setTimerType(::Qt::PreciseTimer);
    QObject::connect(qt_->wake.get(), &QTimer::timeout, [] { rtl::FireDue(); });
    // One precise timer wakes the scheduler at its earliest due time in real time.
    rtl::SetSchedulerWakeHook([this] {
      if (!qt_->wake) return;
      const auto due = rtl::NextDueMs();
      if (rtl::IsVirtualTime() || !due) {
        qt_->wake->stop();
        return;
      }
      const std::int64_t wait = std::max<std::int64_t>(0, *due - rtl::NowMs());
      qt_->wake->start(static_cast<int>(std::min<std::int64_t>(wait, 1 << 30)));
    });
    rtl::FireDue();
  }
}

void TApplication::SetTitle(const std::string& t) {
  title_ = t;
  if (mainForm_ && mainForm_->Caption().empty()) mainForm_->SetCaption(std::string());
}

void TApplication::FormCreated(TForm* form) {
  if (!mainForm_) {
    mainForm_ = form;
    form->InitPosition(0, 0);
  }
}

void TApplication::FormDestroyed(TForm* form) {
  const bool wasActive = ActiveForm() == form;
  activeStack_.erase(std::remove(activeStack_.begin(), activeStack_.end(), form), activeStack_.end());
  if (mainForm_ == form) mainForm_ = nullptr;
  if (wasActive && !activeStack_.empty()) activeStack_.back()->Activate();
}

TForm* TApplication::ActiveForm() const { return activeStack_.empty() ? nullptr : activeStack_.back(); }

TForm* TApplication::ModalForm() const {
  for (auto it = activeStack_.rbegin(); it != activeStack_.rend(); ++it)
    if ((*it)->Modal()) return *it;
  return nullptr;
}

TForm* TApplication::ModalOver(const TForm* form) const {
  for (auto it = activeStack_.rbegin(); it != activeStack_.rend(); ++it) {
    if (*it == form) return nullptr;
    if ((*it)->Modal()) return *it;
  }
  return ModalForm();
}

namespace {

// The standard message box drawn inside the main window. It takes the input
// while it is up, but it is no window of the game: the window under it is
// neither deactivated nor activated again (its opening would undo the
// player's edits), and only the focus goes back to it.
class MessageBoxForm : public TForm {
 public:
  using TForm::TForm;
};

bool IsMessageBox(const TForm* form) { return dynamic_cast<const MessageBoxForm*>(form) != nullptr; }

}  // namespace

void TApplication::FormShown(TForm* form) {
  TForm* previous = ActiveForm();
  if (previous == form) return;
  activeStack_.erase(std::remove(activeStack_.begin(), activeStack_.end(), form), activeStack_.end());
  activeStack_.push_back(form);
  if (IsMessageBox(form)) return;
  if (previous) previous->Deactivate();
  form->Activate();
}

void TApplication::FormHidden(TForm* form) {
  const bool wasActive = ActiveForm() == form;
  activeStack_.erase(std::remove(activeStack_.begin(), activeStack_.end(), form), activeStack_.end());
  if (!wasActive) return;
  if (!IsMessageBox(form)) form->Deactivate();
  if (activeStack_.empty()) return;
  // The window that was active before takes over again, and its active
  // control the keys (after a message box only the keys go back).
  // The focus first: the activation handler may give it elsewhere.
  TForm* back = activeStack_.back();
  back->GiveFocusBack();
  if (!IsMessageBox(form)) back->Activate();
}

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  FreeRetired();
  rtl::FireDue();
}

void TApplication::HandleMessage() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  FreeRetired();
  rtl::FireDue();
}

void TApplication::Terminate() {
  terminated_ = true;
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void TApplication::Run() {
  Initialize();
  // A signal during the start-up has ended the program before it showed.
  if (!terminated_ && mainForm_ && !mainForm_->Visible()) mainForm_->Show();
  while (!terminated_) HandleMessage();
  DestroyComponents();
}

// On the offscreen platform nobody can answer a box, and a box that is never
// answered would stop the program for good: the text goes to stderr instead.
// The same after a termination signal: a logout does not wait for a click.
static bool CanAnswerBoxes() {
  return QGuiApplication::platformName() != QLatin1String("offscreen") && !TerminationSignalled();
}

namespace {

// The text broken into lines of at most width pixels: between words, and
// inside a word (a long file name) only where the word alone is wider.
QString BoxLines(const QString& text, const QFont& font, int width) {
  QStringList lines;
  for (const QString& paragraph : text.split(QChar('\n'))) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      QString part = paragraph.mid(line.textStart(), line.textLength());
      while (part.endsWith(QChar(' '))) part.chop(1);  // the space the line broke at
      lines << part;
    }
    layout.endLayout();
  }
  return lines.join(QChar('\n'));
}

// A box drawn inside the main window like the game's other windows, with its
// caption bar: the text and an OK button. False when there is no main window
// to draw it in, or nobody could answer it.
bool BoxInMainWindow(const std::string& text, const std::string& caption) {
  TForm* main = Application->MainForm();
  if (TerminationSignalled() || !main || !main->Frame()->isVisible() || (!CanAnswerBoxes() && !H().modal)) return false;
  MessageBoxForm box(nullptr);
  box.SetName("MessageBox");
  box.SetCaption(caption);
  box.SetBorderStyle(bsDialog);
  box.SetBorderIcons(biSystemMenu);
  box.SetPosition(poMainFormCenter);
  box.SetKeyPreview(true);
  auto* label = new TLabel(&box);
  label->SetParent(&box);
  label->SetTransparent(true);
  // Lines broken here keep the box, caption and both edges, inside the main
  // window whatever the text holds.
  const QFont font = ToQFont(label->Font());
  const QString lines = BoxLines(ToQLines(text), font, 360);
  const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, 100000, 100000), 0, lines);
  const int w = std::max(need.width(), 160);
  label->SetAutoSize(false);
  label->SetBounds(16, 14, w + 2, need.height());
  label->SetCaption(FromQString(lines));
  auto* ok = new TButton(&box);
  ok->SetParent(&box);
  ok->SetCaption("OK");
  box.SetBounds(0, 0, w + 34, need.height() + 64);
  ok->SetBounds((box.Width() - 75) / 2, box.Height() - 36, 75, 25);
  ok->OnClick = [&box](TObject*) { box.SetModalResult(mrOk); };
  box.OnKeyPress = [&box](TObject*, char& key) {
    if (key == 13 || key == 27) box.SetModalResult(mrOk);
  };
  box.ShowModal();
  return true;
}

// A box of its own window, before the main window shows. A window manager
// stacks a window that stays on top (the splash while the game loads) above
// every plain window, a new box included: the box then stays on top too and
// belongs to that window, which keeps it above.
//
// A box is a dialog of fixed size with a close box only. Some window managers
// offer a minimise button on every dialog whatever its hints; a box minimised
// there would take the window it belongs to (the splash) with it and leave
// nothing on the screen to answer, so it is put back at once.
class BoxStaysShown : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QWidget*>(watched);
    if (box && event->type() == QEvent::WindowStateChange && box->windowState().testFlag(Qt::WindowMinimized)) {
      QTimer::singleShot(0, box, [box] {
        box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
        box->show();
        box->raise();
        box->activateWindow();
      });
    }
    return false;
  }
};

void SystemBox(QMessageBox::Icon icon, const std::string& caption, const std::string& text) {
  QWidget* onTop = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) onTop = w;
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (onTop) flags |= Qt::WindowStaysOnTopHint;
  QMessageBox box(icon, ToQString(caption), ToQString(text), QMessageBox::Ok, onTop, flags);
  BoxStaysShown keeper;
  box.installEventFilter(&keeper);
  box.exec();
}

}  // namespace

void TApplication::ShowException(const std::exception& e) { ShowException(std::string(e.what())); }

void TApplication::ShowException(const std::string& text) {
  std::string msg = text;
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  if (H().errorBox) {
    H().errorBox(msg);
    return;
  }
  if (BoxInMainWindow(msg, title_)) return;
  if (!CanAnswerBoxes()) {
    std::fprintf(stderr, "%s\n", rtl::Cp1251ToUtf8(msg).c_str());
    return;
  }
  SystemBox(QMessageBox::Critical, title_, msg);
}

// ---- TScreen ----

TScreen::TScreen() : TComponent(nullptr) {}

void TScreen::SetCursor(TCursor c) {
  cursor_ = c;
  if (QCoreApplication::instance()) detail::RefreshCursors();
}

int TScreen::Width() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 800;
}

int TScreen::Height() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 600;
}

// ---- boxes and waiting ----

int MessageBox(const std::string& text, const std::string& caption) {
  if (H().messageBox) {
    H().messageBox(text, caption);
    return mrOk;
  }
  if (BoxInMainWindow(text, caption)) return mrOk;
  if (!CanAnswerBoxes()) {
    std::fprintf(stderr, "%s: %s\n", rtl::Cp1251ToUtf8(caption).c_str(), rtl::Cp1251ToUtf8(text).c_str());
    return mrOk;
  }
  SystemBox(QMessageBox::Warning, caption, text);
  return mrOk;
}

void ShowNotice(const std::string& text) { MessageBox(text, rtl::Ansi("Замечание")); }

void PumpWait(int ms, const std::function<bool()>& stopEarly) {
  auto stop = [&] { return stopEarly && stopEarly(); };
  if (rtl::IsVirtualTime()) {
    if (!stop()) {
      const std::int64_t end = rtl::NowMs() + std::max(ms, 0);
      // Step from due time to due time, so an early stop keeps the clock there.
      for (;;) {
        const auto due = rtl::NextDueMs();
        const std::int64_t now = rtl::NowMs();
        if (!due || *due > end) {
          rtl::AdvanceVirtual(std::max<std::int64_t>(end - now, 0));
          break;
        }
        rtl::AdvanceVirtual(std::max<std::int64_t>(*due - now, 0));
        if (stop()) break;
      }
    }
    Application->ProcessMessages();
    return;
  }
  const std::int64_t end = rtl::NowMs() + std::max(ms, 0);
  for (;;) {
    Application->ProcessMessages();
    if (stop() || rtl::NowMs() >= end) return;
    rtl::SleepMs(1);
  }
}

void BusyWait(int ms) {
  // What was drawn before the wait is seen during it.
  std::vector<TForm*> forms;
  for (WinSurface* s : WinSurface::AllSurfaces()) {
    if (auto* form = dynamic_cast<TForm*>(s->Owner())) forms.push_back(form);
  }
  for (TForm* form : forms) {
    if (detail::Alive(form)) form->ShowDrawing();
  }
  if (H().busyWait) H().busyWait(ms);
  rtl::SleepMs(ms);
}

void SetErrorBoxHook(std::function<void(const std::string&)> hook) { H().errorBox = std::move(hook); }

void SetMessageBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
  H().messageBox = std::move(hook);
}

void SetModalHook(std::function<void(TForm&)> hook) { H().modal = std::move(hook); }

void SetBusyWaitHook(std::function<void(int)> hook) { H().busyWait = std::move(hook); }

}  // namespace vcl
