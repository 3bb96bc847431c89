// Game file names, typed files of records, text files and whole-file writes,
// each in a fresh temporary folder that is the current folder during the test.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileSearch.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"

namespace fs = std::filesystem;

namespace {

// A disk path (UTF-8, '/') as the game writes it: Windows-1251 and '\'.
std::string GameName(const std::string& disk) {
    std::string name = rtl::Ansi(disk);
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

class RtlFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "lexaro-rtl-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        // give back write rights taken away by a test, then remove everything
        for (auto& e : fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    static void Put(const fs::path& p, const std::string& bytes) {
        if (p.has_parent_path()) fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string Get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    static bool IsRoot() { return ::geteuid() == 0; }

    // the error code a call raises, 0 when it raises none
    template <class F>
    static int CodeOf(F f) {
        try {
            f();
        } catch (const rtl::EInOutError& e) {
            return e.ErrorCode;
        }
        return 0;
    }

    fs::path dir_, old_;
};

// ---------------------------------------------------------------- names

TEST_F(RtlFiles, NamesResolveWithoutRegardToCase) {
    Put("grafix/ANIMATIO/X.bmp", "x");
    Put("DICT/diction.27", "");
    struct Case {
        const char* game;
        const char* disk;
    } cases[] = {
        {"GRAFIX\\Animatio\\x.BMP", "grafix/ANIMATIO/X.bmp"},
        {"grafix/animatio/X.bmp", "grafix/ANIMATIO/X.bmp"},
        {"GRAFIX\\ANIMATIO\\new.gif", "grafix/ANIMATIO/new.gif"},   // missing last part kept as given
        {"GRAFIX\\Players\\a\\B.bmp", "grafix/Players/a/B.bmp"},    // everything after a missing part kept
        {"dict\\DICTION.27", "DICT/diction.27"},
        {"DICT\\\\diction.27", "DICT/diction.27"},                   // doubled separator
        {".\\Dict\\..\\dict\\diction.27", "./DICT/../DICT/diction.27"},
        {"GRAFIX\\", "grafix/"},                                     // trailing separator kept
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::ResolveName(c.game), c.disk) << c.game;

    const std::string abs = dir_.string();
    EXPECT_EQ(rtl::ResolveName(abs + "\\GRAFIX\\animatio\\X.BMP"), abs + "/grafix/ANIMATIO/X.bmp");
    EXPECT_TRUE(rtl::FileExists("Grafix\\Animatio\\X.bmp"));
    EXPECT_FALSE(rtl::FileExists("Grafix\\Animatio"));
    EXPECT_TRUE(rtl::DirectoryExists("GRAFIX\\ANIMATIO\\"));
    EXPECT_FALSE(rtl::DirectoryExists("GRAFIX\\ANIMATIO\\x.bmp"));
}

TEST_F(RtlFiles, ExactCaseWinsOverOtherMatches) {
    Put("Song.mid", "1");
    Put("SONG.MID", "2");
    Put("song.mid", "3");
    EXPECT_EQ(rtl::ResolveName("song.mid"), "song.mid");
    EXPECT_EQ(rtl::ResolveName("SONG.MID"), "SONG.MID");
    EXPECT_EQ(rtl::ResolveName("Song.MID"), "SONG.MID");  // first match in name order
}

TEST_F(RtlFiles, CyrillicGameNamesMeetUtf8NamesOnDisk) {
    Put("Игрок.ini", "profile");
    const std::string game = rtl::Ansi("ИГРОК.INI");
    EXPECT_EQ(rtl::ResolveName(game), "Игрок.ini");
    EXPECT_EQ(rtl::ReadWholeFile(game), Bytes("profile"));
    EXPECT_EQ(rtl::ResolveName(rtl::Ansi("ЁЖИК.ini")), "ЁЖИК.ini");  // a new file gets a UTF-8 name
    EXPECT_EQ(rtl::DiskToGameName("Игрок.ini"), rtl::Ansi("Игрок.ini"));

    // a name on disk in raw Windows-1251 bytes (not UTF-8) is found as well
    Put(rtl::Ansi("Пёс.ini"), "raw");
    EXPECT_EQ(rtl::ResolveName(rtl::Ansi("ПЁС.INI")), rtl::Ansi("Пёс.ini"));
    // a UTF-8 name the code page cannot spell is shown with '?' for what it
    // lacks, and that shown name comes back to the file
    Put("日本.txt", "cjk");
    const std::string shown = rtl::DiskToGameName("日本.txt");
    EXPECT_EQ(shown.substr(0, 3), "??~");
    EXPECT_EQ(rtl::ResolveName(rtl::AnsiLowerCase(shown)), "日本.txt");
    EXPECT_EQ(rtl::ReadWholeFile(shown), Bytes("cjk"));
}

TEST_F(RtlFiles, ShownNamesOfUnspellableFilesComeBackToThem) {
    // Kazakh letters lack a code: "Әнші.mid" is shown as "?нші.mid" ("і" has one)
    Put("MEDIA/Әнші.mid", "song");
    Put("MEDIA/?x.mid", "literal");
    Put("MEDIA/Әx.mid", "loose");
    // its tag goes before the extension; the bare form is what older
    // settings hold, and finds the file while it is the one shown so
    const std::string tagged = rtl::DiskToGameName("Әнші.mid");
    EXPECT_EQ(tagged.substr(0, 5), rtl::Ansi("?нші~"));
    EXPECT_EQ(tagged.substr(tagged.size() - 4), ".mid");
    EXPECT_EQ(rtl::ResolveName("MEDIA\\" + tagged), "MEDIA/Әнші.mid");
    struct Case {
        const char* game;  // UTF-8 here, turned into the game's code page
        const char* disk;
    } cases[] = {
        {"MEDIA\\?нші.mid", "MEDIA/Әнші.mid"},
        {"media\\?НШІ.MID", "MEDIA/Әнші.mid"},  // without regard to case, as every name
        {"MEDIA\\?x.mid", "MEDIA/?x.mid"},      // a name that holds '?' itself goes first
        {"MEDIA\\??.mid", "MEDIA/??.mid"},      // no such file: kept as given
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::ResolveName(rtl::Ansi(c.game)), c.disk) << c.game;
    rtl::TextFile t;
    t.Assign(rtl::Ansi("MEDIA\\?нші.mid"));
    t.Reset();
    std::string line;
    t.ReadLn(line);
    EXPECT_EQ(line, "song");
}

TEST_F(RtlFiles, UnspellableNamesShownAlikeEachKeepANameOfTheirOwn) {
    const auto listed = [] {
        std::vector<std::string> names;
        for (const rtl::TSearchRec& r : rtl::FindFiles("MEDIA\\*.*", 0)) names.push_back(r.Name);
        return names;
    };
    // What each listed name reads ("" for a name that finds no file).
    const auto reads = [](const std::string& name) {
        const std::string game = "MEDIA\\" + name;
        if (!rtl::FileExists(game)) return std::string();
        const std::vector<std::uint8_t> b = rtl::ReadWholeFile(game);
        return std::string(b.begin(), b.end());
    };
    Put("MEDIA/日本.mid", "japan");
    Put("MEDIA/中国.mid", "china");
    Put("MEDIA/Ab.mid", "plain");
    const std::vector<std::string> before = listed();
    ASSERT_EQ(before.size(), 3u);
    std::map<std::string, std::string> names;  // content -> name
    for (const std::string& n : before) names[reads(n)] = n;
    ASSERT_EQ(names.size(), 3u) << "each name reads a file of its own";
    EXPECT_EQ(names["plain"], "Ab.mid") << "a name the code page spells is shown as it is";
    EXPECT_EQ(names["japan"].substr(0, 3), "??~");
    EXPECT_EQ(names["china"].substr(0, 3), "??~");
    EXPECT_EQ(reads(rtl::AnsiLowerCase(names["china"])), "china") << "without regard to case";
    // The names this build's predecessors gave find nothing: not another song.
    for (const char* old : {"??~1.mid", "??~2.mid", "??.mid"}) EXPECT_EQ(reads(old), "") << old;

    // Files added, a rewrite beside them, one deleted and one renamed: every
    // other name stays with its file.
    Put("MEDIA/韓国人.MID", "korea");
    rtl::WriteFileAtomic("MEDIA\\songs.lst", Bytes("list"));
    fs::remove(dir_ / "MEDIA/Ab.mid");
    for (const char* c : {"japan", "china"}) EXPECT_EQ(reads(names[c]), c);
    fs::rename(dir_ / "MEDIA/日本.mid", dir_ / "MEDIA/日本語.mid");
    EXPECT_EQ(reads(names["japan"]), "");
    EXPECT_EQ(reads(names["china"]), "china");
    const std::vector<std::string> now = listed();
    EXPECT_EQ(std::count(now.begin(), now.end(), names["china"]), 1);
    // Alone now in being shown "??.mid", the one left takes the bare form too.
    EXPECT_EQ(reads("??.mid"), "china");

    // Two names whose short tags are the same: each shows a longer one of its
    // own, and the short one finds neither.
    Put("MEDIA/日放.mid", "fang");
    Put("MEDIA/日炜.mid", "wei");
    std::vector<std::string> longer;
    for (const std::string& n : listed())
        if (n.size() > 20) longer.push_back(n);
    ASSERT_EQ(longer.size(), 2u);
    EXPECT_EQ(longer[0].substr(0, 9), longer[1].substr(0, 9)) << "the same short tag";
    EXPECT_EQ((std::set<std::string>{reads(longer[0]), reads(longer[1])}), (std::set<std::string>{"fang", "wei"}));
    EXPECT_EQ(reads(longer[0].substr(0, 9) + ".mid"), "");
    EXPECT_EQ(reads(names["china"]), "china");
}

TEST_F(RtlFiles, TheProgramFolderIsReachedWhateverItsNameAndLength) {
    // Two folders with the same shown name ("?"), the program folder second in
    // name order, and a path far longer than 255 bytes below it.
    const fs::path sibling = dir_ / "Ң", program = dir_ / "Ә" / std::string(120, 'a') / std::string(120, 'b') / "josé";
    Put(sibling / "GRAFIX/lexaro.bmp", "wrong");
    Put(program / "GRAFIX/lexaro.bmp", "right");
    fs::current_path(program);
    const std::string appDir = rtl::TakeProgramFolder();
    fs::current_path(dir_);
    // Each name the code page cannot spell carries its tag.
    const std::string base = GameName(dir_.string()) + "\\";
    EXPECT_EQ(appDir.substr(0, base.size() + 2), base + "?~");
    const std::string deep = "\\" + std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\jos?~";
    EXPECT_NE(appDir.find(deep), std::string::npos) << appDir;
    EXPECT_GT(appDir.size(), 255u);

    EXPECT_EQ(rtl::ResolveName(appDir + "\\GRAFIX\\lexaro.bmp"), (program / "GRAFIX/lexaro.bmp").string());
    EXPECT_EQ(rtl::ReadWholeFile(appDir + "\\grafix\\LEXARO.BMP"), Bytes("right"));
    EXPECT_TRUE(rtl::DirectoryExists(appDir));
    EXPECT_TRUE(rtl::SetCurrentDir(appDir));
    EXPECT_EQ(fs::current_path(), program);
    rtl::WriteFileAtomic(appDir + "\\lexaro.ini", Bytes("settings"));
    EXPECT_EQ(Get(program / "lexaro.ini"), "settings");
    // A name that only begins with the same letters is looked up like any
    // other: its folders are found by their tags, never the sibling shown
    // alike, and its last name, found nowhere, is kept as given.
    const std::string last = appDir.substr(appDir.rfind('\\') + 1);
    EXPECT_EQ(rtl::ResolveName(appDir + "x\\lexaro.ini"),
              (program.parent_path() / (rtl::Cp1251ToUtf8(last) + "x") / "lexaro.ini").string());
    // A name inside the folder, as the file dialog gives it, is cut to its
    // name there; any other is kept whole.
    const struct {
        std::string given, kept;
    } relative[] = {
        {appDir + "\\GRAFIX\\HallFame.bmp", "GRAFIX\\HallFame.bmp"},
        {appDir + "/GRAFIX/HallFame.bmp", "GRAFIX/HallFame.bmp"},
        {appDir + "x\\lexaro.bmp", appDir + "x\\lexaro.bmp"},
        {GameName(sibling.string()) + "\\GRAFIX\\lexaro.bmp", GameName(sibling.string()) + "\\GRAFIX\\lexaro.bmp"},
        {"GRAFIX\\lexaro.bmp", "GRAFIX\\lexaro.bmp"},
        {appDir, appDir},
    };
    for (const auto& c : relative) EXPECT_EQ(rtl::ProgramRelativeName(c.given), c.kept) << c.given;
    fs::current_path(dir_);
}

TEST_F(RtlFiles, CurrentDirectoryIsAGameName) {
    fs::create_directories("Папка/Sub");
    EXPECT_TRUE(rtl::SetCurrentDir(rtl::Ansi("ПАПКА\\sub")));
    EXPECT_EQ(rtl::GetCurrentDir(), GameName(dir_.string() + "/Папка/Sub"));
    EXPECT_FALSE(rtl::SetCurrentDir("nowhere"));
    EXPECT_TRUE(rtl::SetCurrentDir(rtl::Ansi("..\\..")));
    EXPECT_EQ(fs::current_path(), dir_);
}

TEST(RtlNames, SplitAndJoinGameNames) {
    struct Case {
        const char* name;
        const char* file;
        const char* path;
        const char* ext;
    } cases[] = {
        {"GRAFIX\\X-Logo.bmp", "X-Logo.bmp", "GRAFIX\\", ".bmp"},
        {"/home/a/MEDIA\\song.MID", "song.MID", "/home/a/MEDIA\\", ".MID"},
        {"README", "README", "", ""},
        {"DICT\\diction.27", "diction.27", "DICT\\", ".27"},
        {"dir.d\\noext", "noext", "dir.d\\", ""},
        {"MEDIA\\", "", "MEDIA\\", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(rtl::ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(rtl::ExtractFileExt(c.name), c.ext) << c.name;
    }
    EXPECT_EQ(rtl::ChangeFileExt("GRAFIX\\PLAYERS\\boy.bmp", ""), "GRAFIX\\PLAYERS\\boy");
    EXPECT_EQ(rtl::ChangeFileExt("dir.d\\name", ".ini"), "dir.d\\name.ini");
    EXPECT_EQ(rtl::ChangeFileExt("a.b.c", ".d"), "a.b.d");
    EXPECT_EQ(rtl::IncludeTrailingBackslash("C:\\Lexaro"), "C:\\Lexaro\\");
    EXPECT_EQ(rtl::IncludeTrailingBackslash("/work/"), "/work/");
    EXPECT_EQ(rtl::IncludeTrailingBackslash(""), "\\");
    EXPECT_EQ(rtl::ExcludeTrailingBackslash("MEDIA\\"), "MEDIA");
}

TEST_F(RtlFiles, FileOperationsTakeGameNames) {
    Put("DICT/diction.27", "template");
    EXPECT_EQ(rtl::FileSizeOf("dict\\DICTION.27"), 8);
    EXPECT_EQ(rtl::FileSizeOf("dict\\diction.28"), -1);
    EXPECT_EQ(rtl::FileSizeOf("dict"), -1);

    // copying as start-up does for the side files
    EXPECT_TRUE(rtl::CopyFile("DICT\\diction.27", "Dict\\diction.28", true));
    EXPECT_EQ(Get("DICT/diction.28"), "template");
    Put("DICT/diction.28", "user words");
    EXPECT_FALSE(rtl::CopyFile("DICT\\diction.27", "DICT\\DICTION.28", true));
    EXPECT_EQ(Get("DICT/diction.28"), "user words");
    EXPECT_TRUE(rtl::CopyFile("DICT\\diction.27", "DICT\\DICTION.28", false));
    EXPECT_EQ(Get("DICT/diction.28"), "template");
    EXPECT_FALSE(rtl::CopyFile("DICT\\missing", "DICT\\x", false));
    EXPECT_FALSE(rtl::FileExists("DICT\\x"));
    EXPECT_FALSE(rtl::CopyFile("DICT\\diction.27", "NoFolder\\x", false));

    // renaming never replaces another file
    Put("a.txt", "a");
    Put("b.txt", "b");
    EXPECT_FALSE(rtl::RenameFile("A.TXT", "B.txt"));
    EXPECT_EQ(Get("b.txt"), "b");
    EXPECT_TRUE(rtl::RenameFile("A.TXT", "c.txt"));
    EXPECT_EQ(Get("c.txt"), "a");
    EXPECT_FALSE(fs::exists("a.txt"));
    EXPECT_TRUE(rtl::RenameFile("c.txt", "C.TXT"));  // a change of case alone
    EXPECT_TRUE(fs::exists("C.TXT"));
    EXPECT_FALSE(fs::exists("c.txt"));
    EXPECT_FALSE(rtl::RenameFile("missing", "d.txt"));

    EXPECT_TRUE(rtl::DeleteFile("b.TXT"));
    EXPECT_FALSE(fs::exists("b.txt"));
    EXPECT_FALSE(rtl::DeleteFile("b.txt"));
    EXPECT_FALSE(rtl::DeleteFile("DICT"));
    EXPECT_TRUE(fs::exists("DICT"));
}

TEST_F(RtlFiles, ForceDirectoriesReusesFoldersOfAnyCase) {
    fs::create_directories("GRAFIX");
    EXPECT_TRUE(rtl::ForceDirectories("grafix\\Players\\Extra"));
    EXPECT_TRUE(fs::is_directory("GRAFIX/Players/Extra"));
    EXPECT_FALSE(fs::exists("grafix"));
    EXPECT_TRUE(rtl::ForceDirectories("GRAFIX\\PLAYERS\\"));
    EXPECT_FALSE(fs::exists("GRAFIX/PLAYERS"));
    EXPECT_TRUE(rtl::ForceDirectories((dir_ / "abs/one").string()));
    EXPECT_TRUE(fs::is_directory(dir_ / "abs/one"));
    Put("file", "x");
    EXPECT_FALSE(rtl::ForceDirectories("file\\sub"));
    EXPECT_FALSE(rtl::ForceDirectories(""));
}

// ---------------------------------------------------------------- errors

TEST_F(RtlFiles, ErrorsNameTheFileAndCarryTheClassicCodes) {
    fs::create_directories("DICT");
    rtl::TextFile t;
    t.Assign("DICT\\diction.5");
    try {
        t.Reset();
        FAIL() << "no error raised";
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 2);
        // as the game's other boxes write its names
        EXPECT_STREQ(e.what(), "File not found: DICT\\diction.5");
        EXPECT_EQ(e.FileName, "DICT\\diction.5");
    }
    t.Assign("NODICT\\diction.5");
    EXPECT_EQ(CodeOf([&] { t.Reset(); }), 3);
    t.Assign("DICT");
    EXPECT_EQ(CodeOf([&] { t.Reset(); }), 5);
    EXPECT_EQ(CodeOf([&] { t.Rewrite(); }), 5);
    EXPECT_EQ(CodeOf([] { rtl::ReadWholeFile("nothing.here"); }), 2);
    EXPECT_EQ(CodeOf([] { rtl::ReadWholeFile("DICT"); }), 5);
    EXPECT_EQ(CodeOf([] { rtl::TextFile u; u.Reset(); }), 102);
}

// ---------------------------------------------------------------- records

constexpr std::size_t kRec = 5;

std::vector<std::uint8_t> Record(int i) {
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 0xA0, 'x', static_cast<std::uint8_t>(255 - i)};
}

TEST_F(RtlFiles, RecordsRoundTrip) {
    rtl::RecordFile f(kRec);
    f.Assign("SAVE\\slot1.sav");
    EXPECT_EQ(CodeOf([&] { f.Rewrite(); }), 3);  // no such folder
    fs::create_directories("save");
    f.Rewrite();
    EXPECT_TRUE(f.IsOpen());
    EXPECT_TRUE(f.Eof());
    for (int i = 0; i < 3; ++i) f.Write(Record(i).data());
    EXPECT_EQ(f.FileSize(), 3);
    EXPECT_EQ(f.FilePos(), 3);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(fs::file_size("save/slot1.sav"), 15u);

    f.Reset(true);
    std::vector<std::uint8_t> rec;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(f.Eof());
        f.Read(rec);
        EXPECT_EQ(rec, Record(i)) << i;
    }
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(CodeOf([&] { f.Read(rec); }), 100);
    EXPECT_EQ(f.FilePos(), 3);  // a failed read does not move on
    f.Seek(1);
    f.Read(rec);
    EXPECT_EQ(rec, Record(1));
    EXPECT_EQ(CodeOf([&] { f.Seek(-1); }), 131);
    f.Seek(10);
    EXPECT_EQ(CodeOf([&] { f.Read(rec); }), 100);
    f.Close();
}

TEST_F(RtlFiles, ShortLastRecordIsAReadError) {
    Put("old.sav", std::string(12, 'r'));  // two records of five and two stray bytes
    rtl::RecordFile f(kRec);
    f.Assign("OLD.SAV");
    f.Reset();
    EXPECT_EQ(f.FileSize(), 2);
    std::uint8_t buf[kRec];
    f.Read(buf);
    f.Read(buf);
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(CodeOf([&] { f.Read(buf); }), 100);
}

TEST_F(RtlFiles, MissingAndClosedFiles) {
    rtl::RecordFile f(kRec);
    std::uint8_t buf[kRec] = {};
    EXPECT_EQ(CodeOf([&] { f.Reset(); }), 102);
    f.Assign("lexaro.ini");
    EXPECT_EQ(CodeOf([&] { f.Reset(); }), 2);
    EXPECT_EQ(CodeOf([&] { f.Reset(true); }), 2);
    EXPECT_FALSE(fs::exists("lexaro.ini"));  // opening an existing file never creates one
    EXPECT_EQ(CodeOf([&] { f.Read(buf); }), 103);
    EXPECT_EQ(CodeOf([&] { f.Write(buf); }), 103);
    EXPECT_EQ(CodeOf([&] { f.FileSize(); }), 103);
    EXPECT_EQ(CodeOf([&] { f.Seek(0); }), 103);
    EXPECT_EQ(CodeOf([&] { f.Erase(); }), 2);
    f.Close();  // closing a closed file is harmless
    EXPECT_THROW(rtl::RecordFile(0), std::invalid_argument);
}

TEST_F(RtlFiles, ReadOnlyFileOpensForReading) {
    Put("ro.dat", "ABCDEFGHIJ");
    fs::permissions("ro.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    rtl::RecordFile f(kRec);
    f.Assign("RO.DAT");
    f.Reset(true);
    std::uint8_t buf[kRec];
    f.Read(buf);
    EXPECT_EQ(std::string(buf, buf + kRec), "ABCDE");
    EXPECT_EQ(CodeOf([&] { f.Write(buf); }), 5);  // opened for reading only
    EXPECT_EQ(CodeOf([&] { f.Truncate(); }), 5);
    f.Close();
    if (!IsRoot()) {
        EXPECT_EQ(CodeOf([&] { f.Reset(false); }), 5);
    }
    EXPECT_EQ(Get("ro.dat"), "ABCDEFGHIJ");
}

TEST_F(RtlFiles, OverwriteTruncateAndErase) {
    rtl::RecordFile f(kRec);
    f.Assign("work.tmp");
    f.Rewrite();
    for (int i = 0; i < 4; ++i) f.Write(Record(i).data());
    std::vector<std::uint8_t> rec;
    f.Seek(0);
    f.Read(rec);  // brings the start of the file into memory
    f.Seek(2);
    f.Write(Record(77).data());
    f.Seek(2);
    f.Read(rec);
    EXPECT_EQ(rec, Record(77));  // what is read is what was written
    f.Seek(4);
    f.Write(Record(5).data());  // appends
    EXPECT_EQ(f.FileSize(), 5);
    f.Seek(2);
    f.Truncate();
    EXPECT_EQ(f.FileSize(), 2);
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(CodeOf([&] { f.Read(rec); }), 100);
    f.Seek(1);
    f.Read(rec);
    EXPECT_EQ(rec, Record(1));
    f.Close();
    EXPECT_EQ(fs::file_size("work.tmp"), 10u);

    // Rewrite empties an existing file
    f.Rewrite();
    EXPECT_EQ(f.FileSize(), 0);
    f.Erase();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(fs::exists("work.tmp"));
}

TEST_F(RtlFiles, LargeFileOfOddRecordsReadsInAnyOrder) {
    // records that straddle the boundaries of what is kept in memory
    constexpr std::size_t size = 997;
    constexpr int count = 300;
    auto fill = [](int i) {
        std::vector<std::uint8_t> r(size);
        for (std::size_t k = 0; k < size; ++k) r[k] = static_cast<std::uint8_t>(i * 31 + k * 7);
        return r;
    };
    rtl::RecordFile f(size);
    f.Assign("cand.tmp");
    f.Rewrite();
    for (int i = 0; i < count; ++i) f.Write(fill(i).data());
    f.Close();
    f.Reset();
    std::vector<std::uint8_t> rec;
    for (int i = 0; i < count; ++i) {
        f.Read(rec);
        ASSERT_EQ(rec, fill(i)) << i;
    }
    // a bubble pass from the end, as the computer sorts its work file in place
    for (int i = count - 1; i > 0; --i) {
        std::vector<std::uint8_t> a, b;
        f.Seek(i - 1);
        f.Read(a);
        f.Read(b);
        f.Seek(i - 1);
        f.Write(b.data());
        f.Write(a.data());
    }
    f.Seek(0);
    f.Read(rec);
    EXPECT_EQ(rec, fill(count - 1));
    for (int i = 1; i < count; ++i) {
        f.Read(rec);
        ASSERT_EQ(rec, fill(i - 1)) << i;
    }
}

// ---------------------------------------------------------------- text

TEST_F(RtlFiles, TextLinesEndInCrLfOrLf) {
    Put("list.txt", "KOT=O\r\nKOTY\nA\rB\r\n\r\nlast");
    rtl::TextFile t;
    t.Assign("LIST.TXT");
    t.Reset();
    std::vector<std::string> lines;
    while (!t.Eof()) {
        std::string line;
        t.ReadLn(line);
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"KOT=O", "KOTY", "A\rB", "", "last"}));
    std::string after = "unchanged";
    t.ReadLn(after);
    EXPECT_EQ(after, "");  // reading at the end gives an empty line
    t.Close();

    Put("crlf.txt", "one\r\n");
    t.Assign("crlf.txt");
    t.Reset();
    std::string line;
    t.ReadLn(line);
    EXPECT_EQ(line, "one");
    EXPECT_TRUE(t.Eof());
}

TEST_F(RtlFiles, WrittenLinesEndInCrLf) {
    rtl::TextFile t;
    t.Assign("diction.user.add.txt");
    EXPECT_EQ(CodeOf([&] { t.Append(); }), 2);
    t.Rewrite();
    t.WriteLn(rtl::Ansi("КОТ=домашний"));
    t.Write("PART");
    t.WriteLn("");
    EXPECT_EQ(CodeOf([&] { t.Eof(); }), 104);
    std::string line;
    EXPECT_EQ(CodeOf([&] { t.ReadLn(line); }), 104);
    t.Close();
    t.Append();
    t.WriteLn(rtl::Ansi("ПЁС"));
    t.Close();
    EXPECT_EQ(Get("diction.user.add.txt"), rtl::Ansi("КОТ=домашний\r\nPART\r\nПЁС\r\n"));
    t.Reset();
    EXPECT_EQ(CodeOf([&] { t.WriteLn("x"); }), 105);
    t.Erase();
    EXPECT_FALSE(fs::exists("diction.user.add.txt"));
}

TEST_F(RtlFiles, LongLinesAndCountedLines) {
    const std::string big(200000, 'W');
    const std::string word35 = std::string(35, 'A');
    Put("DICT/diction.1", big + "\r\n" + word35 + "BCD=marks\r\nEND");
    rtl::TextFile t;
    t.Assign("dict\\diction.1");
    t.Reset();
    std::string line;
    t.ReadLn(line);
    EXPECT_EQ(line, big);
    rtl::ShortString<35> counted;
    t.ReadLn(counted);  // the rest of a long line is skipped
    EXPECT_EQ(counted, word35);
    t.ReadLn(counted);
    EXPECT_EQ(counted, "END");
    EXPECT_TRUE(t.Eof());

    // a long write goes out whole
    t.Assign("big.txt");
    t.Rewrite();
    for (int i = 0; i < 20000; ++i) t.WriteLn("0123456789");
    t.Close();
    EXPECT_EQ(fs::file_size("big.txt"), 20000u * 12u);
}

// ---------------------------------------------------------------- whole files

TEST_F(RtlFiles, AtomicWriteReplacesTheWholeFile) {
    Put("Lexaro.INI", "old settings");
    rtl::WriteFileAtomic("lexaro.ini", Bytes("new"));
    EXPECT_EQ(Get("Lexaro.INI"), "new");  // the existing file, whatever its case
    EXPECT_FALSE(fs::exists("lexaro.ini"));
    rtl::WriteFileAtomic("fresh.bin", {});
    EXPECT_EQ(fs::file_size("fresh.bin"), 0u);
    EXPECT_EQ(rtl::ReadWholeFile("FRESH.BIN"), std::vector<std::uint8_t>{});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);  // no leftovers
    EXPECT_EQ(CodeOf([] { rtl::WriteFileAtomic("no\\folder\\x.ini", {1}); }), 3);
}

TEST_F(RtlFiles, FailedAtomicWriteLeavesTheOldFile) {
    if (IsRoot()) GTEST_SKIP() << "root may write into a read-only folder";
    Put("locked/lexaro.ini", "old settings");
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(CodeOf([] { rtl::WriteFileAtomic("LOCKED\\lexaro.ini", Bytes("new")); }), 5);
    EXPECT_EQ(Get("locked/lexaro.ini"), "old settings");
    EXPECT_EQ(std::distance(fs::directory_iterator("locked"), fs::directory_iterator()), 1);

    // a read-only file in a writable folder is not replaced either
    Put("ro.ini", "keep");
    fs::permissions("ro.ini", fs::perms::owner_read);
    EXPECT_EQ(CodeOf([] { rtl::WriteFileAtomic("ro.ini", Bytes("new")); }), 5);
    EXPECT_EQ(Get("ro.ini"), "keep");
}

// The disk refuses the data half-way (a file size limit stands in for a full
// disk, and works for root too).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(RtlFiles, WriteThatFailsHalfWayLosesNothing) {
    Put("lexaro.ini", "old settings");
    {
        FileSizeLimit limit(1000);
        EXPECT_EQ(CodeOf([] { rtl::WriteFileAtomic("LEXARO.INI", std::vector<std::uint8_t>(5000, 7)); }), 101);

        rtl::RecordFile f(600);
        f.Assign("records.dat");
        f.Rewrite();
        std::vector<std::uint8_t> rec(600, 1);
        f.Write(rec.data());
        EXPECT_EQ(CodeOf([&] { f.Write(rec.data()); }), 101);
        EXPECT_EQ(f.FilePos(), 1);
        f.Close();

        rtl::TextFile t;
        t.Assign("words.txt");
        t.Rewrite();
        t.Write(std::string(5000, 'A'));
        EXPECT_EQ(CodeOf([&] { t.Close(); }), 101);
        EXPECT_FALSE(t.IsOpen());
    }
    EXPECT_EQ(Get("lexaro.ini"), "old settings");
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lexaro.ini", "records.dat", "words.txt"}));  // no temporary file left
}

TEST_F(RtlFiles, AtomicWriteKeepsTheFileMode) {
    Put("profile.ini", "a");
    fs::permissions("profile.ini", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    rtl::WriteFileAtomic("profile.ini", Bytes("b"));
    EXPECT_EQ(fs::status("profile.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RtlFiles, OnlyRegularFilesAreReadAndNoMoreThanAsked) {
    // Each of these under a game file's name would be waited on for ever or
    // read until memory runs out; all are refused with the file error at once.
    ASSERT_EQ(::mkfifo("fifo.ini", 0600), 0);
    fs::create_symlink("/dev/zero", "zero.ini");
    fs::create_symlink("fifo.ini", "link-to-fifo.ini");
    fs::create_directory("folder.ini");
    for (const char* name : {"fifo.ini", "zero.ini", "link-to-fifo.ini", "folder.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CodeOf([&] { rtl::ReadWholeFile(name); }), rtl::ioAccessDenied);
        EXPECT_EQ(CodeOf([&] { rtl::ReadWholeFile(name, 1070); }), rtl::ioAccessDenied);
        rtl::RecordFile f(126);
        f.Assign(name);
        EXPECT_EQ(CodeOf([&] { f.Reset(true); }), rtl::ioAccessDenied);
        EXPECT_FALSE(f.IsOpen());
        rtl::TextFile t;
        t.Assign(name);
        EXPECT_EQ(CodeOf([&] { t.Reset(); }), rtl::ioAccessDenied);
        EXPECT_FALSE(t.IsOpen());
        EXPECT_EQ(rtl::ResolveRegularFile(name), "");
    }
    // a link to a regular file is that file
    Put("real.ini", std::string(5000, 'r'));
    fs::create_symlink("real.ini", "link.ini");
    EXPECT_EQ(rtl::ReadWholeFile("LINK.INI").size(), 5000u);
    EXPECT_EQ(rtl::ResolveRegularFile("LINK.INI"), "link.ini");
    // a limit takes the first bytes only; a shorter file comes whole
    EXPECT_EQ(rtl::ReadWholeFile("real.ini", 1070), std::vector<std::uint8_t>(1070, 'r'));
    EXPECT_EQ(rtl::ReadWholeFile("real.ini", 0), std::vector<std::uint8_t>{});
    EXPECT_EQ(rtl::ReadWholeFile("real.ini", 9000).size(), 5000u);
    EXPECT_EQ(rtl::ReadWholeFile("real.ini", 64 * 1024 + 3).size(), 5000u);
}

TEST_F(RtlFiles, LeftoversOfInterruptedRewritesAreSwept) {
    // A real leftover: a rewrite killed half-way by the file size limit.
    Put("lexaro.ini", "old settings");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit lim{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        std::signal(SIGXFSZ, SIG_DFL);
        rtl::WriteFileAtomic("lexaro.ini", std::vector<std::uint8_t>(5000, 7));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir_))
        if (e.path().filename() != "lexaro.ini") left.push_back(e.path().filename().string());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(rtl::IsTemporaryName(left[0])) << left[0];

    // Ours, and what only looks like ours or lies elsewhere.
    const char* const ours[] = {"save1.001.~Ab3dE9", "DICT/diction.28.~zzzzzz", "MEDIA/songs.lst.~000000"};
    const char* const others[] = {"x.~abcde", "x.~abcdefg", ".~abcdef", "x.~abc-ef", "x~abcdef", "x.~abcdef.bak",
                                  "DICT/sub/diction.28.~abcdef", "notes.txt"};
    for (const char* n : ours) Put(n, "t");
    for (const char* n : others) Put(n, "keep");
    fs::create_directory("folder.~abcdef");
    fs::create_symlink("lexaro.ini", "link.~abcdef");
    fs::create_symlink(dir_ / "DICT", "DICT/loop.~abcdef");

    // Only the program's own files count, named as the game names them
    // (here without regard to case).
    std::vector<std::string> asked;
    auto own = [&asked](std::string_view name) {
        asked.emplace_back(name);
        return rtl::AnsiUpperCase(name) != "X" && rtl::AnsiUpperCase(name) != "NOTES.TXT";
    };
    Put("x.~abcdef", "keep");
    Put("NOTES.TXT.~Abc123", "keep");
    Put("\xD0\xB8\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBA.ini.~abc123", "t");  // игрок.ini on disk
    EXPECT_EQ(rtl::RemoveTemporaryFiles("", own), 3);
    EXPECT_NE(std::find(asked.begin(), asked.end(), rtl::Ansi("игрок.ini")), asked.end());
    EXPECT_EQ(rtl::RemoveTemporaryFiles("dict", own), 1);
    EXPECT_EQ(rtl::RemoveTemporaryFiles("MEDIA\\", own), 1);
    EXPECT_EQ(rtl::RemoveTemporaryFiles("nowhere", own), 0);
    EXPECT_EQ(Get("x.~abcdef"), "keep");
    EXPECT_EQ(Get("NOTES.TXT.~Abc123"), "keep");
    for (const char* n : ours) EXPECT_FALSE(fs::exists(n)) << n;
    EXPECT_FALSE(fs::exists(left[0]));
    for (const char* n : others) EXPECT_EQ(Get(n), "keep") << n;
    EXPECT_TRUE(fs::is_directory("folder.~abcdef"));
    EXPECT_TRUE(fs::is_symlink("link.~abcdef"));
    EXPECT_TRUE(fs::is_symlink("DICT/loop.~abcdef"));
    EXPECT_EQ(Get("lexaro.ini"), "old settings");
}

}  // namespace
