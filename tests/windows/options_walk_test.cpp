// Random walks of mouse and key gestures over the settings window's lists
// and combo box: after every step what a handler shows (the comment field,
// the buttons a list enables, the minutes the OK button will store) belongs
// to the row or entry the player sees chosen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <map>
#include <random>
#include <string>

#include "game/Procs.h"
#include "options_env.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"
#include "tests/common/ControlWalk.h"
#include "windows/Optns.h"

using namespace optest;
using rtl::Ansi;

namespace {

class SettingsWalk : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override { ResetState(); }
};

// The two word lists with a comment for most words; the comment field must
// show the comment of the word current in the list the player is in, and a
// comment typed goes to that word.
TEST_P(SettingsWalk, TheCommentFieldShowsTheCommentOfTheWordThePlayerSeesChosen) {
  std::map<std::string, std::string> comments = {
      {"КОТ", "зверь"}, {"ПЕС", "друг"}, {"ДОМ", ""},     {"ЛЕС", "бор"},  {"МЯЧ", "круг"}, {"СОН", "явь"},
      {"ЧАЙ", ""},      {"ЛУК", "стрелы"}, {"ЖУК", "бук"}, {"ЁЖ", "иглы"}, {"ЯМА", ""},     {"РОТ", "уста"}};
  const char* first[] = {"КОТ", "ПЕС", "ДОМ", "ЛЕС", "МЯЧ", "СОН", "ЧАЙ", "ЛУК"};
  const char* second[] = {"ЖУК", "ЁЖ", "ЯМА", "РОТ"};
  auto file = [&](auto& words) {
    std::string text;
    for (const char* w : words) text += Ansi(w) + (comments[w].empty() ? "" : "=" + Ansi(comments[w])) + "\r\n";
    return text;
  };
  WriteText("diction.user.add.txt", file(first));
  WriteText("diction.user.del.txt", file(second));
  std::mt19937 random(GetParam());
  const int steps = testcommon::WalkSteps(300);
  Open(2, true, [&] {
    vcl::TListBox* lists[] = {Options->ListBox1, Options->ListBox2};
    for (int step = 0; step < steps; ++step) {
      vcl::TListBox* list = lists[std::uniform_int_distribution<int>(0, 1)(random)];
      std::string gesture;
      if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
        // A comment typed for the word the player sees current, then back to the list.
        vcl::TListBox* in = Options->ListBox1->Focused() ? Options->ListBox1
                            : Options->ListBox2->Focused() ? Options->ListBox2
                                                           : nullptr;
        if (!in || in->ItemIndex() < 0) continue;
        const std::string word = rtl::Cp1251ToUtf8(in->Item(in->ItemIndex()));
        ClickOn(*Options->Memo1, Options->Memo1->Width() - 4, Options->Memo1->Height() - 4);
        Type("ы");
        comments[word] += "ы";
        Focus(*in);
        gesture = "comment for " + word;
      } else {
        gesture = testcommon::ListGesture(*Options, *list, random, true);
      }
      SCOPED_TRACE("step " + std::to_string(step) + ": " + gesture);
      for (vcl::TListBox* l : lists) {
        if (!l->Focused() || l->ItemIndex() < 0) continue;
        const std::string word = rtl::Cp1251ToUtf8(l->Item(l->ItemIndex()));
        ASSERT_EQ(rtl::Cp1251ToUtf8(Options->Memo1->Text()), comments[word]) << "the field shows another word's comment";
      }
    }
    Key(27);
  });
  EXPECT_EQ(ReadText("diction.user.add.txt"), file(first)) << "a comment went to another word";
  EXPECT_EQ(ReadText("diction.user.del.txt"), file(second));
}

// The play list and the file view enable the buttons that act on what is
// highlighted; the per-move minutes shown are the ones OK stores.
TEST_P(SettingsWalk, TheSongButtonsAndTheMinutesBelongToWhatThePlayerSeesChosen) {
  std::mt19937 random(GetParam());
  const int steps = testcommon::WalkSteps(300);
  std::string shown;
  Open(4, true, [&] {
    ClickOn(*Options->RemoveAllButton);
    ASSERT_FALSE(Options->RemoveButton->Enabled());
    for (int step = 0; step < steps; ++step) {
      std::string gesture;
      const int what = std::uniform_int_distribution<int>(0, 7)(random);
      if (what == 0) {
        ClickOn(*Options->AddButton);
        gesture = "<";
      } else if (what == 1) {
        ClickOn(*Options->RemoveButton);
        gesture = ">";
      } else {
        vcl::TListBox* list = what < 5 ? static_cast<vcl::TListBox*>(Options->FileListBox) : Options->SongList;
        // A double click in the file view adds the file; the play list takes none.
        gesture = testcommon::ListGesture(*Options, *list, random, list == Options->FileListBox);
      }
      SCOPED_TRACE("step " + std::to_string(step) + ": " + gesture);
      ASSERT_TRUE(Options->FileListBox->SelCount() == 0 || Options->AddButton->Enabled());
      ASSERT_TRUE(Options->SongList->SelCount() == 0 || Options->RemoveButton->Enabled());
      ASSERT_EQ(Options->SongList->Count(), Options->PathList->Count());
    }
    ClickTab(3);
    if (!Options->CheckBox18->Checked()) ClickOn(*Options->CheckBox18, 6);
    ASSERT_TRUE(Options->ComboBox1->Enabled());
    for (int step = 0; step < steps / 3; ++step) {
      const std::string gesture = testcommon::ComboGesture(*Options, *Options->ComboBox1, random);
      SCOPED_TRACE("step " + std::to_string(step) + ": " + gesture);
      shown = rtl::Utf8ToCp1251(Options->ComboBox1->Combo()->currentText().toStdString());
      ASSERT_EQ(Options->ComboBox1->Text(), shown);
      ASSERT_EQ(Options->ComboBox1->ItemIndex(), Options->ComboBox1->Combo()->currentIndex());
    }
    ClickOn(*Options->OKButton);
  });
  ASSERT_GE(shown.size(), 2u);
  EXPECT_NE(GameLimit.str().find("Move-" + shown.substr(0, 2)), std::string::npos) << GameLimit.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SettingsWalk, ::testing::Values(1u, 2u, 3u));

}  // namespace
