// A small program, not a test: opens the settings window on each page with
// the default data set and saves a picture of it, so its look can be checked
// by eye (/tmp/options_page<N>.png, or the folder given as the argument).
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "game/Procs.h"
#include "mainwindow/MainState.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestSupport.h"
#include "windows/Optns.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "/tmp";
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::Application->Initialize();
  rtl::SetVirtualTime(true);
  if (chdir(LEXARO_PROGRAM_DIR) != 0) return 1;
  AppDir = LEXARO_PROGRAM_DIR;
  SoundAvailable = MusicOn = SoundEffects = true;
  SoundVolume = 80;
  MusicVolume = 60;
  HintShowDelay = 300;
  HintsLeft = HintAllowance = 5;
  GameLimit = std::string("Score-300  Move-5 ");
  BackgroundFile = "GRAFIX\\back1.bmp";
  DictOptions[0] = 1;
  vcl::TForm* main = nullptr;
  vcl::Application->CreateForm(main);
  main->SetClientWidth(800);
  main->SetClientHeight(600);
  main->Show();
  vcl::Application->CreateForm(Options);
  int page = 0;
  vcl::SetModalHook([&](vcl::TForm& form) {
    vcl::Application->ProcessMessages();
    form.Widget()->grab().save(QString::fromStdString(out + "/options_page" + std::to_string(page) + ".png"));
    form.SetModalResult(vcl::mrCancel);
  });
  for (page = 0; page < 7; ++page) {
    Options->SetTag(page);
    Options->SetHint("FinishGame");
    Options->ShowModal();
  }
  return 0;
}
