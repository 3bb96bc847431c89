// The environment of the main window's tests: headless, virtual time, seeded
// random, the error box and modal windows recorded and answered, and a
// private copy of the program folder as the current folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mwtest {

// What reached the application's standard error box.
extern std::vector<std::string> ErrorBoxes;

enum class Answer { Yes, No };
// How the next questions of the message window are answered.
void AnswerQuestions(Answer a);
// The texts of the message window's showings so far, with its position.
struct Shown {
  std::string text;
  int left = 0, top = 0;
  int tag = 0;
};
extern std::vector<Shown> Questions;

// A copy of the program folder in a temporary folder, made the current
// folder; GRAFIX and FONTS are links to the real ones unless copied. With a
// nested name (UTF-8, may hold '/') the copy lies that far below.
class ProgramFolder {
 public:
  explicit ProgramFolder(bool copyPictures = false, const std::string& nested = {});
  ~ProgramFolder();
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path root_;
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The program body's start: the splash, then the windows that exist, the
// main window shown. StopGame frees them again without the exit question.
void StartGame();
void StopGame();

// Bytes of a file, and a file written whole.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, const std::vector<unsigned char>& bytes);

}  // namespace mwtest
