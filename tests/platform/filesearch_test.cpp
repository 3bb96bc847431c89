/*
 * Runs a table of names and masks through the matcher, then searches real files in a temporary
 * folder. The masks in the folder tests are relative, so the fixture makes that folder current
 * before each test and goes back to the old one before deleting it. Results are compared as
 * ordered lists, which fixes the sort order along with the contents.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/FileSearch.h"

namespace fs = std::filesystem;

namespace {

const bool kTestEnvironment = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // mkdtemp writes the final name over the X's, so it needs a writable array and not a string
    // literal.
    static char dir[] = "/tmp/lexaro-xdg.XXXXXX";  // mkdtemp makes it 0700
    if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 1);
  }
  return true;
}();

struct MaskCase {
  const char* name;
  const char* mask;
  bool matches;
};

// GoogleTest finds this overload by argument type and uses it to print a parameter, which would
// otherwise show as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name << " ~ " << c.mask; }

class Mask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Mask, Matches) {
  EXPECT_EQ(rtl::MatchesMask(GetParam().name, GetParam().mask), GetParam().matches)
      << GetParam().name << " against " << GetParam().mask;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mask,
    ::testing::Values(
        // "?" is one character or none before the dot
        MaskCase{"save0.001", "save???.*", true}, MaskCase{"save105.003", "save???.*", true},
        MaskCase{"save12.002", "save???.*", true}, MaskCase{"save.bak", "save???.*", true},
        MaskCase{"save1234.001", "save???.*", false}, MaskCase{"save1", "save???.*", true},
        MaskCase{"saved.txt", "save???.*", true}, MaskCase{"sav0.001", "save???.*", false},
        MaskCase{"xsave0.001", "save???.*", false}, MaskCase{"SAVE0.001", "save???.*", true},
        MaskCase{"a.b", "?.?", true}, MaskCase{"ab.b", "?.?", false}, MaskCase{"sve", "s?ve", false},
        // "*" is any run; ".*" also takes a name without a dot
        MaskCase{"README", "*.*", true}, MaskCase{"a.b.c", "*.*", true}, MaskCase{"..", "*", true},
        MaskCase{"song.MID", "*.mid", true}, MaskCase{"song.midi", "*.mid", false},
        MaskCase{"song", "*.mid", false}, MaskCase{"x.mid.mp3", "*.mid", false},
        MaskCase{"Yant1.BMP", "*.bmp", true}, MaskCase{"", "*", true}, MaskCase{"a", "", false},
        // letter case of Windows-1251 names
        MaskCase{"\xC8\xC3\xD0\xCE\xCA.ini", "\xE8\xE3\xF0\xEE\xEA.*", true}),
    [](const ::testing::TestParamInfo<MaskCase>& p) { return "case" + std::to_string(p.index); });

class FindFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/filesearch-test.XXXXXX";
    // A fatal failure here skips the test body, so no files are made in the folder the program was
    // started from.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leave the folder before deleting it, or the next SetUp would have no valid current folder to
    // save.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void File(const fs::path& p, std::size_t size) {
    // The temporary stream closes at the end of the statement, so the full size is on disk before
    // a search runs.
    std::ofstream(p, std::ios::binary) << std::string(size, 'x');
  }
  static std::vector<std::string> Names(const std::vector<rtl::TSearchRec>& found) {
    std::vector<std::string> names;
    for (const auto& f : found) names.push_back(f.Name);
    return names;
  }
  fs::path dir_, old_;
};

TEST_F(FindFilesTest, OrdinaryFilesOfTheCurrentFolder) {
  File("save0.001", 70064);
  File("save105.003", 10);
  File("save1234.001", 1);
  File(".save1.001", 1);  // hidden
  fs::create_directory("save9.001");
  auto found = rtl::FindFiles("save???.*", 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"save0.001", "save105.003"}));
  // Stops the test before found[0] is read from an empty result.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Size, 70064u);
  EXPECT_TRUE(found[0].Attr & rtl::faArchive);
  EXPECT_FALSE(found[0].Attr & rtl::faDirectory);

  // Attributes add to the ordinary files instead of selecting among them: faHidden brings in the
  // dot file, and faAnyFile the folder as well. The order is by byte, not by number, so
  // "save1234.001" comes before "save9.001".
  EXPECT_EQ(Names(rtl::FindFiles("*.001", 0)), (std::vector<std::string>{"save0.001", "save1234.001"}));
  EXPECT_EQ(Names(rtl::FindFiles("*.001", rtl::faHidden)),
            (std::vector<std::string>{".save1.001", "save0.001", "save1234.001"}));
  EXPECT_EQ(Names(rtl::FindFiles("*.001", rtl::faAnyFile)),
            (std::vector<std::string>{".save1.001", "save0.001", "save1234.001", "save9.001"}));
}

TEST_F(FindFilesTest, FoldersAreListedOnlyWhenAskedFor) {
  fs::create_directories("grafix/Players/Sub");
  File("grafix/Players/Yant1.bmp", 3);
  File("grafix/Players/pc1.BMP", 3);
  File("grafix/Players/Sub/deep.bmp", 3);

  // the folder part is matched without regard to case, "\" as the game writes it
  EXPECT_EQ(Names(rtl::FindFiles("GRAFIX\\PLAYERS\\*.bmp", 0)), (std::vector<std::string>{"Yant1.bmp", "pc1.BMP"}));
  // Capitals sort before small letters, which puts "Sub" at index 2, after the two dot entries.
  // "deep.bmp" is missing because the search does not go down into folders.
  auto all = rtl::FindFiles("GRAFIX\\PLAYERS\\*", rtl::faDirectory);
  EXPECT_EQ(Names(all), (std::vector<std::string>{".", "..", "Sub", "Yant1.bmp", "pc1.BMP"}));
  EXPECT_EQ(all[2].Attr & rtl::faDirectory, rtl::faDirectory);
  EXPECT_EQ(all[2].Size, 0u);
  EXPECT_TRUE(rtl::FindFiles("GRAFIX\\NOWHERE\\*.*", rtl::faAnyFile).empty());
  EXPECT_EQ(Names(rtl::FindFiles("grafix/players/sub/*.*", rtl::faAnyFile)),
            (std::vector<std::string>{".", "..", "deep.bmp"}));
}

}  // namespace
