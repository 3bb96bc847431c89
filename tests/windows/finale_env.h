// The shared set-up of the game-over and hall-of-fame tests: a main form, the
// veil, both windows created as at start-up, their backgrounds, the two
// portraits and the sound samples, all from the default data set, in
// virtual time.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

namespace finaletest {

extern vcl::TForm* MainForm;
// What reached the standard error box.
extern std::vector<std::string> Errors;

// Shows a form modally; `whileShown` runs inside its modal loop and must
// close it. Returns the modal result.
int RunModal(vcl::TForm& form, const std::function<void(vcl::TForm&)>& whileShown);
// Shows SplashWindow through ShowGameOverWindow likewise.
int RunGameOver(const std::function<void(vcl::TForm&)>& whileShown);

// How often the sample of that game name started since the last ClearPlayLog.
int Plays(const std::string& gameName);

// True when the form's surface at (x, y) shows the bitmap of that file,
// checked on a grid of its pixels; false when the file cannot be read.
bool SurfaceShows(vcl::TForm& form, int x, int y, const std::string& gameName);

// A copy of the program folder's GRAFIX without the named files (paths below
// GRAFIX, '/' separators), made the current folder for the fixture's life.
class DataWithout {
 public:
  explicit DataWithout(const std::vector<std::string>& missing);
  ~DataWithout();
  DataWithout(const DataWithout&) = delete;
  DataWithout& operator=(const DataWithout&) = delete;

 private:
  std::filesystem::path dir_;
};

}  // namespace finaletest
