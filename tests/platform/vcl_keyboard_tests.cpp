// The keyboard player's paths through the controls: a combo box's entry
// chosen by a key reports itself as a change does, and a window that opens
// gives the keys to its first control.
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

// The keys of the lists are rows of the controls' contract
// (vcl_contract_tests.cpp, ListContract).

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
