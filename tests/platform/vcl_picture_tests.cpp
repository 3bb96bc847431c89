// Pictures, canvases, window regions and colours.
#include <gtest/gtest.h>

#include <QBitmap>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/Win.h"
#include "vcl_env.h"

namespace {

using namespace vcl;

constexpr TColor kMagenta = 0xFF00FF;

// Works in a fresh folder with a GRAFIX sub-folder, as the game's data lies.
class PictureFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkdir("GRAFIX");
  }
  void TearDown() override { QDir::setCurrent(old); }

  // Rows of characters: '.' magenta, 'r' red, 'g' green.
  static QImage Picture(const std::vector<std::string>& rows) {
    QImage img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        img.setPixel(x, y, c == '.' ? qRgb(255, 0, 255) : c == 'r' ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
      }
    }
    return img;
  }

  QTemporaryDir dir;
  QString old;
};

TEST(Colors, TColorHoldsRedInTheLowByte) {
  EXPECT_EQ(ToQColor(0x804000), QColor(0, 64, 128));
  EXPECT_EQ(ToQColor(clTeal), QColor(0, 128, 128));
  EXPECT_EQ(RGB(0, 64, 128), 0x804000u);
  EXPECT_EQ(FromQColor(QColor(255, 0, 255)), kMagenta);
  EXPECT_EQ(GetRValue(0x5959FF), 0xFF);
  EXPECT_EQ(GetBValue(0x5959FF), 0x59);
}

TEST_F(PictureFixture, AMissingOrUnreadablePictureRaisesAnErrorNamingTheFile) {
  TBitmap bitmap;
  try {
    bitmap.LoadFromFile("GRAFIX\\X-Logo.bmp");
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("GRAFIX\\X-Logo.bmp"), std::string::npos);
  }
  {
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

TEST_F(PictureFixture, TheRegionOfAMagentaBorderedPictureCoversExactlyItsInside) {
  ASSERT_TRUE(Picture({".....", ".rrg.", ".g.r.", "....."}).save("GRAFIX/shape.bmp"));
  TBitmap bitmap;
  bitmap.LoadFromFile("GRAFIX\\shape.bmp");
  auto region = win::BitmapToRegion(bitmap, kMagenta);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->Area(), 5);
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
  EXPECT_EQ(win::BitmapToRegion(blank, kMagenta), nullptr);

  // Applied to a window: offscreen Qt keeps the mask though it ignores it.
  TForm form(Application);
  form.SetBounds(0, 0, 5, 4);
  win::SetWindowRgn(form, region.get());
  form.Show();
  const QRegion mask = form.Frame()->mask();
  std::int64_t area = 0;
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
  shape->Pen().SetStyle(psClear);
  form.Show();
  const QImage shot = form.Widget()->grab().toImage();
  EXPECT_GE(paints, 1);
  EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(0, 128, 0));     // OnPaint's picture
  EXPECT_EQ(QColor(shot.pixel(25, 20)), QColor(0, 64, 128));  // the form's colour
  EXPECT_EQ(QColor(shot.pixel(35, 5)), QColor(255, 0, 0));    // the shape over both
  // Drawing outside OnPaint stays on the surface until painted over.
  form.Canvas().SetPixel(5, 25, clWhite);
  EXPECT_EQ(QColor(form.Widget()->grab().toImage().pixel(5, 25)), QColor(255, 255, 255));
}

}  // namespace
