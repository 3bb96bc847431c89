// The tool that turns the word list into the DICT files, on small lists.
#include "data/dict/DictBuild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every test program of ours runs headless without outside set-up.
const bool kEnvironment = [] {
    // The initialiser of this namespace-scope constant sets these variables before main starts, so
    // they are in place before a test body runs. The last argument, 1, overrides a value the
    // caller's shell already had.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path xdg = fs::temp_directory_path() / "lexaro-dict-tests-xdg";
    fs::create_directories(xdg);
    // XDG_RUNTIME_DIR must belong to its user alone, mode 0700; replace also resets the mode of a
    // folder left by an earlier run.
    fs::permissions(xdg, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
    return true;
}();

// Binary mode keeps CR LF intact for exact comparison. A file that can't be opened also reads as
// "", so emptiness is checked with file_size, which throws if the file is absent.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X in place, hence a modifiable string instead of a literal.
        std::string pattern = (fs::temp_directory_path() / "lexaro-dict-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // The error_code overload reports failure without throwing, which would end the program from a
    // destructor.
    ~TempDir() { std::error_code ec; fs::remove_all(path_, ec); }
    const fs::path& path() const { return path_; }
private:
    fs::path path_;
};

TEST(DictBuild, WritesLetterCodedFilesByFirstLetter) {
    // КОТ=О goes to file 11 (К), АЯ to 1, ЯК=ИД to 32; lines keep list order.
    const auto lines = dict::ParseWordList("КОТ=О\nАЯ\nЯК=ИД\nКИТ\n");
    TempDir dir;
    dict::WriteDictionary(lines, dir.path() / "DICT");

    // А is 0x80 and the codes follow the alphabet without Ё, so a file's number is its first code
    // minus 127: К is 0x8A, 138 - 127 = 11.
    EXPECT_EQ(ReadBytes(dir.path() / "DICT/diction.11"), "\x8A\x8E\x92=\x8E\r\n\x8A\x88\x92\r\n");
    EXPECT_EQ(ReadBytes(dir.path() / "DICT/diction.1"), "\x80\x9F\r\n");
    EXPECT_EQ(ReadBytes(dir.path() / "DICT/diction.32"), "\x9F\x8A=\x88\x84\r\n");
    // Letters without words still get an empty file. Numbers 28 and 29 would be Ы and Ь, which
    // can't begin a word; they hold the user's lists and aren't created here.
    for (int n = 1; n <= 32; ++n) {
        const fs::path f = dir.path() / "DICT" / dict::DictionaryFileName(n);
        EXPECT_EQ(fs::exists(f), n != 28 && n != 29) << f;
    }
    EXPECT_EQ(fs::file_size(dir.path() / "DICT/diction.27"), 0u);
    EXPECT_EQ(fs::file_size(dir.path() / "DICT/diction.2"), 0u);
}

TEST(DictBuild, RebuildReplacesOurFilesAndKeepsTheUsersLists) {
    TempDir dir;
    const fs::path dictDir = dir.path() / "DICT";
    dict::WriteDictionary(dict::ParseWordList("КОТ\nКИТ\n"), dictDir);
    { std::ofstream(dictDir / "diction.28", std::ios::binary) << "\x8A\x8E\x8C\r\n"; }
    { std::ofstream(dictDir / "diction.29", std::ios::binary) << "\x8A\x88\x92\r\n"; }

    dict::WriteDictionary(dict::ParseWordList("КОМ\n"), dictDir);
    // КОТ and КИТ from the first build must be gone: writing replaces a file and doesn't append.
    EXPECT_EQ(ReadBytes(dictDir / "diction.11"), "\x8A\x8E\x8C\r\n");
    EXPECT_EQ(ReadBytes(dictDir / "diction.28"), "\x8A\x8E\x8C\r\n");
    EXPECT_EQ(ReadBytes(dictDir / "diction.29"), "\x8A\x88\x92\r\n");
    for (const auto& e : fs::directory_iterator(dictDir))
        EXPECT_NE(e.path().extension(), ".new") << "temporary file left behind";
}

TEST(DictBuild, AcceptsLongestWordAllMarksAndCrLfList) {
    // 15 letters, a stock letter and all five themes; the list may carry CR LF.
    const auto lines = dict::ParseWordList("ВОДОНАГРЕВАТЕЛЬ=ИНХМДЗ\r\nЭХО\r\n");
    // The parsed lines are indexed by file number, so В is at 3 and Э at 30.
    ASSERT_EQ(lines[3].size(), 1u);
    EXPECT_EQ(lines[3][0], "\x82\x8E\x84\x8E\x8D\x80\x83\x90\x85\x82\x80\x92\x85\x8B\x9C"
                           "=\x88\x8D\x95\x8C\x84\x87");
    ASSERT_EQ(lines[30].size(), 1u);
    EXPECT_EQ(lines[30][0], "\x9D\x95\x8E");
}

struct BadList {
    const char* text;
    // Counted from 1; for a repeated word it is the later line, even when the marks differ.
    int line;
    const char* message;  // a fragment of the message
};

// GoogleTest finds this by argument type and prints the list text for a failing case.
void PrintTo(const BadList& c, std::ostream* os) { *os << c.text; }

class DictBuildRefuses : public ::testing::TestWithParam<BadList> {};

TEST_P(DictBuildRefuses, FaultyListWithItsLineNumber) {
    const BadList& c = GetParam();
    try {
        dict::ParseWordList(c.text);
        FAIL() << "accepted: " << c.text;
    } catch (const dict::ListError& e) {
        EXPECT_EQ(e.line(), c.line) << c.text;
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// The fragment shows which rule fired. The list with 20 marks also repeats letters, yet must be
// refused for its length, so that check has to come before the one for duplicates.
INSTANTIATE_TEST_SUITE_P(Lines, DictBuildRefuses, ::testing::Values(
    BadList{"КОТ\nЁЖ\n", 2, "Ё"},
    BadList{"КОТ\nкот\n", 2, "upper-case"},
    BadList{"KOT\n", 1, "upper-case"},                 // Latin look-alikes
    BadList{"КОТ-ИК\n", 1, "upper-case"},
    BadList{"К\n", 1, "2 to 15"},
    BadList{"ЭЛЕКТРОСВАРЩИЦАМ\n", 1, "2 to 15"},       // 16 letters
    BadList{"ЪЕР\n", 1, "Ъ, Ы or Ь"},
    BadList{"ЫХ\n", 1, "Ъ, Ы or Ь"},
    BadList{"ЬЕ\n", 1, "Ъ, Ы or Ь"},
    BadList{"КОТ\n\nКИТ\n", 2, "empty"},
    BadList{"КОТ=\n", 1, "without marks"},
    BadList{"КОТ=Q\n", 1, "unknown mark"},
    BadList{"КОТ=А\n", 1, "unknown mark"},
    BadList{"КОТ=О=\n", 1, "unknown mark"},
    BadList{"КОТ=ХО\n", 1, "right after"},             // the stock letter must lead
    BadList{"КОТ=ОИ\n", 1, "right after"},
    BadList{"КОТ=ОХХ\n", 1, "twice"},
    BadList{"КОТ=О\nКИТ\nКОТ=И\n", 3, "twice"},
    BadList{"КОТ=ИНХМДЗНХМДЗНХМДЗНХМД\n", 1, "more marks"},
    BadList{"К\xff\xfeОТ\n", 1, "UTF-8"}));

}  // namespace
