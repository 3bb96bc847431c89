// TAbout: the About window, a picture cut to its own outline with the
// version, the credits, the sponsor's logo (a link to its web page) and one
// button, the only way to close it.
#pragma once

#include <functional>
#include <string>

#include "platform/vcl/GraphicButton.h"
#include "platform/vcl/Vcl.h"

class TAbout : public vcl::TForm {
 public:
  explicit TAbout(vcl::TComponent* owner);
  ~TAbout() override;

  // The window's whole surface; from start-up to the end of the program
  // (null when the picture could not be read).
  vcl::TBitmap* AboutPicture = nullptr;
  vcl::TLabel* Label2;
  vcl::TLabel* Label1;
  vcl::TImage* Vintrel_logo;
  vcl::TGraphicButton* Button1;

  void FormCreate(vcl::TObject* Sender);
  void FormPaint(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void Button1Click(vcl::TObject* Sender);
  void Vintrel_logoClick(vcl::TObject* Sender);
  void FormMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
};

extern TAbout* About;

// The sponsor's web page that the logo opens.
extern const char* const SponsorPageUrl;

// Hands a web address to the user's browser; true when it was handed on.
// win::ShellExecuteOpen unless replaced (tests replace it).
extern std::function<bool(const std::string& Url)> OpenWebPage;

// The main window's start menu, which the About window takes off the board
// while it shows: the panel (MenuBgr), its first button (MenuButton1, visible
// while the start menu is up) and the painter of the panel's drop shadows in
// the working background (DrawShadow). The main window sets them at
// start-up; while they are unset the About window leaves the board alone.
extern vcl::TImage* StartMenuPanel;
extern vcl::TImage* StartMenuButton;
extern std::function<void(vcl::TImage* Image, int X, int Y, int Divisor, bool Darken)> StartMenuShadow;
