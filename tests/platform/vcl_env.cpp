// Every test of this program runs headless, in virtual time, with a visible
// main form, and with the error box, message box and modal hooks recording.
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/vcl/TestSupport.h"
#include "vcl_env.h"

namespace vcltest {

vcl::TForm* MainForm = nullptr;
std::vector<std::string> ErrorBoxes;

namespace {
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    vcl::test::InitHeadless();
    rtl::SetVirtualTime(true);
    vcl::SetErrorBoxHook([](const std::string& text) { ErrorBoxes.push_back(text); });
    vcl::SetMessageBoxHook([](const std::string& text, const std::string&) { ErrorBoxes.push_back(text); });
    vcl::Application->CreateForm(MainForm);
    MainForm->SetClientWidth(800);
    MainForm->SetClientHeight(576);
    MainForm->Show();
    vcl::Application->ProcessMessages();
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);
}  // namespace

}  // namespace vcltest

// fontconfig keeps its caches for the life of the process; our own leaks
// are still reported under the sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
