/*
 * Turns fonts, pens and brushes into Qt objects, draws with them on a QImage, and loads BMP and
 * GIF files into bitmaps and pictures. The drawing calls, SetPixel apart, go through one Paint
 * helper that opens a painter on the bound image and then reports the touched rectangle. A bitmap
 * owns the image its canvas draws on, so drawing there reaches the bitmap's OnChange and, through
 * it, the picture that holds the bitmap. Loading reads, decodes and measures the file before it
 * replaces anything, so a failed load leaves the old image in place.
 */
#include "platform/vcl/Graphics.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/QtBridge.h"

namespace vcl {

// ---- fonts ----

TFont::TFont() : name_("MS Sans Serif") {}

void TFont::Changed() {
  if (OnChange) OnChange();
}
void TFont::SetName(const std::string& name) {
  name_ = name;
  Changed();
}
void TFont::SetHeight(int h) {
  height_ = h;
  Changed();
}
int TFont::Size() const {
  const int h = height_ < 0 ? -height_ : height_;
  // Adding half the divisor rounds to the nearest point: a height of -11 gives (792 + 48) / 96 =
  // 8. SetSize rounds likewise, 8 points giving 804 / 72 = 11, stored as -11, so the two agree.
  return (h * 72 + 48) / 96;
}
void TFont::SetSize(int points) {
  height_ = -((points * 96 + 36) / 72);
  Changed();
}
void TFont::SetStyle(TFontStyles s) {
  style_ = s;
  Changed();
}
void TFont::SetColor(TColor c) {
  color_ = c;
  Changed();
}
// OnChange is left out on purpose of the copy: each font keeps its own listener, which hears of
// the four new values once.
void TFont::Assign(const TFont& other) {
  name_ = other.name_;
  height_ = other.height_;
  style_ = other.style_;
  color_ = other.color_;
  Changed();
}

std::string FontFamilyFor(const std::string& family) {
  struct Pair {
    const char* from;
    const char* to;
  };
  static const Pair kMap[] = {
      {"TagirCTT", "PT Sans Caption"},
      {"Futuris Black", "PT Sans Narrow"},
      {"Crystal", "Liberation Mono"},
  };
  // The table is asked before the installed fonts, so a name listed in it is replaced even where a
  // family of that name is installed.
  for (const Pair& p : kMap) {
    if (rtl::AnsiSameText(family, p.from)) return p.to;
  }
  // The font database needs a running application object; without one, a family outside the table
  // becomes the default.
  if (QGuiApplication::instance() && QFontDatabase::hasFamily(ToQString(family))) return family;
  return "PT Sans";
}

QFont ToQFont(const TFont& font) {
  QFont f(ToQString(FontFamilyFor(font.Name())));
  // The sign is dropped, so -11 and 11 both give 11 pixels. Zero takes 11 as well, because Qt
  // accepts positive pixel sizes only.
  const int h = font.Height() < 0 ? -font.Height() : font.Height();
  f.setPixelSize(h > 0 ? h : 11);
  f.setBold((font.Style() & fsBold) != 0);
  f.setItalic((font.Style() & fsItalic) != 0);
  f.setUnderline((font.Style() & fsUnderline) != 0);
  f.setStrikeOut((font.Style() & fsStrikeOut) != 0);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// ---- canvas ----

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// The canvas keeps a bare pointer and owns nothing: the image object must stay at its address for
// as long as it is bound. The same holds for the region given to SetClip, until another or null
// replaces it.
void TCanvas::Bind(QImage* target, std::function<void(const TRect&)> changed) {
  target_ = target;
  changed_ = std::move(changed);
}

void TCanvas::SetClip(const QRegion* clip) { clip_ = clip; }

template <class F>
void TCanvas::Paint(const TRect& touched, F&& draw) {
  // Without an image the call is dropped silently and no change is reported.
  if (!target_ || target_->isNull()) return;
  {
    // The inner block ends the painter before the listener runs, so the listener finds the drawing
    // finished and may open a painter on the same image itself.
    QPainter p(target_);
    if (clip_) p.setClipRegion(*clip_);
    draw(p);
  }
  if (changed_) changed_(touched);
}

namespace {

QPen ToQPen(const TPen& pen) {
  if (pen.Style() == psClear) return QPen(Qt::NoPen);
  QPen p(ToQColor(pen.Color()));
  // Width 0 is Qt's cosmetic pen, one pixel wide whatever the scale; widths 0 and 1 both map to
  // it.
  p.setWidth(pen.Width() <= 1 ? 0 : pen.Width());
  p.setJoinStyle(Qt::MiterJoin);
  switch (pen.Style()) {
    case psDash: p.setStyle(Qt::DashLine); break;
    case psDot: p.setStyle(Qt::DotLine); break;
    case psDashDot: p.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  return p;
}

QBrush ToQBrush(const TBrush& brush) {
  if (brush.Style() == bsClear) return QBrush(Qt::NoBrush);
  // Any style but bsClear fills solid.
  return QBrush(ToQColor(brush.Color()));
}

// Outline shapes cover (l, t)..(r, b) exclusive, the pen drawn inside.
QRectF ShapeRect(int l, int t, int r, int b, const TPen& pen) {
  // Qt centres the stroke on the outline, so the rectangle shrinks by half a pen on each side. For
  // 0..10 and width 4 it becomes (2, 2) sized 6 by 6, and the stroke reaches 0 and 10 exactly.
  // Width 0 counts as 1, to match the pen from ToQPen.
  const double w = pen.Style() == psClear ? 0.0 : (pen.Width() < 1 ? 1.0 : pen.Width());
  return QRectF(l + w / 2.0, t + w / 2.0, (r - l) - w, (b - t) - w);
}

}  // namespace

TColor TCanvas::Pixels(int x, int y) const {
  // A null image is 0 by 0, so the bounds test covers it too.
  if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return clNone;
  return FromQRgb(target_->pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return;
  target_->setPixel(x, y, ToQRgb(c));
  if (changed_) changed_(Bounds(x, y, 1, 1));
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  const QString s = ToQString(text);
  const QFont f = ToQFont(font_);
  const QFontMetrics fm(f);
  const QRect box(x, y, fm.horizontalAdvance(s), fm.height());
  Paint(FromQRect(box), [&](QPainter& p) {
    if (brush_.Style() != bsClear) p.fillRect(box, ToQColor(brush_.Color()));
    p.setFont(f);
    p.setPen(ToQColor(font_.Color()));
    // The caller's y is the top of the text while drawText wants the baseline, hence the ascent.
    p.drawText(QPoint(x, y + fm.ascent()), s);
  });
  // The pen moves to the end of the text, so a LineTo that follows starts there, even if nothing
  // could be drawn.
  penPos_ = {x + box.width(), y};
}

int TCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(ToQFont(font_)).horizontalAdvance(ToQString(text));
}

int TCanvas::TextHeight(const std::string&) const { return QFontMetrics(ToQFont(font_)).height(); }

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  // This handle keeps the old pixels alive, so a bitmap can be drawn onto its own canvas: the
  // painter detaches the target first.
  const QImage img = bitmap.DrawnImage();
  Paint(Bounds(x, y, img.width(), img.height()), [&](QPainter& p) { p.drawImage(x, y, img); });
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  const QImage img = bitmap.DrawnImage();
  Paint(dest, [&](QPainter& p) { p.drawImage(ToQRect(dest), img); });
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  if (!source.target_ || source.target_->isNull()) return;
  // The part is copied out before painting starts, so source and destination may be the same
  // canvas with overlapping rectangles.
  const QImage part = source.target_->copy(ToQRect(sourceRect));
  Paint(dest, [&](QPainter& p) { p.drawImage(ToQRect(dest), part); });
}

void TCanvas::FillRect(const TRect& r) {
  Paint(r, [&](QPainter& p) { p.fillRect(ToQRect(r), ToQBrush(brush_)); });
}

void TCanvas::FrameRect(const TRect& r) {
  Paint(r, [&](QPainter& p) {
    const QColor c = ToQColor(brush_.Color());
    p.fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    // Right and bottom are exclusive: with Bottom at 10 the last row is 9.
    p.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    p.fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    p.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
  });
}

void TCanvas::Rectangle(int l, int t, int r, int b) {
  Paint(Rect(l, t, r, b), [&](QPainter& p) {
    p.setPen(ToQPen(pen_));
    p.setBrush(ToQBrush(brush_));
    p.drawRect(ShapeRect(l, t, r, b, pen_));
  });
}

void TCanvas::RoundRect(int l, int t, int r, int b, int rx, int ry) {
  Paint(Rect(l, t, r, b), [&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ToQPen(pen_));
    p.setBrush(ToQBrush(brush_));
    // The caller gives the corner's full width and height, Qt takes radii: 8 becomes 4.
    p.drawRoundedRect(ShapeRect(l, t, r, b, pen_), rx / 2.0, ry / 2.0);
  });
}

void TCanvas::Ellipse(int l, int t, int r, int b) {
  Paint(Rect(l, t, r, b), [&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ToQPen(pen_));
    p.setBrush(ToQBrush(brush_));
    p.drawEllipse(ShapeRect(l, t, r, b, pen_));
  });
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  // The line may run in any direction, so the corners are sorted; the added 1 takes in the end
  // pixel. From (5, 2) to (1, 2) the rectangle is (1, 2, 6, 3).
  Paint(Rect(std::min(from.X, x), std::min(from.Y, y), std::max(from.X, x) + 1, std::max(from.Y, y) + 1),
        [&](QPainter& p) {
          p.setPen(ToQPen(pen_));
          p.drawLine(from.X, from.Y, x, y);
        });
  penPos_ = {x, y};
}

// ---- bitmaps ----

namespace {

// Brings an image to one of two 32-bit formats. On a palette image setPixel would take an index
// instead of a colour, and QPainter could not draw on it.
QImage Normalised(const QImage& img) {
  if (img.isNull()) return img;
  if (img.hasAlphaChannel()) {
    return img.format() == QImage::Format_ARGB32 ? img : img.convertToFormat(QImage::Format_ARGB32);
  }
  return img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
}

std::string OpenErrorText(const std::string& gameName) {
  return rtl::Ansi("Не удается открыть файл \"") + gameName + "\"";
}

}  // namespace

QByteArray ReadGameFile(const std::string& gameName) {
  // Through the file layer, which opens regular files only.
  std::vector<std::uint8_t> bytes;
  // Callers see one kind of error for a file that cannot be read, carrying the name as the game
  // wrote it.
  try {
    bytes = rtl::ReadWholeFile(gameName);
  } catch (const rtl::EInOutError&) {
    throw EFOpenError(OpenErrorText(gameName));
  }
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::string InvalidGraphicText(const std::string& gameName) {
  return rtl::Ansi("Неверный формат рисунка \"") + gameName + "\"";
}

namespace {

// Qt's readers take a file that ends early for a whole one: the BMP reader
// returns a picture of the size its header gives with the missing rows never
// written (whatever the heap held shows), the GIF reader the frame as far as
// its data went. So the file is measured against what its own headers ask for.

std::uint8_t At(const QByteArray& d, std::int64_t at) {
  // The cast keeps bytes above 127 from turning negative where char is signed. No range is checked
  // here, so callers compare with the size first.
  return static_cast<std::uint8_t>(d[static_cast<qsizetype>(at)]);
}
std::uint32_t Le16(const QByteArray& d, std::int64_t at) {
  return At(d, at) | static_cast<std::uint32_t>(At(d, at + 1)) << 8;
}
std::uint32_t Le32(const QByteArray& d, std::int64_t at) { return Le16(d, at) | Le16(d, at + 2) << 16; }

// Run-length coded rows, walked as the reader walks them: the file must hold
// every code up to the end of the picture or of its last row.
bool RunsCutShort(const QByteArray& d, std::int64_t at, std::int64_t rows, bool fourBits) {
  const std::int64_t size = d.size();
  for (std::int64_t y = 0; y < rows;) {
    if (at + 2 > size) return true;
    const std::uint8_t count = At(d, at), code = At(d, at + 1);
    at += 2;
    if (count != 0) continue;  // a run of one colour
    if (code == 0) {
      ++y;  // end of a row
    } else if (code == 1) {
      return false;  // end of the picture
    } else if (code == 2) {
      if (at + 2 > size) return true;
      // A jump holds two bytes, across and down. From row 7 of 10, a jump of 5 down stops at 9, so
      // an end code is still looked for.
      y = std::min<std::int64_t>(y + At(d, at + 1), rows - 1);  // the reader stays on the last row
      at += 2;
    } else {
      // Codes from 3 up count literal pixels. Five pixels at four bits take 3 bytes, padded to 4;
      // three pixels at eight bits also take 3 and pad to 4.
      const std::int64_t bytes = fourBits ? (code + 1) / 2 : code;
      at += (bytes + 1) & ~std::int64_t{1};  // padded to a word
      if (at > size) return true;
    }
  }
  return false;
}

bool BmpCutShort(const QByteArray& d) {
  const std::int64_t size = d.size();
  // 14 bytes of file header and the 4 bytes that give the size of the next one.
  if (size < 18) return true;
  const std::uint32_t infoSize = Le32(d, 14);
  const std::int64_t infoEnd = 14 + static_cast<std::int64_t>(infoSize);
  // This test also covers the field reads below: the short header ends at 26, the longer ones at
  // 54 or later.
  if (infoEnd > size) return true;
  std::int64_t width = 0, height = 0;
  std::uint32_t bits = 0, compression = 0, colours = 0;
  if (infoSize == 12) {
    width = Le16(d, 18);
    height = static_cast<std::int16_t>(Le16(d, 20));
    bits = Le16(d, 24);
  } else if (infoSize >= 40) {
    width = static_cast<std::int32_t>(Le32(d, 18));
    height = static_cast<std::int32_t>(Le32(d, 22));
    bits = Le16(d, 28);
    compression = Le32(d, 30);
    colours = Le32(d, 46);
  } else {
    return false;  // no header the reader knows: it refuses the file itself
  }
  if (width <= 0 || height == 0) return false;
  // A negative height marks rows stored from the top down; the count is the same. In 64 bits even
  // the lowest 32-bit value can be negated.
  const std::int64_t rows = height < 0 ? -height : height;
  std::int64_t at = infoEnd;
  const bool masks = compression == 3 || compression == 6;
  if (masks && infoSize < 108 && (bits == 16 || bits == 32)) at += compression == 6 ? 16 : 12;
  if (bits <= 8) {
    // Zero colours means a full palette: at 8 bits 256 entries of 4 bytes, so after a 40-byte
    // header the pixels start at 54 + 1024 = 1078 at the earliest.
    const std::int64_t entries = colours ? colours : std::int64_t{1} << bits;
    if (entries > 256) return false;  // refused by the reader
    at += entries * (infoSize == 12 ? 3 : 4);
    if (at > size) return true;
  }
  at = std::max<std::int64_t>(at, Le32(d, 10));  // where the header says the pixels begin
  if (compression == 1 && bits == 8) return RunsCutShort(d, at, rows, false);
  if (compression == 2 && bits == 4) return RunsCutShort(d, at, rows, true);
  if (compression != 0 && !masks) return false;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, so 16 bytes. Four such rows
  // need 64 bytes; with 63 left the division gives 3, and 4 > 3 reports the cut.
  const std::int64_t stride = (width * bits + 31) / 32 * 4;
  return at > size || rows > (size - at) / stride;  // the rows' bytes, counted without overflow
}

// Every block the file begins, the image data above all, ends inside it.
bool GifCutShort(const QByteArray& d) {
  const std::int64_t size = d.size();
  // Six bytes of signature and seven of screen description.
  if (size < 13) return true;
  std::int64_t at = 13;
  const std::uint8_t screen = At(d, 10);
  // The top bit announces a colour table, the low three bits its size: 7 means 2 << 7 = 256
  // entries of 3 bytes, 768 in all. An image's own table below is coded alike.
  if (screen & 0x80) at += 3 * (std::int64_t{2} << (screen & 7));
  if (at > size) return true;
  while (at < size) {
    const char introducer = static_cast<char>(At(d, at++));
    if (introducer == ';') return false;  // the trailer
    if (introducer == '!') {
      ++at;  // the extension's label
    } else if (introducer == ',') {
      if (at + 9 > size) return true;
      const std::uint8_t image = At(d, at + 8);
      at += 9;
      if (image & 0x80) at += 3 * (std::int64_t{2} << (image & 7));
      ++at;  // the code size
    } else {
      return false;  // the reader stops at what is no block
    }
    for (;;) {  // sub-blocks up to an empty one
      // The steps above and the length below may carry the position past the end unchecked; this
      // test catches them before the next read.
      if (at >= size) return true;
      const std::uint8_t length = At(d, at++);
      if (length == 0) break;
      at += length;
    }
  }
  // The file ended exactly between blocks: a missing trailer alone does not count as cut short.
  return false;
}

}  // namespace

bool PictureCutShort(const QByteArray& data) {
  if (data.startsWith("BM")) return BmpCutShort(data);
  if (data.startsWith("GIF8")) return GifCutShort(data);
  // Other formats are not measured, so a false answer says nothing about them.
  return false;
}

namespace {

QImage DecodeFirstFrame(const QByteArray& data, const std::string& gameName) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QImage img = reader.read();
  // The null test stands first, so here only files the reader accepted are measured.
  if (img.isNull() || PictureCutShort(data)) throw EInvalidGraphic(InvalidGraphicText(gameName));
  return Normalised(img);
}

bool IsGif(const QByteArray& data) { return data.startsWith("GIF8"); }

}  // namespace

TBitmap::TBitmap() : image_(std::make_unique<QImage>()), canvas_(std::make_unique<TCanvas>()) {
  // The canvas holds the address of the QImage, so the code below assigns to *image_ and never
  // puts another object in image_.
  canvas_->Bind(image_.get(), [this](const TRect&) { Changed(); });
}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::Changed() {
  if (OnChange) OnChange();
}

void TBitmap::LoadFromFile(const std::string& gameName) {
  const QByteArray data = ReadGameFile(gameName);
  SetImage(DecodeFirstFrame(data, gameName));
}

void TBitmap::Assign(const TBitmap* source) {
  if (source == this) return;
  // Null empties the pixels but keeps the transparency settings. OnChange and the canvas's font,
  // pen and brush are not copied in either case.
  if (!source) {
    *image_ = QImage();
  } else {
    *image_ = *source->image_;
    transparent_ = source->transparent_;
    transparentMode_ = source->transparentMode_;
    transparentColor_ = source->transparentColor_;
  }
  Changed();
}

int TBitmap::Width() const { return image_->width(); }
int TBitmap::Height() const { return image_->height(); }
void TBitmap::SetWidth(int w) { SetSize(w, Height()); }
void TBitmap::SetHeight(int h) { SetSize(Width(), h); }

void TBitmap::SetSize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == Width() && h == Height()) return;
  // A null image has neither width nor height, so one zero dimension makes both zero.
  if (w == 0 || h == 0) {
    *image_ = QImage();
  } else {
    // New pixels are white, as a fresh bitmap's are; the old ones stay.
    QImage grown(w, h, image_->hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!image_->isNull()) {
      QPainter p(&grown);
      // Source mode copies the alpha as it is; the default mode would blend half-clear pixels into
      // the white. When shrinking, the top left part remains.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, *image_);
    }
    *image_ = grown;
  }
  Changed();
}

bool TBitmap::Empty() const { return image_->isNull(); }

void TBitmap::SetTransparent(bool on) {
  transparent_ = on;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == TTransparentMode::tmFixed) return transparentColor_;
  if (image_->isNull()) return clNone;
  return FromQRgb(image_->pixel(0, image_->height() - 1));
}

void TBitmap::SetTransparentColor(TColor c) {
  transparentColor_ = c;
  // Choosing a colour also ends the automatic mode. A later return to tmAuto keeps the colour
  // stored for the next tmFixed.
  transparentMode_ = TTransparentMode::tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode m) {
  transparentMode_ = m;
  Changed();
}

TCanvas& TBitmap::Canvas() { return *canvas_; }

QImage& TBitmap::Image() { return *image_; }
const QImage& TBitmap::Image() const { return *image_; }

QImage TBitmap::DrawnImage() const {
  if (!transparent_ || image_->isNull()) return *image_;
  const TColor key = TransparentColor();
  // If the format already matches, this shares the pixels; scanLine then detaches, so the bitmap
  // itself stays untouched.
  QImage out = image_->convertToFormat(QImage::Format_ARGB32);
  // Alpha is masked off on both sides, so a pixel matches by colour alone; 0 makes it fully clear.
  const unsigned keyRgb = ToQRgb(key) & 0xFFFFFFu;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      if ((line[x] & 0xFFFFFFu) == keyRgb) line[x] = 0;
    }
  }
  return out;
}

void TBitmap::SetImage(const QImage& image) {
  *image_ = Normalised(image);
  Changed();
}

// ---- pictures ----

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange();
}

// Replacing the bitmap destroys the old one, so references from Bitmap() and pointers from
// Graphic() do not outlive a load or an assignment. Adopt reports nothing itself; its callers do
// so once the GIF bytes match the new bitmap.
void TPicture::Adopt(std::unique_ptr<TBitmap> bitmap) {
  bitmap_ = std::move(bitmap);
  if (bitmap_) bitmap_->OnChange = [this] { Changed(); };
}

void TPicture::LoadFromFile(const std::string& gameName) {
  const QByteArray data = ReadGameFile(gameName);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetImage(DecodeFirstFrame(data, gameName));
  bitmap->OnChange = nullptr;
  gif_ = IsGif(data) ? std::string(data.constData(), static_cast<std::size_t>(data.size())) : std::string();
  Adopt(std::move(bitmap));
  Changed();
}

void TPicture::Assign(const TPicture* source) {
  if (source == this) return;
  if (!source || !source->bitmap_) {
    // Goes through the other overload so the GIF bytes are dropped too; the cast is needed because
    // a bare nullptr fits both.
    Assign(static_cast<const TBitmap*>(nullptr));
    return;
  }
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(source->bitmap_.get());
  bitmap->OnChange = nullptr;
  gif_ = source->gif_;
  Adopt(std::move(bitmap));
  Changed();
}

void TPicture::Assign(const TBitmap* source) {
  // Without the first test, null given to a picture with no bitmap would match and return before
  // the listener was told.
  if (bitmap_ && source == bitmap_.get()) return;
  gif_.clear();
  if (!source) {
    Adopt(nullptr);
  } else {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(source);
    bitmap->OnChange = nullptr;
    Adopt(std::move(bitmap));
  }
  Changed();
}

TBitmap& TPicture::Bitmap() {
  // Made on demand without a change report; Graphic() is then no longer null, though Empty() stays
  // true until the bitmap gets pixels.
  if (!bitmap_) Adopt(std::make_unique<TBitmap>());
  return *bitmap_;
}

bool TPicture::Empty() const { return !bitmap_ || bitmap_->Empty(); }
int TPicture::Width() const { return bitmap_ ? bitmap_->Width() : 0; }
int TPicture::Height() const { return bitmap_ ? bitmap_->Height() : 0; }

}  // namespace vcl
