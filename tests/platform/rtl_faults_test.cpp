// The file layer's test-only failure of its N-th operation: every operation
// of a reader or writer can be made to fail in turn, with the error a full
// disk or a denied access gives, and a failed rewrite loses nothing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/FileFaults.h"
#include "platform/rtl/FileSearch.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"

namespace fs = std::filesystem;

namespace {

std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rtl::EInOutError& e) {
        return e.what();
    }
    return "no error";
}

// What the disk itself says: a folder where the file should be is a denied
// access; a file size limit stands in for a full disk (and works for root).
std::string RealDenial(const std::string& name) {
    fs::create_directory("real");
    const std::string m = MessageOf([] { rtl::ReadWholeFile("real"); });
    fs::remove("real");
    return m.substr(0, m.find(':')) + ": " + name;
}
std::string RealFullDisk(const std::string& name) {
    auto* old = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{}, saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    lim = saved;
    lim.rlim_cur = 1;
    ::setrlimit(RLIMIT_FSIZE, &lim);
    const std::string m = MessageOf([] { rtl::WriteFileAtomic("real", Bytes("too long")); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old);
    return m.substr(0, m.find(':')) + ": " + name;
}

// What a failure leaves of the file: all of it, or its old lines with maybe
// part of what was appended.
enum class Keeps { Whole, Start };

struct Case {
    const char* name;
    Keeps keeps;
    std::function<void()> call;  // raises EInOutError when an operation fails
};

const std::string kOld = "КОТ\r\nПЕС\r\n";

class FileFaults : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "lexaro-faults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        old_ = fs::current_path();
        fs::current_path(dir_);
        denied_ = RealDenial("words.txt");
        full_ = RealFullDisk("words.txt");
        Fresh();
    }
    void TearDown() override {
        rtl::FailFileOperation(0);
        rtl::WatchFileOperations(nullptr);
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void Fresh() {
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        Put("words.txt", kOld);
    }
    static std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_, old_;
    std::string denied_, full_;
};

// Each operation of the call fails once: the error is the one the disk gives
// for that kind of operation, and the file as it was stays, with nothing
// left beside it.
TEST_P(FileFaults, EachOperationFailsWithTheErrorOfTheDisk) {
    const Case& c = GetParam();
    std::vector<rtl::FileOp> ops;
    rtl::WatchFileOperations([&](long, rtl::FileOp op, std::string_view) { ops.push_back(op); });
    rtl::FailFileOperation(0);
    ASSERT_EQ(MessageOf(c.call), "no error");
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(rtl::FileOperationCount(), static_cast<long>(ops.size()));
    rtl::WatchFileOperations(nullptr);

    for (std::size_t n = 1; n <= ops.size(); ++n) {
        SCOPED_TRACE(std::string(rtl::FileOpName(ops[n - 1])) + " (operation " + std::to_string(n) + ")");
        Fresh();
        rtl::FailFileOperation(static_cast<long>(n));
        const std::string message = MessageOf(c.call);
        const bool writing = ops[n - 1] == rtl::FileOp::Write || ops[n - 1] == rtl::FileOp::Sync;
        EXPECT_EQ(message, writing ? full_ : denied_);
        rtl::FailFileOperation(0);
        if (c.keeps == Keeps::Whole) {
            EXPECT_EQ(Get("words.txt"), kOld) << "the file as it was";
        } else if (c.keeps == Keeps::Start) {
            EXPECT_EQ(Get("words.txt").substr(0, kOld.size()), kOld) << "its old lines";
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{"words.txt"}) << "nothing left beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FileFaults,
    ::testing::Values(
        Case{"TextLines", Keeps::Whole,
             [] {
                 rtl::TextFile text;
                 text.Assign("words.txt");
                 text.Reset();
                 std::string line;
                 while (!text.Eof()) text.ReadLn(line);
                 text.Close();
             }},
        Case{"WholeFile", Keeps::Whole, [] { rtl::ReadWholeFile("words.txt"); }},
        Case{"Rewrite", Keeps::Whole, [] { rtl::WriteFileAtomic("words.txt", Bytes("ДОМ\r\n")); }},
        Case{"Append", Keeps::Start,
             [] {
                 rtl::TextFile text;
                 text.Assign("words.txt");
                 text.Append();
                 text.WriteLn("ДОМ");
                 text.Close();
             }},
        Case{"Records", Keeps::Whole,
             [] {
                 rtl::RecordFile f(4);
                 f.Assign("words.txt");
                 f.Reset();
                 std::vector<std::uint8_t> rec;
                 f.Read(rec);
                 f.Seek(0);
                 f.Write(rec.data());
                 f.Seek(f.FileSize());
                 f.Truncate();
                 f.Close();
             }}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// Operations that answer yes or no answer as a denied access makes them:
// no such file, an empty folder, nothing made, deleted or renamed.
TEST_F(FileFaults, QuestionsAndFolderOperationsAnswerAsADeniedAccess) {
    const struct {
        const char* name;
        rtl::FileOp op;              // the operation that answers
        std::function<bool()> call;  // true when it did its work
    } cases[] = {
        {"exists", rtl::FileOp::Stat, [] { return rtl::FileExists("WORDS.txt"); }},
        {"size", rtl::FileOp::Stat, [] { return rtl::FileSizeOf("words.txt") > 0; }},
        {"stamp", rtl::FileOp::Stat, [] { return rtl::FileStampOf("words.txt").Exists; }},
        {"list", rtl::FileOp::List, [] { return !rtl::FindFiles("*.txt", rtl::faAnyFile).empty(); }},
        {"mkdir", rtl::FileOp::MakeDir, [] { return rtl::ForceDirectories("saves"); }},
        {"delete", rtl::FileOp::Erase, [] { return rtl::DeleteFile("words.txt"); }},
        {"rename", rtl::FileOp::Rename, [] { return rtl::RenameFile("words.txt", "list.txt"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::vector<rtl::FileOp> ops;
        rtl::WatchFileOperations([&](long, rtl::FileOp op, std::string_view) { ops.push_back(op); });
        rtl::FailFileOperation(0);
        EXPECT_TRUE(c.call());
        rtl::WatchFileOperations(nullptr);
        ASSERT_NE(std::count(ops.begin(), ops.end(), c.op), 0);
        for (std::size_t n = 1; n <= ops.size(); ++n) {
            if (ops[n - 1] != c.op) continue;
            Fresh();
            rtl::FailFileOperation(static_cast<long>(n));
            EXPECT_FALSE(c.call()) << "operation " << n;
            EXPECT_EQ(Entries(), std::vector<std::string>{"words.txt"});
        }
    }
}

}  // namespace
