// Every test of this program runs headless, in virtual time, in the program
// folder (pictures and sounds of the default data set), with profiles
// written to a private folder.
#include "newgame_env.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>
#include <unistd.h>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/TestSupport.h"
#include "tests/common/ModalWatchdog.h"
#include "windows/Images.h"
#include "windows/newgame.h"

// The main window owns the portrait search path; here the tests do.
std::string PortraitPath;

namespace ngtest {

vcl::TForm* MainForm = nullptr;
vcl::TMainMenu* MainMenu = nullptr;
vcl::TMenuItem* N5 = nullptr;
std::vector<std::string> Messages;
std::vector<std::string> ErrorBoxes;
std::filesystem::path ProfileDir;

namespace {

std::deque<Step>& Steps() {
  static std::deque<Step> steps;
  return steps;
}

void RunModal(vcl::TForm& form) {
  if (!Steps().empty()) {
    Step step = std::move(Steps().front());
    Steps().pop_front();
    step(form);
    return;
  }
  if (&form == ErrorWindow) {
    Messages.push_back(ErrorWindow->Text->Caption());
    form.SetModalResult(vcl::mrNo);
    return;
  }
  ADD_FAILURE() << "no step for the window " << form.Name();
  form.SetModalResult(vcl::mrCancel);
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    vcl::test::InitHeadless();
    rtl::SetVirtualTime(true);
    audio::Init(-1, 44100, 0);
    ASSERT_EQ(chdir(LEXARO_PROGRAM_DIR), 0);
    char dir[] = "/tmp/lexaro-newgame-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ProfileDir = dir;
    vcl::SetErrorBoxHook([](const std::string& text) { ErrorBoxes.push_back(text); });
    vcl::SetMessageBoxHook([](const std::string& text, const std::string&) { ErrorBoxes.push_back(text); });
    testcommon::SetWatchedModalHook(RunModal);
    vcl::Application->CreateForm(MainForm);
    MainForm->SetClientWidth(800);
    MainForm->SetClientHeight(576);
    MainMenu = new vcl::TMainMenu(MainForm);
    auto* n1 = new vcl::TMenuItem(MainMenu);
    n1->SetName("N1");
    n1->SetCaption(rtl::Ansi("Игра"));
    MainMenu->Items()->Add(n1);
    N5 = new vcl::TMenuItem(MainMenu);
    N5->SetName("N5");
    N5->SetCaption(rtl::Ansi("Восстановить партию"));
    n1->Add(N5);
    MainForm->SetMenu(MainMenu);
    MainForm->Show();
    vcl::Application->CreateForm(ErrorWindow);
    vcl::Application->CreateForm(NewGameWindow);
    vcl::Application->CreateForm(ImageScreen);
    Player1Picture = new vcl::TPicture;
    Player2Picture = new vcl::TPicture;
    // As the main window loads its samples: two playbacks may overlap.
    SndNewGame = audio::SampleLoad("MEDIA\\NewGame.mp3", 2);
    vcl::Application->ProcessMessages();
  }
  void TearDown() override {
    delete Player1Picture;
    delete Player2Picture;
    Player1Picture = Player2Picture = nullptr;
    std::filesystem::remove_all(ProfileDir);
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

void Queue(Step step) { Steps().push_back(std::move(step)); }
bool QueueEmpty() { return Steps().empty(); }

void KeepActive() {
  // The offscreen platform gives no window the activation back when a
  // drop-down list closes.
  if (QApplication::activeWindow() == MainForm->Frame()) return;
  MainForm->Frame()->activateWindow();
  vcl::Application->ProcessMessages();
}

void Type(vcl::TForm& form, const std::string& utf8) {
  KeepActive();
  for (char c : rtl::Ansi(utf8)) vcl::test::KeyPress(form, c);
}

void ClickOn(vcl::TForm& form, const vcl::TControl& control) {
  vcl::TPoint p{control.Left() + control.Width() / 2, control.Top() + control.Height() / 2};
  for (const vcl::TWinControl* c = control.Parent(); c && c != &form; c = c->Parent()) {
    p.X += c->Left();
    p.Y += c->Top();
  }
  vcl::test::Click(form, p.X, p.Y);
}

void Erase(vcl::TForm& form, vcl::TComboBox& list) {
  // The player clicks into the list: a list dropped down elsewhere closes.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  KeepActive();
  list.SetFocus();
  for (std::size_t i = list.Text().size(); i > 0; --i) vcl::test::KeyPress(form, 8);
}

int OpenNewGame(Step player) {
  Queue([player = std::move(player)](vcl::TForm& f) {
    player(f);
    // A window the steps left open would wait for a player for ever.
    if (f.ModalResult() == vcl::mrNone) {
      ADD_FAILURE() << "the new-game window is still open";
      f.SetModalResult(vcl::mrCancel);
    }
  });
  return ShowNewGameWindow();
}

void Know(const char* utf8Name, const char* portrait) {
  for (int k = 1; k <= 20; ++k) {
    if (!KnownPlayers[k].Name.empty()) continue;
    KnownPlayers[k].Name = rtl::Ansi(utf8Name);
    KnownPlayers[k].Portrait = portrait;
    KnownPlayers[k].Id = static_cast<std::uint8_t>(100 + k - 1);
    return;
  }
}

void ResetGame() {
  // A list a failed test left dropped down would take the next test's keys.
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  Steps().clear();
  Messages.clear();
  ErrorBoxes.clear();
  for (int k = 1; k <= 20; ++k) KnownPlayers[k] = TPlayer{};
  Players[1] = TPlayer{};
  Players[1].Name = rtl::Ansi("ИГРОК");
  Players[1].Portrait = "Yant1";
  Players[2] = TPlayer{};
  Players[2].Name = rtl::Ansi("КОМПЬЮТЕР");
  Players[2].Portrait = "pc1";
  GameMode = 0;
  Intellect = 2;
  WordStock = "\x8E";
  GameLimit = "";
  SoundEffects = false;
  N5->Clear();
  N5->SetEnabled(false);
  MainMenuRef = MainMenu;
  OpenSettingsPage = nullptr;
  PortraitPath = BuildPortraitPath();
  for (const auto& entry : std::filesystem::directory_iterator(ProfileDir)) std::filesystem::remove_all(entry);
  AppDir = rtl::DiskToGameName(ProfileDir.string());
  NewGameWindow->SetBounds(0, 0, NewGameWindow->Width(), NewGameWindow->Height());
  audio::ClearPlayLog();
}

}  // namespace ngtest

// fontconfig keeps its caches for the life of the process; our own leaks
// are still reported under the sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
