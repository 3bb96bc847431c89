#pragma once
// A scroll box: a windowed control whose children lie on a taller area than
// the box shows. As in the original class library, scrolling moves the
// children themselves (their Top changes by the distance scrolled), so
// painting and the mouse find them where they are seen.

#include "platform/vcl/Controls.h"

class QScrollBar;

namespace vcl {

class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* owner);
  ~TScrollBox() override;

  // Pixels scrolled from the top, 0..VertRange() - ClientHeight.
  int VertPosition() const { return position_; }
  void SetVertPosition(int pos);
  // The height of the area the children need: their lowest bottom edge,
  // measured from the unscrolled top.
  int VertRange() const;
  // The bar shows while the area is taller than the box.
  bool VertBarVisible() const;
  // The width the bar takes on the right edge.
  static constexpr int kBarWidth = 14;

  // Brings the bar in line with the children; the box also does this before
  // it paints and whenever it is scrolled.
  void UpdateScrollRange();

  void PaintWindow(QPainter& painter, const QRegion& region) override;

 protected:
  void BoundsChanged(const TRect& old) override;

 private:
  class WheelFilter;
  void ScrollTo(int pos);
  QScrollBar* bar_;
  WheelFilter* wheel_;
  int position_ = 0;
  bool updating_ = false;
};

}  // namespace vcl
