// Shows the game-over window and the hall of fame over an empty main window in
// real time on whatever display there is, as the end of a game opens them,
// and saves a grab of the main window while each is up:
// <folder>/finale-gameover.png, finale-draw.png, finale-hall.png (the folder
// is the first argument, /tmp without one). Run it under Xvfb to look at them.
#include <unistd.h>

#include <QImage>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <string>

#include "game/Procs.h"
#include "mainwindow/MainState.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "windows/gameover.h"
#include "windows/hallfm.h"

namespace {

std::string folder = "/tmp";
vcl::TForm* mainForm = nullptr;

// While `form` shows: wait, grab the main window, close with Esc.
void GrabWhileShown(vcl::TForm& form, const std::string& file, int waitMs) {
  vcl::SetModalHook([&form, file, waitMs](vcl::TForm& shown) {
    if (&shown != &form) return;
    vcl::PumpWait(waitMs);
    const QImage shot = mainForm->Frame()->grab().toImage();
    const std::string path = folder + "/" + file;
    std::printf("%s %s\n", path.c_str(), shot.save(QString::fromStdString(path)) ? "saved" : "NOT SAVED");
    vcl::test::KeyPress(shown, 27);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) folder = argv[1];
  vcl::Application->Initialize();
  if (chdir(LEXARO_PROGRAM_DIR) != 0) return 1;
  audio::Init(-1, 44100, 0);
  SoundEffects = true;
  SndGameOver = audio::SampleLoad("MEDIA\\GameOver.mp3", 1);

  vcl::Application->CreateForm(mainForm);
  mainForm->SetBorderStyle(vcl::bsSingle);
  mainForm->SetClientWidth(800);
  mainForm->SetClientHeight(576);
  mainForm->SetColor(0x804000);
  mainForm->Show();
  ShadowForm = new vcl::TForm(vcl::Application);
  ShadowForm->SetBorderStyle(vcl::bsNone);
  ShadowForm->SetColor(vcl::clBlack);
  ShadowForm->SetAlphaBlend(true);
  ShadowForm->SetAlphaBlendValue(110);
  vcl::Application->CreateForm(HallFame);
  vcl::Application->CreateForm(SplashWindow);
  GameOverBitmap = new vcl::TBitmap();
  GameOverBitmap->LoadFromFile("GRAFIX\\Gameover.bmp");
  HallFameBitmap = new vcl::TBitmap();
  HallFameBitmap->LoadFromFile("GRAFIX\\HallFame.bmp");
  Player1Picture = new vcl::TPicture();
  Player1Picture->LoadFromFile("GRAFIX\\PLAYERS\\Yant1.bmp");
  Players[1].Name = rtl::Ansi("ВАСЯ");
  Players[1].Portrait = "Yant1";
  vcl::PumpWait(300);

  // A won game, as the end of a game fills the window.
  SplashWindow->SetTag(1);
  SplashWindow->WinnerName->SetCaption(rtl::Ansi("ВАСЯ\r\n312"));
  SplashWindow->NoWinner->SetVisible(false);
  SplashWindow->NoWinnerShadow->SetVisible(false);
  SplashWindow->SetBounds(0, 0, SplashWindow->Width(), SplashWindow->Height());
  GrabWhileShown(*SplashWindow, "finale-gameover.png", 1400);
  ShowGameOverWindow();

  // A draw.
  SplashWindow->SetHint("");
  SplashWindow->SetTag(0);
  SplashWindow->NoWinner->SetCaption(rtl::Ansi("НИЧЬЯ\r\n245 - 245"));
  for (vcl::TLabel* l : {SplashWindow->WinnerName, SplashWindow->WinnerNameShadow, SplashWindow->Label1})
    l->SetVisible(false);
  for (vcl::TLabel* l : {SplashWindow->NoWinner, SplashWindow->NoWinnerShadow}) l->SetVisible(true);
  SplashWindow->SetBounds(0, 0, SplashWindow->Width(), SplashWindow->Height());
  GrabWhileShown(*SplashWindow, "finale-draw.png", 700);
  ShowGameOverWindow();

  // The hall after a game that entered place 4, placed as the menu places it.
  const struct {
    const char *name, *low, *high;
  } places[] = {{"КОМПЬЮТЕР", "234", "1"}, {"ЛЕНА", "870", ""}, {"ПЕТЯ", "655", ""}, {"ВАСЯ", "312", ""},
                {"ДИМА", "298", ""},       {"ИГРОК", "150", ""}, {"СОВА", "101", ""}};
  for (int i = 0; i < 7; ++i) {
    HallOfFame[i + 1].Name = rtl::Ansi(places[i].name);
    HallOfFame[i + 1].Low = places[i].low;
    HallOfFame[i + 1].High = places[i].high;
  }
  HallFame->SetTag(4);
  HallFame->SetBounds(218, 75, HallFame->Width(), HallFame->Height());
  ShadowForm->SetBounds(225, 82, HallFame->Width(), HallFame->Height());
  ShadowForm->Show();
  GrabWhileShown(*HallFame, "finale-hall.png", 1000);
  HallFame->ShowModal();
  ShadowForm->Hide();
  vcl::SetModalHook({});
  return 0;
}
