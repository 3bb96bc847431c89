// The frame-strip animation on the layer's clock: which frame shows when, how
// the strip is cut, and when its timer rests.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "finale_env.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/RxAnimated.h"

namespace {

using vcl::TAnimatedImage;

// A strip of 4 frames, 2 pixels wide each, every frame its own colour.
const vcl::TColor kFrameColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};

// Frame f fills columns 2f and 2f+1, as the right edge of a rectangle is exclusive: f = 2 gives
// Rect(4, 0, 6, 2). A strip cut at the wrong width would therefore show a neighbour's colour.
void FourFrameStrip(vcl::TBitmap& strip) {
  strip.SetSize(8, 2);
  for (int f = 0; f < 4; ++f) {
    strip.Canvas().Brush().SetColor(kFrameColours[f]);
    strip.Canvas().FillRect(vcl::Rect(2 * f, 0, 2 * f + 2, 2));
  }
}

class AnimatedImageTest : public ::testing::Test {
 protected:
  // The control is exactly one frame in size, 2 by 2. The form owns it, so deleting the form in
  // TearDown frees it too.
  void SetUp() override {
    form = new vcl::TForm(vcl::Application);
    form->SetBounds(0, 0, 40, 40);
    image = new TAnimatedImage(form);
    image->SetParent(form);
    image->SetBounds(10, 10, 2, 2);
    form->Show();
  }
  void TearDown() override { delete form; }

  // The colour the control shows, from a grab of the form.
  vcl::TColor Shown() {
    // The control covers pixels 10 and 11 both ways, so (11, 11) is its last pixel. Repainting
    // first brings a frame change onto the surface before the grab.
    form->Repaint();
    const QImage shot = form->Widget()->grab().toImage();
    return vcl::FromQRgb(shot.pixel(11, 11));
  }

  vcl::TForm* form = nullptr;
  TAnimatedImage* image = nullptr;
};

TEST_F(AnimatedImageTest, StepsThroughTheFramesAtItsIntervalAndWrapsAround) {
  vcl::TBitmap strip;
  FourFrameStrip(strip);
  image->SetGlyph(&strip);
  image->SetNumGlyphs(4);
  image->SetInterval(70);
  image->SetActive(true);
  ASSERT_TRUE(image->Running());
  EXPECT_EQ(Shown(), kFrameColours[0]);
  const int expected[] = {0, 1, 1, 2, 3, 0, 1};  // after 0, 70, 139, 140, 210, 280, 350 ms
  const int at[] = {0, 70, 139, 140, 210, 280, 350};
  int now = 0;
  for (int k = 0; k < 7; ++k) {
    // The clock moves by a difference, so the steps are 0, 70, 69, 1, 70, 70 and 70 ms. The pair
    // 139 and 140 pins the second change to its exact millisecond, and 280 ms is the fourth
    // change, back to frame 0.
    rtl::AdvanceVirtual(at[k] - now);
    now = at[k];
    EXPECT_EQ(image->GlyphNum(), expected[k]) << "at " << at[k] << " ms";
    EXPECT_EQ(Shown(), kFrameColours[expected[k]]) << "at " << at[k] << " ms";
  }
}

TEST_F(AnimatedImageTest, RestsWithoutAStripOfTwoFramesOrWhileInactive) {
  vcl::TBitmap strip;
  FourFrameStrip(strip);
  // Activated before there is a strip, so each later setter has to start or stop the timer by
  // itself.
  image->SetActive(true);
  EXPECT_FALSE(image->Running()) << "no strip";
  image->SetGlyph(&strip);
  EXPECT_FALSE(image->Running()) << "one frame";
  image->SetNumGlyphs(4);
  EXPECT_TRUE(image->Running());
  image->SetActive(false);
  EXPECT_FALSE(image->Running());
  rtl::AdvanceVirtual(1000);
  EXPECT_EQ(image->GlyphNum(), 0);
  image->SetActive(true);
  // 250 ms hold two whole intervals, at 100 and 200 ms, hence frame 2.
  rtl::AdvanceVirtual(250);
  EXPECT_EQ(image->GlyphNum(), 2) << "the default interval is 100 ms";
  image->SetGlyph(nullptr);
  EXPECT_FALSE(image->Running());
  EXPECT_EQ(image->GlyphNum(), 0);
}

TEST_F(AnimatedImageTest, KeepsItsOwnCopyOfTheStrip) {
  auto* strip = new vcl::TBitmap();
  FourFrameStrip(*strip);
  image->SetGlyph(strip);
  image->SetNumGlyphs(4);
  image->SetGlyphNum(3);
  // The source is gone before the first paint, so the colour can only come from the control's own
  // pixels. No time passes here, so frame 3 stays.
  delete strip;
  EXPECT_EQ(Shown(), kFrameColours[3]);
}

}  // namespace
