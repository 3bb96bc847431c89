/*
 * Builds one set of windows, pictures and sounds before the tests run and gives them helpers to
 * drive and inspect it. A test hands its steps to a run helper, which installs a modal hook, shows
 * the window and lets the steps run inside the modal loop until they close it. The windows, the
 * error list, the play log and the current folder are shared by the whole process, so what one
 * test changes the next one sees unless it is put back. Files are named relative to the program
 * folder, which must be entered before anything loads.
 */
#include "finale_env.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "game/Procs.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/TestSupport.h"
#include "windows/gameover.h"
#include "windows/hallfm.h"
#include "mainwindow/MainState.h"

namespace finaletest {

// Null until the environment's SetUp has run, so it must not be read during static initialisation.
vcl::TForm* MainForm = nullptr;
std::vector<std::string> Errors;

namespace fs = std::filesystem;

namespace {

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    vcl::test::InitHeadless();
    // Switched on before any window exists, so their timers run on the clock that tests advance by
    // hand.
    rtl::SetVirtualTime(true);
    // The relative paths below depend on this folder. A failed ASSERT returns from SetUp, so
    // nothing is loaded from elsewhere.
    ASSERT_EQ(chdir(LEXARO_PROGRAM_DIR), 0);
    // Both kinds of box end in the same list, the message box without its second argument, so a
    // test can count reports without a box waiting for an answer.
    vcl::SetErrorBoxHook([](const std::string& text) { Errors.push_back(text); });
    vcl::SetMessageBoxHook([](const std::string& text, const std::string&) { Errors.push_back(text); });
    audio::Init(-1, 44100, 0);
    SoundEffects = true;
    SndGameOver = audio::SampleLoad("MEDIA\\GameOver.mp3", 1);
    SndHallFame = audio::SampleLoad("MEDIA\\HallFame.mp3", 1);

    vcl::Application->CreateForm(MainForm);
    MainForm->SetClientWidth(800);
    MainForm->SetClientHeight(576);
    MainForm->Show();
    ShadowForm = new vcl::TForm(vcl::Application);
    ShadowForm->SetBorderStyle(vcl::bsNone);
    ShadowForm->SetColor(vcl::clBlack);
    vcl::Application->CreateForm(HallFame);
    vcl::Application->CreateForm(SplashWindow);

    GameOverBitmap = new vcl::TBitmap();
    GameOverBitmap->LoadFromFile("GRAFIX\\Gameover.bmp");
    HallFameBitmap = new vcl::TBitmap();
    HallFameBitmap->LoadFromFile("GRAFIX\\HallFame.bmp");
    Player1Picture = new vcl::TPicture();
    Player1Picture->LoadFromFile("GRAFIX\\PLAYERS\\Yant1.bmp");
    Player2Picture = new vcl::TPicture();
    Player2Picture->LoadFromFile("GRAFIX\\PLAYERS\\Miva1.bmp");
    // These names must go with the pictures loaded above: the winner's frame files are found from
    // the portrait name, the picture is what stands in for them.
    Players[1].Portrait = "Yant1";
    Players[2].Portrait = "Miva1";
    vcl::Application->ProcessMessages();
  }
};
// The initialiser registers the environment before main runs; GoogleTest then owns and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

namespace {
// Runs the test's part inside the modal loop; a window the test failed to
// close is closed here, so that a failure never hangs the program.
void WhileShown(vcl::TForm& shown, const std::function<void(vcl::TForm&)>& whileShown) {
  whileShown(shown);
  if (shown.ModalResult() == vcl::mrNone) {
    ADD_FAILURE() << shown.Name() << " is still open";
    shown.SetModalResult(vcl::mrCancel);
  }
}
}  // namespace

int RunModal(vcl::TForm& form, const std::function<void(vcl::TForm&)>& whileShown) {
  // Other windows shown modally meanwhile are passed over. The hook holds references to this
  // call's arguments, so it is removed before returning.
  vcl::SetModalHook([&](vcl::TForm& shown) {
    if (&shown == &form) WhileShown(shown, whileShown);
  });
  const int result = form.ShowModal();
  vcl::SetModalHook({});
  return result;
}

int RunGameOver(const std::function<void(vcl::TForm&)>& whileShown) {
  vcl::SetModalHook([&](vcl::TForm& shown) {
    if (&shown == SplashWindow) WhileShown(shown, whileShown);
  });
  ShowGameOverWindow();
  vcl::SetModalHook({});
  // The result is read from the window afterwards, since the call that shows it hands none back
  // here.
  return SplashWindow->ModalResult();
}

int Plays(const std::string& gameName) {
  const auto& log = audio::PlayLog();
  return static_cast<int>(std::count(log.begin(), log.end(), gameName));
}

bool SurfaceShows(vcl::TForm& form, int x, int y, const std::string& gameName) {
  vcl::TBitmap expected;
  try {
    expected.LoadFromFile(gameName);
  } catch (const std::exception&) {
    return false;  // a file a test took away is shown nowhere
  }
  // Every third column and row is compared, from 0: a bitmap 110 wide is checked at columns 0, 3,
  // ... 108. A difference only between grid points goes unnoticed.
  for (int j = 0; j < expected.Height(); j += 3)
    for (int i = 0; i < expected.Width(); i += 3)
      if (form.Canvas().Pixels(x + i, y + j) != expected.Canvas().Pixels(i, j)) return false;
  return true;
}

DataWithout::DataWithout(const std::vector<std::string>& missing) {
  char pattern[] = "/tmp/finale-data.XXXXXX";
  // mkdtemp writes the final name into the array, so it cannot be a string literal.
  dir_ = mkdtemp(pattern);
  fs::copy(fs::path(LEXARO_PROGRAM_DIR) / "GRAFIX", dir_ / "GRAFIX", fs::copy_options::recursive);
  for (const std::string& m : missing) fs::remove(dir_ / "GRAFIX" / m);
  if (chdir(dir_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir_;
}

DataWithout::~DataWithout() {
  // The folder is left before it is deleted. The error_code form of remove_all keeps a failed
  // deletion from throwing out of the destructor.
  if (chdir(LEXARO_PROGRAM_DIR) != 0) ADD_FAILURE() << "cannot go back to the program folder";
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

}  // namespace finaletest

// fontconfig keeps its caches for the life of the process; our own leaks
// are still reported under the sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
