// TSplashScreen: the window shown while the game loads, cut to the outline
// of its picture, with a progress bar and a status line that the main
// window's start-up writes.
#pragma once

#include "platform/vcl/Vcl.h"

class TSplashScreen : public vcl::TForm {
 public:
  explicit TSplashScreen(vcl::TComponent* owner);
  ~TSplashScreen() override;

  vcl::TImage* Image1;
  vcl::TShape* Shape2;
  vcl::TBevel* Bevel1;
  vcl::TShape* Shape1;
  vcl::TLabel* Label1;

  void FormCreate(vcl::TObject* Sender);
};

extern TSplashScreen* SplashScreen;
