// The limits page: GameLimit shown in its buttons and rebuilt from them, the
// buttons kept consistent while the player clicks, the custom score checked
// on OK, and the lock during a game.
#include <gtest/gtest.h>

#include "game/Procs.h"
#include "options_env.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/WinCtrls.h"
#include "windows/Optns.h"

using namespace optest;
using rtl::Ansi;

namespace {

class LimitsPage : public ::testing::Test {
 protected:
  void SetUp() override { ResetState(); }
};

using Button = vcl::TRadioButton* TOptions::*;

std::vector<vcl::TRadioButton*> LimitButtons() {
  return {Options->RadioButton4,  Options->RadioButton5,  Options->RadioButton9,  Options->RadioButton7,
          Options->RadioButton8,  Options->RadioButton14, Options->RadioButton13, Options->RadioButton12,
          Options->RadioButton6,  Options->RadioButton11};
}

// Only the named button (or none) is selected.
void ExpectOnly(vcl::TRadioButton* selected) {
  for (vcl::TRadioButton* r : LimitButtons()) EXPECT_EQ(r->Checked(), r == selected) << r->Caption();
}

TEST_F(LimitsPage, StoredLimitsShowAndComeBackUnchanged) {
  const struct {
    const char* limit;
    Button button;  // nullptr: none
    int minutes;    // 0: no per-move limit
    const char* custom;
  } cases[] = {
      {"", &TOptions::RadioButton4, 0, nullptr},
      {"Score-100 ", &TOptions::RadioButton5, 0, nullptr},
      {"Score-300 ", &TOptions::RadioButton9, 0, nullptr},
      {"Score-500 ", &TOptions::RadioButton7, 0, nullptr},
      {"Score-250 ", &TOptions::RadioButton8, 0, "250"},
      {"Score-1000 ", &TOptions::RadioButton8, 0, "1000"},
      {"Score-250  Move-3 ", &TOptions::RadioButton8, 3, "250"},
      // the one- and two-digit scores end inside the four characters after "Score-"
      {"Score-3  Move-10", &TOptions::RadioButton8, 10, "3"},
      {"Score-75  Move-2 ", &TOptions::RadioButton8, 2, "75"},
      {"Score-7 ", &TOptions::RadioButton8, 0, "7"},
      {"Time-10 ", &TOptions::RadioButton14, 0, nullptr},
      {"Time-20 ", &TOptions::RadioButton13, 0, nullptr},
      {"Time-30 ", &TOptions::RadioButton12, 0, nullptr},
      {"Time-45 ", &TOptions::RadioButton6, 0, nullptr},
      {"Time-60 ", &TOptions::RadioButton11, 0, nullptr},
      {" Move-1 ", nullptr, 1, nullptr},
      {" Move-10", nullptr, 10, nullptr},
      {"Score-300  Move-5 ", &TOptions::RadioButton9, 5, nullptr},
      {"Score-300  Move-10", &TOptions::RadioButton9, 10, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    GameLimit = std::string(c.limit);
    Open(3, true, [&] {
      ExpectOnly(c.button ? Options->*c.button : nullptr);
      EXPECT_EQ(Options->CheckBox18->Checked(), c.minutes != 0);
      EXPECT_EQ(Options->ComboBox1->Enabled(), c.minutes != 0);
      EXPECT_EQ(Options->ComboBox1->ItemIndex(), c.minutes ? c.minutes - 1 : 0);
      if (c.custom) {
        EXPECT_EQ(Options->Edit3->Text(), c.custom);
      }
      ClickOn(*Options->OKButton);
    });
    EXPECT_EQ(GameLimit.str(), c.limit);
  }
}

TEST_F(LimitsPage, PlayerBuildsAScoreLimitWithMinutesPerMove) {
  Open(3, true, [] {
    ClickOn(*Options->RadioButton9, 6);
    ClickOn(*Options->CheckBox18, 6);
    EXPECT_TRUE(Options->RadioButton9->Checked()) << "a score limit may carry a per-move limit";
    EXPECT_TRUE(Options->ComboBox1->Enabled());
    Options->ComboBox1->SetItemIndex(4);
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(GameLimit.str(), "Score-300  Move-5 ");
  Open(3, true, [] {
    Options->ComboBox1->SetItemIndex(9);
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(GameLimit.str(), "Score-300  Move-10");
  Open(3, true, [] {
    EXPECT_EQ(Options->ComboBox1->Text(), Ansi("10 минут"));
    Key(27);
  });
}

TEST_F(LimitsPage, ButtonsStayConsistent) {
  GameLimit = std::string("Score-100  Move-2 ");
  Open(3, true, [] {
    // A time limit never carries a per-move limit.
    ClickOn(*Options->RadioButton14, 6);
    ExpectOnly(Options->RadioButton14);
    EXPECT_FALSE(Options->CheckBox18->Checked());
    EXPECT_FALSE(Options->ComboBox1->Enabled());
    // Ticking the per-move box clears the time limit.
    ClickOn(*Options->CheckBox18, 6);
    ExpectOnly(nullptr);
    ClickOn(*Options->RadioButton7, 6);
    ClickOn(*Options->RadioButton4, 6);
    ExpectOnly(Options->RadioButton4);
    EXPECT_FALSE(Options->CheckBox18->Checked());
    EXPECT_FALSE(Options->ComboBox1->Enabled());
    // Entering the score field chooses the custom score.
    ClickOn(*Options->Edit3);
    ExpectOnly(Options->RadioButton8);
    Type("75");
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(GameLimit.str(), "Score-75 ");
}

TEST_F(LimitsPage, UnusableCustomScoresAreRefused) {
  // Anything but 1 to 9999 in plain digits: the game would read "0", a sign
  // or a blank as a limit reached at once, and more digits as another number.
  for (const char* text : {"0", "", "АБВ", "00", "-5", " 5", "5 ", "12345", "O"}) {
    SCOPED_TRACE(text);
    ResetState();
    GameLimit = std::string("Time-20 ");
    const int result = Open(0, true, [text] {
      ClickTab(3);
      ClickOn(*Options->RadioButton8, 6);
      Options->Edit3->SetText(Ansi(text));
      ClickTab(0);
      ClickOn(*Options->CheckBox1, 6);
      AfterNotice([] { ClickOn(*Options->CancelButton); });
      ClickOn(*Options->OKButton);
    });
    EXPECT_EQ(result, vcl::mrCancel) << "the window stayed open after OK";
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_EQ(Notices[0], Ansi("Недопустимое значение счета."));
    EXPECT_EQ(Options->PageControl1->ActivePage(), Options->TabSheet3);
    EXPECT_EQ(GameLimit.str(), "Time-20 ");
    EXPECT_TRUE(ShowComputerWords) << "no option was written";
    if (std::string(text) == "0") {
      EXPECT_EQ(Options->Edit3->Text(), "O");
    }
  }
  // The same field with another button chosen is no error.
  ResetState();
  Open(3, true, [] {
    Options->Edit3->SetText("-5");
    ClickOn(*Options->RadioButton5, 6);
    ClickOn(*Options->OKButton);
  });
  EXPECT_TRUE(Notices.empty());
  EXPECT_EQ(GameLimit.str(), "Score-100 ");
  // The largest accepted score still leaves room for ten minutes per move.
  Open(3, true, [] {
    ClickOn(*Options->RadioButton8, 6);
    Options->Edit3->SetText("9999");
    ClickOn(*Options->CheckBox18, 6);
    Options->ComboBox1->SetItemIndex(9);
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(GameLimit.str(), "Score-9999  Move-10");
}

TEST_F(LimitsPage, LockedDuringAGame) {
  // The running game's custom score is accepted again, so that the other
  // settings can be applied during the game.
  for (const char* limit : {"Score-250  Move-7 ", "Score-3  Move-10"}) {
    SCOPED_TRACE(limit);
    ResetState();
    GameLimit = std::string(limit);
    const int result = Open(3, false, [] {
      for (vcl::TRadioButton* r : LimitButtons()) EXPECT_FALSE(r->Enabled());
      EXPECT_FALSE(Options->Edit3->Enabled());
      EXPECT_FALSE(Options->CheckBox18->Enabled());
      EXPECT_FALSE(Options->ComboBox1->Enabled());
      ClickOn(*Options->RadioButton4, 6);  // goes nowhere
      ClickTab(0);
      ClickOn(*Options->CheckBox1, 6);
      AfterNotice([] { ClickOn(*Options->CancelButton); });
      ClickOn(*Options->OKButton);
    });
    EXPECT_EQ(result, vcl::mrOk);
    EXPECT_TRUE(Notices.empty());
    EXPECT_FALSE(ShowComputerWords) << "the other page's change was applied";
    EXPECT_EQ(GameLimit.str(), limit);
  }
  // Unlocked again for the next game.
  Open(3, true, [] {
    EXPECT_TRUE(Options->RadioButton4->Enabled());
    EXPECT_TRUE(Options->ComboBox1->Enabled());
    Key(27);
  });
}

TEST_F(LimitsPage, CutLimitFromAnOlderFileShowsWhatTheGameReads) {
  // Written before custom scores were checked: the minutes were cut off.
  GameLimit = std::string("Score-1234567  Move-");
  Open(3, true, [] {
    ExpectOnly(Options->RadioButton8);
    EXPECT_EQ(Options->Edit3->Text(), "1234");
    EXPECT_FALSE(Options->CheckBox18->Checked()) << "no number of minutes, no per-move limit";
    Key(27);
  });
}

}  // namespace
