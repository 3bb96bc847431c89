// The values window: shown and hidden as the main window's menu item does,
// closed with its close box, activated again when a window above it closes.
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/TestSupport.h"
#include "smallwin_env.h"
#include "windows/binfo.h"

using smallwintest::DataCopy;
using smallwintest::Errors;
using smallwintest::MainForm;

namespace {

// A click on the close box of the window's caption bar.
void ClickCloseBox() {
  const vcl::TRect box = BonusInfo->CloseBoxRect();
  ASSERT_GT(box.Width(), 0) << "the window has a close box";
  vcl::test::Click(*BonusInfo, box.Left + box.Width() / 2, box.Top + box.Height() / 2);
}

class BonusInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Errors.clear();
    menuItem = new vcl::TMenuItem(nullptr);
    BonusInfoMenuItem = menuItem;
  }
  void TearDown() override {
    if (BonusInfo->Visible()) BonusInfo->Close();
    BonusInfoMenuItem = nullptr;
    delete menuItem;
    delete other;
  }
  // What the menu item "Ценность букв и ячеек" does.
  void ToggleFromMenu() {
    if (BonusInfo->Visible()) {
      menuItem->SetChecked(false);
      BonusInfo->Hide();
    } else {
      menuItem->SetChecked(true);
      BonusInfo->Show();
    }
    vcl::Application->ProcessMessages();
  }
  // Another window opened over the values window and closed again, so that
  // the values window becomes the active window once more.
  void OpenAndCloseAnotherWindow() {
    if (!other) {
      other = new vcl::TForm(vcl::Application);
      other->SetBounds(10, 10, 50, 50);
    }
    other->Show();
    other->Hide();
    vcl::Application->ProcessMessages();
  }

  vcl::TMenuItem* menuItem = nullptr;
  vcl::TForm* other = nullptr;
};

TEST_F(BonusInfoTest, ShowsTheValuesUntilTheCloseBoxClosesIt) {
  ToggleFromMenu();
  ASSERT_TRUE(BonusInfo->Visible());
  ASSERT_NE(BonusInfo->BonusInfoPicture, nullptr);
  EXPECT_TRUE(smallwintest::SurfaceShows(*BonusInfo, "GRAFIX\\bonuswin.bmp"));

  ClickCloseBox();
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(BonusInfo->Visible());
  EXPECT_FALSE(menuItem->Checked());
  EXPECT_EQ(BonusInfo->BonusInfoPicture, nullptr);

  // The next showing loads the picture again.
  ToggleFromMenu();
  ASSERT_NE(BonusInfo->BonusInfoPicture, nullptr);
  EXPECT_TRUE(smallwintest::SurfaceShows(*BonusInfo, "GRAFIX\\bonuswin.bmp"));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(BonusInfoTest, HidingThroughTheMenuKeepsThePicture) {
  ToggleFromMenu();
  const vcl::TBitmap* picture = BonusInfo->BonusInfoPicture;
  ToggleFromMenu();
  EXPECT_FALSE(BonusInfo->Visible());
  EXPECT_FALSE(menuItem->Checked());
  EXPECT_EQ(BonusInfo->BonusInfoPicture, picture);
  ToggleFromMenu();
  EXPECT_TRUE(menuItem->Checked());
  EXPECT_EQ(BonusInfo->BonusInfoPicture, picture);
}

TEST_F(BonusInfoTest, EveryActivationReloadsIntoTheOnePicture) {
  DataCopy data;
  ToggleFromMenu();
  const vcl::TBitmap* picture = BonusInfo->BonusInfoPicture;
  ASSERT_NE(picture, nullptr);
  for (int i = 0; i < 20; ++i) OpenAndCloseAnotherWindow();
  EXPECT_EQ(BonusInfo->BonusInfoPicture, picture);
  EXPECT_TRUE(smallwintest::SurfaceShows(*BonusInfo, "GRAFIX\\bonuswin.bmp"));

  // What the file holds at the next activation is what the window shows.
  data.Replace("bonuswin.bmp", "starwin.bmp");
  OpenAndCloseAnotherWindow();
  EXPECT_EQ(BonusInfo->BonusInfoPicture, picture);
  EXPECT_TRUE(smallwintest::SurfaceShows(*BonusInfo, "GRAFIX\\starwin.bmp"));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(BonusInfoTest, MissingPictureIsReportedAtEachActivation) {
  DataCopy data;
  data.Remove("bonuswin.bmp");
  ToggleFromMenu();
  EXPECT_TRUE(BonusInfo->Visible());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("bonuswin.bmp"), std::string::npos) << Errors[0];
  OpenAndCloseAnotherWindow();
  EXPECT_EQ(Errors.size(), 2u);
  BonusInfo->Repaint();
  vcl::Application->ProcessMessages();
  // Closing still unticks the item; nothing else is reported.
  ClickCloseBox();
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(BonusInfo->Visible());
  EXPECT_FALSE(menuItem->Checked());
  EXPECT_EQ(Errors.size(), 2u);
}

}  // namespace
