/*
 * Plays a strip of equal frames by moving a frame index on a scheduled task and painting the
 * matching slice. Setters that affect whether it can run go through UpdateTimer, which arms the
 * task only for an active strip of several frames.
 */
#include "platform/vcl/RxAnimated.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace vcl {

TAnimatedImage::TAnimatedImage(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 105, 105);
  task_.SetInterval(interval_);
  task_.SetCallback([this] {
    detail::Guarded([this] { Step(); });
  });
}

TAnimatedImage::~TAnimatedImage() = default;

void TAnimatedImage::SetGlyph(const TBitmap* strip) {
  glyph_.Assign(strip && !strip->Empty() ? strip : nullptr);
  glyphNum_ = 0;
  UpdateTimer();
  Invalidate();
}

void TAnimatedImage::SetNumGlyphs(int n) {
  // At least 1, since FrameWidth divides by this and Step takes a remainder by it.
  numGlyphs_ = std::max(n, 1);
  if (glyphNum_ >= numGlyphs_) glyphNum_ = 0;
  UpdateTimer();
  Invalidate();
}

void TAnimatedImage::SetGlyphNum(int n) {
  // An index out of range goes to frame 0, not to the nearest end.
  if (n < 0 || n >= numGlyphs_) n = 0;
  if (n == glyphNum_) return;
  glyphNum_ = n;
  Invalidate();
}

void TAnimatedImage::SetInterval(int ms) {
  interval_ = std::max(ms, 1);
  task_.SetInterval(interval_);
  UpdateTimer();
}

void TAnimatedImage::SetActive(bool a) {
  if (a == active_) return;
  active_ = a;
  UpdateTimer();
}

void TAnimatedImage::SetTransparent(bool t) {
  transparent_ = t;
  Invalidate();
}

void TAnimatedImage::SetStretch(bool s) {
  stretch_ = s;
  Invalidate();
}

bool TAnimatedImage::Running() const { return task_.Enabled(); }

// Whole-number division: a strip 105 wide with 4 frames gives 26, and the last column is never
// shown.
int TAnimatedImage::FrameWidth() const { return glyph_.Empty() ? 0 : glyph_.Width() / numGlyphs_; }

void TAnimatedImage::UpdateTimer() {
  const bool run = active_ && numGlyphs_ > 1 && FrameWidth() > 0;
  if (run != task_.Enabled()) task_.SetEnabled(run);
}

void TAnimatedImage::Step() {
  // With 4 frames, frame 3 is followed by (3 + 1) % 4 = 0.
  glyphNum_ = (glyphNum_ + 1) % numGlyphs_;
  Invalidate();
  if (OnFrameChanged) OnFrameChanged(this);
}

void TAnimatedImage::Paint(QPainter& painter) {
  const int fw = FrameWidth();
  if (fw <= 0) return;
  const QRect source(glyphNum_ * fw, 0, fw, glyph_.Height());
  TBitmap drawn;
  drawn.Assign(&glyph_);
  drawn.SetTransparent(transparent_);
  // Transparency is applied to the whole strip before the cut, so all frames share one transparent
  // colour.
  const QImage frame = drawn.DrawnImage().copy(source);
  if (stretch_) {
    painter.drawImage(QRect(0, 0, Width(), Height()), frame);
  } else {
    painter.drawImage(0, 0, frame);
  }
}

}  // namespace vcl
