// The editable name list: what the player types reaches the field and raises
// OnChange, what the program sets does not; keys pass the forms that preview
// them first.
#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>

#include "newgame_env.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestSupport.h"

using namespace ngtest;
using rtl::Ansi;

namespace {

// Each test gets a fresh form with one focused list. The handler stores the field's text at every
// OnChange, so changes_ shows both how often the event fired and what the field held each time.
class ComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<vcl::TForm>(vcl::Application);
    form_->SetBounds(10, 10, 300, 200);
    form_->SetKeyPreview(true);
    list_ = new vcl::TComboBox(form_.get());
    list_->SetParent(form_.get());
    list_->SetBounds(10, 10, 135, 22);
    list_->SetMaxLength(9);
    list_->SetAutoDropDown(true);
    list_->SetItems({Ansi("ВАСЯ"), Ansi("ВАНЯ"), Ansi("ПЕТЯ")});
    list_->OnChange = [this](vcl::TObject*) { changes_.push_back(list_->Text()); };
    form_->Show();
    KeepActive();
    list_->SetFocus();
    vcl::Application->ProcessMessages();
  }
  // Members die in reverse order, so without this reset changes_ would go before the form, while
  // the list's handler still refers to it.
  void TearDown() override { form_.reset(); }

  std::unique_ptr<vcl::TForm> form_;
  vcl::TComboBox* list_ = nullptr;
  std::vector<std::string> changes_;
};

TEST_F(ComboBoxTest, TypingChangesTheTextAndTheSelectionFollowsIt) {
  Type(*form_, "ва");
  EXPECT_TRUE(list_->AutoListShowing()) << "the list drops down while typing";
  Type(*form_, "ся");
  EXPECT_EQ(changes_, (std::vector<std::string>{Ansi("в"), Ansi("ва"), Ansi("вас"), Ansi("вася")}));
  // "вася" differs from the entry "ВАСЯ" in letter case alone, and that is enough to leave the
  // index at -1.
  EXPECT_EQ(list_->ItemIndex(), -1) << "only the exact entry selects";
  list_->SetText("");
  Type(*form_, "ПЕТЯ");
  EXPECT_EQ(list_->ItemIndex(), 2);
  // Four letters are already in the field, so of these eight only five fit under the limit of
  // nine; F, G and H are dropped.
  Type(*form_, "ABCDEFGH");
  EXPECT_EQ(list_->Text(), Ansi("ПЕТЯABCDE")) << "at most nine characters";
}

TEST_F(ComboBoxTest, WhatTheProgramSetsRaisesNoChange) {
  list_->SetText(Ansi("ВАНЯ"));
  EXPECT_EQ(list_->ItemIndex(), 1);
  list_->SetItemIndex(0);
  EXPECT_EQ(list_->Text(), Ansi("ВАСЯ"));
  list_->SetItemIndex(-1);
  EXPECT_EQ(list_->Text(), Ansi("ВАСЯ")) << "removing the selection keeps the text";
  list_->SetItems({"A", "B"});
  EXPECT_EQ(list_->Text(), Ansi("ВАСЯ"));
  // The kept text matches no entry until this one arrives as the third, which selects index 2
  // without the text being set again.
  list_->AddItem(Ansi("ВАСЯ"));
  EXPECT_EQ(list_->ItemIndex(), 2);
  EXPECT_EQ(list_->Item(7), "");
  list_->ClearItems();
  EXPECT_EQ(list_->Text(), "");
  EXPECT_TRUE(changes_.empty());
}

TEST_F(ComboBoxTest, ChoosingFromTheDroppedListIsAChange) {
  list_->SetDroppedDown(true);
  EXPECT_TRUE(list_->DroppedDown());
  // Goes to the Qt widget directly, because SetItemIndex counts as the program's own change and
  // raises no event.
  list_->Combo()->setCurrentIndex(2);  // as the list's click sets it
  list_->SetDroppedDown(false);
  EXPECT_EQ(changes_, std::vector<std::string>{Ansi("ПЕТЯ")});
}

TEST_F(ComboBoxTest, AFormThatPreviewsKeysCanSwallowThem) {
  std::vector<int> seen;
  form_->OnKeyPress = [&](vcl::TObject*, char& key) {
    seen.push_back(static_cast<unsigned char>(key));
    // The key is passed by reference: zeroing it keeps 'x' from the list, though seen has already
    // recorded it.
    if (key == 'x') key = 0;
  };
  Type(*form_, "axb");
  EXPECT_EQ(list_->Text(), "ab");
  vcl::test::KeyPress(*form_, 13);
  EXPECT_EQ(seen, (std::vector<int>{'a', 'x', 'b', 13}));
  EXPECT_EQ(list_->Text(), "ab");
  list_->SetEnabled(false);
  EXPECT_FALSE(list_->Combo()->isEnabled());
}

}  // namespace
