#pragma once
// The world of the settings window tests: a visible main window, the
// settings window made in a private copy of the program folder (AppDir), and
// helpers that act on the window as a player would.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

namespace vcl {
class TControl;
class TWinControl;
}  // namespace vcl

namespace optest {

// The private program folder: MEDIA with the default songs, an empty DICT.
extern std::filesystem::path AppFolder;
// Texts of the message boxes and error boxes, in order.
extern std::vector<std::string> Notices;
extern std::vector<std::string> ErrorBoxes;

// Resets the options to the start-up values, empties the folder's word
// lists and writes the song list of the default MEDIA songs.
void ResetState();

// Opens the settings window on a page, with "FinishGame" when finish is set,
// runs the player's actions once it is up and returns its result. The
// actions must close the window (a click on OK or Cancel, Esc or Enter).
int Open(int page, bool finish, const std::function<void()>& actions);
// Runs once the next message box has been shown and the window's loop runs
// again (to act on the window after a refused OK).
void AfterNotice(std::function<void()> step);
// Message boxes are the game's own, drawn over the window and answered with
// a click on their OK button (off: recorded without being shown).
void UseRealBoxes(bool on);

// Player's input on the settings window: a click at a point of a control
// (its middle by default, or x, y of the control), a click on a page's tab,
// characters typed into the focused control (UTF-8), and a key.
void ClickOn(const vcl::TControl& control, int x = -1, int y = -1);
void ClickTab(int page);
void DblClickOn(const vcl::TControl& control, int x, int y);
void Type(const std::string& utf8);
void Key(char key);
// Gives a control the focus as a click into it would.
void Focus(vcl::TWinControl& control);

// File helpers on AppFolder.
std::string ReadText(const std::string& relative);
void WriteText(const std::string& relative, const std::string& bytes);

}  // namespace optest
