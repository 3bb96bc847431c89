// The working background, the soft shadows drawn into it, the letter
// pictures of the tiles and the full-screen mode.
#include "mainwindow/Screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"

namespace {

constexpr int kBackWidth = 800, kBackHeight = 600;
// Compared with the alpha byte masked off, so a pixel matches whatever its alpha.
constexpr QRgb kMagenta = 0xFF00FF;

// The board and its shadow: three layers 5, 3 and 2 pixels to the left and
// 7, 5 and 3 pixels down.
constexpr int kBoardLeft = 176, kBoardTop = 47;
constexpr int kBoardShadows[3][2] = {{171, 54}, {173, 52}, {174, 50}};

// A divisor of 512 takes off about a fifth: 200 becomes 200 - 39.06, cut to 160. Where layers
// overlap the result is shaded again, 160 to 128 to 103. The clamp holds lightened values at 255
// and keeps divisors from 1 to 99 at 0.
int Shade(int c, double divisor) {
  return std::clamp(static_cast<int>(std::trunc(c - c / divisor * 100.0)), 0, 255);
}

std::string LetterFile(const char* prefix, int n) {
  return std::string("GRAFIX\\LETTERS\\") + prefix + std::to_string(n) + ".bmp";
}

void LoadTilePicture(int set, std::uint8_t code, const std::string& file) {
  // A reference to the table slot, so a picture created here is stored in it and later loads reuse
  // the same object.
  vcl::TPicture*& p = TilePictures[set][code];
  if (!p) p = new vcl::TPicture;
  p->LoadFromFile(file);
}

}  // namespace

void BuildBackground() {
  TMainScreen* w = MainScreen;
  // Both pictures are read before anything is drawn: one that cannot be
  // read leaves the working background as it was.
  vcl::TPicture picture;
  picture.LoadFromFile(BackgroundFile.str());
  SplashProgressStep();
  vcl::TImage board(nullptr);
  // DrawShadow takes the size of the shadow from the control, so the control has to follow its
  // picture's size.
  board.SetAutoSize(true);
  board.Picture().LoadFromFile("GRAFIX\\f-play.bmp");
  SplashProgressStep();

  BackBuffer->SetSize(kBackWidth, kBackHeight);
  vcl::TCanvas& back = BackBuffer->Canvas();
  // A smaller picture is stretched over the whole; a larger one is cut.
  if (picture.Width() < kBackWidth || picture.Height() < kBackHeight)
    back.StretchDraw(vcl::Rect(0, 0, kBackWidth, kBackHeight), picture.Bitmap());
  else
    back.Draw(0, 0, picture.Bitmap());
  if (w) {
    w->RepaintImage->SetBounds(0, 0, 10, 10);
    w->RepaintImage->SetTransparent(false);
    w->RepaintImage->SetVisible(true);
  }
  // The shadows go in before the board, which then covers the parts that fall beneath it.
  for (const auto& s : kBoardShadows) {
    DrawShadow(&board, s[0], s[1], 512, true);
    SplashProgressStep();
  }
  back.Draw(kBoardLeft, kBoardTop, board.Picture().Bitmap());
  SplashProgressStep();
  // Copied last, so that erasing a shadow later brings back the board and its own shadows too.
  CleanBackground->Assign(BackBuffer);
  SplashProgressStep();
}

void DrawShadow(vcl::TImage* Image, int X, int Y, int Divisor, bool Darken) {
  // A zero Divisor also stops an erase, although erasing makes no other use of the value.
  if (!Shadows || !Image || !BackBuffer || !CleanBackground || Divisor == 0) return;
  const int w = Image->Width(), h = Image->Height();
  const vcl::TBitmap* source = Image->Picture().Graphic();
  const QImage silhouette = source ? source->Image() : QImage();
  QImage& back = BackBuffer->Image();
  const QImage& clean = CleanBackground->Image();
  // Only the part inside the buffer is visited; X and Y may be negative.
  const int x0 = std::max(X, 0), y0 = std::max(Y, 0);
  const int x1 = std::min(X + w, back.width()), y1 = std::min(Y + h, back.height());
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y) {
      QRgb p;
      if (Darken) {
        // Darkening starts from the present pixel, so repeated calls add up, while erasing removes
        // all layers in the rectangle at once.
        p = back.pixel(x, y);
        const int sx = x - X, sy = y - Y;
        // Points outside the picture cast as well: with no picture the whole rectangle of the
        // control is shaded.
        const bool casts = !silhouette.valid(sx, sy) || (silhouette.pixel(sx, sy) & 0xFFFFFF) != kMagenta;
        if (casts)
          p = qRgb(Shade(qRed(p), Divisor), Shade(qGreen(p), Divisor), Shade(qBlue(p), Divisor));
      } else {
        p = clean.valid(x, y) ? clean.pixel(x, y) : back.pixel(x, y);
      }
      back.setPixel(x, y, p);
    }
  BackBuffer->Changed();
  if (MainScreen) MainScreen->InvalidateArea(vcl::Bounds(X, Y, w, h));
}

void TMainScreen::FormPaint(vcl::TObject*) {
  if (BackBuffer) Canvas().Draw(0, 0, *BackBuffer);
}

void LoadLetterPictures() {
  for (int n = 1; n <= 32; ++n) {
    // Files 1 to 32 map to codes 0x80 to 0x9F.
    const auto code = static_cast<std::uint8_t>(0x80 + n - 1);
    LoadTilePicture(0, code, LetterFile("", n));
    // Without coloured tiles, sets 1 and 2 load the same "D" files.
    LoadTilePicture(1, code, LetterFile(ColouredTiles ? "G" : "D", n));
    LoadTilePicture(2, code, LetterFile(ColouredTiles ? "M" : "D", n));
  }
  LoadTilePicture(0, kStar, "GRAFIX\\LETTERS\\33.bmp");
  LoadTilePicture(1, kStar, "GRAFIX\\LETTERS\\unknown.bmp");
}

bool EnterFullScreenMode() {
  TMainScreen* w = MainScreen;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!w || !screen) return false;
  const QRect g = screen->geometry();
  // The controls below the 576th line of the windowed mode come into view.
  w->SetClientWidth(std::max(g.width(), kBackWidth));
  w->SetClientHeight(std::max(g.height(), kBackHeight));
  w->SetFullScreen(true);
  // True just for a screen of exactly 800 by 600; at 1920 by 1080 the window still goes full
  // screen and the result is false.
  return g.width() == kBackWidth && g.height() == kBackHeight;
}

void LeaveFullScreenMode() {
  if (MainScreen) MainScreen->SetFullScreen(false);
}

void TMainScreen::FormActivate(vcl::TObject*) {
  if (activatedOnce_) return;
  // Set before the option is tested, so only the first activation counts; a second pass would
  // prefix the captions again.
  activatedOnce_ = true;
  if (!FullScreen) return;
  // Saved first, because entering full screen changes the window's size.
  WindowedBounds = BoundsRect();
  EnterFullScreenMode();
  for (vcl::TMenuItem* m : {N1, N11, N30})
    m->SetCaption((m == N1 ? "&1" : m == N11 ? "&2" : "&3") + m->Caption());
}
