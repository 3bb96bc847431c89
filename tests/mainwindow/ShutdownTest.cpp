// Leaving the game: the question, staying, and leaving with the settings
// file, the profile and the work files; also a close that comes while a
// handler still pumps messages, and the whole way through the message loop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

#include "MainTestEnv.h"
#include "game/Errormes.h"
#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Settings.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using mwtest::Answer;
using mwtest::ProgramFolder;

// The disk name of a player's profile.
std::string ProfileOnDisk(const char* utf8Name) { return rtl::Cp1251ToUtf8(ProfileFileName(rtl::Ansi(utf8Name))); }

const char* const kWorkFiles[] = {"~cldwrds.tmp", "~addwrds.tmp", "~pkdwrds.tmp"};

// The "Выход" button of the start menu.
void ClickExit() {
  vcl::TImage* b = MainScreen->MenuButton3;
  vcl::test::Click(*MainScreen, b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
}

vcl::TCloseAction CloseAnswering(Answer a) {
  mwtest::AnswerQuestions(a);
  vcl::TCloseAction action = vcl::caHide;
  MainScreen->OnClose(MainScreen, action);
  return action;
}

class Shutdown : public ::testing::Test {
 protected:
  void SetUp() override {
    mwtest::StartGame();
    ASSERT_TRUE(MainScreen->Loaded());
  }
  void TearDown() override {
    mwtest::StopGame();
    MoveTimeLimit = false;
    DemoMode = false;
    GamePhase = 0;
  }
  ProgramFolder folder_;
};

TEST_F(Shutdown, StayingKeepsTheGameAndRestartsOnlyAClockThatRan) {
  // A game with a per-move limit: one tile on the board.
  GameStopped = false;
  MoveTimeLimit = true;
  GamePhase = 12;
  vcl::TImage* tile = TileImages[0];
  Board[8][8].Image = 0;
  tile->SetVisible(true);

  for (bool clockRan : {true, false}) {
    SCOPED_TRACE(clockRan ? "clock ran" : "clock stopped (a move being checked)");
    mwtest::Questions.clear();
    MainScreen->MoveTimer->SetEnabled(clockRan);
    mwtest::AnswerQuestions(Answer::No);
    ClickExit();

    ASSERT_EQ(mwtest::Questions.size(), 1u);
    EXPECT_EQ(mwtest::Questions[0].text, std::string(41, ' ') + rtl::Ansi("ЖЕЛАЕТЕ ПОКИНУТЬ НАС ?"));
    EXPECT_EQ(mwtest::Questions[0].tag, 2);
    EXPECT_EQ(mwtest::Questions[0].left, 244);
    EXPECT_EQ(mwtest::Questions[0].top, 220);
    EXPECT_TRUE(MainScreen->Visible());
    EXPECT_FALSE(MainScreen->Closing());
    EXPECT_FALSE(vcl::Application->Terminated());
    EXPECT_EQ(MainScreen->MoveTimer->Enabled(), clockRan);
    EXPECT_TRUE(tile->Visible());
    EXPECT_FALSE(fs::exists(folder_ / "lexaro.ini"));
  }
  Board[8][8].Image = -1;
}

struct LeaveCase {
  const char* name;
  bool demo;
  const char* firstPlayer;  // whom the files must name
};

class Leaving : public Shutdown, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, WritesSettingsAndProfileOfTheRealFirstPlayerAndErasesWorkFiles) {
  for (const char* f : kWorkFiles) mwtest::WriteBytes(folder_ / f, std::vector<unsigned char>(40, 7));
  HintAllowance = 7;
  HintsLeft = 2;
  if (GetParam().demo) {
    DemoMode = true;
    DemoPlayerBackup.Name = rtl::Ansi(GetParam().firstPlayer);
    DemoPlayerBackup.Portrait = "Miva1";
    DemoPlayerBackup.Id = 100;
    Players[1].Name = rtl::Ansi("КОМПЬЮТЕР");
  } else {
    Players[1].Name = rtl::Ansi(GetParam().firstPlayer);
  }

  EXPECT_EQ(CloseAnswering(Answer::Yes), vcl::caFree);
  EXPECT_TRUE(MainScreen->Closing());
  EXPECT_FALSE(MainScreen->Visible());
  EXPECT_TRUE(GameStopped);
  // Nothing is released or written before the window goes.
  EXPECT_EQ(TileImages.size(), 225u);
  EXPECT_FALSE(fs::exists(folder_ / "lexaro.ini"));

  mwtest::StopGame();
  const std::vector<unsigned char> settings = mwtest::ReadBytes(folder_ / "lexaro.ini");
  ASSERT_EQ(settings.size(), 1070u);
  const std::string name = rtl::Ansi(GetParam().firstPlayer);
  EXPECT_EQ(std::string(settings.begin() + 3, settings.begin() + 3 + settings[2]), name);
  EXPECT_EQ(settings[368], 7);  // the hints per game
  const fs::path profile = folder_ / ProfileOnDisk(GetParam().firstPlayer);
  ASSERT_TRUE(fs::exists(profile)) << profile;
  EXPECT_EQ(fs::file_size(profile), 126u);
  EXPECT_EQ(mwtest::ReadBytes(profile)[110], 7);
  EXPECT_FALSE(fs::exists(folder_ / ProfileOnDisk("КОМПЬЮТЕР")));
  for (const char* f : kWorkFiles) EXPECT_FALSE(fs::exists(folder_ / f)) << f;
  EXPECT_EQ(BackBuffer, nullptr);
  EXPECT_TRUE(TileImages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Leaving,
                         ::testing::Values(LeaveCase{"Game", false, "ВАСЯ"}, LeaveCase{"Demo", true, "ПЕТЯ"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Shutdown, CloseFromInsideAPumpingHandlerReleasesNothingUntilItReturns) {
  GameStopped = false;
  SkipRequested = false;
  // A timer that closes the window while a long handler waits.
  vcl::TTimer closer(nullptr);
  closer.SetInterval(100);
  bool closed = false;
  closer.OnTimer = [&](vcl::TObject*) {
    closer.SetEnabled(false);
    closed = CloseAnswering(Answer::Yes) == vcl::caFree;
  };
  closer.SetEnabled(true);
  std::size_t tilesAfterWait = 0;
  bool picturesAfterWait = false;
  // The long handler: waits, then goes on using the window's pictures.
  Delay(3000);
  tilesAfterWait = TileImages.size();
  picturesAfterWait = BackBuffer && !MainScreen->MenuBgr->Picture().Empty() && ButtonBitmaps.size() == 6;
  EXPECT_TRUE(closed);
  EXPECT_TRUE(SkipRequested && GameStopped);
  EXPECT_EQ(tilesAfterWait, 225u);
  EXPECT_TRUE(picturesAfterWait);
  EXPECT_FALSE(fs::exists(folder_ / "lexaro.ini"));
  for (vcl::TTimer* t : {MainScreen->FlashTimer, MainScreen->MoveTimer, MainScreen->ElaspedTimer})
    EXPECT_FALSE(t->Enabled());
  mwtest::StopGame();
  EXPECT_TRUE(fs::exists(folder_ / "lexaro.ini"));
  SkipRequested = false;
}

TEST(ShutdownDeathTest, ExitButtonAndYesEndTheMessageLoopAndTheProgramWritesItsFiles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool ok = false;
        {
          ProgramFolder folder;
          mwtest::StartGame();
          mwtest::AnswerQuestions(Answer::Yes);
          QTimer::singleShot(0, [] { ClickExit(); });
          vcl::Application->Run();
          ok = MainScreen == nullptr && fs::file_size(folder / "lexaro.ini") == 1070 &&
               fs::exists(folder / ProfileOnDisk("ИГРОК")) && mwtest::Questions.size() == 1;
        }
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Whether the process catches the signal (its mask in /proc).
bool Catches(pid_t pid, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
  return false;
}

struct SignalCase {
  const char* name;
  int sig;
};

class LeavingOnSignal : public ::testing::TestWithParam<SignalCase> {};

// The game itself in a process of its own, its error stream into a file.
// platform "minimal" lets it show Qt's own boxes, which on the offscreen one
// would go to the error stream anyway.
pid_t StartProgram(const fs::path& errors, const char* platform = nullptr, const std::string& display = {}) {
  const std::string program = std::string(LEXARO_PROGRAM_DIR) + "/Lexaro2";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // as a shell starts it, whatever this process did with the signals
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
    if (platform) ::setenv("QT_QPA_PLATFORM", platform, 1);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::dup2(fd, 2);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Whether the main thread sleeps (it waits for events), from /proc.
bool Sleeps(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t name = line.rfind(')');
  return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'S';
}

// Waiting for a person (in the message loop, or at a box of the start-up):
// its main thread has slept for a fifth of a second and, unless `anyway`,
// it catches SIGHUP, which only the game itself does, from the start of its
// loading on.
bool WaitUntilLoaded(pid_t pid, bool anyway = false) {
  int slept = 0;
  for (int waited = 0; waited < 60000; waited += 20) {
    slept = (anyway || Catches(pid, SIGHUP)) && Sleeps(pid) ? slept + 20 : 0;
    if (slept >= 200) return true;
    ::usleep(20000);
  }
  return false;
}

// A program left running by a failed check ends with the check.
struct Reap {
  pid_t pid;
  ~Reap() {
    if (::waitpid(pid, nullptr, WNOHANG) != 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

// The exit status, or nothing when the process still ran after limitMs
// (it is then killed, unless kill is false).
std::optional<int> WaitForEnd(pid_t pid, int limitMs, const std::function<void()>& meanwhile = {},
                              bool kill = true) {
  int status = 0;
  for (int waited = 0; waited < limitMs; waited += 10) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    if (meanwhile) meanwhile();
    ::usleep(10000);
  }
  if (!kill) return std::nullopt;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return std::nullopt;
}

std::string TextOf(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The real program in its own process: once it has loaded, a task manager's
// SIGTERM, a logout's SIGHUP or Ctrl+C's SIGINT end it as the exit
// command's yes does.
TEST_P(LeavingOnSignal, TheProgramWritesItsFilesRemovesTheWorkFilesAndEnds) {
  ProgramFolder folder;
  for (const char* f : kWorkFiles) mwtest::WriteBytes(folder / f, std::vector<unsigned char>(40, 7));
  const pid_t pid = StartProgram(folder / "errors.txt");
  ASSERT_GE(pid, 0);
  ASSERT_TRUE(WaitUntilLoaded(pid));
  EXPECT_TRUE(Catches(pid, GetParam().sig));
  ::kill(pid, GetParam().sig);
  const std::optional<int> status = WaitForEnd(pid, 60000);
  ASSERT_TRUE(status) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  ASSERT_TRUE(fs::exists(folder / "lexaro.ini"));
  EXPECT_EQ(fs::file_size(folder / "lexaro.ini"), 1070u);
  EXPECT_TRUE(fs::exists(folder / ProfileOnDisk("ИГРОК")));
  for (const char* f : kWorkFiles) EXPECT_FALSE(fs::exists(folder / f)) << f;
}

// The real program whose default background cannot be read (a folder in its
// place): the box reaches the error stream, and the program ends by itself,
// with a status that says the start failed and its files written as the
// exit writes them, the same as a normal start and exit wrote them. With the
// picture back it starts and ends as always.
TEST(FailedStart, TheProgramEndsAfterTheBoxWithItsFilesWrittenAndStartsOnceThePictureIsBack) {
  ProgramFolder folder(/*copyPictures=*/true);
  pid_t pid = StartProgram(folder / "errors.txt");
  ASSERT_GE(pid, 0);
  ASSERT_TRUE(WaitUntilLoaded(pid));
  ::kill(pid, SIGTERM);
  std::optional<int> status = WaitForEnd(pid, 60000);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  const std::vector<unsigned char> settings = mwtest::ReadBytes(folder / "lexaro.ini");
  ASSERT_EQ(settings.size(), 1070u);
  fs::remove(folder / ProfileOnDisk("ИГРОК"));

  const fs::path picture = folder / "GRAFIX/lexaro.bmp", kept = picture.string() + ".kept";
  fs::rename(picture, kept);
  fs::create_directory(picture);
  pid = StartProgram(folder / "errors.txt");
  ASSERT_GE(pid, 0);
  status = WaitForEnd(pid, 60000);
  ASSERT_TRUE(status) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_NE(TextOf(folder / "errors.txt").find("lexaro.bmp"), std::string::npos) << TextOf(folder / "errors.txt");
  EXPECT_EQ(mwtest::ReadBytes(folder / "lexaro.ini"), settings);
  EXPECT_TRUE(fs::exists(folder / ProfileOnDisk("ИГРОК")));

  fs::remove(picture);
  fs::rename(kept, picture);
  pid = StartProgram(folder / "errors.txt");
  ASSERT_GE(pid, 0);
  ASSERT_TRUE(WaitUntilLoaded(pid));
  ::kill(pid, SIGTERM);
  status = WaitForEnd(pid, 60000);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// A folder where the game's own file is wanted: no rename can put a file
// there, whoever runs the game (root included).
void Block(const fs::path& file) {
  fs::create_directory(file);
  mwtest::WriteBytes(file / "x", {1});
}

struct NobodyCase {
  const char* name;
  bool fifoSettings;      // lexaro.ini a FIFO: the start-up's error box is open
  bool blockBeforeSignal; // both exit writes fail
  bool signalAgain;       // more signals all through the exit
  std::vector<const char*> errors;
};

class SignalWithNobodyThere : public ::testing::TestWithParam<NobodyCase> {};

// A logout does not wait for anybody: no box stays open after a signal, the
// errors of the exit writes go to the error stream, and more signals do not
// cut the exit short.
TEST_P(SignalWithNobodyThere, TheProgramEndsAtOnceWithTheErrorsOnItsErrorStream) {
  const NobodyCase& c = GetParam();
  ProgramFolder folder;
  const fs::path errors = folder / "errors.txt";
  if (c.fifoSettings) {
    ASSERT_EQ(::mkfifo((folder / "lexaro.ini").c_str(), 0644), 0);
  }
  const pid_t pid = StartProgram(errors, "minimal");
  ASSERT_GE(pid, 0);
  ASSERT_TRUE(WaitUntilLoaded(pid));
  if (c.blockBeforeSignal) {
    Block(folder / "lexaro.ini");
    Block(folder / ProfileOnDisk("ИГРОК"));
  }
  ::kill(pid, SIGTERM);
  const std::optional<int> status =
      WaitForEnd(pid, 20000, [&] { if (c.signalAgain) ::kill(pid, SIGTERM); });
  const std::string text = TextOf(errors);
  ASSERT_TRUE(status) << "the program waited for somebody\n" << text;
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
  // A start that could not read its settings file ends as a failed start
  // and leaves that file as it is.
  EXPECT_EQ(WEXITSTATUS(*status), c.fifoSettings ? 1 : 0);
  for (const char* e : c.errors) EXPECT_NE(text.find(e), std::string::npos) << e << " in\n" << text;
  if (c.fifoSettings) {
    EXPECT_TRUE(fs::is_fifo(folder / "lexaro.ini"));
  } else if (c.errors.empty()) {
    EXPECT_EQ(fs::file_size(folder / "lexaro.ini"), 1070u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignalWithNobodyThere,
    ::testing::Values(
        NobodyCase{"ExitWritesFail", false, true, false,
                   {"File access denied: lexaro.ini.", "File access denied: игрок.ini."}},
        NobodyCase{"StartupErrorBoxOpen", true, false, false, {}},
        NobodyCase{"SignalsAllThroughTheExit", false, false, true, {}}),
    [](const auto& c) { return std::string(c.param.name); });

// A box of the start-up that lets the start go on (the song list cannot be
// written) waits over the splash: a signal then ends the start as a start
// that could not load ends, the files written, since the settings were read.
// Once the list can be written the game starts and leaves as always.
TEST_P(LeavingOnSignal, AtAStartUpBoxTheStartEndsAsAFailedStartWithItsFilesWritten) {
  ProgramFolder folder;
  const fs::path list = folder / "MEDIA/songs.lst";
  Block(list);
  pid_t pid = StartProgram(folder / "errors.txt", "minimal");
  ASSERT_GE(pid, 0);
  const Reap reap{pid};
  // the box waits: a signal the game does not catch there kills it
  ASSERT_TRUE(WaitUntilLoaded(pid, /*anyway=*/true));
  ::kill(pid, GetParam().sig);
  std::optional<int> status = WaitForEnd(pid, 20000);
  ASSERT_TRUE(status) << "the program waited for somebody\n" << TextOf(folder / "errors.txt");
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_EQ(fs::file_size(folder / "lexaro.ini"), 1070u);
  EXPECT_TRUE(fs::exists(folder / ProfileOnDisk("ИГРОК")));
  EXPECT_TRUE(fs::is_directory(list));

  fs::remove_all(list);
  pid = StartProgram(folder / "errors.txt", "minimal");
  ASSERT_GE(pid, 0);
  const Reap reapAgain{pid};
  ASSERT_TRUE(WaitUntilLoaded(pid));
  ::kill(pid, GetParam().sig);
  status = WaitForEnd(pid, 20000);
  ASSERT_TRUE(status && WIFEXITED(*status)) << TextOf(folder / "errors.txt");
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(fs::is_regular_file(list)) << "the list is written at the start";
}

INSTANTIATE_TEST_SUITE_P(Signals, LeavingOnSignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT},
                                           SignalCase{"Hup", SIGHUP}),
                         [](const auto& c) { return std::string(c.param.name); });

bool Installed(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// An X display of its own (Xvfb on a free display number) with openbox
// managing its windows, as a player's desktop does.
class Desktop {
 public:
  explicit Desktop(const fs::path& folder) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    xvfb_ = ::fork();
    if (xvfb_ == 0) {
      ::close(pipeFds[0]);
      const std::string fd = std::to_string(pipeFds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    // Xvfb writes the display number it took once it is ready.
    std::string number;
    for (char c; ::read(pipeFds[0], &c, 1) == 1 && c != '\n';) number += c;
    ::close(pipeFds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    const fs::path ready = folder / "openbox-ready";
    const fs::path config = folder / "openbox-config";  // no player's own key bindings
    fs::create_directories(config);
    openbox_ = ::fork();
    if (openbox_ == 0) {
      ::setenv("DISPLAY", display_.c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      const std::string startup = "touch '" + ready.string() + "'";
      ::execlp("openbox", "openbox", "--startup", startup.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int waited = 0; waited < 20000 && !ready_; waited += 20) {
      ready_ = fs::exists(ready);
      if (!ready_) ::usleep(20000);
    }
  }
  ~Desktop() {
    for (pid_t pid : {openbox_, xvfb_}) {
      if (pid <= 0) continue;
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  bool Ready() const { return ready_; }
  const std::string& Display() const { return display_; }

  // Keys typed on the keyboard, in xdotool's names ("alt+F4").
  void Keys(const std::string& keys) const {
    std::system(("DISPLAY=" + display_ + " xdotool key " + keys).c_str());
    // The game answers a key within its next turn of the message loop;
    // the next key or look comes after it has.
    ::usleep(1000000);
  }
  // What a tool run on this display prints.
  std::string Output(const std::string& command) const {
    std::string out;
    if (FILE* p = ::popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
      ::pclose(p);
    }
    return out;
  }
  // The program's windows that the display shows, as the window manager maps them.
  std::vector<unsigned long> ShownWindowsOf(pid_t pid) const {
    std::vector<unsigned long> ids;
    std::istringstream in(Output("xdotool search --onlyvisible --pid " + std::to_string(pid)));
    for (unsigned long id; in >> id;) ids.push_back(id);
    return ids;
  }
  std::string ShownWindowOf(pid_t pid) const {
    const std::vector<unsigned long> ids = ShownWindowsOf(pid);
    return ids.empty() ? std::string() : std::to_string(ids.front());
  }
  // The windows the window manager stacks, from the bottom up.
  std::vector<unsigned long> Stacking() const {
    std::vector<unsigned long> ids;
    const std::string out = Output("xprop -root -notype _NET_CLIENT_LIST_STACKING");
    for (std::size_t at = out.find("0x"); at != std::string::npos; at = out.find("0x", at + 2))
      ids.push_back(std::stoul(out.substr(at), nullptr, 16));
    return ids;
  }
  // "300x296" for a window of that size.
  std::string SizeOf(unsigned long id) const {
    const std::string out = Output("xdotool getwindowgeometry " + std::to_string(id));
    const std::size_t at = out.find("Geometry: ");
    return at == std::string::npos ? std::string() : out.substr(at + 10, out.find('\n', at) - at - 10);
  }
  // Waits until the program's window shows and has the keyboard.
  bool WaitForWindowOf(pid_t pid) const {
    for (int waited = 0; waited < 60000; waited += 50) {
      const std::string window = ShownWindowOf(pid);
      if (!window.empty())
        return std::system(("DISPLAY=" + display_ + " xdotool windowactivate --sync " + window).c_str()) == 0;
      ::usleep(50000);
    }
    return false;
  }

 private:
  pid_t xvfb_ = -1;
  pid_t openbox_ = -1;
  std::string display_;
  bool ready_ = false;
};

struct WindowManagerCloseCase {
  const char* name;
  const char* opening;  // the key that opens a modal window first, if any
};

class WindowManagerClose : public ::testing::TestWithParam<WindowManagerCloseCase> {};

// The window manager's close (Alt+F4, the title bar's button) twice: the
// window stays with one exit question, and under a modal window a close
// does nothing at all. The question then answers as it always does.
TEST_P(WindowManagerClose, TwoClosesKeepTheWindowAndOneQuestion) {
  for (const char* tool : {"Xvfb", "openbox", "xdotool"})
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed: no desktop to close the window on";
  ProgramFolder folder;
  Desktop desktop(folder.Path());
  ASSERT_TRUE(desktop.Ready()) << "Xvfb and openbox did not start";
  const pid_t pid = StartProgram(folder / "errors.txt", "xcb", desktop.Display());
  ASSERT_GE(pid, 0);
  const Reap reap{pid};
  ASSERT_TRUE(WaitUntilLoaded(pid));
  ASSERT_TRUE(desktop.WaitForWindowOf(pid));
  const char* opening = GetParam().opening;
  if (opening) desktop.Keys(opening);

  desktop.Keys("alt+F4");
  desktop.Keys("alt+F4");
  EXPECT_FALSE(desktop.ShownWindowOf(pid).empty()) << "the window went while the program runs";
  if (opening) {
    // Enter closes the modal window (as its OK); no question was under it.
    desktop.Keys("Return");
    ASSERT_FALSE(WaitForEnd(pid, 1500, {}, false)) << "a question was open over the modal window";
    desktop.Keys("alt+F4");
  }
  // Enter answers the question yes.
  desktop.Keys("Return");
  const std::optional<int> status = WaitForEnd(pid, 20000);
  ASSERT_TRUE(status) << "nothing answered the question\n" << TextOf(folder / "errors.txt");
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  ASSERT_TRUE(fs::exists(folder / "lexaro.ini"));
  EXPECT_EQ(fs::file_size(folder / "lexaro.ini"), 1070u);
  EXPECT_TRUE(fs::exists(folder / ProfileOnDisk("ИГРОК")));
}

struct StartupBoxCase {
  const char* name;
  void (*spoil)(const ProgramFolder& folder);
};

class StartupBoxOnADesktop : public ::testing::TestWithParam<StartupBoxCase> {};

// A box that the start-up raises shows above the splash, which stays on top
// of every plain window: the player sees it and answers it, and the game
// then starts and leaves as ever.
TEST_P(StartupBoxOnADesktop, ShowsAboveTheSplashAndTheGameGoesOnAfterIt) {
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed: no desktop to stack the windows on";
  ProgramFolder folder;
  GetParam().spoil(folder);
  Desktop desktop(folder.Path());
  ASSERT_TRUE(desktop.Ready()) << "Xvfb and openbox did not start";
  const pid_t pid = StartProgram(folder / "errors.txt", "xcb", desktop.Display());
  ASSERT_GE(pid, 0);
  const Reap reap{pid};
  // The splash (its picture's size) and the box beside it.
  unsigned long splash = 0, box = 0;
  for (int waited = 0; waited < 60000 && !(splash && box); waited += 50) {
    splash = box = 0;
    for (unsigned long id : desktop.ShownWindowsOf(pid)) (desktop.SizeOf(id) == "300x296" ? splash : box) = id;
    if (!(splash && box)) ::usleep(50000);
  }
  ASSERT_TRUE(splash && box) << "no box beside the splash\n" << TextOf(folder / "errors.txt");
  ::usleep(500000);  // the window manager has stacked them
  const std::vector<unsigned long> stack = desktop.Stacking();
  const auto place = [&](unsigned long id) { return std::find(stack.begin(), stack.end(), id) - stack.begin(); };
  ASSERT_NE(place(box), static_cast<long>(stack.size())) << "the box is not managed";
  EXPECT_GT(place(box), place(splash)) << "the box is under the splash";

  // What the box tells the window manager: a dialog of one size that belongs
  // to the splash, with a close box only.
  const auto property = [&](unsigned long id, const std::string& name) {
    return desktop.Output("xprop -id " + std::to_string(id) + " " + name);
  };
  EXPECT_NE(property(box, "_NET_WM_WINDOW_TYPE").find("= _NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos)
      << property(box, "_NET_WM_WINDOW_TYPE");
  const std::string sizes = property(box, "WM_NORMAL_HINTS");
  const auto sizeAfter = [&](const std::string& label) {
    const std::size_t at = sizes.find(label);
    if (at == std::string::npos) return std::string("none");
    return sizes.substr(at + label.size(), sizes.find('\n', at) - at - label.size());
  };
  EXPECT_NE(sizeAfter("minimum size: "), "none") << sizes;
  EXPECT_EQ(sizeAfter("minimum size: "), sizeAfter("maximum size: ")) << sizes;
  const std::string owner = property(box, "WM_TRANSIENT_FOR");
  const std::size_t ownerAt = owner.find("0x");
  ASSERT_NE(ownerAt, std::string::npos) << owner;
  EXPECT_EQ(std::stoul(owner.substr(ownerAt), nullptr, 16), splash) << owner;
  // _MOTIF_WM_HINTS: flags, functions, decorations; no "all", no minimise or maximise.
  std::vector<unsigned long> motif;
  const std::string motifText = property(box, "_MOTIF_WM_HINTS");
  for (std::size_t at = motifText.find("0x"); at != std::string::npos; at = motifText.find("0x", at + 2))
    motif.push_back(std::stoul(motifText.substr(at), nullptr, 16));
  ASSERT_GE(motif.size(), 3u) << motifText;
  EXPECT_EQ(motif[1] & (0x1 | 0x8 | 0x10), 0u) << motifText;
  EXPECT_EQ(motif[2] & (0x1 | 0x20 | 0x40), 0u) << motifText;

  // openbox offers a minimise button on every dialog all the same: a box
  // minimised there comes straight back, with the splash, and has the keys.
  std::system(("DISPLAY=" + desktop.Display() + " xdotool windowminimize " + std::to_string(box)).c_str());
  const auto hidden = [&](unsigned long id) {
    return property(id, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") != std::string::npos;
  };
  const auto active = [&] {
    const std::string out = desktop.Output("xprop -root _NET_ACTIVE_WINDOW");
    const std::size_t at = out.find("0x");
    return at == std::string::npos ? 0ul : std::stoul(out.substr(at), nullptr, 16);
  };
  bool back = false;
  for (int waited = 0; waited < 5000 && !back; waited += 100) {
    ::usleep(100000);
    back = !hidden(box) && !hidden(splash) && active() == box;
  }
  EXPECT_TRUE(back) << "box: " << property(box, "_NET_WM_STATE") << "splash: " << property(splash, "_NET_WM_STATE")
                    << "active: " << active();

  // Enter answers the box; the start-up ends with the main window.
  desktop.Keys("Return");
  ASSERT_TRUE(WaitUntilLoaded(pid));
  ASSERT_TRUE(desktop.WaitForWindowOf(pid));
  desktop.Keys("alt+F4");
  desktop.Keys("Return");
  const std::optional<int> status = WaitForEnd(pid, 20000);
  ASSERT_TRUE(status) << "nothing answered the exit question\n" << TextOf(folder / "errors.txt");
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(fs::file_size(folder / "lexaro.ini"), 1070u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupBoxOnADesktop,
    ::testing::Values(StartupBoxCase{"SongListCannotBeWritten",
                                     [](const ProgramFolder& f) {
                                       fs::remove(f / "MEDIA/songs.lst");
                                       Block(f / "MEDIA/songs.lst");
                                     }},
                      StartupBoxCase{"StoredBackgroundCannotBeRead",
                                     [](const ProgramFolder&) {
                                       // the settings name a file that is no picture
                                       const std::string kept = BackgroundFile.str();
                                       BackgroundFile = "lexaro.chm";
                                       WriteSettingsFile();
                                       BackgroundFile = kept;
                                     }}),
    [](const auto& c) { return std::string(c.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, WindowManagerClose,
                         ::testing::Values(WindowManagerCloseCase{"AtTheStartMenu", nullptr},
                                           WindowManagerCloseCase{"UnderTheSettingsWindow", "F9"}),
                         [](const auto& c) { return std::string(c.param.name); });

// A signal that comes while a modal window is open (here the exit question
// itself) ends that window and the game all the same.
TEST(ShutdownDeathTest, SignalWhileTheExitQuestionIsOpenLeavesAsItsYesWould) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool ok = false;
        {
          ProgramFolder folder;
          mwtest::StartGame();
          Players[1].Name = rtl::Ansi("ВАСЯ");
          int shown = 0;
          vcl::SetModalHook([&shown](vcl::TForm&) {
            ++shown;
            ::kill(::getpid(), SIGTERM);
          });
          // should the signal go unheard
          QTimer::singleShot(30000, [] { std::_Exit(3); });
          QTimer::singleShot(0, [] { ClickExit(); });
          vcl::Application->Run();
          ok = shown == 1 && MainScreen == nullptr && fs::file_size(folder / "lexaro.ini") == 1070 &&
               fs::exists(folder / ProfileOnDisk("ВАСЯ"));
        }
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
