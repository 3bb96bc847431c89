#pragma once
// Pictures and drawing: fonts, pens, brushes, canvases, bitmaps and pictures.
// Text is Windows-1251 bytes; it becomes Qt text only where it is drawn.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Types.h"

class QImage;
class QPainter;
class QRegion;
class QFont;

namespace vcl {

// Errors the library raises; what() is Windows-1251 text.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A file that does not exist or cannot be opened; the text names the file.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};
// A file that is not a picture the library can read; the text names the file.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

class TFont : public TObject {
 public:
  TFont();
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // Negative: the character height in pixels; positive: the cell height.
  int Height() const { return height_; }
  void SetHeight(int h);
  // Points at 96 pixels per inch.
  int Size() const;
  void SetSize(int points);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles s);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  void Assign(const TFont& other);

  std::function<void()> OnChange;

 private:
  void Changed();
  std::string name_;
  int height_ = -11;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
};

class TPen : public TObject {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; Changed(); }
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w < 0 ? 0 : w; Changed(); }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle s) { style_ = s; Changed(); }
  std::function<void()> OnChange;

 private:
  void Changed() { if (OnChange) OnChange(); }
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
};

class TBrush : public TObject {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; if (style_ == bsClear) style_ = bsSolid; Changed(); }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) { style_ = s; Changed(); }
  std::function<void()> OnChange;

 private:
  void Changed() { if (OnChange) OnChange(); }
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

class TBitmap;

// Draws on a bitmap or on a form's surface. Every call draws at once.
class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;

  TFont& Font() { return font_; }
  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }

  // clNone outside the surface.
  TColor Pixels(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  // Draws the bitmap at (x, y); transparent parts are left out when the
  // bitmap is Transparent.
  void Draw(int x, int y, const TBitmap& bitmap);
  void StretchDraw(const TRect& dest, const TBitmap& bitmap);
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void Rectangle(int l, int t, int r, int b);
  void RoundRect(int l, int t, int r, int b, int rx, int ry);
  void Ellipse(int l, int t, int r, int b);
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y);

  // The library's side: what the canvas draws on, the clip during a paint,
  // and who hears of a change.
  void Bind(QImage* target, std::function<void(const TRect&)> changed);
  void SetClip(const QRegion* clip);
  QImage* Target() const { return target_; }

 private:
  template <class F>
  void Paint(const TRect& touched, F&& draw);
  QImage* target_ = nullptr;
  const QRegion* clip_ = nullptr;
  std::function<void(const TRect&)> changed_;
  TFont font_;
  TPen pen_;
  TBrush brush_;
  TPoint penPos_;
};

enum class TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TObject {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;

  // Loads a BMP (any depth) or the first frame of a GIF. The name is written
  // as the game writes it ("GRAFIX\X-Logo.bmp"). Raises EFOpenError or
  // EInvalidGraphic naming the file; the bitmap is unchanged then.
  void LoadFromFile(const std::string& gameName);
  // A copy of the source (empty for null). Copies share pixels until one changes.
  void Assign(const TBitmap* source);

  int Width() const;
  int Height() const;
  void SetWidth(int w);
  void SetHeight(int h);
  void SetSize(int w, int h);
  bool Empty() const;

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  // tmAuto: the colour of the bottom-left pixel.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor c);
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode m);

  TCanvas& Canvas();

  std::function<void()> OnChange;

  // The library's side.
  QImage& Image();
  const QImage& Image() const;
  // The image as drawn: with the transparent colour cut out when Transparent.
  QImage DrawnImage() const;
  void SetImage(const QImage& image);
  void Changed();

 private:
  std::unique_ptr<QImage> image_;
  std::unique_ptr<TCanvas> canvas_;
  bool transparent_ = false;
  TTransparentMode transparentMode_ = TTransparentMode::tmAuto;
  TColor transparentColor_ = clNone;
};

// A picture of a control: empty, or a bitmap (from a BMP or a GIF's first
// frame; an animated GIF also keeps its file for the animator).
class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;

  void LoadFromFile(const std::string& gameName);
  void Assign(const TPicture* source);
  void Assign(const TBitmap* source);
  void Clear() { Assign(static_cast<const TBitmap*>(nullptr)); }

  // The bitmap, made empty when there is none.
  TBitmap& Bitmap();
  const TBitmap* Graphic() const { return bitmap_.get(); }
  bool Empty() const;
  int Width() const;
  int Height() const;
  // The GIF file's bytes when the picture came from a GIF, else empty.
  const std::string& GifData() const { return gif_; }

  std::function<void()> OnChange;

 private:
  void Changed();
  void Adopt(std::unique_ptr<TBitmap> bitmap);
  std::unique_ptr<TBitmap> bitmap_;
  std::string gif_;
};

// The installed family that stands for a family the game names: the private
// fonts' names map onto the free fonts shipped in FONTS, any other family not
// installed becomes the default sans family.
std::string FontFamilyFor(const std::string& family);

}  // namespace vcl
