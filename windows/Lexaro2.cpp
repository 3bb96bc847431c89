// Program body of the game: until the windows of the game exist, an empty
// main window of the game's size and colour.
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Forms.h"

int main() {
  vcl::Application->Initialize();
  vcl::Application->SetTitle(rtl::Ansi("Lexaro РС 1.4.2"));
  vcl::TForm* mainScreen = nullptr;
  vcl::Application->CreateForm(mainScreen);
  mainScreen->SetBorderStyle(vcl::bsSingle);
  mainScreen->SetPosition(vcl::poScreenCenter);
  mainScreen->SetKeyPreview(true);
  mainScreen->SetClientWidth(800);
  mainScreen->SetClientHeight(576);
  mainScreen->SetColor(0x804000);
  mainScreen->Show();
  vcl::Application->Run();
  return 0;
}
