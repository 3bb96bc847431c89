/*
 * Runs the test program without a display, on one main form and two game windows that are created
 * once, before the first test, and shared by the tests after it. Error and message boxes are
 * diverted into Errors, which a test can clear and then read. RunModal acts on a form from inside
 * its modal loop, SurfaceShows compares a form with a picture file, and DataCopy moves the process
 * into a scratch folder. Picture names are relative, so the current folder decides which files are
 * loaded.
 */
#include "smallwin_env.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/rtl/Clock.h"
#include "platform/vcl/TestSupport.h"
#include "windows/_about.h"
#include "windows/binfo.h"

namespace smallwintest {

vcl::TForm* MainForm = nullptr;
std::vector<std::string> Errors;

namespace fs = std::filesystem;

namespace {

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    vcl::test::InitHeadless();
    rtl::SetVirtualTime(true);
    // Must come before the windows are created: About loads its picture on creation, by a name
    // relative to this folder.
    ASSERT_EQ(chdir(LEXARO_PROGRAM_DIR), 0);
    vcl::SetErrorBoxHook([](const std::string& text) { Errors.push_back(text); });
    vcl::SetMessageBoxHook([](const std::string& text, const std::string&) { Errors.push_back(text); });
    vcl::Application->CreateForm(MainForm);
    MainForm->SetClientWidth(800);
    MainForm->SetClientHeight(576);
    MainForm->Show();
    // In the order of the game's start-up.
    vcl::Application->CreateForm(About);
    vcl::Application->CreateForm(BonusInfo);
    vcl::Application->ProcessMessages();
  }
};
// Registered during static initialisation, before the tests run; googletest takes ownership of the
// object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

int RunModal(vcl::TForm& form, const std::function<void(vcl::TForm&)>& whileShown) {
  vcl::SetModalHook([&](vcl::TForm& shown) {
    if (&shown != &form) return;
    whileShown(shown);
    if (shown.ModalResult() == vcl::mrNone) {
      ADD_FAILURE() << shown.Name() << " is still open";
      shown.SetModalResult(vcl::mrCancel);
    }
  });
  const int result = form.ShowModal();
  // The hook holds references to this call's arguments, so it must not outlast the call.
  vcl::SetModalHook({});
  return result;
}

bool SurfaceShows(vcl::TForm& form, const std::string& gameName) {
  form.Repaint();
  vcl::Application->ProcessMessages();
  vcl::TBitmap expected;
  expected.LoadFromFile(gameName);
  // The picture sets the bounds, so whatever the form shows beyond it is not compared.
  for (int y = 0; y < expected.Height(); y += 3)
    for (int x = 0; x < expected.Width(); x += 3)
      if (form.Canvas().Pixels(x, y) != expected.Canvas().Pixels(x, y)) return false;
  return true;
}

DataCopy::DataCopy() {
  char pattern[] = "/tmp/smallwin-data.XXXXXX";
  // mkdtemp writes the final name into its argument, hence a local array and not a literal.
  dir_ = mkdtemp(pattern);
  fs::copy(fs::path(LEXARO_PROGRAM_DIR) / "GRAFIX", dir_ / "GRAFIX", fs::copy_options::recursive);
  if (chdir(dir_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir_;
}

DataCopy::~DataCopy() {
  if (chdir(LEXARO_PROGRAM_DIR) != 0) ADD_FAILURE() << "cannot go back to the program folder";
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void DataCopy::Remove(const std::string& file) const { fs::remove(dir_ / "GRAFIX" / file); }

void DataCopy::Replace(const std::string& file, const std::string& withFile) const {
  fs::copy_file(dir_ / "GRAFIX" / withFile, dir_ / "GRAFIX" / file, fs::copy_options::overwrite_existing);
}

}  // namespace smallwintest

// fontconfig keeps its caches for the life of the process; our own leaks
// are still reported under the sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
