#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "formats/SaveRecord.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "tests/formats/SaveFixtures.h"

namespace fs = std::filesystem;
using namespace formats;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes OldBytes(const TOldSaveRecord& r) {
  Bytes b(TOldSaveRecord::Size);
  r.Write(b.data());
  return b;
}

class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/converter-test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ / "game";
    fs::create_directory(dir_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Put(const std::string& name, const Bytes& b) {
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  Bytes Get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Every file of the game folder with its content.
  std::map<std::string, Bytes> Folder() {
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::directory_iterator(dir_))
      files[e.path().filename().string()] = e.is_regular_file() ? Get(e.path().filename().string()) : Bytes{};
    return files;
  }
  std::string Read(const char* log) {
    std::ifstream in(root_ / log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs the converter in the game folder, without arguments; its exit code
  // (-1 when a signal ended it). A file size limit stops it half-way through
  // a write, as a full disk or a kill would.
  int RunTarnel(rlim_t fileSizeLimit = RLIM_INFINITY) {
    pid_t pid = fork();
    if (pid == 0) {
      rlimit lim{fileSizeLimit, fileSizeLimit};
      if (fileSizeLimit != RLIM_INFINITY) setrlimit(RLIMIT_FSIZE, &lim);
      int out = open((root_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open((root_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || chdir(dir_.c_str()) != 0) _exit(126);
      dup2(out, 1);
      dup2(err, 2);
      execl(TARNEL_PATH, TARNEL_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root_, dir_;
};

TEST_F(ConverterTest, ConvertsOldSavesInPlaceAndLeavesEverythingElse) {
  auto old = fixtures::ValidOldSave(rtl::Ansi("Выложенные слова:\r-----\rКОТ  (+12)"));
  old->OldLaidWords[1][0] = {fixtures::Codes("ДА"), 1, 2, 1, 2};  // no group left: score 0
  old->WordTexts[1] = "(+7)";
  Put("save0.001", OldBytes(*old));
  Put("SAVE3.002", OldBytes(*old));

  auto current = fixtures::ValidSave();
  Bytes currentBytes(TSaveRecord::Size);
  current->Write(currentBytes.data());
  Put("save105.003", currentBytes);

  // the size of an old save, but not one: nothing in them stops a conversion
  // except that their fields are not those of a saved game
  Put("save.bak", Bytes(TOldSaveRecord::Size, 0));
  Bytes text;
  while (text.size() < TOldSaveRecord::Size) text.push_back(static_cast<std::uint8_t>("my notes "[text.size() % 9]));
  Put("saves.txt", text);
  // an old save with a word text that gives no number
  auto malformed = fixtures::ValidOldSave("(+12)(+x)");
  Put("save1.002", OldBytes(*malformed));
  // old saves the mask or the size rule leaves out
  Put("save1234.001", OldBytes(*old));
  Put("notes.txt", OldBytes(*old));
  Bytes longer = OldBytes(*old);
  longer.push_back(0);
  Put("save2.003", longer);
  fs::create_directory(dir_ / "save7.001");

  const auto before = Folder();
  EXPECT_EQ(RunTarnel(), 1);  // one file could not be converted
  EXPECT_EQ(Read("stdout"), "");
  EXPECT_NE(Read("stderr").find("save1.002"), std::string::npos);

  const auto after = Folder();
  ASSERT_EQ(after.size(), before.size());  // no file added or lost
  for (const auto& [name, bytes] : before) {
    ASSERT_TRUE(after.count(name)) << name;
    if (name == "save0.001" || name == "SAVE3.002") continue;
    EXPECT_EQ(after.at(name), bytes) << name << " changed";
  }

  for (const char* name : {"save0.001", "SAVE3.002"}) {
    ASSERT_EQ(fs::file_size(dir_ / name), 73136u) << name;
    TSaveRecord r = ReadSaveFile((dir_ / name).string());
    EXPECT_EQ(r.SaveDate.view(), "07-03-2004");
    EXPECT_EQ(r.SaveTime.view(), "09:05");
    EXPECT_EQ(r.Description.view(), old->Description.view());
    EXPECT_EQ(r.LaidWords[0][0], (TLaidWord{fixtures::Codes("КОТ"), 7, 9, 8, 1, 12}));
    EXPECT_EQ(r.LaidWords[1][0].Score, 0);
    EXPECT_EQ(r.LaidWords[0][1].Score, 7);
    EXPECT_EQ(r.TileStates, old->TileStates);
    EXPECT_EQ(r.HintsLeft, 3);
    EXPECT_EQ(r.HintAllowance, 3);
  }
}

// The earlier layout kept tiles out of play (face down, hidden) anywhere,
// off the screen too: such a game converts, and the game reads it.
TEST_F(ConverterTest, AnOldSaveWithTilesOutOfPlayOffTheScreenConverts) {
  auto old = fixtures::ValidOldSave("(+12)");
  const std::pair<std::int32_t, std::int32_t> places[] = {{-1000, 40}, {800, 100}, {200, 576}, {-70000, 123456}};
  for (std::size_t i = 0; i < std::size(places); ++i) {
    TImageState& t = old->TileStates[200 + i];
    ASSERT_EQ(t.Tag, -1);
    ASSERT_FALSE(t.Visible);
    t.Left = places[i].first;
    t.Top = places[i].second;
  }
  Put("save0.001", OldBytes(*old));
  EXPECT_EQ(RunTarnel(), 0) << Read("stderr");
  EXPECT_EQ(Read("stderr"), "");
  ASSERT_EQ(fs::file_size(dir_ / "save0.001"), TSaveRecord::Size);
  const TSaveRecord r = ReadSaveFile((dir_ / "save0.001").string());
  EXPECT_EQ(r.TileStates, old->TileStates);
}

TEST_F(ConverterTest, SecondRunChangesNothing) {
  Put("save0.001", OldBytes(*fixtures::ValidOldSave("(+12)")));
  Put("save1.002", OldBytes(*fixtures::ValidOldSave("(+12")));  // no ")": every score 0
  ASSERT_EQ(RunTarnel(), 0);
  const auto first = Folder();
  EXPECT_EQ(fs::file_size(dir_ / "save0.001"), 73136u);
  EXPECT_EQ(fs::file_size(dir_ / "save1.002"), 73136u);
  EXPECT_EQ(ReadSaveFile((dir_ / "save1.002").string()).LaidWords[0][0].Score, 0);

  EXPECT_EQ(RunTarnel(), 0);
  EXPECT_EQ(Folder(), first);
  EXPECT_EQ(Read("stdout") + Read("stderr"), "");
}

TEST_F(ConverterTest, NextRunSweepsTheLeftoverOfAnInterruptedRunAndNothingElse) {
  Put("save0.001", OldBytes(*fixtures::ValidOldSave("(+12)")));
  // not the converter's: another name, or not a saved game's name
  const char* const others[] = {"letter.~ABCDEF", "notes.txt.~ABCDEF", "save1234.001.~ABCDEF"};
  for (const char* n : others) Put(n, {1, 2, 3});
  ASSERT_EQ(RunTarnel(1000), -1);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_))
    if (rtl::IsTemporaryName(e.path().filename().string()) && e.path().filename().string().rfind("save0.001", 0) == 0)
      left.push_back(e.path().filename().string());
  ASSERT_EQ(left.size(), 1u) << "the interrupted write left its temporary file";
  EXPECT_EQ(fs::file_size(dir_ / "save0.001"), TOldSaveRecord::Size);

  EXPECT_EQ(RunTarnel(), 0);
  EXPECT_FALSE(fs::exists(dir_ / left[0]));
  EXPECT_EQ(fs::file_size(dir_ / "save0.001"), 73136u);
  for (const char* n : others) EXPECT_EQ(Get(n), (Bytes{1, 2, 3})) << n;
}

TEST_F(ConverterTest, EmptyFolderIsFine) {
  EXPECT_EQ(RunTarnel(), 0);
  EXPECT_TRUE(Folder().empty());
}

}  // namespace
