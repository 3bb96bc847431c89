#pragma once
// The few system services the game calls directly: window regions cut from
// a picture, private fonts, the mouse cursor counter and opening web pages.

#include <memory>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace win {

// The region of every pixel whose colour differs from transparent, made of
// one rectangle per horizontal run of such pixels; null when every pixel is
// transparent (or the bitmap is empty).
std::unique_ptr<vcl::TRegion> BitmapToRegion(const vcl::TBitmap& bitmap, vcl::TColor transparent);
// Gives the form its outline (null: the whole rectangle again).
void SetWindowRgn(vcl::TForm& form, const vcl::TRegion* region);

// Adds a font file (a game name such as "FONTS\tagir.ttf") for this process;
// the number of font families it added, 0 when it could not be read.
int AddFontResource(const std::string& path);
// Removes a font added by AddFontResource; false when it was not added.
bool RemoveFontResource(const std::string& path);
// The installed family that stands for a family the game names.
std::string SubstituteFamily(const std::string& family);

// The mouse cursor's display counter over the game's windows: hides it
// (show = false) or shows it, and returns the new count; it shows while >= 0.
int ShowCursor(bool show);

// Opens a web address in the user's browser, never through a shell; only
// http, https and mailto addresses are opened. True when it was handed on.
bool ShellExecuteOpen(const std::string& url);

}  // namespace win
