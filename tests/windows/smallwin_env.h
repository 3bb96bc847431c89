// The shared set-up of the values and About window tests: a main form of the
// game's client size with both windows created as at start-up, on the
// default data set, in virtual time.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

namespace smallwintest {

extern vcl::TForm* MainForm;
// What reached the standard error box.
extern std::vector<std::string> Errors;

// Shows a form modally; `whileShown` runs inside its modal loop and should
// close it (a form left open is closed and reported). Returns the result.
int RunModal(vcl::TForm& form, const std::function<void(vcl::TForm&)>& whileShown);

// Repaints the form and tells whether its surface at (0, 0) shows the
// picture of that file, on a grid of its pixels.
bool SurfaceShows(vcl::TForm& form, const std::string& gameName);

// A copy of the program folder's GRAFIX, made the current folder for the
// fixture's life; files in it can be removed or replaced.
class DataCopy {
 public:
  DataCopy();
  ~DataCopy();
  DataCopy(const DataCopy&) = delete;
  DataCopy& operator=(const DataCopy&) = delete;
  // A path below GRAFIX, '/' separators.
  void Remove(const std::string& file) const;
  void Replace(const std::string& file, const std::string& withFile) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace smallwintest
