// The working background and its shadows, and the full-screen start.
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "MainTestEnv.h"
#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Screen.h"
#include "mainwindow/Settings.h"

namespace {

constexpr vcl::TColor kGrey200 = 0xC8C8C8;
constexpr vcl::TColor kMagenta = 0xFF00FF;

// A 20 by 10 background of grey 200 and a 4 by 2 picture whose pixel (1, 0)
// is magenta.
class ShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keptBack_ = BackBuffer;
    keptClean_ = CleanBackground;
    BackBuffer = &back_;
    CleanBackground = &clean_;
    back_.SetSize(20, 10);
    back_.Canvas().Brush().SetColor(kGrey200);
    back_.Canvas().FillRect(vcl::Rect(0, 0, 20, 10));
    clean_.Assign(&back_);
    image_.Picture().Bitmap().SetSize(4, 2);
    vcl::TCanvas& c = image_.Picture().Bitmap().Canvas();
    c.Brush().SetColor(vcl::clWhite);
    c.FillRect(vcl::Rect(0, 0, 4, 2));
    c.SetPixel(1, 0, kMagenta);
    image_.SetBounds(0, 0, 4, 2);
    Shadows = true;
  }
  void TearDown() override {
    BackBuffer = keptBack_;
    CleanBackground = keptClean_;
  }
  int Grey(int x, int y) { return vcl::GetGValue(back_.Canvas().Pixels(x, y)); }

  vcl::TBitmap back_, clean_;
  vcl::TImage image_{nullptr};
  vcl::TBitmap* keptBack_ = nullptr;
  vcl::TBitmap* keptClean_ = nullptr;
};

struct ShadowCase {
  int divisor;
  int layers;
  int casting;  // the grey under a casting pixel afterwards
};

class ShadowLayers : public ShadowTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowLayers, EachLayerScalesTheColourAndMagentaCastsNothing) {
  for (int i = 0; i < GetParam().layers; ++i) DrawShadow(&image_, 5, 3, GetParam().divisor, true);
  EXPECT_EQ(Grey(5, 3), GetParam().casting);
  EXPECT_EQ(Grey(8, 4), GetParam().casting);
  EXPECT_EQ(Grey(6, 3), 200);  // under the magenta pixel
  EXPECT_EQ(Grey(9, 3), 200);  // beside the picture
  EXPECT_EQ(Grey(5, 5), 200);  // below it
  // Erasing restores the clean background over the whole rectangle.
  DrawShadow(&image_, 5, 3, GetParam().divisor, false);
  for (int x = 5; x < 9; ++x)
    for (int y = 3; y < 5; ++y) EXPECT_EQ(Grey(x, y), 200);
}

INSTANTIATE_TEST_SUITE_P(Divisors, ShadowLayers,
                         ::testing::Values(ShadowCase{256, 1, 121}, ShadowCase{512, 1, 160}, ShadowCase{1024, 1, 180},
                                           ShadowCase{512, 2, 128}, ShadowCase{-512, 1, 239},
                                           ShadowCase{-1024, 1, 219}, ShadowCase{-512, 2, 255}));

TEST_F(ShadowTest, OffOptionAndEdgesOfTheBackground) {
  Shadows = false;
  DrawShadow(&image_, 5, 3, 256, true);
  EXPECT_EQ(Grey(5, 3), 200);
  Shadows = true;
  // Partly outside: only what lies on the background changes.
  DrawShadow(&image_, -2, 9, 256, true);
  EXPECT_EQ(Grey(0, 9), 121);
  EXPECT_EQ(Grey(1, 9), 121);
  EXPECT_EQ(Grey(2, 9), 200);
  DrawShadow(&image_, 18, -1, 256, true);
  EXPECT_EQ(Grey(18, 0), 121);
  EXPECT_EQ(Grey(19, 0), 121);
  // A picture that is all magenta casts no shadow.
  vcl::TImage ghost(nullptr);
  ghost.Picture().Bitmap().SetSize(3, 3);
  ghost.Picture().Bitmap().Canvas().Brush().SetColor(kMagenta);
  ghost.Picture().Bitmap().Canvas().FillRect(vcl::Rect(0, 0, 3, 3));
  ghost.SetBounds(0, 0, 3, 3);
  DrawShadow(&ghost, 10, 5, 256, true);
  EXPECT_EQ(Grey(11, 6), 200);
}

struct BackgroundCase {
  const char* name;
  int width, height;
};

class BackgroundSize : public ::testing::TestWithParam<BackgroundCase> {};

// The picture: red, with its last column and its last row blue.
TEST_P(BackgroundSize, SmallerIsStretchedLargerIsCut) {
  mwtest::ProgramFolder folder;
  const int w = GetParam().width, h = GetParam().height;
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(QColor(255, 0, 0));
  for (int y = 0; y < h; ++y) picture.setPixel(w - 1, y, qRgb(0, 0, 255));
  for (int x = 0; x < w; ++x) picture.setPixel(x, h - 1, qRgb(0, 0, 255));
  ASSERT_TRUE(picture.save(QString::fromStdString((folder / "bg.bmp").string()), "BMP"));

  vcl::TBitmap back, clean;
  vcl::TBitmap* keptBack = BackBuffer;
  vcl::TBitmap* keptClean = CleanBackground;
  BackBuffer = &back;
  CleanBackground = &clean;
  BackgroundFile = "bg.bmp";
  Shadows = true;
  BuildBackground();
  EXPECT_EQ(back.Width(), 800);
  EXPECT_EQ(back.Height(), 600);
  const bool cut = w >= 800 && h >= 600;
  const bool edgeShows = w == 800 && h == 600;
  // The picture's blue edges end up on the window's edges unless cut off.
  EXPECT_EQ(back.Canvas().Pixels(799, 10) == vcl::clBlue, !cut || edgeShows);
  EXPECT_EQ(back.Canvas().Pixels(10, 599) == vcl::clBlue, !cut || edgeShows);
  EXPECT_EQ(back.Canvas().Pixels(10, 10), vcl::clRed);
  // The board lies on it, with its shadow, and the clean copy matches.
  EXPECT_NE(back.Canvas().Pixels(400, 300), vcl::clRed);
  EXPECT_LT(vcl::GetRValue(back.Canvas().Pixels(172, 300)), 255);
  EXPECT_EQ(clean.Image(), back.Image());
  BackBuffer = keptBack;
  CleanBackground = keptClean;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BackgroundSize,
                         ::testing::Values(BackgroundCase{"Exact", 800, 600}, BackgroundCase{"Narrower", 799, 600},
                                           BackgroundCase{"Small", 400, 300}, BackgroundCase{"Larger", 1024, 768}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(FullScreen, FirstActivationShowsTheKeyLineAndMarksTheMenus) {
  mwtest::ProgramFolder folder;
  FullScreen = true;
  WriteSettingsFile();
  mwtest::StartGame();
  EXPECT_TRUE(MainScreen->InFullScreen());
  EXPECT_GE(MainScreen->ClientHeight(), 600);
  // The client area starts at the window's top left, the menu bar above it.
  EXPECT_EQ(MainScreen->Widget()->pos(), QPoint(0, 0));
  ASSERT_NE(MainScreen->MenuBar(), nullptr);
  EXPECT_LE(MainScreen->MenuBar()->geometry().bottom(), -1);
  const vcl::TLabel* keys = MainScreen->FullScreenLabel;
  EXPECT_LE(keys->Top() + keys->Height(), MainScreen->ClientHeight());
  EXPECT_EQ(MainScreen->N1->Caption().substr(0, 2), "&1");
  EXPECT_EQ(MainScreen->N11->Caption().substr(0, 2), "&2");
  EXPECT_EQ(MainScreen->N30->Caption().substr(0, 2), "&3");
  // Later activations change nothing.
  const std::string caption = MainScreen->N1->Caption();
  MainScreen->FormActivate(MainScreen);
  EXPECT_EQ(MainScreen->N1->Caption(), caption);
  mwtest::StopGame();
  FullScreen = false;
}

}  // namespace
