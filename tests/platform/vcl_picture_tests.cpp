// Pictures, canvases, window regions and colours.
#include <gtest/gtest.h>

#include <QBitmap>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <cstring>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/Win.h"
#include "vcl_env.h"

namespace {

using namespace vcl;

// Checks how pictures get from files to pixels, regions and painted windows. Most tests build
// small images in memory or byte by byte, write them into a temporary GRAFIX folder and read them
// back through the game's backslash paths, then compare single pixels, sizes or the exception
// raised. The loading tests depend on the process's current directory, which the fixture moves and
// puts back. The canvas tests need no files: they draw in memory and grab the painted form.
constexpr TColor kMagenta = 0xFF00FF;

// Works in a fresh folder with a GRAFIX sub-folder, as the game's data lies.
class PictureFixture : public ::testing::Test {
 protected:
  // The current directory belongs to the whole process. It has to change before a test loads
  // anything, since the tests use relative names such as GRAFIX\X-Logo.bmp.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkdir("GRAFIX");
  }
  // Leaves the folder before the fixture's members are destroyed, because QTemporaryDir deletes it
  // in its destructor and the next test must not start in a removed directory.
  void TearDown() override { QDir::setCurrent(old); }

  // Rows of characters: '.' magenta, 'r' red, 'g' green.
  static QImage Picture(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first. Row 0 is the top of the picture.
    QImage img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        // Any character other than '.' and 'r' comes out green.
        img.setPixel(x, y, c == '.' ? qRgb(255, 0, 255) : c == 'r' ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
      }
    }
    return img;
  }

  QTemporaryDir dir;
  QString old;
};

// The values are lopsided on purpose: 0x804000 has blue 0x80 = 128, green 0x40 = 64 and red 0, so
// swapping red and blue shows. Magenta reads the same in both orders and could not reveal a swap.
TEST(Colors, TColorHoldsRedInTheLowByte) {
  EXPECT_EQ(ToQColor(0x804000), QColor(0, 64, 128));
  EXPECT_EQ(ToQColor(clTeal), QColor(0, 128, 128));
  EXPECT_EQ(RGB(0, 64, 128), 0x804000u);
  EXPECT_EQ(FromQColor(QColor(255, 0, 255)), kMagenta);
  EXPECT_EQ(GetRValue(0x5959FF), 0xFF);
  EXPECT_EQ(GetBValue(0x5959FF), 0x59);
}

// Two failures are kept apart: a file that is not there raises EFOpenError, one that is there but
// holds no picture raises EInvalidGraphic. The message must carry the name as the caller wrote it,
// backslash included.
TEST_F(PictureFixture, AMissingOrUnreadablePictureRaisesAnErrorNamingTheFile) {
  TBitmap bitmap;
  try {
    bitmap.LoadFromFile("GRAFIX\\X-Logo.bmp");
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("GRAFIX\\X-Logo.bmp"), std::string::npos);
  }
  {
    // The inner block closes the file, so its bytes are on disk before the picture tries to read
    // it.
    QFile junk("GRAFIX/broken.bmp");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
  }
  TPicture picture;
  EXPECT_THROW(picture.LoadFromFile("GRAFIX\\broken.bmp"), EInvalidGraphic);
  EXPECT_TRUE(picture.Empty());
  TImage image(nullptr);
  EXPECT_THROW(image.Picture().LoadFromFile("grafix\\nothing.gif"), EFOpenError);
}

TEST_F(PictureFixture, BitmapsOfEveryDepthLoadUnderAnyLetterCase) {
  const QImage source = Picture({"r.g", "gr."});
  struct Case {
    const char* file;
    QImage::Format format;
  };
  for (Case c : {Case{"GRAFIX/Deep.bmp", QImage::Format_RGB32}, Case{"GRAFIX/Pal.bmp", QImage::Format_Indexed8}}) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(source.convertToFormat(c.format).save(c.file));
    TBitmap bitmap;
    // Skips the seven characters of "GRAFIX/" and raises the rest to capitals: GRAFIX/Deep.bmp on
    // disk is asked for as GRAFIX\DEEP.BMP, which a case-sensitive file system would not find by
    // itself.
    std::string gameName = std::string("grafix\\") + (c.file + 7);
    for (char& ch : gameName) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    bitmap.LoadFromFile(gameName);
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), clRed);
    EXPECT_EQ(bitmap.Canvas().Pixels(1, 0), kMagenta);
    EXPECT_EQ(bitmap.Canvas().Pixels(2, 0), clLime);
    EXPECT_EQ(bitmap.TransparentColor(), clLime);  // the bottom-left pixel
  }
}

// The files of the kinds the game reads: as Qt writes them, or byte by byte
// where it writes none.
QByteArray BmpOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}
// Green and red by turns, in two colours a picture of any depth holds.
QImage RedGreen(QImage::Format format) {
  QImage image(5, 4, format);
  std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes()));  // a row's padding too, which Qt writes
  // Up to 8 bits a pixel, setPixel takes an index into this table and not a colour, so index 0
  // must be green and 1 red to match the deeper formats.
  if (image.depth() <= 8) image.setColorTable({qRgb(0, 255, 0), qRgb(255, 0, 0)});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const int red = (x + y) % 2;
      if (image.depth() <= 8)
        image.setPixel(x, y, static_cast<uint>(red));
      else
        image.setPixel(x, y, red ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    }
  return image;
}
QByteArray Deep() { return BmpOf(RedGreen(QImage::Format_RGB32)); }
QByteArray Paletted() { return BmpOf(RedGreen(QImage::Format_Indexed8)); }
QByteArray Mono() { return BmpOf(RedGreen(QImage::Format_Mono)); }
// 4 x 2 in runs of one colour: the bottom row red, the top row green.
QByteArray Runs() {
  // The lengths are given because the literals contain zero bytes, at which a plain C string would
  // end.
  const QByteArray runs("\x04\x01\x00\x00\x04\x00\x00\x01", 8);
  const QByteArray palette("\x00\xFF\x00\x00\x00\x00\xFF\x00", 8);
  QByteArray d;
  // Appends the n lowest bytes of v, lowest first, as BMP headers store numbers: le(8, 2) gives 08
  // 00.
  const auto le = [&d](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) d.append(static_cast<char>(v >> (8 * i)));
  };
  d.append("BM");
  // The whole file's size, 70 bytes, from file header, info header, palette and runs; the pixel
  // offset below leaves out the runs and is 62. Both must follow if the palette or the runs change
  // length.
  le(14 + 40 + 8 + 8, 4);
  le(0, 4);
  le(14 + 40 + 8, 4);
  for (std::uint32_t v : {40u, 4u, 2u}) le(v, 4);
  le(1, 2);
  le(8, 2);
  for (std::uint32_t v : {1u, 8u, 2835u, 2835u, 2u, 0u}) le(v, 4);  // run-length coded, 2 colours
  return d + palette + runs;
}
// One white pixel.
QByteArray Gif() {
  return QByteArray(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
      35);
}

// A function pointer rather than the bytes, so each file is built inside the running test and not
// while the suite is registered. The name also becomes the test's name.
struct CutCase {
  const char* name;
  QByteArray (*whole)();
  int keep;  // bytes kept; below zero, bytes taken off the end
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CutCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

// Takes only the parameter interface, since PictureFixture already brings in testing::Test and
// TestWithParam would add it a second time.
class CutShortPicture : public PictureFixture, public ::testing::WithParamInterface<CutCase> {};

// A file that ends before what its headers announce is refused with the
// error of any picture that cannot be read, by every reader of pictures;
// what was loaded before stays.
TEST_P(CutShortPicture, IsRefusedAsAnInvalidPicture) {
  const CutCase c = GetParam();
  const QByteArray whole = c.whole();
  const bool gif = whole.startsWith("GIF");
  const QString file = gif ? "GRAFIX/cut.gif" : "GRAFIX/cut.bmp";
  const std::string name = gif ? "GRAFIX\\cut.gif" : "GRAFIX\\cut.bmp";
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A negative count is taken from the full size: Runs has 70 bytes, so -4 keeps 66.
    out.write(c.keep >= 0 ? whole.left(c.keep) : whole.left(whole.size() + c.keep));
  }
  // Two pixels, red then green: width 2 and a green pixel at (1, 0) show later that the failed
  // load left this picture in place.
  ASSERT_TRUE(Picture({"rg"}).save("GRAFIX/before.bmp"));
  TPicture picture;
  picture.LoadFromFile("GRAFIX\\before.bmp");
  try {
    picture.LoadFromFile(name);
    FAIL() << "the cut file loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()), InvalidGraphicText(name));
  }
  ASSERT_EQ(picture.Width(), 2);
  EXPECT_EQ(picture.Bitmap().Canvas().Pixels(1, 0), clLime);
  TBitmap bitmap;
  EXPECT_THROW(bitmap.LoadFromFile(name), EInvalidGraphic);
  EXPECT_TRUE(bitmap.Empty());
  if (gif) {
    TRxGIFAnimator animator(nullptr);
    EXPECT_THROW(animator.LoadFromFile(name), EInvalidGraphic);
    EXPECT_TRUE(animator.Empty());
  }
}

// The BMP headers take 14 + 40 = 54 bytes, so 10 and 40 end inside them, while 54 + 3 and 54 + 5
// end just past them. In the mono file a row of five pixels fills one byte and is padded to four,
// so the byte cut off is mere padding, and the file is still refused. The GIF has 35 bytes: 33
// drops the zero that ends its data as well as the trailer.
INSTANTIATE_TEST_SUITE_P(
    Cuts, CutShortPicture,
    ::testing::Values(CutCase{"InTheFileHeader", Deep, 10}, CutCase{"InTheInfoHeader", Deep, 40},
                      CutCase{"InTheFirstRow", Deep, 54 + 3}, CutCase{"LastByte", Deep, -1},
                      CutCase{"InThePalette", Paletted, 54 + 5}, CutCase{"InThePalettedRows", Paletted, -3},
                      CutCase{"InTheMonoRows", Mono, -1}, CutCase{"BeforeTheLastRowsRuns", Runs, -4},
                      CutCase{"InTheEndOfPicture", Runs, -1}, CutCase{"GifInTheHeader", Gif, 8},
                      CutCase{"GifInTheColourTable", Gif, 14}, CutCase{"GifInTheImageHeader", Gif, 22},
                      CutCase{"GifInTheImageData", Gif, 32}, CutCase{"GifBeforeTheDataEnds", Gif, 33}),
    [](const auto& p) { return std::string(p.param.name); });

// The same files whole load as ever, with bytes after their end too, and a
// GIF without its closing byte: nothing of its picture is missing.
TEST_F(PictureFixture, WholePicturesOfEachKindLoad) {
  struct Case {
    const char* name;
    QByteArray bytes;
    TColor topLeft, bottomLeft;
  };
  // In the chequered pictures (0 + 0) % 2 = 0 makes the top left green and (0 + 3) % 2 = 1 makes
  // the bottom left red, so a picture loaded upside down fails.
  const Case cases[] = {
      {"deep", Deep(), clLime, clRed},          {"deepAndMore", Deep() + "more", clLime, clRed},
      {"paletted", Paletted(), clLime, clRed},  {"mono", Mono(), clLime, clRed},
      {"runs", Runs(), clLime, clRed},          {"gif", Gif(), clWhite, clWhite},
      {"gifNoTrailer", Gif().chopped(1), clWhite, clWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool gif = c.bytes.startsWith("GIF");
    const std::string name = std::string("GRAFIX\\") + c.name + (gif ? ".gif" : ".bmp");
    {
      QFile out(QString("GRAFIX/") + c.name + (gif ? ".gif" : ".bmp"));
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.bytes);
    }
    TPicture picture;
    ASSERT_NO_THROW(picture.LoadFromFile(name));
    EXPECT_EQ(picture.Bitmap().Canvas().Pixels(0, 0), c.topLeft);
    EXPECT_EQ(picture.Bitmap().Canvas().Pixels(0, picture.Height() - 1), c.bottomLeft);
    if (gif) {
      TRxGIFAnimator animator(nullptr);
      ASSERT_NO_THROW(animator.LoadFromFile(name));
      EXPECT_EQ(animator.FrameCount(), 1);
    }
  }
}

TEST_F(PictureFixture, TheRegionOfAMagentaBorderedPictureCoversExactlyItsInside) {
  ASSERT_TRUE(Picture({".....", ".rrg.", ".g.r.", "....."}).save("GRAFIX/shape.bmp"));
  TBitmap bitmap;
  bitmap.LoadFromFile("GRAFIX\\shape.bmp");
  auto region = win::BitmapToRegion(bitmap, kMagenta);
  ASSERT_NE(region, nullptr);
  // Three pixels in the second row and two in the third. The magenta one at (2, 2) is enclosed by
  // the shape and must remain a hole.
  EXPECT_EQ(region->Area(), 5);
  // Right and bottom are exclusive: columns 1 to 3 and rows 1 to 2.
  EXPECT_EQ(region->BoundingRect(), Rect(1, 1, 4, 3));
  EXPECT_FALSE(region->Contains(2, 2));
  EXPECT_TRUE(region->Contains(3, 2));

  TBitmap row;
  row.SetImage(Picture({".r."}));
  auto single = win::BitmapToRegion(row, kMagenta);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->Area(), 1);
  EXPECT_EQ(single->BoundingRect(), Rect(1, 0, 2, 1));

  TBitmap blank;
  blank.SetImage(Picture({"...", "..."}));
  // A picture with nothing but the transparent colour gives a null region, not an empty one, so
  // callers have to test the pointer.
  EXPECT_EQ(win::BitmapToRegion(blank, kMagenta), nullptr);

  // Applied to a window: offscreen Qt keeps the mask though it ignores it.
  TForm form(Application);
  form.SetBounds(0, 0, 5, 4);
  win::SetWindowRgn(form, region.get());
  form.Show();
  const QRegion mask = form.Frame()->mask();
  std::int64_t area = 0;
  // The rectangles of a QRegion do not overlap, so their areas add up to the exact number of
  // pixels.
  for (const QRect& r : mask) area += r.width() * r.height();
  EXPECT_EQ(area, 5);
  EXPECT_TRUE(mask.contains(QPoint(1, 1)));
  EXPECT_FALSE(mask.contains(QPoint(0, 0)));
}

TEST(Canvas, DrawingOnAnImagesCanvasChangesThatImageOnly) {
  TBitmap shared(4, 4);
  shared.Canvas().Brush().SetColor(clBlue);
  shared.Canvas().FillRect(Rect(0, 0, 4, 4));
  TImage first(nullptr), second(nullptr);
  // Both images are assigned from one bitmap before anything is drawn, so whatever storage they
  // might share has to part at the first write.
  first.Picture().Assign(&shared);
  second.Picture().Assign(&shared);
  first.Canvas().SetPixel(1, 1, clRed);
  EXPECT_EQ(first.Picture().Bitmap().Canvas().Pixels(1, 1), clRed);
  EXPECT_EQ(second.Picture().Bitmap().Canvas().Pixels(1, 1), clBlue);
  EXPECT_EQ(shared.Canvas().Pixels(1, 1), clBlue);
}

TEST(Canvas, AFormPaintsItsColourThenOnPaintThenItsControlsInOrder) {
  TForm form(Application);
  form.SetBounds(300, 200, 40, 30);
  form.SetColor(0x804000);
  TBitmap back(40, 30);
  back.Canvas().Brush().SetColor(clGreen);
  back.Canvas().FillRect(Rect(0, 0, 20, 30));
  back.Canvas().Brush().SetColor(0x804000);
  // The picture covers the whole form: green on the left, the form's own colour from x = 20 on.
  back.Canvas().FillRect(Rect(20, 0, 40, 30));
  int paints = 0;
  form.OnPaint = [&](TObject*) {
    ++paints;
    form.Canvas().Draw(0, 0, back);
  };
  auto* shape = new TShape(&form);
  shape->SetParent(&form);
  shape->SetBounds(30, 0, 10, 10);
  shape->Brush().SetColor(clRed);
  // Without an outline the shape shows its brush colour alone.
  shape->Pen().SetStyle(psClear);
  form.Show();
  const QImage shot = form.Widget()->grab().toImage();
  // Showing the form and grabbing it may each paint, so only a lower bound is certain.
  EXPECT_GE(paints, 1);
  EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(0, 128, 0));     // OnPaint's picture
  EXPECT_EQ(QColor(shot.pixel(25, 20)), QColor(0, 64, 128));  // the form's colour
  EXPECT_EQ(QColor(shot.pixel(35, 5)), QColor(255, 0, 0));    // the shape over both
  // Drawing outside OnPaint stays on the surface until painted over.
  form.Canvas().SetPixel(5, 25, clWhite);
  // The point lies in the green half, so white can only come from the direct drawing; running
  // OnPaint again for this grab would cover it with the picture.
  EXPECT_EQ(QColor(form.Widget()->grab().toImage().pixel(5, 25)), QColor(255, 255, 255));
}

}  // namespace
