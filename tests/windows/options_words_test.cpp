// The user word lists page: the letter filter, adding and removing words in
// either list, the comments, and the list files with their dictionary side
// files written at every change.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/Procs.h"
#include "options_env.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"
#include "windows/Optns.h"

using namespace optest;
using rtl::Ansi;

namespace {

class WordListsPage : public ::testing::Test {
 protected:
  void SetUp() override { ResetState(); }
};

// The side file of a list: its words in letter coding, one a line.
std::string SideFile(std::initializer_list<const char*> words) {
  std::string out;
  for (const char* w : words) out += ConvertWordCoding(Ansi(w), 0) + "\r\n";
  return out;
}

void AddWord(vcl::TEdit& field, vcl::TButton& button, const std::string& utf8) {
  ClickOn(field);
  Type(utf8);
  ClickOn(button);
}

// A click on a word of a list.
void ClickWord(vcl::TListBox& list, int i) {
  const vcl::TRect r = list.ItemRect(i);
  ClickOn(list, r.Left + 5, r.Top + r.Height() / 2);
}

// Tab, as the keyboard player moves from control to control.
void PressTab() {
  vcl::test::KeyDown(*Options, vcl::VK_TAB);
  vcl::test::KeyUp(*Options, vcl::VK_TAB);
  vcl::Application->ProcessMessages();
}

TEST_F(WordListsPage, FieldsTakeOnlyCyrillicLettersInCapitals) {
  const struct {
    const char* typed;   // typed key by key
    const char* pasted;  // or set at once, as a paste
    const char* left;
  } cases[] = {
      {"abc123", nullptr, ""},
      {"кот", nullptr, "КОТ"},
      {"мё", nullptr, "М"},
      {"д ом", nullptr, "ДОМ"},  // the blank is dropped as typed, the rest goes on
      {nullptr, "КОТqМЫШЬ", "КОТ"},
      {nullptr, "1КОТ", ""},
  };
  Open(2, true, [&] {
    for (vcl::TEdit* field : {Options->Edit1, Options->Edit2}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.pasted);
        field->SetText({});
        ClickOn(*field);
        if (c.typed) Type(c.typed);
        if (c.pasted) field->SetText(Ansi(c.pasted));
        EXPECT_EQ(field->Text(), Ansi(c.left));
      }
    }
    Key(27);
  });
}

TEST_F(WordListsPage, AddedWordsAreSavedAtOnceWithTheirSideFiles) {
  const int result = Open(2, true, [] {
    AddWord(*Options->Edit1, *Options->SpeedButton1, "кот");
    AddWord(*Options->Edit1, *Options->SpeedButton1, "пёс");  // "ё" is dropped as typed
    AddWord(*Options->Edit2, *Options->SpeedButton3, "мышь");
    EXPECT_EQ(Options->ListBox1->Items(), (std::vector<std::string>{Ansi("КОТ"), Ansi("ПС")}));
    EXPECT_EQ(Options->ListBox1->ItemIndex(), 1) << "the new word is the current one";
    EXPECT_TRUE(Options->ListBox2->Focused());
    EXPECT_EQ(Options->Edit2->Text(), "");
    EXPECT_EQ(ReadText("diction.user.add.txt"), Ansi("КОТ\r\nПС\r\n"));
    EXPECT_EQ(ReadText("diction.user.del.txt"), Ansi("МЫШЬ\r\n"));
    EXPECT_EQ(ReadText("DICT/diction.28"), SideFile({"КОТ", "ПС"}));
    EXPECT_EQ(ReadText("DICT/diction.29"), SideFile({"МЫШЬ"}));
    ClickOn(*Options->CancelButton);
  });
  EXPECT_EQ(result, vcl::mrCancel);
  EXPECT_EQ(ReadText("diction.user.add.txt"), Ansi("КОТ\r\nПС\r\n")) << "Cancel keeps what was saved";
}

TEST_F(WordListsPage, AWordStandsInOneListOnly) {
  WriteText("diction.user.add.txt", Ansi("КОТ\r\n"));
  WriteText("diction.user.del.txt", Ansi("ПЕС\r\n"));
  const struct {
    vcl::TEdit* TOptions::*field;
    vcl::TSpeedButton* TOptions::*button;
    const char* word;
    const char* message;
  } cases[] = {
      {&TOptions::Edit1, &TOptions::SpeedButton1, "кот", "Слово уже добавлено."},
      {&TOptions::Edit1, &TOptions::SpeedButton1, "пес", "Слово присутствует в словаре исключенных слов."},
      {&TOptions::Edit2, &TOptions::SpeedButton3, "пес", "Слово уже добавлено."},
      {&TOptions::Edit2, &TOptions::SpeedButton3, "кот", "Слово присутствует в словаре добавленных слов."},
  };
  Open(2, true, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.message);
      Notices.clear();
      (Options->*c.field)->SetText({});
      AddWord(*(Options->*c.field), *(Options->*c.button), c.word);
      ASSERT_EQ(Notices.size(), 1u);
      EXPECT_EQ(Notices[0], Ansi(c.message));
      EXPECT_EQ(Options->ListBox1->Count(), 1);
      EXPECT_EQ(Options->ListBox2->Count(), 1);
    }
    // An empty field adds nothing and says nothing.
    Notices.clear();
    Options->Edit1->SetText({});
    ClickOn(*Options->SpeedButton1);
    EXPECT_TRUE(Notices.empty());
    EXPECT_EQ(Options->ListBox1->Count(), 1);
    Key(27);
  });
  EXPECT_EQ(ReadText("diction.user.add.txt"), Ansi("КОТ\r\n"));
  EXPECT_EQ(ReadText("diction.user.del.txt"), Ansi("ПЕС\r\n"));
}

TEST_F(WordListsPage, CommentsShowAndAreStoredOnOneLine) {
  WriteText("diction.user.add.txt", Ansi("КОТ=домашнее животное\r\nПЕС\r\nЗНАК=а=б\r\n"));
  Open(2, true, [] {
    vcl::TListBox& list = *Options->ListBox1;
    ASSERT_EQ(list.Count(), 3);
    const char* shown[] = {"домашнее животное", "", "а=б"};
    for (int i = 0; i < 3; ++i) {
      const vcl::TRect r = list.ItemRect(i);
      ClickOn(list, r.Left + 5, r.Top + r.Height() / 2);
      EXPECT_EQ(Options->Memo1->Text(), Ansi(shown[i])) << i;
    }
    EXPECT_EQ(list.Items(), (std::vector<std::string>{Ansi("КОТ"), Ansi("ПЕС"), Ansi("ЗНАК")}));
    // A comment for ПЕС, broken with Ctrl+Enter; Enter alone would close the window.
    const vcl::TRect r = list.ItemRect(1);
    ClickOn(list, r.Left + 5, r.Top + r.Height() / 2);
    ClickOn(*Options->Memo1);
    Type("друг");
    vcl::test::KeyDown(*Options, vcl::VK_RETURN, vcl::ssCtrl);
    vcl::test::KeyUp(*Options, vcl::VK_RETURN, vcl::ssCtrl);
    Type("человека");
    EXPECT_EQ(Options->Memo1->Text(), Ansi("друг\r\nчеловека"));
    ClickOn(*Options->Edit2);  // the comment field loses the focus
    EXPECT_EQ(Options->Memo1->Text(), Ansi("друг человека"));
    EXPECT_EQ(ReadText("diction.user.add.txt"), Ansi("КОТ=домашнее животное\r\nПЕС=друг человека\r\nЗНАК=а=б\r\n"));
    EXPECT_EQ(ReadText("DICT/diction.28"), SideFile({"КОТ", "ПЕС", "ЗНАК"})) << "no comments in the side file";
    Key(27);
  });
}

TEST_F(WordListsPage, RemovedWordsStayRemovedAndTheirCommentIsNotStored) {
  WriteText("diction.user.del.txt", Ansi("КОТ=злой\r\nПЕС\r\nЗНАК\r\n"));
  Open(2, true, [] {
    vcl::TListBox& list = *Options->ListBox2;
    const vcl::TRect r = list.ItemRect(0);
    ClickOn(list, r.Left + 5, r.Top + r.Height() / 2);
    EXPECT_EQ(Options->Memo1->Text(), Ansi("злой"));
    list.SetSelected(1, true);  // Ctrl+click
    ClickOn(*Options->SpeedButton4);
    EXPECT_EQ(list.Items(), std::vector<std::string>{Ansi("ЗНАК")});
    EXPECT_EQ(ReadText("diction.user.del.txt"), Ansi("ЗНАК\r\n"));
    EXPECT_EQ(ReadText("DICT/diction.29"), SideFile({"ЗНАК"}));
    // The comment field still shows the removed word's comment: editing it
    // must not land on another word.
    ClickOn(*Options->Memo1);
    Type("!");
    ClickOn(*Options->Edit1);
    EXPECT_EQ(ReadText("diction.user.del.txt"), Ansi("ЗНАК\r\n"));
    ClickOn(*Options->CancelButton);
  });
  Open(2, true, [] {
    EXPECT_EQ(Options->ListBox2->Items(), std::vector<std::string>{Ansi("ЗНАК")});
    Key(27);
  });
}

// A list file that cannot be written (a folder stands in its place, which no
// account can replace by a file): each change shows the error naming the file
// as the game names it, and the list, its comments and the typed word stay as
// they were, so nothing looks stored that is not.
TEST_F(WordListsPage, AFailedWriteLeavesTheListAndTheFieldAsTheyWere) {
  WriteText("diction.user.add.txt", Ansi("КОТ=зверь\r\nПЕС\r\n"));
  const std::string folder = AppDir;
  AppDir = rtl::TakeProgramFolder();  // as the game takes it
  Open(2, true, [] {
    std::filesystem::remove(AppFolder / "diction.user.add.txt");
    std::filesystem::create_directory(AppFolder / "diction.user.add.txt");
    vcl::TListBox& list = *Options->ListBox1;
    const struct {
      const char* name;
      std::function<void()> change;
      const char* field;
    } cases[] = {
        {"add", [] { AddWord(*Options->Edit1, *Options->SpeedButton1, "дом"); }, "ДОМ"},
        {"remove", [&list] {
           ClickWord(list, 1);
           ClickOn(*Options->SpeedButton2);
         }, ""},
        {"comment", [&list] {
           ClickWord(list, 0);
           ClickOn(*Options->Memo1);
           Type("!");
           ClickOn(*Options->Edit1);
         }, ""},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      ErrorBoxes.clear();
      Options->Edit1->SetText({});
      c.change();
      ASSERT_EQ(ErrorBoxes.size(), 1u);
      EXPECT_EQ(ErrorBoxes[0], "File access denied: diction.user.add.txt.");
      EXPECT_EQ(list.Items(), (std::vector<std::string>{Ansi("КОТ"), Ansi("ПЕС")}));
      EXPECT_EQ(Options->BufferList1->Items(), (std::vector<std::string>{Ansi("зверь"), ""}));
      EXPECT_EQ(Options->Edit1->Text(), Ansi(c.field));
    }
    Key(27);
  });
  AppDir = folder;
}

TEST_F(WordListsPage, EnteringAListClearsTheOthersSelection) {
  WriteText("diction.user.add.txt", Ansi("КОТ\r\n"));
  WriteText("diction.user.del.txt", Ansi("ПЕС\r\n"));
  Open(2, true, [] {
    ClickWord(*Options->ListBox1, 0);
    EXPECT_TRUE(Options->ListBox1->Selected(0));
    ClickWord(*Options->ListBox2, 0);
    EXPECT_FALSE(Options->ListBox1->Selected(0));
    // The comment now belongs to the excluded word.
    ClickOn(*Options->Memo1);
    Type("нет");
    ClickOn(*Options->Edit1);
    Key(27);
  });
  EXPECT_EQ(ReadText("diction.user.del.txt"), Ansi("ПЕС=нет\r\n"));
  EXPECT_EQ(ReadText("diction.user.add.txt"), Ansi("КОТ\r\n"));
}

void TabUntilFocused(const vcl::TWinControl& control) {
  for (int i = 0; i < 12 && !control.Focused(); ++i) PressTab();
  ASSERT_TRUE(control.Focused());
}

TEST_F(WordListsPage, TheCommentFieldBelongsToTheWordItShowsAfterTabbingIntoTheOtherList) {
  WriteText("diction.user.add.txt", Ansi("КОТ=кошка\r\n"));
  WriteText("diction.user.del.txt", Ansi("ПЕС=собака\r\nМЫШЬ\r\n"));
  Open(2, true, [] {
    ClickWord(*Options->ListBox2, 0);
    ClickWord(*Options->ListBox1, 0);
    EXPECT_EQ(Options->Memo1->Text(), Ansi("кошка"));
    // The excluded list keeps ПЕС as its current word, unselected.
    TabUntilFocused(*Options->ListBox2);
    EXPECT_EQ(Options->Memo1->Text(), Ansi("собака")) << "the comment of the word the list now points at";
    TabUntilFocused(*Options->Memo1);
    Type("!");
    ClickOn(*Options->Edit1);
    Key(27);
  });
  EXPECT_EQ(ReadText("diction.user.add.txt"), Ansi("КОТ=кошка\r\n"));
  EXPECT_EQ(ReadText("diction.user.del.txt"), Ansi("ПЕС=!собака\r\nМЫШЬ\r\n")) << "typed where Tab put the cursor";
}

// Tab with the given shift keys, sent to the focused control as the window
// system sends it.
void PressTab(vcl::TShiftState shift) {
  vcl::test::KeyDown(*Options, vcl::VK_TAB, shift);
  vcl::test::KeyUp(*Options, vcl::VK_TAB, shift);
  vcl::Application->ProcessMessages();
}

// A word chosen with the keys is the comment's word, as a clicked one is:
// after a click, Down, Home and End; and keys only, from Tab into the list.
TEST_F(WordListsPage, AWordChosenWithTheKeysTakesTheCommentTypedForIt) {
  WriteText("diction.user.add.txt", Ansi("КОТ=зверь\r\nПЕС=друг\r\nДОМ\r\n"));
  auto typeKey = [](std::uint16_t vk) {
    vcl::test::TypeKey(vk);
    vcl::Application->ProcessMessages();
  };
  Open(2, true, [&] {
    vcl::TListBox& list = *Options->ListBox1;
    ClickWord(list, 1);
    EXPECT_EQ(Options->Memo1->Text(), Ansi("друг"));
    typeKey(vcl::VK_DOWN);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(Options->Memo1->Text(), "") << "ДОМ has no comment";
    ClickOn(*Options->Memo1);
    Type("дача");
    ClickOn(*Options->Edit1);
    Focus(list);
    typeKey(vcl::VK_HOME);
    EXPECT_EQ(Options->Memo1->Text(), Ansi("зверь"));
    typeKey(vcl::VK_END);
    EXPECT_EQ(Options->Memo1->Text(), Ansi("дача"));
    Key(27);
  });
  EXPECT_EQ(ReadText("diction.user.add.txt"), Ansi("КОТ=зверь\r\nПЕС=друг\r\nДОМ=дача\r\n"));

  // A later opening, keys only: the list entered by Tab shows its first word
  // as current without choosing it; two Downs choose ДОМ.
  Open(2, true, [&] {
    Focus(*Options->Edit2);
    TabUntilFocused(*Options->ListBox1);
    typeKey(vcl::VK_UP);
    typeKey(vcl::VK_DOWN);
    typeKey(vcl::VK_DOWN);
    EXPECT_EQ(Options->ListBox1->ItemIndex(), 2);
    EXPECT_EQ(Options->Memo1->Text(), Ansi("дача"));
    // Back to the field the other way round, past no other list.
    for (int i = 0; i < 8 && !Options->Memo1->Focused(); ++i) PressTab(vcl::ssShift);
    ASSERT_TRUE(Options->Memo1->Focused());
    Type("!");
    PressTab();
    Key(27);
  });
  EXPECT_EQ(ReadText("diction.user.add.txt"), Ansi("КОТ=зверь\r\nПЕС=друг\r\nДОМ=!дача\r\n"));
}

TEST_F(WordListsPage, TabLeavesTheCommentFieldAndTypesNoTab) {
  WriteText("diction.user.add.txt", Ansi("КОТ=кошка\r\n"));
  Open(2, true, [] {
    ClickWord(*Options->ListBox1, 0);
    // Each way out, and the other way back in.
    const vcl::TShiftState there[] = {{}, vcl::ssShift};
    const vcl::TShiftState back[] = {vcl::ssShift, {}};
    for (int i = 0; i < 2; ++i) {
      ClickOn(*Options->Memo1);
      ASSERT_TRUE(Options->Memo1->Focused());
      PressTab(there[i]);
      EXPECT_FALSE(Options->Memo1->Focused()) << "case " << i;
      PressTab(back[i]);
      EXPECT_TRUE(Options->Memo1->Focused()) << "case " << i;
    }
    PressTab(vcl::ssCtrl);
    Type("!");
    EXPECT_EQ(Options->Memo1->Text().find('\t'), std::string::npos);
    ClickOn(*Options->Edit1);
    Key(27);
  });
  const std::string stored = ReadText("diction.user.add.txt");
  EXPECT_EQ(stored.find('\t'), std::string::npos) << stored;
}

TEST_F(WordListsPage, TheButtonsAreNotStopsOfTheTabOrder) {
  Open(2, true, [] {
    const std::vector<vcl::TWinControl*> buttons = {Options->SpeedButton1, Options->SpeedButton2,
                                                    Options->SpeedButton3, Options->SpeedButton4};
    Focus(*Options->Edit1);
    for (int i = 0; i < 10; ++i) {
      PressTab();
      for (vcl::TWinControl* b : buttons) EXPECT_FALSE(b->Focused()) << "after " << i + 1 << " Tabs";
    }
    // A click adds the word and leaves the field it came from untouched by focus.
    Focus(*Options->Edit2);
    Type("кот");
    ClickOn(*Options->SpeedButton3);
    EXPECT_EQ(Options->ListBox2->Items(), std::vector<std::string>{Ansi("КОТ")});
    for (vcl::TWinControl* b : buttons) EXPECT_FALSE(b->Focused());
    Key(27);
  });
}

TEST_F(WordListsPage, ListsAreReadAgainAtEveryOpening) {
  WriteText("diction.user.add.txt", Ansi("КОТ\r\n"));
  Open(2, true, [] { Key(27); });
  EXPECT_EQ(Options->ListBox1->Items(), std::vector<std::string>{Ansi("КОТ")});
  // The word menu of the board replaced the list meanwhile.
  WriteText("diction.user.add.txt", Ansi("СЛОН\r\n"));
  Open(2, true, [] {
    EXPECT_EQ(Options->ListBox1->Items(), std::vector<std::string>{Ansi("СЛОН")});
    Key(27);
  });
}

}  // namespace
