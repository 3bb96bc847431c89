// Every account may play from the program folder: what the build put there is
// readable by all, programs and folders can be entered or run by all, and no
// one but the owner can change anything. The files the game itself writes
// while it is played are the player's and are left out.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramDir = LEXARO_PROGRAM_DIR;

// Files the game writes at run time, by their place in the folder.
bool WrittenByTheGame(const std::string& relative) {
  static const std::regex kGameFiles(
      R"((.*\.ini|save[0-9]+\.00[1-3]|~[a-z]+\.tmp|diction\.user\.(add|del)\.txt|)"
      R"(MEDIA/songs\.lst|DICT/diction\.(28|29))(\.~[A-Za-z0-9]{6})?)",
      std::regex::icase);
  return std::regex_match(relative, kGameFiles);
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

TEST(ProgramFolder, EveryAccountCanReadAndRunWhatTheBuildWrote) {
  ASSERT_TRUE(fs::is_directory(kProgramDir));
  std::vector<fs::path> entries{kProgramDir};
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(kProgramDir)) entries.push_back(e.path());
  int files = 0, programs = 0, folders = 0;
  for (const fs::path& p : entries) {
    const std::string relative = p == kProgramDir ? std::string(".") : fs::relative(p, kProgramDir).string();
    if (WrittenByTheGame(relative)) continue;
    SCOPED_TRACE(relative);
    const mode_t mode = ModeOf(p);
    ASSERT_FALSE(S_ISLNK(mode)) << "the build makes no links";
    ASSERT_TRUE(S_ISDIR(mode) || S_ISREG(mode)) << "only folders and files";
    const bool runnable = S_ISDIR(mode) || (mode & S_IXUSR) != 0;
    const mode_t want = runnable ? 0755 : 0644;
    EXPECT_EQ(mode & 0755, want) << std::oct << "mode " << (mode & 07777);
    EXPECT_EQ(mode & 0022, 0u) << std::oct << "mode " << (mode & 07777) << ": others may change it";
    (S_ISDIR(mode) ? folders : runnable ? programs : files) += 1;
  }
  // The folder holds what a player needs: the two programs, the data folders
  // and their files, pictures among them.
  EXPECT_GE(programs, 2);
  EXPECT_GE(folders, 5);
  EXPECT_TRUE(fs::exists(kProgramDir / "GRAFIX" / "ANIMATIO" / "Z_Button.gif"));
}

// The game's own writer of whole files: a new file gets the umask's mode, a
// replaced file keeps the mode it had.
TEST(ProgramFolder, AtomicWriterKeepsOrGivesTheUsualMode) {
  char dir[] = "/tmp/lexaro-modes-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const mode_t oldMask = ::umask(022);
  struct Case { const char* name; int before; mode_t after; };
  for (const Case& c : {Case{"new.ini", -1, 0644}, Case{"shared.ini", 0644, 0644},
                        Case{"private.ini", 0600, 0600}, Case{"group.ini", 0664, 0664}}) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(dir) + "/" + c.name;
    if (c.before >= 0) {
      std::ofstream(path) << "old";
      ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.before)), 0);
    }
    rtl::WriteFileAtomic(path, {'n', 'e', 'w'});
    EXPECT_EQ(ModeOf(path) & 07777, c.after) << std::oct << (ModeOf(path) & 07777);
    std::ifstream in(path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
  }
  ::umask(oldMask);
  fs::remove_all(dir);
}

}  // namespace
