/*
 * Gives the main window's tests a repeatable setting and a game they can start and stop. The
 * global environment installs hooks that log error boxes and message window questions and press a
 * button as NextAnswer says. A ProgramFolder makes a fresh copy current and empties those logs, so
 * it has to exist before StartGame and outlast StopGame.
 */
#include "MainTestEnv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/TestSupport.h"
#include "tests/common/ModalWatchdog.h"
#include "windows/Splash.h"

namespace fs = std::filesystem;

namespace mwtest {

std::vector<std::string> ErrorBoxes;
std::vector<Shown> Questions;

namespace {

Answer NextAnswer = Answer::No;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    vcl::test::InitHeadless();
    rtl::SetVirtualTime(true);
    rtl::SetRandomizeFixed(true);
    rtl::SetRandSeed(12345);
    vcl::SetErrorBoxHook([](const std::string& text) { ErrorBoxes.push_back(text); });
    vcl::SetMessageBoxHook([](const std::string& text, const std::string&) { ErrorBoxes.push_back(text); });
    testcommon::SetWatchedModalHook([](vcl::TForm& form) {
      if (&form != ErrorWindow) return;
      Questions.push_back({ErrorWindow->Text->Caption(), form.Left(), form.Top(), form.Tag()});
      // The yes button is pressed only on a window with tag 2; any other showing gets X_Button
      // even when Yes is set.
      if (NextAnswer == Answer::Yes && form.Tag() == 2)
        ErrorWindow->V_Button->Click();
      else
        ErrorWindow->X_Button->Click();
    });
  }
};
// Initialising this constant registers the environment before main runs. GoogleTest owns the
// object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

void AnswerQuestions(Answer a) { NextAnswer = a; }

ProgramFolder::ProgramFolder(bool copyPictures, const std::string& nested) {
  const fs::path program = LEXARO_PROGRAM_DIR;
  std::string pattern = (fs::temp_directory_path() / "lexaro-main.XXXXXX").string();
  // mkdtemp replaces the X's in pattern itself, so the string then holds the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  root_ = pattern;
  // path_ is where the game runs; root_ is what the destructor removes, nested folders included.
  path_ = nested.empty() ? root_ : root_ / nested;
  fs::create_directories(path_);
  for (const char* dir : {"DICT", "MEDIA"}) fs::copy(program / dir, path_ / dir, fs::copy_options::recursive);
  // Files the game writes itself, left in the program folder by a game the
  // player ran there: every test starts from the data set as built.
  for (const char* file : {"MEDIA/songs.lst", "DICT/diction.28", "DICT/diction.29"}) fs::remove(path_ / file);
  fs::copy(program / "lexaro.chm", path_ / "lexaro.chm");
  if (copyPictures)
    fs::copy(program / "GRAFIX", path_ / "GRAFIX", fs::copy_options::recursive);
  else
    fs::create_directory_symlink(program / "GRAFIX", path_ / "GRAFIX");
  fs::create_directory_symlink(program / "FONTS", path_ / "FONTS");
  previous_ = fs::current_path();
  fs::current_path(path_);
  ErrorBoxes.clear();
  Questions.clear();
  NextAnswer = Answer::No;
  for (TPlayer& p : KnownPlayers) p = TPlayer{};
}

ProgramFolder::~ProgramFolder() {
  // Leaves the folder before deleting it. remove_all deletes links without following them, so the
  // real GRAFIX and FONTS stay, and the error code keeps the destructor from throwing.
  fs::current_path(previous_);
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void StartGame() {
  vcl::Application->Initialize();
  SplashScreen = new TSplashScreen(vcl::Application);
  SplashScreen->Show();
  vcl::Application->CreateForm(MainScreen);
  vcl::Application->CreateForm(StarWindow);
  vcl::Application->CreateForm(ErrorWindow);
  MainScreen->Show();
  vcl::Application->ProcessMessages();
}

// After a confirmed close, the settings and the profile reach the disk only during this call, as
// the shutdown tests check.
void StopGame() {
  delete ErrorWindow;
  ErrorWindow = nullptr;
  delete StarWindow;
  StarWindow = nullptr;
  delete MainScreen;
  delete SplashScreen;
  vcl::Application->ProcessMessages();
}

// A file that cannot be opened gives an empty vector, so callers check the size before indexing.
std::vector<unsigned char> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::vector<unsigned char>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace mwtest

// fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
