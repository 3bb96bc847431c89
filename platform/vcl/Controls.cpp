/*
 * Puts the control classes on top of Qt. A windowed control has a WinSurface widget, which
 * forwards Qt's events to it; a graphic control has no widget and is painted, hit-tested and given
 * mouse events by its windowed parent. The order of controls_ is the stacking order, so painting
 * walks it forwards and hit tests walk it backwards. Most property setters store the value and
 * request a repaint that Qt delivers later. Event handlers may free controls, even the one
 * handling the event, so the code asks a shared set of live controls before going on.
 */
#include "platform/vcl/Controls.h"

#include <QBuffer>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <unordered_set>

#include "platform/vcl/Menus.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/WidgetSupport.h"

namespace vcl {

namespace {

// Addresses of the controls that exist now, entered by the TControl constructor and removed by its
// destructor. Being a function static, the set is ready even for a control made during static
// initialization.
std::unordered_set<const TControl*>& AliveControls() {
  static std::unordered_set<const TControl*> set;
  return set;
}

}  // namespace

namespace detail {

// Compares the address without dereferencing it, so it can be asked about a pointer whose control
// is already freed. Null gives false.
bool Alive(const TControl* c) { return c && AliveControls().count(c) != 0; }

// Folds both Qt masks into one set: the left button held with Shift gives ssShift | ssLeft. Qt
// leaves the button just released out of its mask, so a MouseUp does not report its own button
// here.
TShiftState ShiftFromQt(unsigned buttons, unsigned modifiers) {
  unsigned s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

Qt::CursorShape QtCursorShape(TCursor c) {
  switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    // crDefault also ends here, after EffectiveCursor has found no control with a cursor of its
    // own.
    default: return Qt::ArrowCursor;
  }
}

}  // namespace detail

// ---- the widget of a windowed control ----

WinSurface::WinSurface(TWinControl* owner) : owner_(owner) {
  // Without tracking, Qt reports moves only while a button is held, and hovering would reach
  // neither MouseMove nor the cursor refresh.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  // Clicks and Tab give the surface no keyboard focus until TWinControl::SetFocus changes this
  // policy.
  setFocusPolicy(Qt::NoFocus);
  AllSurfaces().insert(this);
}

WinSurface::~WinSurface() { AllSurfaces().erase(this); }

std::unordered_set<WinSurface*>& WinSurface::AllSurfaces() {
  static std::unordered_set<WinSurface*> set;
  return set;
}

void WinSurface::paintEvent(QPaintEvent* event) {
  if (!owner_) return;
  QPainter painter(this);
  // The same region goes on to PaintWindow, where children that lie outside it are skipped.
  painter.setClipRegion(event->region());
  detail::Guarded([&] { owner_->PaintWindow(painter, event->region()); });
}

void WinSurface::mousePressEvent(QMouseEvent* e) { Mouse(e); }
void WinSurface::mouseDoubleClickEvent(QMouseEvent* e) { Mouse(e); }
void WinSurface::mouseMoveEvent(QMouseEvent* e) { Mouse(e); }
void WinSurface::mouseReleaseEvent(QMouseEvent* e) { Mouse(e); }

void WinSurface::Mouse(QMouseEvent* e) {
  if (owner_) owner_->HandleMouse(e);
  // An ignored mouse event would travel on to the parent widget, and the parent control would
  // handle the same click a second time.
  e->accept();
}

void WinSurface::keyPressEvent(QKeyEvent* e) {
  if (owner_) detail::DispatchKeyEvent(owner_, e);
  e->accept();
}

void WinSurface::keyReleaseEvent(QKeyEvent* e) {
  if (owner_) detail::DispatchKeyEvent(owner_, e);
  e->accept();
}

bool WinSurface::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip && owner_) {
    auto* help = static_cast<QHelpEvent*>(e);
    const std::string hint = owner_->HintAt(help->pos().x(), help->pos().y());
    if (hint.empty()) {
      QToolTip::hideText();
      // Left unaccepted, the tooltip event is offered by Qt to the parent widget, so a control
      // without a hint lets its parent show one.
      e->ignore();
    } else {
      QToolTip::showText(help->globalPos(), ToQLines(hint), this);
    }
    return true;
  }
  return QWidget::event(e);
}

// ---- TControl ----

TControl::TControl(TComponent* owner) : TComponent(owner) { AliveControls().insert(this); }

TControl::~TControl() {
  // Leaves the live set first, so Alive already answers false while the parent drops the control
  // from its list and its mouse capture.
  AliveControls().erase(this);
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Stopping here when nothing changed keeps a repeated layout pass from causing repaints and
  // further layout in the children.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const TRect old = BoundsRect();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged(old);
}

// Both places need repainting: a control 20 wide that moves from Left 10 to Left 50 uncovers 10 to
// 29 and covers 50 to 69. Without the first call its old picture would stay behind.
void TControl::BoundsChanged(const TRect& old) {
  if (parent_ && visible_) {
    parent_->InvalidateArea(old);
    parent_->InvalidateArea(BoundsRect());
  }
}

void TControl::SetAlign(TAlign a) {
  align_ = a;
  if (parent_) parent_->AlignControls();
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  VisibilityChanged();
  // Goes straight to the parent because Invalidate() does nothing once visible_ is false, and a
  // control just hidden must still have its area redrawn. For a windowed control Qt does this when
  // the widget is shown or hidden.
  if (parent_ && !IsWindowed()) parent_->InvalidateArea(BoundsRect());
}

void TControl::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Invalidate();
}

void TControl::SetCursor(TCursor c) {
  cursor_ = c;
  detail::RefreshCursors();
}

// parent_ is not written here: RemoveControl clears it and InsertControl sets it, so the pointer
// and the parent's list change together.
void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

void TControl::BringToFront() {
  if (parent_) parent_->MoveControl(this, true);
}

void TControl::SendToBack() {
  if (parent_) parent_->MoveControl(this, false);
}

void TControl::Repaint() {
  if (parent_ && visible_) parent_->RepaintArea(BoundsRect());
}

void TControl::Invalidate() {
  if (parent_ && visible_) parent_->InvalidateArea(BoundsRect());
}

// Qt's repaint() draws before it returns, while the update() behind a graphic control's
// Invalidate() waits for the event loop and merges requests.
void TControl::Update() {
  if (parent_ && parent_->Widget()) parent_->Widget()->repaint(ToQRect(BoundsRect()));
}

// Adds Left and Top on the way up to the nearest windowed control, whose widget knows its place on
// the screen. For a label at (10, 20) in a form whose client origin is at (300, 200), the point
// (5, 5) becomes (15, 25) and then (315, 225). With no windowed control in the chain the result
// stays relative and is no screen position.
TPoint TControl::ClientToScreen(TPoint p) const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (c->IsWindowed()) {
      const QPoint g = static_cast<const TWinControl*>(c)->Widget()->mapToGlobal(QPoint(0, 0));
      return {p.X + g.x(), p.Y + g.y()};
    }
    p.X += c->left_;
    p.Y += c->top_;
  }
  return p;
}

// The mapping is a pure shift, so subtracting the mapped origin undoes it: with the origin at
// (310, 220), the screen point (315, 225) gives (5, 5).
TPoint TControl::ScreenToClient(TPoint p) const {
  const TPoint origin = ClientToScreen({0, 0});
  return {p.X - origin.X, p.Y - origin.Y};
}

void TControl::Paint(QPainter&) {}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// x and y are in the parent's coordinates, as BoundsRect is, not relative to this control.
bool TControl::HitTest(int x, int y) const { return BoundsRect().Contains(x, y); }

// crDefault means "not set here", so the nearest ancestor with another cursor decides.
TCursor TControl::EffectiveCursor() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (c->cursor_ != crDefault) return c->cursor_;
  }
  return crDefault;
}

TColor TControl::ParentColor() const { return parent_ ? parent_->Color() : clBtnFace; }

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* owner) : TControl(owner), widget_(new WinSurface(this)) {
  // A QWidget without a parent is a top-level window, so it stays hidden until PlaceWidget puts it
  // into the parent's widget or other code shows it.
  widget_->hide();
  font_.OnChange = [this] { Invalidate(); };
}

TWinControl::~TWinControl() {
  // Must come first: owned controls that are also children leave through RemoveControl, which
  // still needs controls_ and widget_.
  DestroyComponents();
  // Children that others own outlive this parent without it.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    // For a windowed child this also takes its widget out of ours. Qt deletes child widgets
    // together with their parent, so the surviving child would otherwise keep a dangling widget_.
    RemoveControl(c);
  }
  static_cast<WinSurface*>(widget_)->Detach();
  delete widget_;
}

void TWinControl::SetColor(TColor c) {
  color_ = c;
  Invalidate();
}

bool TWinControl::Focused() const { return widget_->hasFocus(); }

void TWinControl::SetFocus() {
  // The policy stays changed, so after the first call the control also takes focus by click and
  // Tab.
  widget_->setFocusPolicy(Qt::StrongFocus);
  widget_->setFocus(Qt::OtherFocusReason);
}

void TWinControl::SetParent(TWinControl* parent) {
  TControl::SetParent(parent);
  // InsertControl only records the child; the widget gets its parent, geometry and visibility
  // here.
  PlaceWidget();
}

// Brings the Qt widget in line with the control's parent, bounds and visibility. Qt hides a widget
// and moves it to (0, 0) when its parent changes, so geometry and visibility are set after
// setParent. raise() matches InsertControl, which puts a new child at the top of the order. A
// control without a parent whose widget has none either, such as a top-level window, is left as it
// is.
void TWinControl::PlaceWidget() {
  if (Parent()) {
    if (widget_->parentWidget() != Parent()->Widget()) widget_->setParent(Parent()->Widget());
    widget_->setGeometry(Left(), Top(), Width(), Height());
    widget_->setVisible(Visible());
    if (Visible()) widget_->raise();
  } else if (widget_->parentWidget()) {
    widget_->hide();
    widget_->setParent(nullptr);
  }
}

// Does not call the base version, because Qt itself repaints what a moved widget uncovers. The
// alClient children then follow the new size, and their own BoundsChanged carries the layout
// further down.
void TWinControl::BoundsChanged(const TRect&) {
  if (Parent()) widget_->setGeometry(Left(), Top(), Width(), Height());
  AlignControls();
}

void TWinControl::VisibilityChanged() {
  if (Parent()) widget_->setVisible(Visible());
}

void TWinControl::SetVisible(bool v) { TControl::SetVisible(v); }

void TWinControl::SetEnabled(bool e) {
  TControl::SetEnabled(e);
  // A disabled window lets the mouse through to its parent.
  widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !e);
}

void TWinControl::Repaint() { widget_->repaint(); }
void TWinControl::Invalidate() { InvalidateArea(ClientRect()); }

// Appending makes the newcomer the topmost child. A windowed child needs no Invalidate here, since
// its own SetParent goes on to place and show the widget.
void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
  c->parent_ = this;
  if (c->Align() == alClient) AlignControls();
  if (!c->IsWindowed()) c->Invalidate();
}

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  if (!c->IsWindowed() && c->Visible()) InvalidateArea(c->BoundsRect());
  controls_.erase(it);
  // Must be cleared before PlaceWidget, which reads Parent() to decide whether the widget has to
  // be detached.
  c->parent_ = nullptr;
  if (c->IsWindowed()) static_cast<TWinControl*>(c)->PlaceWidget();
  ForgetControl(c);
}

// captured_ stays true on purpose: until the buttons are up, targetAt then yields null, and the
// rest of the drag does not fall on whatever lies under the pointer. The pending click is dropped
// with its target.
void TWinControl::ForgetControl(TControl* c) {
  if (capture_ == c) {
    capture_ = nullptr;
    clickPending_ = false;
  }
}

// The end of controls_ is the front. For a windowed control Qt keeps a stacking order of its own,
// so the widget has to be moved as well.
void TWinControl::MoveControl(TControl* c, bool toFront) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  controls_.erase(it);
  if (toFront) {
    controls_.push_back(c);
  } else {
    controls_.insert(controls_.begin(), c);
  }
  if (c->IsWindowed()) {
    QWidget* w = static_cast<TWinControl*>(c)->Widget();
    toFront ? w->raise() : w->lower();
  } else {
    c->Invalidate();
  }
}

void TWinControl::InvalidateArea(const TRect& r) { widget_->update(ToQRect(r)); }
void TWinControl::RepaintArea(const TRect& r) { widget_->repaint(ToQRect(r)); }

// Walks from the front, so where two controls overlap the one painted last gets the mouse. Hidden
// and disabled controls are passed over, and what lies below them can be hit.
TControl* TWinControl::GraphicControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->IsWindowed() || !c->Visible() || !c->Enabled()) continue;
    if (c->HitTest(x, y)) return c;
  }
  return nullptr;
}

// While a button is held the captured control keeps its cursor, even with the pointer outside it.
// If that control is gone, the one under the pointer decides, unlike in HandleMouse, where such
// events have no target.
TControl* TWinControl::ControlForCursor(int x, int y) const {
  if (captured_ && capture_) return capture_;
  TControl* c = GraphicControlAt(x, y);
  return c ? c : const_cast<TWinControl*>(this);
}

std::string TWinControl::HintAt(int x, int y) const {
  // A disabled control shows its hint too; an enabled window shows its own.
  const TControl* c = this;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const TControl* child = *it;
    // An enabled windowed child gets the tooltip event through its own widget. A disabled one lets
    // the mouse through, so its parent has to answer for it.
    if (!child->Visible() || (child->IsWindowed() && child->Enabled())) continue;
    if (child->HitTest(x, y)) {
      // The topmost child that is hit decides, even if it has no hint: neither a control below it
      // nor this window steps in.
      c = child;
      break;
    }
  }
  if (!c->ShowHint() || c->Hint().empty()) return {};
  // The part before "|" is the short hint shown over the control.
  const std::string& h = c->Hint();
  // "Save|Saves the game" gives "Save". Without a "|", find returns npos and substr returns the
  // whole hint.
  return h.substr(0, h.find('|'));
}

void TWinControl::PaintWindow(QPainter& painter, const QRegion& region) {
  painter.fillRect(QRect(0, 0, Width(), Height()), ToQColor(color_));
  PaintControls(painter, region);
}

void TWinControl::PaintControls(QPainter& painter, const QRegion& region) {
  // A handler may free controls while they paint; walk a copy.
  const std::vector<TControl*> list = controls_;
  for (TControl* c : list) {
    // Alive has to be asked first, because the other tests dereference c and the copied list may
    // hold freed controls.
    if (!detail::Alive(c) || c->IsWindowed() || !c->Visible()) continue;
    const QRect r = ToQRect(c->BoundsRect());
    if (r.isEmpty() || !region.intersects(r)) continue;
    painter.save();
    // Moves the origin to the control's corner, so Paint draws from (0, 0). IntersectClip narrows
    // the clip set in paintEvent; replacing it would let the control draw outside the exposed
    // region.
    painter.translate(r.topLeft());
    painter.setClipRect(QRect(0, 0, r.width(), r.height()), Qt::IntersectClip);
    detail::Guarded([&] { c->Paint(painter); });
    painter.restore();
  }
}

// Of the Align values only alClient has an effect here: such a child fills the whole client area,
// whatever its siblings occupy.
void TWinControl::AlignControls() {
  for (TControl* c : controls_) {
    if (c->Align() == alClient) c->SetBounds(0, 0, Width(), Height());
  }
}

// Turns one Qt mouse event into the control events of a single target. The first press captures
// the control under the pointer, and it receives the following events until the last button is up.
// A left click therefore arrives as MouseDown, Click, MouseUp. Since a handler may free the target
// or this window, Alive is checked before either is used again.
void TWinControl::HandleMouse(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int x = pos.x();
  const int y = pos.y();
  const unsigned buttons = event->buttons();
  TShiftState shift = detail::ShiftFromQt(buttons, event->modifiers());
  TMouseButton button = mbLeft;
  if (event->button() == Qt::RightButton) button = mbRight;
  if (event->button() == Qt::MiddleButton) button = mbMiddle;

  auto targetAt = [&]() -> TControl* {
    if (captured_) return capture_;  // null when the captured control was freed
    TControl* c = GraphicControlAt(x, y);
    return c ? c : this;
  };
  // Turns window coordinates into the target's: x = 55 over a child at Left 40 gives 15. During a
  // capture the result can be negative or beyond the child's size.
  auto local = [&](TControl* c, int& lx, int& ly) {
    lx = c == this ? x : x - c->Left();
    ly = c == this ? y : y - c->Top();
  };
  TControl* const self = this;
  int lx = 0, ly = 0;

  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      TControl* target = targetAt();
      // A second button pressed during a drag keeps the first target, because captured_ is already
      // set.
      if (!captured_) {
        captured_ = true;
        capture_ = target;
      }
      if (!target) return;
      local(target, lx, ly);
      if (event->type() == QEvent::MouseButtonDblClick) {
        shift |= ssDouble;
        if (button == mbLeft) {
          // Qt sends press, release, double click, release. Clearing the flag keeps the second
          // release from adding another Click after DblClick.
          clickPending_ = false;
          detail::Guarded([&] { target->DblClick(); });
          if (!detail::Alive(self) || !detail::Alive(target)) return;
        }
      } else if (button == mbLeft) {
        // Set before MouseDown runs, so that if the handler removes or frees a child target,
        // ForgetControl can still withdraw the click.
        clickPending_ = true;
      }
      detail::Guarded([&] { target->MouseDown(button, shift, lx, ly); });
      break;
    }
    case QEvent::MouseMove: {
      TControl* target = targetAt();
      if (target) {
        local(target, lx, ly);
        detail::Guarded([&] { target->MouseMove(shift, lx, ly); });
        // The target is not used after this, so only the window itself is checked.
        if (!detail::Alive(self)) return;
      }
      detail::RefreshCursors();
      break;
    }
    case QEvent::MouseButtonRelease: {
      // Taken before the capture is cleared below, otherwise the release would go to the control
      // now under the pointer.
      TControl* target = targetAt();
      // Qt's mask no longer holds the button just released, so zero means this was the last one.
      // With the left button released and the right still down, the capture goes on. It ends
      // before the handlers run, so one that starts an event loop of its own finds no capture left
      // over.
      const bool allUp = (buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) == 0;
      if (allUp) {
        captured_ = false;
        capture_ = nullptr;
      }
      if (!target) return;
      local(target, lx, ly);
      if (button == mbLeft && clickPending_) {
        clickPending_ = false;
        // Letting go outside the target cancels the click but still sends MouseUp. With Width 75,
        // lx from 0 to 74 counts as inside.
        if (lx >= 0 && ly >= 0 && lx < target->Width() && ly < target->Height()) {
          detail::Guarded([&] { target->Click(); });
          if (!detail::Alive(self) || !detail::Alive(target)) return;
        }
      }
      detail::Guarded([&] { target->MouseUp(button, shift, lx, ly); });
      if (!detail::Alive(self) || !detail::Alive(target)) return;
      if (button == mbRight) {
        // Searches from the target up through its parents and stops at the nearest popup menu,
        // even when its AutoPopup is off; a menu further up is then not tried.
        for (TControl* c = target; c; c = c->Parent()) {
          if (TPopupMenu* menu = c->PopupMenu()) {
            const QPoint g = event->globalPosition().toPoint();
            if (menu->AutoPopup()) detail::Guarded([&] { menu->Popup(g.x(), g.y()); });
            break;
          }
        }
      }
      break;
    }
    default:
      break;
  }
}

// The handler gets the key by reference and can swallow it by setting it to 0; false tells the
// caller so. KeyPress and KeyUp keep the same rule.
bool TWinControl::KeyDown(std::uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
  return key != 0;
}

bool TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
  return key != 0;
}

bool TWinControl::KeyUp(std::uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
  return key != 0;
}

// ---- TImage ----

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 105, 105);
  picture_.OnChange = [this] { PictureChanged(); };
}

// picture_ is destroyed after this body has run; with the hook cleared, no change notification can
// call into an image that is being torn down.
TImage::~TImage() { picture_.OnChange = nullptr; }

void TImage::PictureChanged() {
  if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  // Needed even after SetBounds, which does nothing when the new picture has the old size.
  Invalidate();
}

// An empty picture first gets a bitmap as large as the control, at least 1 x 1, so there is
// something to draw on. An existing picture keeps its size.
TCanvas& TImage::Canvas() {
  if (picture_.Empty()) picture_.Bitmap().SetSize(std::max(Width(), 1), std::max(Height(), 1));
  return picture_.Bitmap().Canvas();
}

void TImage::SetTransparent(bool t) {
  transparent_ = t;
  Invalidate();
}

void TImage::SetAutoSize(bool a) {
  autoSize_ = a;
  if (a) PictureChanged();
}

void TImage::SetStretch(bool s) {
  stretch_ = s;
  Invalidate();
}

void TImage::SetCenter(bool c) {
  center_ = c;
  Invalidate();
}

void TImage::Paint(QPainter& painter) {
  const TBitmap* bmp = picture_.Graphic();
  if (!bmp || bmp->Empty()) return;
  QImage img;
  if (transparent_ && !bmp->Transparent()) {
    // The flag is set on a copy, so the image's own setting does not alter the stored picture.
    TBitmap copy;
    copy.Assign(bmp);
    copy.SetTransparent(true);
    img = copy.DrawnImage();
  } else {
    img = bmp->DrawnImage();
  }
  if (stretch_) {
    painter.drawImage(QRect(0, 0, Width(), Height()), img);
  } else if (center_) {
    // An image larger than the control gets a negative offset: 140 pixels in a width of 100 start
    // at -20, and 20 are cut off on either side.
    painter.drawImage((Width() - img.width()) / 2, (Height() - img.height()) / 2, img);
  } else {
    painter.drawImage(0, 0, img);
  }
}

// ---- TLabel ----

namespace {


int LabelFlags(TAlignment a, TTextLayout l, bool wrap) {
  // "&" is a letter like any other: captions often come from names.
  int f = 0;
  f |= a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  f |= l == tlCenter ? Qt::AlignVCenter : l == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
  if (wrap) f |= Qt::TextWordWrap;
  return f;
}

}  // namespace

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 13);
  font_.OnChange = [this] { Changed(); };
}

void TLabel::Changed() {
  AdjustSize();
  Invalidate();
}

void TLabel::AdjustSize() {
  // Font metrics need a running QGuiApplication. A label made earlier keeps its bounds until a
  // later change measures it.
  if (!autoSize_ || !QGuiApplication::instance()) return;
  const QFontMetrics fm(ToQFont(font_));
  const QString text = ToQLines(caption_);
  const int flags = LabelFlags(taLeftJustify, tlTop, wordWrap_);
  // Without word wrap the box is made so wide that lines break only where the caption does. With
  // wrap the width is fixed and just the height follows the text. An empty caption is measured as
  // a space, so the label keeps the height of one line while its width becomes 0.
  const QRect box = fm.boundingRect(QRect(0, 0, wordWrap_ ? std::max(Width(), 1) : 100000, 100000),
                                    flags, text.isEmpty() ? QStringLiteral(" ") : text);
  SetBounds(Left(), Top(), wordWrap_ ? Width() : (text.isEmpty() ? 0 : box.width()), box.height());
}

void TLabel::SetCaption(const std::string& c) {
  if (c == caption_) return;
  caption_ = c;
  Changed();
}

// clNone stands for "no colour of its own": the parent's colour is looked up at each call, so a
// later change there is followed.
TColor TLabel::Color() const { return color_ == clNone ? ParentColor() : color_; }

void TLabel::SetColor(TColor c) {
  color_ = c;
  Invalidate();
}

void TLabel::SetTransparent(bool t) {
  transparent_ = t;
  Invalidate();
}

void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout l) {
  layout_ = l;
  Invalidate();
}

void TLabel::SetAutoSize(bool a) {
  autoSize_ = a;
  Changed();
}

void TLabel::SetWordWrap(bool w) {
  wordWrap_ = w;
  Changed();
}

void TLabel::DrawText(QPainter& painter, int dx, int dy, TColor color) {
  painter.setFont(ToQFont(font_));
  // A disabled label draws its text grey.
  painter.setPen(ToQColor(Enabled() ? color : clGray));
  painter.drawText(QRect(dx, dy, Width(), Height()), LabelFlags(alignment_, layout_, wordWrap_),
                   ToQLines(caption_));
}

void TLabel::Paint(QPainter& painter) {
  if (!transparent_) painter.fillRect(QRect(0, 0, Width(), Height()), ToQColor(Color()));
  DrawText(painter, 0, 0, font_.Color());
}

TRxLabel::TRxLabel(TComponent* owner) : TLabel(owner) {}

void TRxLabel::SetShadowColor(TColor c) {
  shadowColor_ = c;
  Invalidate();
}

void TRxLabel::SetShadowSize(int s) {
  shadowSize_ = std::max(s, 0);
  Invalidate();
}

void TRxLabel::SetShadowPos(TShadowPosition p) {
  shadowPos_ = p;
  Invalidate();
}

void TRxLabel::Paint(QPainter& painter) {
  if (!Transparent()) painter.fillRect(QRect(0, 0, Width(), Height()), ToQColor(Color()));
  const int s = shadowSize_;
  // The shadow lies toward ShadowPos; the text keeps clear of the edge it lies on.
  const bool left = shadowPos_ == spLeftTop || shadowPos_ == spLeftBottom;
  const bool top = shadowPos_ == spLeftTop || shadowPos_ == spRightTop;
  const int tx = left ? s : 0, ty = top ? s : 0;
  // Drawn first so that the text lies over it. With size 2 and spRightTop the shadow goes to (2,
  // 0) and the text to (0, 2).
  if (s > 0 && shadowColor_ != clNone) DrawText(painter, left ? 0 : s, top ? 0 : s, shadowColor_);
  DrawText(painter, tx, ty, Font().Color());
}

// ---- TShape ----

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 65);
  pen_.OnChange = [this] { Invalidate(); };
  brush_.OnChange = [this] { Invalidate(); };
}

void TShape::SetShape(TShapeType s) {
  shape_ = s;
  Invalidate();
}

void TShape::Paint(QPainter& painter) {
  // Qt centres a pen on the path it draws, so r below is inset by half of pw. A width of 65 with a
  // pen of 3 gives a rectangle from 1.5 to 63.5, and the line covers 0 to 65. A width below 1
  // counts as 1 unless the pen is clear.
  const int pw = pen_.Style() == psClear ? 0 : std::max(pen_.Width(), 1);
  int w = Width(), h = Height();
  int x = 0, y = 0;
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    // The square takes the shorter side and is centred: in 65 x 41 the side is 41, x is 12 and y
    // is 0.
    const int side = std::min(w, h);
    x = (w - side) / 2;
    y = (h - side) / 2;
    w = h = side;
  }
  QPen pen = Qt::NoPen;
  if (pw > 0) {
    pen = QPen(ToQColor(pen_.Color()), pw);
    // Qt's default join would cut the corners of a thick rectangle.
    pen.setJoinStyle(Qt::MiterJoin);
    if (pen_.Style() == psDash) pen.setStyle(Qt::DashLine);
    if (pen_.Style() == psDot) pen.setStyle(Qt::DotLine);
  }
  painter.setPen(pen);
  painter.setBrush(brush_.Style() == bsClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush_.Color())));
  // The outline is drawn inside the control's rectangle.
  const QRectF r(x + pw / 2.0, y + pw / 2.0, w - pw, h - pw);
  switch (shape_) {
    case stRectangle:
    case stSquare:
      painter.drawRect(r);
      break;
    case stRoundRect:
    case stRoundSquare: {
      painter.setRenderHint(QPainter::Antialiasing);
      const double radius = std::min(w, h) / 8.0;
      painter.drawRoundedRect(r, radius, radius);
      break;
    }
    case stEllipse:
    case stCircle:
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawEllipse(r);
      break;
  }
}

// ---- TBevel ----

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape s) {
  shape_ = s;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle s) {
  style_ = s;
  Invalidate();
}

void TBevel::Paint(QPainter& painter) {
  const QColor dark = ToQColor(clBtnShadow), light = ToQColor(clBtnHighlight);
  // Light falls from the top left, so a lowered bevel has its dark line first and a raised one its
  // light line.
  const QColor first = style_ == bsLowered ? dark : light;
  const QColor second = style_ == bsLowered ? light : dark;
  const int w = Width(), h = Height();
  // The end coordinates x1 and y1 are exclusive, so hline(0, w, ...) fills the full width.
  auto hline = [&](int x0, int x1, int yy, const QColor& c) { painter.fillRect(QRect(x0, yy, x1 - x0, 1), c); };
  auto vline = [&](int xx, int y0, int y1, const QColor& c) { painter.fillRect(QRect(xx, y0, 1, y1 - y0), c); };
  switch (shape_) {
    case bsBox:
      hline(0, w, 0, first);
      vline(0, 0, h, first);
      hline(0, w, h - 1, second);
      vline(w - 1, 0, h, second);
      break;
    case bsFrame:
      // Two outlines shifted by one pixel make a groove or a ridge. At 50 x 50 the first colour
      // uses rows and columns 0 and 48, the second 1 and 49, drawn later so that it wins where
      // they cross.
      hline(0, w - 1, 0, first);
      vline(0, 0, h - 1, first);
      hline(0, w - 1, h - 2, first);
      vline(w - 2, 0, h - 1, first);
      hline(1, w, 1, second);
      vline(1, 1, h, second);
      hline(0, w, h - 1, second);
      vline(w - 1, 0, h, second);
      break;
    case bsTopLine:
      hline(0, w, 0, first);
      hline(0, w, 1, second);
      break;
    case bsBottomLine:
      hline(0, w, h - 2, first);
      hline(0, w, h - 1, second);
      break;
    case bsLeftLine:
      vline(0, 0, h, first);
      vline(1, 0, h, second);
      break;
    case bsRightLine:
      vline(w - 2, 0, h, first);
      vline(w - 1, 0, h, second);
      break;
    case bsSpacer:
      break;
  }
}

// ---- TRxGIFAnimator ----

struct TRxGIFAnimator::Movie {
  // Members are destroyed in reverse order, so the movie goes before the buffer it reads from.
  QByteArray data;
  QBuffer buffer;
  QMovie movie;
};

TRxGIFAnimator::TRxGIFAnimator(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 32, 32); }

TRxGIFAnimator::~TRxGIFAnimator() = default;

void TRxGIFAnimator::LoadFromFile(const std::string& gameName) {
  // Everything is built and checked in a local object. If the file is rejected, the exception
  // leaves the animation loaded before untouched.
  auto m = std::make_unique<Movie>();
  m->data = ReadGameFile(gameName);
  m->buffer.setData(m->data);
  m->buffer.open(QIODevice::ReadOnly);
  m->movie.setDevice(&m->buffer);
  m->movie.setCacheMode(QMovie::CacheAll);
  // jumpToFrame(0) decodes the first frame, which also gives currentImage() a size for the
  // AutoSize step below.
  if (PictureCutShort(m->data) || !m->movie.isValid() || !m->movie.jumpToFrame(0))
    throw EInvalidGraphic(InvalidGraphicText(gameName));
  // The lambda may hold this because the connection ends with the movie, and the control owns the
  // movie.
  QObject::connect(&m->movie, &QMovie::frameChanged, [this](int) { Invalidate(); });
  movie_ = std::move(m);
  if (autoSize_) {
    const QSize s = movie_->movie.currentImage().size();
    SetBounds(Left(), Top(), s.width(), s.height());
  }
  Restart();
  Invalidate();
}

void TRxGIFAnimator::Clear() {
  movie_.reset();
  Invalidate();
}

bool TRxGIFAnimator::Empty() const { return !movie_; }

int TRxGIFAnimator::FrameCount() const { return movie_ ? movie_->movie.frameCount() : 0; }

void TRxGIFAnimator::SetAnimate(bool a) {
  animate_ = a;
  Restart();
}

void TRxGIFAnimator::SetAutoSize(bool a) {
  autoSize_ = a;
  if (a && movie_) {
    const QSize s = movie_->movie.currentImage().size();
    SetBounds(Left(), Top(), s.width(), s.height());
  }
}

void TRxGIFAnimator::Restart() {
  if (!movie_) return;
  // Qt reports 0 when the format cannot tell its frame count, so that case is played too; just a
  // known single frame stays still. A movie already running is left alone and does not jump back
  // to its start.
  if (animate_ && movie_->movie.frameCount() != 1) {
    if (movie_->movie.state() != QMovie::Running) movie_->movie.start();
  } else {
    movie_->movie.stop();
    movie_->movie.jumpToFrame(0);
  }
}

void TRxGIFAnimator::Paint(QPainter& painter) {
  if (!movie_) return;
  const QImage img = movie_->movie.currentImage();
  if (img.isNull()) return;
  if (stretch_) {
    painter.drawImage(QRect(0, 0, Width(), Height()), img);
  } else if (center_) {
    painter.drawImage((Width() - img.width()) / 2, (Height() - img.height()) / 2, img);
  } else {
    painter.drawImage(0, 0, img);
  }
}

// ---- TPanel ----

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

void TPanel::SetCaption(const std::string& c) {
  caption_ = c;
  Invalidate();
}

void TPanel::SetBevelOuter(TPanelBevel b) {
  bevelOuter_ = b;
  Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel b) {
  bevelInner_ = b;
  Invalidate();
}

void TPanel::SetBevelWidth(int w) {
  bevelWidth_ = std::max(w, 1);
  Invalidate();
}

void TPanel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Invalidate();
}

void TPanel::PaintWindow(QPainter& painter, const QRegion& region) {
  painter.fillRect(QRect(0, 0, Width(), Height()), ToQColor(Color()));
  QRect r(0, 0, Width(), Height());
  // Draws one bevel along the edge of r and shrinks r by its width, so the next bevel and the
  // caption fit inside. With both bevels 1 wide, 185 x 41 leaves 181 x 37 for the caption. bvSpace
  // takes the room without drawing.
  auto bevel = [&](TPanelBevel b) {
    if (b == bvNone) return;
    if (b == bvSpace) {
      r.adjust(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
      return;
    }
    const QColor tl = ToQColor(b == bvRaised ? clBtnHighlight : clBtnShadow);
    const QColor br = ToQColor(b == bvRaised ? clBtnShadow : clBtnHighlight);
    for (int i = 0; i < bevelWidth_; ++i) {
      painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
      painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
      painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
      painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
      r.adjust(1, 1, -1, -1);
    }
  };
  bevel(bevelOuter_);
  bevel(bevelInner_);
  if (!caption_.empty()) {
    painter.setFont(ToQFont(Font()));
    painter.setPen(ToQColor(Font().Color()));
    painter.drawText(r, LabelFlags(alignment_, tlCenter, false), ToQLines(caption_));
  }
  // Comes last, so graphic children lie over the bevels and the caption.
  PaintControls(painter, region);
}

}  // namespace vcl
