/*
 * Builds the loading window in code and hands its form, status label and bar to the rest of the
 * program through SplashForm, SplashLabel and SplashBar. The constructor sets those pointers and
 * then calls DoCreate, which runs FormCreate to load the picture, cut the window to it and test
 * for a sound device. The destructor clears the pointers again.
 */
#include "windows/Splash.h"

#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Cp1251.h"
#include "platform/win/Win.h"

TSplashScreen* SplashScreen = nullptr;

namespace {
// Magenta has equal red and blue parts, so the value reads the same in either byte order.
constexpr vcl::TColor kTransparent = 0xFF00FF;
}

TSplashScreen::TSplashScreen(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("SplashScreen");
  SetBorderStyle(vcl::bsNone);
  SetFormStyle(vcl::fsStayOnTop);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(296);

  Image1 = new vcl::TImage(this);
  Image1->SetName("Image1");
  Image1->SetParent(this);
  Image1->SetAlign(vcl::alClient);

  Shape2 = new vcl::TShape(this);
  Shape2->SetName("Shape2");
  Shape2->SetParent(this);
  Shape2->SetBounds(74, 114, 134, 13);
  Shape2->Brush().SetColor(vcl::clNavy);
  Shape2->Pen().SetStyle(vcl::psClear);

  Bevel1 = new vcl::TBevel(this);
  Bevel1->SetName("Bevel1");
  Bevel1->SetParent(this);
  Bevel1->SetBounds(72, 112, 137, 16);

  // Same bounds as Shape2 but created later, so it covers the navy track; at the full 134 pixels
  // no navy is left, at width 0 the track shows whole.
  Shape1 = new vcl::TShape(this);
  Shape1->SetName("Shape1");
  Shape1->SetParent(this);
  Shape1->SetBounds(74, 114, 134, 13);
  Shape1->Brush().SetColor(vcl::clBlue);
  Shape1->Pen().SetStyle(vcl::psClear);

  Label1 = new vcl::TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  Label1->SetAutoSize(false);
  Label1->SetBounds(76, 113, 130, 13);
  Label1->SetAlignment(vcl::taCenter);
  Label1->SetTransparent(true);
  Label1->Font().SetColor(vcl::clWhite);
  Label1->SetCaption(rtl::Ansi("Загрузка"));

  SplashForm = this;
  SplashLabel = Label1;
  SplashBar = Shape1;
  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  DoCreate();
}

TSplashScreen::~TSplashScreen() {
  if (SplashForm == this) SplashForm = nullptr;
  SplashLabel = nullptr;
  SplashBar = nullptr;
  if (SplashScreen == this) SplashScreen = nullptr;
}

void TSplashScreen::FormCreate(vcl::TObject*) {
  // The sound test and the empty bar do not depend on the picture: a missing
  // picture is reported (the window stays a plain rectangle) but leaves the
  // sound on.
  struct Finish {
    TSplashScreen* self;
    // Runs on both ways out of FormCreate: after the region is set, or while a failed load
    // unwinds.
    ~Finish() {
      SoundAvailable = audio::WaveOutDeviceCount() != 0;
      SoundEffects = SoundAvailable;
      self->Shape1->SetWidth(0);
    }
  } finish{this};
  Image1->Picture().LoadFromFile("GRAFIX\\X-Logo.bmp");
  // Where the picture is magenta the window has no surface.
  std::unique_ptr<vcl::TRegion> outline = win::BitmapToRegion(Image1->Picture().Bitmap(), kTransparent);
  // outline keeps ownership and deletes the region object on return.
  win::SetWindowRgn(*this, outline.get());
}
