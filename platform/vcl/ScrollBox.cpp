/*
 * Scrolls a box by moving its children and keeps a vertical bar in step with them. The wheel, the
 * bar and callers all end in ScrollTo, which limits the position, shifts the children and sets the
 * bar. The updating_ flag marks changes the box itself makes to the bar, so that they do not come
 * back as scrolling.
 */
#include "platform/vcl/ScrollBox.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace vcl {

// The mouse wheel over the box scrolls it, by the bar's own steps.
class TScrollBox::WheelFilter : public QObject {
 public:
  WheelFilter(TScrollBox* owner, QObject* parent) : QObject(parent), owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    // A usual wheel notch is 120 units, so one notch moves 1 * 20 * 3 = 60 pixels. Smaller turns
    // give 0 steps, yet the event is still consumed.
    const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
    if (steps != 0 && owner_->VertBarVisible())
      owner_->SetVertPosition(owner_->VertPosition() - steps * owner_->bar_->singleStep() * 3);
    return true;
  }

 private:
  TScrollBox* owner_;
};

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner), bar_(new QScrollBar(Qt::Vertical, Widget())) {
  bar_->setSingleStep(20);
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->hide();
  wheel_ = new WheelFilter(this, Widget());
  Widget()->installEventFilter(wheel_);
  bar_->installEventFilter(wheel_);
  QObject::connect(bar_, &QScrollBar::valueChanged, [this](int v) {
    if (!updating_) ScrollTo(v);
  });
  SetBounds(0, 0, 185, 41);
}

TScrollBox::~TScrollBox() {
  // The bar's callback and the filter both point to this box, so they are cut off while the widget
  // still exists.
  QObject::disconnect(bar_, nullptr, nullptr, nullptr);
  Widget()->removeEventFilter(wheel_);
}

int TScrollBox::VertRange() const {
  int bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    // Adding position_ undoes the scrolling: a child 20 high, now at Top 250 after scrolling 50,
    // ends at 320.
    if (c->Visible()) bottom = std::max(bottom, c->Top() + c->Height() + position_);
  }
  return bottom;
}

bool TScrollBox::VertBarVisible() const { return VertRange() > Height(); }

void TScrollBox::SetVertPosition(int pos) {
  UpdateScrollRange();
  ScrollTo(pos);
}

void TScrollBox::ScrollTo(int pos) {
  // With a range of 320 and a height of 200 the limit is 120, so asking for 150 from position 50
  // moves the children up by 70.
  const int limit = std::max(0, VertRange() - Height());
  pos = std::clamp(pos, 0, limit);
  const int delta = pos - position_;
  if (delta != 0) {
    position_ = pos;
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      c->SetTop(c->Top() - delta);
    }
    Invalidate();
  }
  updating_ = true;
  bar_->setValue(position_);
  updating_ = false;
}

void TScrollBox::UpdateScrollRange() {
  const int range = VertRange();
  const bool show = range > Height();
  updating_ = true;
  bar_->setGeometry(Width() - kBarWidth, 0, kBarWidth, Height());
  // A smaller range can make the bar change its value and signal it; updating_ is set so that this
  // does not scroll halfway through.
  bar_->setRange(0, std::max(0, range - Height()));
  bar_->setPageStep(std::max(1, Height()));
  bar_->setVisible(show);
  if (show) bar_->raise();
  updating_ = false;
  // Children that were taken away or shrunk may leave the box scrolled too far.
  if (position_ > std::max(0, range - Height())) ScrollTo(position_);
}

void TScrollBox::PaintWindow(QPainter& painter, const QRegion& region) {
  // Children may have moved or changed size since the last paint.
  if (!updating_) UpdateScrollRange();
  TWinControl::PaintWindow(painter, region);
}

void TScrollBox::BoundsChanged(const TRect& old) {
  TWinControl::BoundsChanged(old);
  UpdateScrollRange();
}

}  // namespace vcl
