#pragma once
// The world of the new-game tests: a visible main window with a main menu
// holding "N5", the message window, the new-game window and the portrait
// chooser made in the program folder, and a modal hook that runs the steps a
// test queues for each window that opens.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace ngtest {

extern vcl::TForm* MainForm;
extern vcl::TMainMenu* MainMenu;
extern vcl::TMenuItem* N5;
// Texts shown in the message window, and in the error and message boxes.
extern std::vector<std::string> Messages;
extern std::vector<std::string> ErrorBoxes;
// A folder for the profiles (AppDir), emptied before each test.
extern std::filesystem::path ProfileDir;

// Steps for the modal windows, in the order they open. A message window that
// opens while no step is queued is recorded and closed.
using Step = std::function<void(vcl::TForm&)>;
void Queue(Step step);
bool QueueEmpty();

// Makes the main window the active window again when nothing is (a list
// that dropped down and closed may leave it so offscreen).
void KeepActive();
// A player's input on a form: characters typed into the focused control,
// one key press each (text is UTF-8).
void Type(vcl::TForm& form, const std::string& utf8);
// A click in the middle of a control of the form.
void ClickOn(vcl::TForm& form, const vcl::TControl& control);
// Focuses a name list and empties its field as a player would (backspaces).
void Erase(vcl::TForm& form, vcl::TComboBox& list);

// Opens the new-game window as the new-game command does and runs the
// player's steps in it; returns its modal result. A window the steps leave
// open fails the test and is cancelled.
int OpenNewGame(Step player);
// Registers a known player at the next free entry, as an earlier game did
// (Id 100 plus his position).
void Know(const char* utf8Name, const char* portrait);

// The game state of a fresh program start: default players and options, no
// known players, no restore items, clean profile folder.
void ResetGame();

}  // namespace ngtest
