// Which dictionary words the search collects: stock and theme filters, the
// pool test, file selection, fragments and bad dictionary lines.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "OpponentTest.h"
#include "platform/rtl/Cp1251.h"

using namespace opptest;
using namespace VirtOpp;

namespace {

struct StockCase {
  const char* stock;   // "" all words, "normal", "extended", "other"
  int intellect;
  const char* marks;   // UTF-8 after "=", or "" for none
  bool passes;
};

std::string StockValue(const char* s) {
  const std::string k = s;
  if (k == "normal") return std::string(1, '\x8E');
  if (k == "extended") return std::string(1, '\xC6');
  if (k == "other") return std::string(1, '\x86');
  return "";
}

class StockFilter : public OpponentTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(StockFilter, KeepsTheWordsOfTheChosenStock) {
  const StockCase& c = GetParam();
  WordStock = StockValue(c.stock);
  Intellect = static_cast<std::uint8_t>(c.intellect);
  const std::string marks = std::string(c.marks).empty() ? "" : "=" + W(c.marks);
  EXPECT_EQ(PassesStock(marks), c.passes) << c.stock << " " << c.intellect << " " << c.marks;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StockFilter,
    ::testing::Values(
        // All words: strength 1 keeps to the normal stock, wherever its mark stands.
        StockCase{"", 1, "О", true}, StockCase{"", 1, "ИО", true}, StockCase{"", 1, "И", false},
        StockCase{"", 1, "", false}, StockCase{"", 2, "", true}, StockCase{"", 3, "Ж", true},
        // The normal stock needs "=" right before its mark.
        StockCase{"normal", 2, "О", true}, StockCase{"normal", 2, "ИО", false},
        StockCase{"normal", 1, "И", false},
        // The extended stock takes any of Ж О И Б У right after "=".
        StockCase{"extended", 2, "Ж", true}, StockCase{"extended", 2, "У", true},
        StockCase{"extended", 2, "Б", true}, StockCase{"extended", 3, "О", true},
        StockCase{"extended", 2, "Н", false}, StockCase{"extended", 2, "", false},
        // Any other stock keeps nothing.
        StockCase{"other", 2, "О", false}));

TEST_F(OpponentTest, ExcludedThemesLeaveOutWordsCarryingTheirMarker) {
  ExcludedThemes = rtl::Ansi("ХМ");  // markers are kept in display coding
  EXPECT_FALSE(PassesThemes("=" + W("ОХ")));
  EXPECT_FALSE(PassesThemes("=" + W("ИМ")));
  EXPECT_TRUE(PassesThemes("=" + W("ОН")));
  EXPECT_TRUE(PassesThemes(""));
}

struct FitCase {
  const char* word;
  const char* pool;  // "*" a star, "_" an empty slot
  int intellect;
  bool fits;
};

std::string Pool(const char* utf8) {
  std::string out;
  for (char ch : rtl::Ansi(utf8))
    out += ch == '*' ? static_cast<char>(kStar) : ch == '_' ? ' ' : static_cast<char>(ch - 64);
  return out;
}

class FitsPool : public OpponentTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitsPool, TakesEachLetterOnceAndTheStarOnlyAtStrengthThree) {
  const FitCase& c = GetParam();
  Intellect = static_cast<std::uint8_t>(c.intellect);
  EXPECT_EQ(WordFitsPool(W(c.word), Pool(c.pool)), c.fits) << c.word << " / " << c.pool;
}

INSTANTIATE_TEST_SUITE_P(Table, FitsPool,
                         ::testing::Values(FitCase{"КОТ", "ТОК", 2, true}, FitCase{"КОТ", "ТОКАРЬ", 1, true},
                                           FitCase{"КОЛОКОЛ", "КОЛОКЛ", 2, false},
                                           FitCase{"КОЛОКОЛ", "ОКОЛОКЛ", 2, true},
                                           FitCase{"КИТ", "КТ*", 3, true}, FitCase{"КИТ", "КТ*", 2, false},
                                           FitCase{"КИТ", "КТ*", 1, false}, FitCase{"КИИТ", "КТИ*", 3, true},
                                           FitCase{"КИИИТ", "КТИ*", 3, false}, FitCase{"КИТ", "КТ__", 3, false},
                                           FitCase{"КИТ", "КТ__", 2, false}));

struct FileCase {
  int file;
  const char* pool;
  const char* fragmentFirst;  // "" in pool mode
  bool corrected;
  bool read;
};

class FileSelection : public OpponentTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileSelection, ReadsTheFilesOfThePoolLetters) {
  const FileCase& c = GetParam();
  DictOptions[0] = c.corrected;
  const std::string first = W(c.fragmentFirst);
  EXPECT_EQ(FileSelected(c.file, Pool(c.pool), first.empty() ? 0 : static_cast<std::uint8_t>(first[0])), c.read)
      << c.file << " " << c.pool;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileSelection,
    ::testing::Values(FileCase{11, "КОТ", "", false, true},   // К
                      FileCase{1, "КОТ", "", false, false},   // А
                      FileCase{1, "КОТ", "А", false, true},   // a fragment starting with А
                      FileCase{1, "КОТ*", "", false, true},   // a star reads every file
                      FileCase{28, "КОТ*", "", false, false}, // but not the added words
                      FileCase{28, "КОТ", "", true, true},    // unless the corrected dictionary is on
                      FileCase{28, "КЫТ", "", false, true},   // or its letter is in the pool
                      FileCase{28, "КОТ", "Ы", false, true}));

TEST_F(OpponentTest, PoolModeCollectsWordsOfThePoolInFileOrder) {
  WriteDictionaries({"КОТ", "КОТЫ", "ТОК", "КТО", "ОКО", "ТОРТ", "А"});
  Intellect = 2;
  LetterPool = Pool("ТОК_");
  CollectDictionaryWords(1);
  std::vector<std::string> got;
  for (const std::string& w : PickedWords) got.push_back(Text(w));
  EXPECT_EQ(got, (std::vector<std::string>{"КОТ", "КТО", "ТОК"}));
}

TEST_F(OpponentTest, DictionaryLinesWithBytesOutsideTheLettersAreNeverCollected) {
  // Ё, a hyphen and a lower-case letter; the star would let any of them pass.
  WriteRaw("DICT/diction.11", W("КОТ") + "\r\n" + W("КЁТ") + "\r\n" + W("К-Т") + "\r\n" + W("Кот") + "\r\n");
  for (int n = 1; n <= 32; ++n)
    if (n != 11) WriteRaw("DICT/diction." + std::to_string(n), "");
  ForgetDictionary();
  Intellect = 3;
  LetterPool = Pool("КОТ*");
  CollectDictionaryWords(1);
  std::vector<std::string> got;
  for (const std::string& w : PickedWords) got.push_back(Text(w));
  EXPECT_EQ(got, (std::vector<std::string>{"КОТ"}));
}

TEST_F(OpponentTest, FragmentModeFindsWordsAroundARunAndThemesFilterOnlyPoolMode) {
  WriteDictionaries({"КОТ=ОХ", "КОТЕЛ=О", "СКОТ=О", "ОТ=О", "ОКО=О", "ПОТ=О"});
  ExcludedThemes = rtl::Ansi("Х");
  Intellect = 2;
  Fragments = {W("КОТ")};
  LetterPool = Pool("ЕЛС____");
  CollectDictionaryWords(2);
  std::vector<std::string> got;
  for (const std::string& w : PickedWords) got.push_back(Text(w));
  // КОТ equals the fragment; ОТ is no longer than it; ПОТ lacks the fragment.
  EXPECT_EQ(got, (std::vector<std::string>{"КОТЕЛ", "СКОТ"}));

  // With free placement a word may overlap the fragment's ends instead.
  FreePlacement = true;
  Fragments = {W("КОТ")};
  LetterPool = Pool("О______");
  CollectDictionaryWords(2);
  got.clear();
  for (const std::string& w : PickedWords) got.push_back(Text(w));
  // ОТ is КОТ's end at the word's start; ОКО ends with КОТ's start.
  EXPECT_EQ(got, (std::vector<std::string>{"ОТ", "ОКО"}));

  // The theme filter applies in pool mode only.
  FreePlacement = false;
  LetterPool = Pool("КОТ");
  CollectDictionaryWords(1);
  got.clear();
  for (const std::string& w : PickedWords) got.push_back(Text(w));
  EXPECT_EQ(got, (std::vector<std::string>{"ОТ"}));  // КОТ carries the excluded theme
}

TEST_F(OpponentTest, FragmentsOfALineAndTheirPositions) {
  LayWord("КОТ", 2, 5, 1);
  LayWord("ДОМ", 9, 5, 1);
  Board[9][5].WorkLetter = kBlank;  // Д can no longer take part in a word
  WriteDictionaries({});
  ScanY = 5;
  ScanLineFragments(1, 5, 1);
  ASSERT_EQ(Fragments.size(), 2u);
  EXPECT_EQ(Text(Fragments[0]), "КОТ");
  EXPECT_EQ(Text(Fragments[1]), "ОМ");  // without its first letter, anchored at its last
  EXPECT_EQ(AnchorPos[1], 2);
  EXPECT_EQ(AnchorPos[2], 11);
  EXPECT_EQ(AnchorPos[3], 0);
  EXPECT_TRUE(LetterPool.empty());
}

TEST_F(OpponentTest, AFullLineUnderFreePlacementFillsAllFifteenAnchorEntries) {
  WriteDictionaries({"АБВГДЕЖЗИЙКЛМНО"});
  LayWord("АБВГДЕЖЗИЙКЛМНО", 1, 3, 1);
  FreePlacement = true;
  Intellect = 3;
  ScanY = 3;
  EXPECT_NO_THROW(ScanLineFragments(1, 3, 1));
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(AnchorPos[i], i);
}

enum class Rewrite { Grown, SameSizeLaterTime, SameSizeTimeSetBack };

struct DiskChangeCase {
  const char* name;
  const char* newContents;  // the words of К's file afterwards
  Rewrite rewrite;
  bool lookupFirst;         // the lookup sees the change before the search does
};

void PrintTo(const DiskChangeCase& c, std::ostream* os) { *os << c.name; }

class DictionaryOnDisk : public OpponentTest, public ::testing::WithParamInterface<DiskChangeCase> {};

// Words read once are not kept beyond an edit of their file: the next search
// and the next lookup read what the file now holds.
TEST_P(DictionaryOnDisk, AChangedFileIsReadAgainByTheNextSearchAndLookup) {
  const DiskChangeCase& c = GetParam();
  WriteDictionaries({"КОТ"});
  Intellect = 2;
  SetRack(2, "КОТИ");
  const selfplay::Position start = selfplay::Capture(2);
  // A whole computer move from the same opening: the words it found.
  auto search = [&] {
    selfplay::Restore(start);
    ComputerMove(2, 1, GameStopped);
    std::vector<std::string> got = CandidateWords();
    std::sort(got.begin(), got.end());
    got.erase(std::unique(got.begin(), got.end()), got.end());
    return got;
  };
  ASSERT_EQ(search(), (std::vector<std::string>{"КОТ"}));
  ASSERT_FALSE(FindInDictionary(W("КИТ")));

  const std::filesystem::path file = dir_ / "DICT" / ("diction." + std::to_string(DictionaryFileOf(W("К"))));
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const auto time = std::filesystem::last_write_time(file);
  std::string bytes;
  for (const char* w : {"КИТ", "КОТ"})
    if (std::string(c.newContents).find(w) != std::string::npos) bytes += W(w) + "\r\n";
  WriteRaw(file.string(), bytes);
  if (c.rewrite == Rewrite::SameSizeLaterTime) {
    // A time a coarse clock might not tell apart from the first.
    std::filesystem::last_write_time(file, time + std::chrono::seconds(2));
  } else if (c.rewrite == Rewrite::SameSizeTimeSetBack) {
    // Size, inode and mtime as before: only the change time differs, once the
    // clock that stamps it has moved on.
    struct stat after {};
    for (int i = 0; i < 200; ++i) {
      std::filesystem::last_write_time(file, time);
      ASSERT_EQ(::stat(file.c_str(), &after), 0);
      if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  }

  std::vector<std::string> expected;
  for (const char* w : {"КИТ", "КОТ"})
    if (std::string(c.newContents).find(w) != std::string::npos) expected.push_back(w);
  if (c.lookupFirst) {
    EXPECT_TRUE(FindInDictionary(W("КИТ")));
  }
  EXPECT_EQ(search(), expected);
  EXPECT_TRUE(FindInDictionary(W("КИТ")));
  EXPECT_EQ(FindInDictionary(W("КОТ")), std::string(c.newContents).find("КОТ") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DictionaryOnDisk,
    ::testing::Values(DiskChangeCase{"WordAdded", "КИТ КОТ", Rewrite::Grown, false},
                      DiskChangeCase{"WordAddedLookupFirst", "КИТ КОТ", Rewrite::Grown, true},
                      DiskChangeCase{"WordReplacedSameSize", "КИТ", Rewrite::SameSizeLaterTime, false},
                      DiskChangeCase{"WordReplacedSameSizeTimeSetBack", "КИТ", Rewrite::SameSizeTimeSetBack, false},
                      DiskChangeCase{"WordReplacedSameSizeTimeSetBackLookupFirst", "КИТ",
                                     Rewrite::SameSizeTimeSetBack, true}),
    [](const ::testing::TestParamInfo<DiskChangeCase>& i) { return std::string(i.param.name); });

}  // namespace
