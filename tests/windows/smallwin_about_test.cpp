// The About window, driven as a player would: shown modally, answered by
// clicks, keys and mouse moves, on the default data set.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/vcl/TestSupport.h"
#include "smallwin_env.h"
#include "windows/_about.h"

using smallwintest::DataCopy;
using smallwintest::Errors;
using smallwintest::MainForm;
using smallwintest::RunModal;

namespace {

// Points of the window: the Ok button, the logo, the sponsor label and a
// bare part of the picture.
constexpr int kOkX = 127, kOkY = 244;
constexpr int kLogoX = 137, kLogoY = 195;
constexpr int kSponsorLabelX = 75, kSponsorLabelY = 178;
constexpr int kBareX = 60, kBareY = 250;

struct ShadowCall {
  int x, y, divisor;
  bool darken;
  friend bool operator==(const ShadowCall&, const ShadowCall&) = default;
};
std::ostream& operator<<(std::ostream& os, const ShadowCall& c) {
  return os << "(" << c.x << ", " << c.y << ", " << c.divisor << (c.darken ? ", darken)" : ", erase)");
}

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Errors.clear();
    OpenWebPage = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    vcl::Screen->SetCursor(vcl::crDefault);
  }
  void TearDown() override {
    OpenWebPage = {};
    StartMenuPanel = nullptr;
    StartMenuButton = nullptr;
    StartMenuShadow = {};
    delete panel;
    delete button;
  }

  // A start menu on the main window whose shadow painter records its calls.
  void MakeStartMenu(bool up) {
    panel = new vcl::TImage(MainForm);
    panel->SetParent(MainForm);
    panel->SetBounds(300, 200, 200, 150);
    panel->SetVisible(up);
    button = new vcl::TImage(MainForm);
    button->SetParent(MainForm);
    button->SetBounds(320, 220, 160, 30);
    button->SetVisible(up);
    StartMenuPanel = panel;
    StartMenuButton = button;
    StartMenuShadow = [this](vcl::TImage* image, int x, int y, int divisor, bool darken) {
      EXPECT_EQ(image, panel);
      shadows.push_back({x, y, divisor, darken});
    };
  }

  std::vector<std::string> opened;
  std::vector<ShadowCall> shadows;
  vcl::TImage* panel = nullptr;
  vcl::TImage* button = nullptr;
};

TEST_F(AboutTest, WindowIsThePictureCutToItsOutline) {
  ASSERT_NE(About->AboutPicture, nullptr);
  const vcl::TRegion* region = About->WindowRegion();
  ASSERT_NE(region, nullptr);
  // Exactly the pixels that are not magenta belong to the window.
  vcl::TBitmap& picture = *About->AboutPicture;
  std::int64_t opaque = 0;
  bool matches = true;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const bool inside = picture.Canvas().Pixels(x, y) != 0xFF00FF;
      opaque += inside;
      matches = matches && region->Contains(x, y) == inside;
    }
  EXPECT_TRUE(matches);
  EXPECT_EQ(region->Area(), opaque);
  EXPECT_FALSE(region->Contains(0, 0));
  EXPECT_TRUE(region->Contains(kOkX, kOkY));
  EXPECT_TRUE(region->Contains(kLogoX, kLogoY));

  RunModal(*About, [](vcl::TForm& form) {
    EXPECT_TRUE(smallwintest::SurfaceShows(form, "GRAFIX\\About.bmp"));
    vcl::test::Click(form, kOkX, kOkY);
  });
}

TEST_F(AboutTest, OnlyOkClosesItAndAnswersYes) {
  const int result = RunModal(*About, [](vcl::TForm& form) {
    // Esc, Enter, Space and Tab do nothing: the window reacts to no key.
    for (std::uint16_t vk : {vcl::VK_ESCAPE, vcl::VK_RETURN, vcl::VK_SPACE, vcl::VK_TAB}) {
      vcl::test::KeyDown(form, vk);
      vcl::test::KeyPress(form, static_cast<char>(vk));
      vcl::test::KeyUp(form, vk);
    }
    vcl::Application->ProcessMessages();
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);
    EXPECT_TRUE(form.Visible());
    // A click beside the button does not close it either.
    vcl::test::Click(form, kBareX, kBareY);
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);
    // The button sinks while held and closes the window on release.
    vcl::test::MouseDown(form, kOkX, kOkY);
    EXPECT_TRUE(About->Button1->Down());
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);
    vcl::test::MouseUp(form, kOkX, kOkY);
  });
  EXPECT_EQ(result, vcl::mrYes);
  EXPECT_FALSE(About->Visible());
  EXPECT_FALSE(About->Button1->Down());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(AboutTest, LogoOpensTheSponsorPageAndTheWindowStaysOpen) {
  RunModal(*About, [this](vcl::TForm& form) {
    vcl::test::Click(form, kLogoX, kLogoY);
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);
    // A page the browser cannot open is not reported.
    OpenWebPage = [this](const std::string& url) {
      opened.push_back(url);
      return false;
    };
    vcl::test::Click(form, kLogoX, kLogoY);
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);
    vcl::test::Click(form, kOkX, kOkY);
  });
  EXPECT_EQ(opened, (std::vector<std::string>{SponsorPageUrl, SponsorPageUrl}));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(AboutTest, HandOverTheLogoArrowElsewhere) {
  RunModal(*About, [](vcl::TForm& form) {
    const struct {
      int x, y;
      vcl::TCursor cursor;
    } moves[] = {
        {kLogoX, kLogoY, vcl::crHandPoint},
        {kBareX, kBareY, vcl::crDefault},
        {kLogoX + 40, kLogoY + 5, vcl::crHandPoint},
        {kSponsorLabelX, kSponsorLabelY, vcl::crDefault},
        {kLogoX, kLogoY, vcl::crHandPoint},
        {kOkX, kOkY, vcl::crDefault},
        {140, 130, vcl::crDefault},  // over the credits
    };
    for (const auto& m : moves) {
      vcl::test::MouseMove(form, m.x, m.y);
      EXPECT_EQ(vcl::Screen->Cursor(), m.cursor) << "at (" << m.x << ", " << m.y << ")";
    }
    // The hand from the logo does not outlive the window.
    vcl::test::MouseMove(form, kLogoX, kLogoY);
    vcl::test::Click(form, kOkX, kOkY);
  });
  EXPECT_EQ(vcl::Screen->Cursor(), vcl::crDefault);
}

TEST_F(AboutTest, StartMenuLeavesTheBoardWhileTheWindowShows) {
  MakeStartMenu(true);
  RunModal(*About, [this](vcl::TForm& form) {
    EXPECT_FALSE(panel->Visible());
    EXPECT_EQ(shadows, (std::vector<ShadowCall>{{296, 204, 512, false}, {297, 203, 256, false}}));
    shadows.clear();
    vcl::test::Click(form, kOkX, kOkY);
  });
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(shadows, (std::vector<ShadowCall>{{297, 203, 256, true}, {296, 204, 512, true}}));
}

TEST_F(AboutTest, DuringAGameTheBoardStaysAsItIs) {
  MakeStartMenu(false);
  RunModal(*About, [](vcl::TForm& form) { vcl::test::Click(form, kOkX, kOkY); });
  EXPECT_FALSE(panel->Visible());
  EXPECT_TRUE(shadows.empty());
}

TEST_F(AboutTest, MissingPictureIsReportedAndLeavesAPlainWindow) {
  DataCopy data;
  data.Remove("About.bmp");
  TAbout* plain = nullptr;
  vcl::Application->CreateForm(plain);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("About.bmp"), std::string::npos) << Errors[0];
  EXPECT_EQ(plain->AboutPicture, nullptr);
  EXPECT_EQ(plain->WindowRegion(), nullptr);
  // It still opens, shows its credits and closes with Ok.
  EXPECT_EQ(RunModal(*plain, [](vcl::TForm& form) { vcl::test::Click(form, kOkX, kOkY); }), vcl::mrYes);
  EXPECT_EQ(Errors.size(), 1u);
  delete plain;
}

}  // namespace
