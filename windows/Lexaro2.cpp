// The program body of the game: the splash, the application's title, the
// windows of the game in their fixed order, then the message loop.
#include "game/Errormes.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "windows/Images.h"
#include "windows/Optns.h"
#include "windows/Splash.h"
#include "windows/_about.h"
#include "windows/binfo.h"
#include "windows/gameover.h"
#include "windows/hallfm.h"
#include "windows/newgame.h"
#include "windows/savegame.h"

int main() {
  vcl::Application->Initialize();
  // An error raised when the next song starts at the end of the last one
  // reaches the error box like any other event handler's.
  audio::SetNotifyGuard(vcl::detail::Guarded);
  // Before anything else is loaded; the main window's start-up frees it.
  SplashScreen = new TSplashScreen(vcl::Application);
  SplashScreen->Show();
  SplashScreen->Repaint();
  vcl::Application->ProcessMessages();
  vcl::Application->SetTitle(rtl::Ansi("Lexaro РС 1.4.2"));

  // The order is binding: each window's creation may use what the ones
  // before it set up, never the ones after it.
  vcl::Application->CreateForm(MainScreen);
  // A start that could not load what the game needs has shown its box; the
  // program ends without showing a window in which nothing can be played.
  if (!MainScreen->Loaded()) {
    vcl::Application->Terminate();
    vcl::Application->Run();
    return 1;
  }
  vcl::Application->CreateForm(StarWindow);
  vcl::Application->CreateForm(ErrorWindow);
  vcl::Application->CreateForm(Options);
  vcl::Application->CreateForm(NewGameWindow);
  vcl::Application->CreateForm(SaveGameWindow);
  vcl::Application->CreateForm(About);
  vcl::Application->CreateForm(HallFame);
  vcl::Application->CreateForm(ImageScreen);
  vcl::Application->CreateForm(BonusInfo);
  vcl::Application->CreateForm(SplashWindow);

  MainScreen->Show();
  vcl::Application->Run();
  return 0;
}
