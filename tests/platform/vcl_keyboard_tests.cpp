// The keyboard player's paths through the controls: a row of a list chosen
// by a key reports itself as a click does, and a window that opens gives the
// keys to its first control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"
#include "vcl_env.h"

using namespace vcl;

namespace {

namespace fs = std::filesystem;

// The music folder of the file list: five songs, listed as a.mid .. e.mid.
const fs::path& SongFolder() {
  struct Folder {
    Folder() : path(fs::temp_directory_path() / ("lexaro-keys-" + std::to_string(::getpid()))) {
      fs::create_directories(path);
      for (const char* n : {"c.mid", "a.mid", "e.mid", "b.mid", "d.mid", "notes.txt"}) std::ofstream(path / n) << "x";
    }
    ~Folder() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
    fs::path path;
  };
  static const Folder folder;
  return folder.path;
}

enum class Kind { kList, kMultiList, kCheckList, kFileList };

// A list of five rows on a window of its own, focused; every click logs the
// row the handler finds current, as the word page reads it.
struct ListWindow {
  explicit ListWindow(Kind kind) : form(std::make_unique<TForm>(Application)) {
    form->SetBounds(60, 40, 300, 200);
    auto* edit = new TEdit(form.get());  // before the list in the Tab order
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 100, 21);
    field = edit;
    switch (kind) {
      case Kind::kFileList: {
        auto* files = new TFileListBox(form.get());
        files->SetMask("*.mid;");
        files->SetDirectory(rtl::DiskToGameName(SongFolder().string()));
        list = files;
        break;
      }
      case Kind::kCheckList: list = new TCheckListBox(form.get()); break;
      default: list = new TListBox(form.get()); break;
    }
    if (kind != Kind::kFileList)
      for (const char* w : {"АРБУЗ", "БАНАН", "ВИШНЯ", "ГРУША", "ДЫНЯ"}) list->AddItem(rtl::Ansi(w));
    list->SetMultiSelect(kind == Kind::kMultiList || kind == Kind::kFileList);
    list->SetParent(form.get());
    list->SetBounds(10, 40, 150, 150);
    list->OnClick = [this](TObject*) { clicks.push_back(list->ItemIndex()); };
    form->Show();
    Application->ProcessMessages();
  }
  std::unique_ptr<TForm> form;
  TEdit* field = nullptr;
  TListBox* list = nullptr;
  std::vector<int> clicks;
};

const char* KindName(Kind k) {
  switch (k) {
    case Kind::kList: return "List";
    case Kind::kMultiList: return "MultiSelect";
    case Kind::kCheckList: return "CheckList";
    case Kind::kFileList: return "FileList";
  }
  return "";
}

struct KeyCase {
  const char* name;
  int from;                               // the current row before the key
  std::function<void()> key;              // typed into the focused list
  int to;                                 // the current row after it; -2: another row, any
};

void Typed(std::uint16_t vk) { test::TypeKey(vk); }

const KeyCase kKeys[] = {
    {"Down", 1, [] { Typed(VK_DOWN); }, 2},
    {"Up", 1, [] { Typed(VK_UP); }, 0},
    {"Home", 3, [] { Typed(VK_HOME); }, 0},
    {"End", 1, [] { Typed(VK_END); }, 4},
    {"PageDown", 0, [] { Typed(VK_NEXT); }, -2},
    {"PageUp", 4, [] { Typed(VK_PRIOR); }, -2},
    {"ShiftDown", 1, [] { test::TypeKey(VK_DOWN, ssShift); }, 2},
    // The first letter of a row's text: Г (ГРУША), or d for d.mid.
    {"Letter", 0, [] { Typed('D'); }, 3},
};

class ListKeys : public ::testing::TestWithParam<std::tuple<Kind, int>> {};

TEST_P(ListKeys, AKeyThatMovesTheCurrentRowClicksOnceWithTheNewRowCurrent) {
  const auto [kind, which] = GetParam();
  const KeyCase& c = kKeys[which];
  ListWindow w(kind);
  ASSERT_EQ(w.list->Count(), 5);
  w.list->SetItemIndex(c.from);
  w.list->SetFocus();
  Application->ProcessMessages();
  ASSERT_TRUE(w.list->Focused());
  ASSERT_TRUE(w.clicks.empty()) << "the program's own choice of row is no click";
  if (std::string(c.name) == "Letter" && kind != Kind::kFileList) {
    // The keyboard types Г where the list holds Cyrillic rows.
    test::KeyPress(*w.form, rtl::Ansi("Г")[0]);
  } else {
    c.key();
  }
  Application->ProcessMessages();
  const int now = w.list->ItemIndex();
  if (c.to >= 0) {
    EXPECT_EQ(now, c.to);
  } else {
    EXPECT_NE(now, c.from);
  }
  EXPECT_EQ(w.clicks, std::vector<int>{now}) << "one click, with the chosen row current";
  EXPECT_TRUE(w.list->Selected(now));
}

INSTANTIATE_TEST_SUITE_P(Keys, ListKeys,
                         ::testing::Combine(::testing::Values(Kind::kList, Kind::kMultiList, Kind::kCheckList,
                                                              Kind::kFileList),
                                            ::testing::Range(0, static_cast<int>(std::size(kKeys)))),
                         [](const auto& c) {
                           return std::string(KindName(std::get<0>(c.param))) + "_" +
                                  kKeys[std::get<1>(c.param)].name;
                         });

// No click where the current row stays: a key at the end of the list, Tab
// into the list (which shows a current row without choosing it), the
// program setting the row or the selection; a mouse click is still one.
TEST(ListKeysOther, NoClickWhenTheRowStaysOrTheProgramSetsItAndOneForTheMouse) {
  for (Kind kind : {Kind::kList, Kind::kMultiList}) {
    SCOPED_TRACE(KindName(kind));
    ListWindow w(kind);
    w.field->SetFocus();
    Application->ProcessMessages();
    test::TypeKey(VK_TAB);
    Application->ProcessMessages();
    ASSERT_TRUE(w.list->Focused());
    w.list->SetItemIndex(0);
    w.list->SetSelected(2, true);
    w.list->ClearSelection();
    w.list->SetSelected(0, true);
    test::TypeKey(VK_UP);
    Application->ProcessMessages();
    EXPECT_EQ(w.list->ItemIndex(), 0);
    EXPECT_TRUE(w.clicks.empty());
    const TRect r = w.list->ItemRect(3);
    test::Click(*w.form, w.list->Left() + r.Left + 5, w.list->Top() + r.Top + r.Height() / 2);
    EXPECT_EQ(w.clicks, std::vector<int>{3});
  }
}

// The combo boxes report a choice by key too: a list without typing through
// its chosen entry, a name field through its text.
TEST(ComboKeys, AnArrowInAComboBoxChoosesTheNextEntryAndRunsOnChange) {
  for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
    SCOPED_TRACE(style == csDropDownList ? "list" : "field");
    TForm form(Application);
    form.SetBounds(60, 40, 300, 120);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(10, 10, 150, 24);
    combo->SetStyle(style);
    for (const char* m : {"1 минута", "2 минуты", "3 минуты"}) combo->AddItem(rtl::Ansi(m));
    combo->SetItemIndex(0);
    std::vector<std::string> changes;
    combo->OnChange = [&](TObject*) { changes.push_back(rtl::Cp1251ToUtf8(combo->Text())); };
    form.Show();
    combo->SetFocus();
    Application->ProcessMessages();
    test::TypeKey(VK_DOWN);
    Application->ProcessMessages();
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes, std::vector<std::string>{"2 минуты"});
  }
}

// A window that opens gives the keys to the first control of its Tab order:
// flat buttons and disabled or hidden controls are no stops. A control its
// own handlers focused keeps the focus.
TEST(FirstFocus, AWindowThatOpensGivesTheKeysToItsFirstControlInTabOrder) {
  struct Case {
    const char* name;
    bool focusInActivation;
  };
  for (const Case c : {Case{"first", false}, Case{"handler's", true}}) {
    SCOPED_TRACE(c.name);
    TForm form(Application);
    form.SetBounds(100, 80, 260, 160);
    form.SetBorderStyle(bsDialog);
    form.SetCaption("Dialog");
    auto place = [&form](TWinControl* control, int top) {
      control->SetParent(&form);
      control->SetBounds(10, top, 120, 22);
      return control;
    };
    place(new TSpeedButton(&form), 4);
    auto* hidden = static_cast<TEdit*>(place(new TEdit(&form), 28));
    hidden->SetVisible(false);
    auto* disabled = static_cast<TEdit*>(place(new TEdit(&form), 52));
    auto* name = static_cast<TEdit*>(place(new TEdit(&form), 76));
    auto* other = static_cast<TEdit*>(place(new TEdit(&form), 100));
    auto* ok = static_cast<TButton*>(place(new TButton(&form), 124));
    // The window's own activation disables a control, as the new-game
    // window disables the second name against the computer.
    form.OnActivate = [&](TObject*) {
      disabled->SetEnabled(false);
      if (c.focusInActivation) other->SetFocus();
    };
    std::string typedName, typedOther;
    SetModalHook([&](TForm& f) {
      for (char ch : rtl::Ansi("ПЕТЯ")) test::KeyPress(f, ch);
      typedName = name->Text();
      typedOther = other->Text();
      f.SetModalResult(mrOk);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    SetModalHook({});
    EXPECT_EQ(rtl::Cp1251ToUtf8(typedName), c.focusInActivation ? "" : "ПЕТЯ");
    EXPECT_EQ(rtl::Cp1251ToUtf8(typedOther), c.focusInActivation ? "ПЕТЯ" : "");
    EXPECT_FALSE(ok->Focused());
  }
}

}  // namespace
