// Every test of this program runs headless, in virtual time, on a private
// copy of the program folder's songs.
#include "options_env.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "game/Procs.h"
#include "mainwindow/MainState.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"
#include "tests/common/ModalWatchdog.h"
#include "windows/Optns.h"

namespace fs = std::filesystem;

namespace optest {

fs::path AppFolder;
std::vector<std::string> Notices;
std::vector<std::string> ErrorBoxes;

namespace {

vcl::TForm* MainForm = nullptr;
// Filled by Open and taken by RunModal, so one set of actions serves exactly one opening of the
// settings window.
std::function<void()> PendingActions;
// Holds at most one step: a second AfterNotice before the next box replaces the first.
std::function<void()> NoticeStep;

// Has to agree with the message box hook, so UseRealBoxes changes both together.
bool RealBoxes = false;

// A notice answered: the step waiting for it runs once the window's loop
// runs again.
void NoticeAnswered(const std::string& text) {
  Notices.push_back(text);
  // The zero timer defers the step until control is back in an event loop, after this box's
  // handling has unwound. A moved-from std::function has an unspecified value, hence the explicit
  // reset on the next line; without it the step might run again at a later notice.
  if (NoticeStep) QTimer::singleShot(0, [step = std::move(NoticeStep)] { step(); });
  NoticeStep = nullptr;
}

// Stands in for the player whenever a watched window goes modal. It can be re-entered: actions
// that click OK may raise a message box, which arrives here while the settings window's call is
// still running. That is why boxes are sorted out first. Any other window, or the settings window
// with nothing pending, fails the test and is cancelled so that the run does not wait on it.
void RunModal(vcl::TForm& form) {
  if (RealBoxes && vcl::test::IsMessageBox(form)) {
    const std::string text = vcl::test::MessageBoxText(form);
    vcl::test::ClickMessageBoxOk(form);
    NoticeAnswered(text);
    return;
  }
  if (&form != Options || !PendingActions) {
    ADD_FAILURE() << "unexpected window " << form.Name();
    form.SetModalResult(vcl::mrCancel);
    return;
  }
  // Emptied before the call, so a second opening from within the actions is reported as unexpected
  // instead of replaying them.
  auto actions = std::move(PendingActions);
  PendingActions = nullptr;
  actions();
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    vcl::test::InitHeadless();
    rtl::SetVirtualTime(true);
    audio::Init(-1, 44100, 0);
    // mkdtemp overwrites the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char dir[] = "/tmp/lexaro-options-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    AppFolder = dir;
    fs::create_directories(AppFolder / "MEDIA");
    fs::create_directories(AppFolder / "DICT");
    for (const auto& e : fs::directory_iterator(fs::path(LEXARO_PROGRAM_DIR) / "MEDIA"))
      fs::copy_file(e.path(), AppFolder / "MEDIA" / e.path().filename());
    // Relative file names now resolve inside the private copy, the same folder AppDir names.
    ASSERT_EQ(chdir(AppFolder.c_str()), 0);
    AppDir = AppFolder.string();
    vcl::SetErrorBoxHook([](const std::string& text) { ErrorBoxes.push_back(text); });
    UseRealBoxes(false);
    testcommon::SetWatchedModalHook(RunModal);
    vcl::Application->CreateForm(MainForm);
    MainForm->SetClientWidth(800);
    MainForm->SetClientHeight(600);
    MainForm->Show();
    vcl::Application->ProcessMessages();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(AppFolder, ec);
  }
};

// The variable exists only to make the registration run during static initialization, before the
// tests start. GoogleTest owns the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// Converts a point of a control to settings window coordinates. A control without a window has no
// widget to map from, so its point is first shifted into its parent: (6, 5) on a label at Left 20,
// Top 30 becomes (26, 35) there.
QPoint FormPoint(const vcl::TControl& control, int x, int y) {
  const vcl::TWinControl* host = control.IsWindowed() ? static_cast<const vcl::TWinControl*>(&control) : control.Parent();
  QPoint p(x, y);
  if (!control.IsWindowed()) p += QPoint(control.Left(), control.Top());
  return host->Widget()->mapTo(Options->Widget(), p);
}

}  // namespace

void ResetState() {
  // A window of its own for each test: the fields keep what was typed into
  // them from one opening to the next, as the player expects of them.
  delete Options;
  Options = nullptr;
  vcl::Application->CreateForm(Options);
  PendingActions = nullptr;
  NoticeStep = nullptr;
  Notices.clear();
  ErrorBoxes.clear();
  GameStopped = true;
  ShowComputerWords = true;
  Shadows = true;
  FullScreen = false;
  ColouredTiles = true;
  ShowInterimResults = false;
  AutoLetterChoice = false;
  AllowStarReplace = true;
  BlinkStars = true;
  CrosswordRule = false;
  FreePlacement = false;
  AllowRepeats = false;
  HintWaitKey = true;
  HintShowDelay = 300;
  SoundEffects = true;
  SoundAvailable = true;
  MusicOn = true;
  ShuffleMusic = false;
  SoundVolume = 80;
  MusicVolume = 60;
  WordStock = std::string();
  ExcludedThemes = std::string();
  const std::uint8_t dict[5] = {1, 2, 1, 0, 1};
  std::copy(std::begin(dict), std::end(dict), DictOptions);
  RepeatComputerMove = true;
  HintAllowance = HintsLeft = 5;
  GameLimit = std::string();
  CurrentSong = 0;
  BackgroundFile = "GRAFIX\\back1.bmp";
  std::error_code ec;
  // The error_code overload keeps remove from throwing.
  for (const char* f : {"diction.user.add.txt", "diction.user.del.txt", "DICT/diction.28", "DICT/diction.29"})
    fs::remove(AppFolder / f, ec);
  // The song list as the start-up writes it: every MEDIA\*.mid, folder "MEDIA\".
  std::string songs;
  for (const char* name : {"Korobeiniki.mid", "Minuet.mid", "OdeToJoy.mid", "Waltz.mid"}) {
    // A record is two 251-byte halves, each a length byte followed by text, zero padded.
    // "Waltz.mid" puts 9 at offset 0 and its characters at 1 to 9; the folder's length 6 sits at
    // 251 and its text at 252 to 257. Each replace swaps equal lengths, so the record stays 502
    // bytes and four songs make 2008.
    std::string rec(502, '\0');
    rec[0] = static_cast<char>(std::strlen(name));
    rec.replace(1, std::strlen(name), name);
    rec[251] = 6;
    rec.replace(252, 6, "MEDIA\\");
    songs += rec;
  }
  WriteText("MEDIA/songs.lst", songs);
}

// Page and mode travel in Tag and Hint, so both are set before ShowModal, which reaches the
// actions through RunModal.
int Open(int page, bool finish, const std::function<void()>& actions) {
  Options->SetTag(page);
  Options->SetHint(finish ? "FinishGame" : "");
  PendingActions = [actions] {
    QApplication::setActiveWindow(MainForm->Frame());
    vcl::Application->ProcessMessages();
    actions();
  };
  return Options->ShowModal();
}

void AfterNotice(std::function<void()> step) { NoticeStep = std::move(step); }

// Either way the text ends in NoticeAnswered: straight from the hook when off, through RunModal
// when on.
void UseRealBoxes(bool on) {
  RealBoxes = on;
  if (on) {
    vcl::SetMessageBoxHook({});
  } else {
    vcl::SetMessageBoxHook([](const std::string& text, const std::string&) { NoticeAnswered(text); });
  }
}

void ClickOn(const vcl::TControl& control, int x, int y) {
  // Each axis defaults on its own: x = 6 with y omitted on a control 17 high clicks (6, 8), near
  // its left edge.
  if (x < 0) x = control.Width() / 2;
  if (y < 0) y = control.Height() / 2;
  const QPoint p = FormPoint(control, x, y);
  vcl::test::Click(*Options, p.x(), p.y());
  vcl::Application->ProcessMessages();
}

void DblClickOn(const vcl::TControl& control, int x, int y) {
  const QPoint p = FormPoint(control, x, y);
  vcl::test::DblClick(*Options, p.x(), p.y());
  vcl::Application->ProcessMessages();
}

void ClickTab(int page) {
  const vcl::TRect r = Options->PageControl1->TabRect(page);
  ClickOn(*Options->PageControl1, r.Left + r.Width() / 2, r.Top + r.Height() / 2);
}

void Type(const std::string& utf8) {
  // Ansi yields one byte per character, so "АБВ", six bytes in UTF-8, becomes three key presses.
  for (char c : rtl::Ansi(utf8)) {
    vcl::test::KeyPress(*Options, c);
    vcl::Application->ProcessMessages();
  }
}

void Key(char key) {
  vcl::test::KeyPress(*Options, key);
  vcl::Application->ProcessMessages();
}

void Focus(vcl::TWinControl& control) {
  control.SetFocus();
  vcl::Application->ProcessMessages();
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadText(const std::string& relative) {
  std::ifstream in(AppFolder / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& relative, const std::string& bytes) {
  // Binary mode and the string's own length keep zero bytes intact, which the padded song records
  // rely on.
  std::ofstream out(AppFolder / relative, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace optest

// The font library keeps a cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
