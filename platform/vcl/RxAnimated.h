#pragma once
// A frame-strip animation: one bitmap holds NumGlyphs frames side by side,
// and the control shows them one after another, Interval ms apart, from the
// first to the last and round again. The frames run on the layer's scheduler
// (virtual time in tests), not on a clock of their own.

#include <functional>
#include <memory>

#include "platform/rtl/Clock.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class TAnimatedImage : public TGraphicControl {
 public:
  // The interval of a strip that is given none.
  static constexpr int kDefaultInterval = 100;

  explicit TAnimatedImage(TComponent* owner);
  ~TAnimatedImage() override;

  // The strip. SetGlyph keeps a copy (null or an empty bitmap: none), so the
  // caller may free its own bitmap afterwards; a new strip starts at frame 0.
  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap* strip);
  // How many frames the strip is cut into (at least 1); each is the strip's
  // width divided by that many pixels wide.
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int n);
  // The frame shown, 0 .. NumGlyphs - 1.
  int GlyphNum() const { return glyphNum_; }
  void SetGlyphNum(int n);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  // The animation runs while it is active and has a strip of two frames or more.
  bool Active() const { return active_; }
  void SetActive(bool a);
  // Draws the frame without the strip's transparent colour (its bottom-left pixel).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);
  // The frame stretched to the control instead of drawn from its top-left corner.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool s);
  // Whether the frame timer is armed now.
  bool Running() const;

  // After every step of the animation.
  TNotifyEvent OnFrameChanged;

  void Paint(QPainter& painter) override;

 private:
  int FrameWidth() const;
  void Step();
  void UpdateTimer();

  TBitmap glyph_;
  int numGlyphs_ = 1;
  int glyphNum_ = 0;
  int interval_ = kDefaultInterval;
  bool active_ = false;
  bool transparent_ = false;
  bool stretch_ = false;
  rtl::ScheduledTask task_;
};

}  // namespace vcl
