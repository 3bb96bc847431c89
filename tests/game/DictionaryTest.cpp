// Dictionary lookup, the parsed-file cache and the user word lists.
#include <gtest/gtest.h>

#include "GameTestUtil.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/FileFaults.h"
#include "platform/rtl/Files.h"

using namespace gametest;

namespace {

class DictionaryTest : public TempDirTest {};

TEST_F(DictionaryTest, LookupComparesTheWordBeforeTheMarks) {
  struct Case {
    std::vector<std::string> lines;
    const char* word;
    bool found;
  } cases[] = {
      {{"КОТ=О"}, "КОТ", true},
      {{"КОТЫ"}, "КОТ", false},
      {{"КО"}, "КОТ", false},
      {{"КОРОВА", "КОТ"}, "КОТ", true},
      {{"КОТ=О=Ж"}, "КОТ", true},
      {{"КОТ"}, "КОТЫ", false},
  };
  for (const Case& c : cases) {
    WriteDictionary(11, c.lines);  // К
    EXPECT_EQ(FindInDictionary(W(c.word)), c.found) << c.word << " in " << c.lines[0];
  }
}

TEST_F(DictionaryTest, WordsOfOneLetterOrWithoutALetterCodeAreNeverFound) {
  WriteDictionary(11, {"К"});
  EXPECT_FALSE(FindInDictionary(W("К")));
  EXPECT_EQ(DictionaryFileOf("*"), 0);
  EXPECT_FALSE(FindInDictionary("**"));
}

TEST_F(DictionaryTest, FirstLetterSelectsTheFile) {
  EXPECT_EQ(DictionaryFileOf(W("АГА")), 1);
  EXPECT_EQ(DictionaryFileOf(W("ЪЕ")), 27);
  EXPECT_EQ(DictionaryFileOf(W("ЫК")), 28);
  EXPECT_EQ(DictionaryFileOf(W("ЬЯ")), 29);
  EXPECT_EQ(DictionaryFileOf(W("ЯК")), 32);
  WriteDictionary(28, {"ЫК"});
  WriteDictionary(29, {"ЫК"});
  EXPECT_TRUE(FindInDictionary(W("ЫК")));
}

TEST_F(DictionaryTest, LinesAreCutAt35CharactersAndMarksAt20) {
  std::string longWord(40, '\x80');
  std::string marks = "=" + std::string(30, '\x8E');
  WriteFile("DICT/diction.1", longWord + "\r\n" + W("АГА") + marks + "\r\n" + W("АЗ") + "\n");
  ForgetDictionary(1);
  const auto& e = DictionaryEntries(1);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].Word, std::string(35, '\x80'));
  EXPECT_EQ(e[0].Marks, "");
  EXPECT_EQ(e[1].Word, W("АГА"));
  EXPECT_EQ(e[1].Marks, "=" + std::string(19, '\x8E'));
  EXPECT_EQ(e[2].Word, W("АЗ"));  // a line ended by LF alone
  // The marks start past the 35th character: the word is cut there.
  WriteFile("DICT/diction.1", std::string(34, '\x80') + "=" + "\x8E" + "\r\n");
  ForgetDictionary(1);
  ASSERT_EQ(DictionaryEntries(1).size(), 1u);
  EXPECT_EQ(DictionaryEntries(1)[0].Marks, "=");
}

TEST_F(DictionaryTest, LinesWithBytesOutsideTheLetterCodesAreLeftOut) {
  // Display coding (not converted), a blank, a star and a Latin letter.
  WriteFile("DICT/diction.11", A("КОТ") + "\r\n" + W("КО") + " " + W("Т") + "\r\n" + W("КО") +
                                   "\xA0\r\n" + W("К") + "X" + W("Т") + "\r\n" + W("КИТ") + "\r\n");
  ForgetDictionary(11);
  const auto& e = DictionaryEntries(11);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].Word, W("КИТ"));
}

TEST_F(DictionaryTest, MissingFileRaisesTheFileErrorAtTheLookup) {
  EXPECT_THROW(FindInDictionary(W("КОТ")), rtl::EInOutError);
  WriteDictionary(11, {"КОТ"});
  EXPECT_TRUE(FindInDictionary(W("КОТ")));
}

TEST_F(DictionaryTest, FilesAreParsedOnceWhileUnchangedOnDisk) {
  WriteDictionary(11, {"КОТ"});
  EXPECT_TRUE(FindInDictionary(W("КОТ")));
  const std::uint64_t parsed = DictionaryVersion(11);
  EXPECT_TRUE(FindInDictionary(W("КОТ")));
  EXPECT_EQ(DictionaryEntries(11).size(), 1u);
  EXPECT_EQ(DictionaryVersion(11), parsed);
  // Edited on disk (its size changed): read again at the next lookup.
  WriteFile("DICT/diction.11", W("КИТ") + "\r\n" + W("КЛЮВ") + "\r\n");
  EXPECT_FALSE(FindInDictionary(W("КОТ")));
  EXPECT_TRUE(FindInDictionary(W("КИТ")));
  EXPECT_NE(DictionaryVersion(11), parsed);
  // Forgotten: read again although unchanged.
  const std::uint64_t reread = DictionaryVersion(11);
  ForgetDictionary(11);
  EXPECT_TRUE(FindInDictionary(W("КИТ")));
  EXPECT_NE(DictionaryVersion(11), reread);
}

// A search sees each file as it was at the file's first use in it, and the
// next search sees what changed meanwhile.
TEST_F(DictionaryTest, ASearchReadsEachFileOnceAndTheNextSearchSeesAChange) {
  WriteDictionary(11, {"КОТ"});
  {
    const DictionarySearch search;
    EXPECT_TRUE(FindInDictionary(W("КОТ")));
    WriteFile("DICT/diction.11", W("КИТ") + "\r\n" + W("КЛЮВ") + "\r\n");
    EXPECT_TRUE(FindInDictionary(W("КОТ")));
    {
      const DictionarySearch nested;  // part of the same search
      EXPECT_FALSE(FindInDictionary(W("КИТ")));
    }
    EXPECT_EQ(DictionaryEntries(11).size(), 1u);
  }
  {
    const DictionarySearch next;
    EXPECT_TRUE(FindInDictionary(W("КИТ")));
    EXPECT_FALSE(FindInDictionary(W("КОТ")));
  }
  // A file forgotten during a search (rewritten by the game) is read again.
  {
    const DictionarySearch search;
    EXPECT_TRUE(FindInDictionary(W("КЛЮВ")));
    WriteDictionary(11, {"КОТ"});
    ForgetDictionary(11);
    EXPECT_TRUE(FindInDictionary(W("КОТ")));
  }
}

TEST_F(DictionaryTest, RebuildCutsCommentsAndConvertsAndReloadsTheSideFile) {
  WriteDictionary(28, {});
  EXPECT_FALSE(FindInDictionary(W("ЫХ")));
  WriteFile("diction.user.add.txt",
            A("ЫХ=любой комментарий = и даже длинный ") + std::string(300, 'x') + "\r\n" + A("ЫЫЫ") +
                "\r\n" + A("ЬЮ=") + "\r\n");
  RebuildWordFile("diction.user.add.txt", "DICT\\diction.28");
  EXPECT_EQ(ReadFile("DICT/diction.28"), W("ЫХ") + "\r\n" + W("ЫЫЫ") + "\r\n" + W("ЬЮ") + "\r\n");
  EXPECT_TRUE(FindInDictionary(W("ЫХ")));
}

TEST_F(DictionaryTest, RebuildOfAMissingListRaises) {
  EXPECT_THROW(RebuildWordFile("diction.user.del.txt", "DICT\\diction.29"), rtl::EInOutError);
}

// Policies 0 and 1 of the corrected dictionary, and the excluded words; the
// asking policy is driven through the question window in the move-check tests.
struct UserListCase {
  const char* name;
  std::uint8_t policy;
  bool inDictionary;
  bool inAddedList;
  bool inExcludedList;
  bool found;
  bool added;
  bool errorSound;
};

class UserListTest : public DictionaryTest, public ::testing::WithParamInterface<UserListCase> {};

TEST_P(UserListTest, Decides) {
  const UserListCase& c = GetParam();
  DictOptions[0] = 1;
  DictOptions[1] = c.policy;
  WriteFile("diction.user.add.txt", c.inAddedList ? A("КОТ=мой\r\n") : A("ПЕС\r\n"));
  WriteFile("diction.user.del.txt", c.inExcludedList ? A("КОТ\r\n") : "");
  RebuildWordFile("diction.user.add.txt", "DICT\\diction.28");
  RebuildWordFile("diction.user.del.txt", "DICT\\diction.29");
  CurrentWord = W("КОТ");
  bool found = c.inDictionary;
  LoadSamples();
  bool added = CheckUserWordLists(found, 0, 0);
  EXPECT_EQ(found || added, c.found);
  EXPECT_EQ(added, c.added);
  std::string list = ReadFile("diction.user.add.txt");
  EXPECT_EQ(list.find(A("КОТ\r\n")) != std::string::npos, c.added) << list;
  if (c.added) {
    EXPECT_EQ(ReadFile("DICT/diction.28"), W("ПЕС") + "\r\n" + W("КОТ") + "\r\n");
  }
  EXPECT_EQ(Played() == std::vector<std::string>{"SndError"}, c.errorSound);
  EXPECT_EQ(Played().empty(), !c.errorSound);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, UserListTest,
    ::testing::Values(
        UserListCase{"known", 0, true, false, false, true, false, false},
        UserListCase{"addedWord", 0, false, true, false, true, false, false},
        UserListCase{"unknownRefused", 0, false, false, false, false, false, true},
        UserListCase{"unknownAdded", 1, false, false, false, true, true, false},
        UserListCase{"excludedKnown", 0, true, false, true, false, false, false},
        UserListCase{"excludedAdded", 0, false, true, true, false, false, false},
        // An excluded word that is unknown is refused, never added and accepted.
        UserListCase{"excludedUnknownPolicy1", 1, false, false, true, false, false, false}),
    [](const ::testing::TestParamInfo<UserListCase>& p) { return std::string(p.param.name); });

TEST_F(DictionaryTest, MissingSideFilesAreCreatedEmpty) {
  DictOptions[0] = 1;
  DictOptions[1] = 0;
  CurrentWord = W("КОТ");
  bool found = true;
  EXPECT_FALSE(CheckUserWordLists(found, 0, 0));
  EXPECT_TRUE(found);
  EXPECT_EQ(ReadFile("DICT/diction.28"), "");
  EXPECT_EQ(ReadFile("DICT/diction.29"), "");
}

TEST_F(DictionaryTest, AddedWordIsFoundThroughTheListInLaterChecks) {
  DictOptions[0] = 1;
  DictOptions[1] = 1;
  CurrentWord = W("КОТ");
  bool found = false;
  EXPECT_TRUE(CheckUserWordLists(found, 0, 0));
  found = false;
  EXPECT_FALSE(CheckUserWordLists(found, 0, 0));
  EXPECT_TRUE(found);
  EXPECT_EQ(ReadFile("diction.user.add.txt"), A("КОТ\r\n"));
}

// The side file cannot be written when an unknown word is added (a full
// disk): the check fails with the file error, and every later yes to the
// same word (the player presses again) lists it no second time; once the
// side file is written the word is known without a question.
TEST_F(DictionaryTest, AWordWhoseSideFileCannotBeRebuiltIsListedOnceWhateverTheRetries) {
  DictOptions[0] = 1;
  DictOptions[1] = 1;
  LoadSamples();
  auto fresh = [] {
    WriteFile("diction.user.add.txt", A("ПЕС\r\n"));
    RebuildWordFile("diction.user.add.txt", "DICT\\diction.28");
    WriteFile("DICT/diction.29", "");
    ForgetDictionary(0);
    CurrentWord = W("КОТ");
  };
  // Which operation writes the side file, learnt from a check that succeeds.
  fresh();
  long sideFileWrite = 0;
  rtl::WatchFileOperations([&](long n, rtl::FileOp op, std::string_view name) {
    if (op == rtl::FileOp::Create && name.find("diction.28") != std::string_view::npos && sideFileWrite == 0)
      sideFileWrite = n;
  });
  rtl::FailFileOperation(0);
  bool found = false;
  ASSERT_TRUE(CheckUserWordLists(found, 0, 0));
  rtl::WatchFileOperations(nullptr);
  ASSERT_GT(sideFileWrite, 0);

  fresh();
  for (int retry = 0; retry < 3; ++retry) {
    SCOPED_TRACE(retry);
    rtl::FailFileOperation(retry == 0 ? sideFileWrite : 0);
    found = false;
    if (retry == 0) {
      EXPECT_THROW(CheckUserWordLists(found, 0, 0), rtl::EInOutError);
      EXPECT_EQ(ReadFile("DICT/diction.28"), W("ПЕС") + "\r\n") << "the side file is as it was";
    } else {
      // The first retry rebuilds the side file; the second finds the word there.
      EXPECT_EQ(CheckUserWordLists(found, 0, 0), retry == 1);
      EXPECT_EQ(found, retry == 2);
    }
    EXPECT_EQ(ReadFile("diction.user.add.txt"), A("ПЕС\r\nКОТ\r\n")) << "the word is listed once";
  }
  rtl::FailFileOperation(0);
  EXPECT_EQ(ReadFile("DICT/diction.28"), W("ПЕС") + "\r\n" + W("КОТ") + "\r\n");

  // A list edited by hand that names the word with a comment: not added again.
  WriteFile("diction.user.add.txt", A("КОТ=зверь\r\n"));
  WriteFile("DICT/diction.28", "");
  ForgetDictionary(0);
  found = false;
  EXPECT_TRUE(CheckUserWordLists(found, 0, 0));
  EXPECT_EQ(ReadFile("diction.user.add.txt"), A("КОТ=зверь\r\n"));
  EXPECT_EQ(ReadFile("DICT/diction.28"), W("КОТ") + "\r\n");
}

}  // namespace
