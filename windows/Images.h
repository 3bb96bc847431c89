// TImageScreen: the portrait chooser, a scrolling grid of every portrait
// picture of GRAFIX\PLAYERS and its sub-folders, built once when the window
// is made. A click on a picture closes it with 1 and leaves the portrait's
// name in the window's Hint; the X button or Esc close it with 7.
//
// Also the portrait names and their search path, shared by every window
// that shows a portrait.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ScrollBox.h"

class TImageScreen : public vcl::TForm {
 public:
  explicit TImageScreen(vcl::TComponent* owner);

  vcl::TShape* Shape1;
  vcl::TLabel* Label19;
  vcl::TScrollBox* ScrollBox1;
  vcl::TRxGIFAnimator* X_Button;

  void FormCreate(vcl::TObject* Sender);
  void Image1Click(vcl::TObject* Sender);
  void X_ButtonClick(vcl::TObject* Sender);
  void FormKeyPress(vcl::TObject* Sender, char& Key);

  // The grid's pictures in grid order (row by row); their Hint is the name.
  const std::vector<vcl::TImage*>& Portraits() const { return portraits_; }

 private:
  std::vector<vcl::TImage*> portraits_;
};

extern TImageScreen* ImageScreen;

// The portrait search path: folders, each ended by "\" and followed by ";",
// searched in order: "GRAFIX\PLAYERS\;" and then every sub-folder of it. The
// main window owns it and builds it at start-up; while it is empty, the
// chooser and FindPortrait build it themselves with BuildPortraitPath.
extern std::string PortraitPath;
std::string BuildPortraitPath();

// The portrait name of a picture file in a folder of the portrait path: the
// file name up to its first ".bmp" (in any letter case). A name that does not
// fit the 8 characters of a stored portrait gets a short alias instead, as
// short file names were made: its first six characters in upper case, without
// blanks and dots, then "~" and the file's number among the long names of
// that folder with the same six characters, in the order they came into the
// folder, by name where that is the same ("Portrait of a lady.bmp" ->
// "PORTRA~1"; from the tenth on five characters and two digits).
// Empty for a file that cannot be named (none before ".bmp", a "\" in it).
std::string PortraitNameOf(std::string_view Folder, std::string_view FileName);

// The picture file of a portrait name (a name plus ".bmp", or an alias), found
// along the search path (the first folder that holds it; PortraitPath, or a
// freshly built path when that is empty); empty when none holds it. A name
// that is not a plain file name (a separator, "." or "..") finds nothing.
std::string FindPortrait(std::string_view Portrait);
std::string FindPortrait(std::string_view Portrait, std::string_view SearchPath);
