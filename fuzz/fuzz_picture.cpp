// The pictures: any bytes in a picture file load or raise the picture errors;
// a loaded picture is drawn, cut to a window region, and a GIF is run through
// the animator frame by frame.
#include <QImage>

#include "fuzz/FuzzSupport.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterWorkFolderWithWindows();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteBytes("picture.gif", data, size);
  vcl::TPicture picture;
  try {
    picture.LoadFromFile("picture.gif");
  } catch (const vcl::EFOpenError&) {
    fuzz::Broken("a picture file that is there opens");
  } catch (const vcl::EInvalidGraphic&) {
    return 0;
  }
  vcl::TBitmap& bitmap = picture.Bitmap();
  if (bitmap.Empty()) fuzz::Broken("a loaded picture has pixels");
  bitmap.SetTransparent(true);
  if (bitmap.DrawnImage().size() != bitmap.Image().size()) fuzz::Broken("drawing keeps the size");
  (void)win::BitmapToRegion(bitmap, bitmap.TransparentColor());

  vcl::TRxGIFAnimator animator(nullptr);
  try {
    animator.LoadFromFile("picture.gif");
  } catch (const vcl::EInvalidGraphic&) {
    return 0;
  }
  animator.SetAnimate(false);
  (void)animator.FrameCount();
  return 0;
}
