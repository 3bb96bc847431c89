// The settings window as a whole: opening on a page, filling the controls
// from the options, writing them back only on OK, the lock during a game,
// the dictionary, sound, background and hint pages.
#include <gtest/gtest.h>

#include "game/Procs.h"
#include "mainwindow/MainState.h"
#include "options_env.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"
#include "windows/Optns.h"

using namespace optest;
using rtl::Ansi;

namespace {

// ResetState gives each test the default options. The lambda handed to Open runs while the window
// is up, so checks inside it see the controls, and checks after Open see what closing the window
// stored. Loops that reopen the window call ResetState again when a case must not inherit the
// previous one's options.
class OptionsWindow : public ::testing::Test {
 protected:
  void SetUp() override { ResetState(); }
};

// One byte for each item of CheckListBox1, in item order. A theme is excluded when its byte is in
// ExcludedThemes.
constexpr char kAllMarkers[] = "\xCD\xD5\xCC\xC4\xC7";

TEST_F(OptionsWindow, OkWritesBackWhatThePlayerClicked) {
  const int result = Open(0, true, [] {
    EXPECT_TRUE(Options->CheckBox13->Checked());
    EXPECT_TRUE(Options->CheckBox12->Enabled());
    // The second argument is the horizontal offset inside the control, so 6 clicks near the left
    // edge.
    ClickOn(*Options->CheckBox2, 6);   // full screen on
    ClickOn(*Options->CheckBox13, 6);  // star replacement off: blinking stars cannot be chosen
    EXPECT_FALSE(Options->CheckBox12->Enabled());
    ClickOn(*Options->CheckBox16, 6);
    EXPECT_FALSE(Options->CheckBox12->Enabled()) << "the other rule boxes keep the dependency";
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(result, vcl::mrOk);
  EXPECT_TRUE(FullScreen);
  EXPECT_FALSE(FullScreenWasChecked) << "the state at opening, for the display switch";
  EXPECT_FALSE(AllowStarReplace);
  EXPECT_TRUE(AllowRepeats);
  EXPECT_TRUE(BlinkStars) << "a disabled box keeps its value";
  // Nothing below was clicked, yet OK stores these options too. The checks catch a control that
  // was not filled at opening and would write back a value of its own.
  EXPECT_TRUE(ShowComputerWords);
  EXPECT_EQ(HintShowDelay, 300);
  EXPECT_EQ(SoundVolume, 80);
  EXPECT_EQ(MusicVolume, 60);
}

// On every page Tab and Shift+Tab walk the window's own controls round,
// never the main window behind, so Esc still closes the window.
TEST_F(OptionsWindow, TabAndShiftTabKeepTheKeysInTheWindowOnEveryPage) {
  // The form outlives its openings, so its page count can be read before Open shows it.
  for (int page = 0; page < Options->PageControl1->PageCount(); ++page)
    for (const vcl::TShiftState shift : {vcl::TShiftState{}, vcl::TShiftState{vcl::ssShift}}) {
      SCOPED_TRACE("page " + std::to_string(page) + (shift.Contains(vcl::ssShift) ? ", Shift+Tab" : ", Tab"));
      ResetState();
      bool inside = true;
      const int result = Open(page, true, [&] {
        ClickTab(page);
        inside = vcl::test::TabsStayInside(*Options, 14, shift);
        vcl::test::TypeKey(vcl::VK_ESCAPE);
        vcl::Application->ProcessMessages();
      });
      EXPECT_TRUE(inside);
      // Esc gives mrNo, which tells it from the Cancel button's mrCancel.
      EXPECT_EQ(result, vcl::mrNo);
    }
}

TEST_F(OptionsWindow, CancelEscapeAndEnterClose) {
  // The result and the storing are checked apart: Cancel and Esc return different codes but both
  // store nothing, while Enter returns mrOk and stores.
  struct Case {
    const char* how;
    std::function<void()> close;
    int result;
    bool written;
  } cases[] = {
      {"cancel button", [] { ClickOn(*Options->CancelButton); }, vcl::mrCancel, false},
      {"Esc", [] { Key(27); }, vcl::mrNo, false},
      // Enter typed into a text field closes as OK does.
      {"Enter in a field", [] { ClickTab(2); Focus(*Options->Edit1); Key(13); }, vcl::mrOk, true},
      {"Enter in the comment field",
       [] {
         // The comment field is on another page than the one opened, and a control on a hidden
         // page cannot take the focus, so the tab is clicked first.
         ClickTab(2);
         Focus(*Options->Memo1);
         Key(13);
         EXPECT_EQ(Options->Memo1->Text(), "") << "no line break";
       },
       vcl::mrOk, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ResetState();
    const int result = Open(0, true, [&] {
      ClickOn(*Options->CheckBox1, 6);
      c.close();
    });
    EXPECT_EQ(result, c.result);
    // ShowComputerWords is true after ResetState and the click unticks its box. A close that
    // stores leaves false, one that drops the edits leaves true.
    EXPECT_EQ(ShowComputerWords, !c.written);
  }
}

TEST_F(OptionsWindow, TagChoosesThePage) {
  for (int page : {0, 1, 3}) {
    Open(page, true, [page] {
      EXPECT_EQ(Options->PageControl1->ActivePageIndex(), page);
      ClickOn(*Options->CancelButton);
    });
  }
  // A click on a tab shows that page.
  Open(0, true, [] {
    ClickTab(4);
    EXPECT_EQ(Options->PageControl1->ActivePage(), Options->TabSheet4);
    EXPECT_TRUE(Options->CheckBox6->Visible());
    Key(27);
  });
}

// The keys of a player who opened the window reach its first control, the
// page tabs, at once: the arrows step through the pages from the one the
// window opened on.
TEST_F(OptionsWindow, TheKeysGoToThePageTabsAsSoonAsTheWindowIsUp) {
  // Both pages have a neighbour on each side, so Right, Left, Left never runs into an end: from 3
  // the pages shown are 4, 3, 2.
  for (int page : {1, 3}) {
    SCOPED_TRACE("page " + std::to_string(page));
    std::vector<int> shown;
    Open(page, true, [&] {
      for (std::uint16_t key : {vcl::VK_RIGHT, vcl::VK_LEFT, vcl::VK_LEFT}) {
        vcl::test::TypeKey(key);
        // The key's effect has to be handled before the page index is read, or the list would
        // record the page before the step.
        vcl::Application->ProcessMessages();
        shown.push_back(Options->PageControl1->ActivePageIndex());
      }
      Key(27);
    });
    EXPECT_EQ(shown, (std::vector<int>{page + 1, page, page - 1}));
  }
}

TEST_F(OptionsWindow, WordStockAndPolicyRoundTrip) {
  struct Case {
    std::string stock;
    std::uint8_t policy;
    // Pointers to members let the table name the buttons without an object; they are applied to
    // Options while the window is open.
    vcl::TRadioButton* TOptions::*stockButton;
    vcl::TRadioButton* TOptions::*policyButton;
  } cases[] = {
      {"", 0, &TOptions::RadioButton1, &TOptions::RadioButton19},
      {"\x8E", 1, &TOptions::RadioButton2, &TOptions::RadioButton21},
      {"\xC6", 2, &TOptions::RadioButton3, &TOptions::RadioButton20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.policy));
    WordStock = c.stock;
    DictOptions[1] = c.policy;
    // Starts at 1 in each case so that OK has to clear it for policies 1 and 2 and keep it for
    // policy 0.
    DictOptions[2] = 1;
    Open(1, true, [&] {
      EXPECT_TRUE((Options->*c.stockButton)->Checked());
      EXPECT_TRUE((Options->*c.policyButton)->Checked());
      // The same form serves all the cases, so a button left ticked from the opening before would
      // show here as a count of 2.
      int stockChecked = 0;
      for (auto* r : {Options->RadioButton1, Options->RadioButton2, Options->RadioButton3}) stockChecked += r->Checked();
      EXPECT_EQ(stockChecked, 1);
      ClickOn(*Options->OKButton);
    });
    EXPECT_EQ(WordStock.str(), c.stock);
    EXPECT_EQ(DictOptions[1], c.policy);
    EXPECT_EQ(DictOptions[2], c.policy == 0 ? 1 : 0) << "the state of the refusing button";
  }
  // The player picks the extended stock and automatic adding.
  Open(1, true, [] {
    // There is no ResetState before this opening: it starts from the last case, with RadioButton3
    // and RadioButton20 chosen. The click on RadioButton21 must therefore untick RadioButton20.
    ClickOn(*Options->RadioButton3, 6);
    ClickOn(*Options->RadioButton21, 6);
    EXPECT_FALSE(Options->RadioButton1->Checked());
    EXPECT_FALSE(Options->RadioButton20->Checked());
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(WordStock.str(), "\xC6");
  EXPECT_EQ(DictOptions[1], 1);
}

TEST_F(OptionsWindow, CorrectedDictionaryBoxGovernsItsGroup) {
  Open(1, true, [] {
    EXPECT_TRUE(Options->RadioButton20->Enabled());
    ClickOn(*Options->CheckBox4, 6);
    // Disabling a group box does not change the Enabled property of the controls in it, so the
    // children are checked one by one. The casts give the list a single element type.
    for (vcl::TControl* c : {static_cast<vcl::TControl*>(Options->GroupBox1),
                             static_cast<vcl::TControl*>(Options->RadioButton19),
                             static_cast<vcl::TControl*>(Options->CheckBox10),
                             static_cast<vcl::TControl*>(Options->CheckBox14)})
      EXPECT_FALSE(c->Enabled());
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(DictOptions[0], 0);
  // Opening with the corrections off shows the group disabled.
  Open(1, true, [] {
    // Relies on the 0 that the first opening's OK left in DictOptions[0].
    EXPECT_FALSE(Options->RadioButton21->Enabled());
    Key(27);
  });
}

TEST_F(OptionsWindow, ThemesGiveTheirMarkers) {
  // These are the second and fifth bytes of kAllMarkers, so items 1 and 4 must open unticked and
  // the other three ticked.
  ExcludedThemes = "\xD5\xC7";
  Open(1, true, [] {
    const bool ticked[5] = {true, false, true, true, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Options->CheckListBox1->Checked(i), ticked[i]) << i;
    for (int i = 0; i < 5; ++i) Options->CheckListBox1->SetChecked(i, false);
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(ExcludedThemes.str(), kAllMarkers) << "every marker, in item order";
  Open(1, true, [] {
    for (int i = 0; i < 5; ++i) Options->CheckListBox1->SetChecked(i, true);
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(ExcludedThemes.str(), "");
}

TEST_F(OptionsWindow, ThemesPanelTogglesAndStays) {
  Open(1, true, [] {
    EXPECT_FALSE(Options->Panel2->Visible());
    ClickOn(*Options->SpeedButton5);
    EXPECT_TRUE(Options->Panel2->Visible());
    EXPECT_EQ(Options->SpeedButton5->Caption(), Ansi("Настройки словаря"));
    Key(27);
  });
  Open(1, true, [] {
    EXPECT_TRUE(Options->Panel2->Visible()) << "the view is kept between openings";
    // Closing with Esc does not undo the view, as it belongs to the form and not to the options.
    // This click hides the panel again, which is the state the first opening expects to find.
    ClickOn(*Options->SpeedButton5);
    EXPECT_FALSE(Options->Panel2->Visible());
    EXPECT_EQ(Options->SpeedButton5->Caption(), Ansi("Тематические настройки"));
    Key(27);
  });
}

TEST_F(OptionsWindow, HintCountBarMapsTheAllowances) {
  // The six allowances have their own positions; a count left over between
  // them shows the next allowance up rather than "no hints".
  const struct {
    int hints;
    int position;
  } cases[] = {{0, 0}, {3, 1}, {5, 2}, {7, 3}, {10, 4}, {11, 5}, {2, 1}, {1, 1}, {9, 4}, {200, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hints);
    HintsLeft = static_cast<std::uint8_t>(c.hints);
    // Differs from most of the counts tried, so the position shows that the bar follows HintsLeft
    // when no game runs. With 9 hints left it opens at 4, and OK then stores 10 in both variables;
    // 200 is past the last allowance and stops at 5.
    HintAllowance = 3;
    Open(6, true, [&] {
      EXPECT_EQ(Options->TrackBar2->Position(), c.position);
      ClickOn(*Options->OKButton);
    });
    EXPECT_EQ(HintAllowance, kHintAllowances[c.position]);
    EXPECT_EQ(HintsLeft, HintAllowance);
  }
  // During a game the bar shows the allowance and cannot be changed.
  HintsLeft = 1;
  // Position 3 stands for 7. A bar that followed HintsLeft would show 1 hint as position 1.
  HintAllowance = 7;
  Open(6, false, [] {
    EXPECT_EQ(Options->TrackBar2->Position(), 3);
    EXPECT_FALSE(Options->TrackBar2->Enabled());
    EXPECT_FALSE(Options->Label10->Enabled());
    // Code can move a bar that the player cannot. OK must then leave both values alone because a
    // game runs, not merely because the bar was out of reach.
    Options->TrackBar2->SetPosition(0);
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(HintsLeft, 1);
  EXPECT_EQ(HintAllowance, 7);
}

TEST_F(OptionsWindow, WithoutSoundDeviceSoundAndMusicAreOff) {
  SoundAvailable = false;
  Open(4, true, [] {
    EXPECT_FALSE(Options->CheckBox6->Checked());
    EXPECT_FALSE(Options->CheckBox7->Enabled());
    EXPECT_FALSE(Options->AddButton->Enabled());
    EXPECT_FALSE(Options->RemoveAllButton->Enabled());
    ClickOn(*Options->OKButton);
  });
  // Both options were still on at opening; OK stores the unticked boxes, so they end up off.
  EXPECT_FALSE(SoundEffects);
  EXPECT_FALSE(MusicOn);
}

TEST_F(OptionsWindow, VolumeBarsActOnTheAudioAtOnce) {
  SndError = audio::SampleLoad("MEDIA\\error.mp3", 2);
  ASSERT_NE(SndError, 0u);
  SoundEffects = false;
  // Emptied after the sample is loaded, so the log holds just what the window plays.
  audio::ClearPlayLog();
  Open(4, true, [] {
    EXPECT_TRUE(audio::PlayLog().empty()) << "setting the bar at opening plays nothing";
    EXPECT_EQ(Options->TrackBar3->Position(), 80);
    Focus(*Options->TrackBar3);
    vcl::test::KeyDown(*Options, vcl::VK_RIGHT);
    vcl::test::KeyUp(*Options, vcl::VK_RIGHT);
    EXPECT_EQ(Options->TrackBar3->Position(), 81);
    EXPECT_EQ(audio::GetVolume(), 81);
    // Pressing and releasing the key together give one sound, not one each.
    EXPECT_EQ(audio::PlayLog().size(), 1u) << "the test sound plays even with sound effects off";
    Options->TrackBar4->SetPosition(50);
    // The low word is the left channel and the high word the right. A percent is scaled by 655, so
    // 50 gives 32750 in each word, and 100 would give 65500, which still fits 16 bits.
    EXPECT_EQ(audio::MidiOutGetVolume(), 50u * 655u | (50u * 655u) << 16);
    Key(27);
  });
  EXPECT_EQ(SoundVolume, 80) << "Esc keeps the stored volume";
  SndError = 0;
}

TEST_F(OptionsWindow, BackgroundTakesEffectOnlyThroughOk) {
  std::string offered = "/home/player/pictures/sea.bmp";
  std::string filter;
  // The hook captures by reference: changing offered later changes the dialog's answer without a
  // new hook, and filter keeps what the window last passed.
  vcl::SetFileDialogHook([&](const std::string&, const std::string& f) {
    filter = f;
    return offered;
  });
  Open(5, true, [] {
    EXPECT_EQ(Options->Bgrpath->Caption(), "GRAFIX\\back1.bmp");
    ClickOn(*Options->Button1);
    EXPECT_EQ(Options->Bgrpath->Caption(), "/home/player/pictures/sea.bmp");
    ClickOn(*Options->CancelButton);
  });
  EXPECT_NE(filter.find("*.bmp"), std::string::npos);
  EXPECT_EQ(BackgroundFile.str(), "GRAFIX\\back1.bmp");
  Open(5, true, [] {
    EXPECT_EQ(Options->Bgrpath->Caption(), "GRAFIX\\back1.bmp") << "a cancelled choice is forgotten";
    ClickOn(*Options->Button1);
    ClickOn(*Options->OKButton);
  });
  EXPECT_EQ(BackgroundFile.str(), "/home/player/pictures/sea.bmp");
  offered.clear();  // the player cancels the file dialog
  Open(5, true, [] {
    ClickOn(*Options->Button1);
    EXPECT_EQ(Options->Bgrpath->Caption(), "/home/player/pictures/sea.bmp");
    Key(27);
  });
  // The hook refers to locals of this test, so it must be gone before they are.
  vcl::SetFileDialogHook(nullptr);
}

// The game's own "Замечание" box over the window, answered with its OK: the
// window is as the player left it (page, ticks, limits, typed text), and
// its OK then stores those edits.
TEST_F(OptionsWindow, AfterTheRealNoticeBoxEveryEditIsStillThere) {
  UseRealBoxes(true);
  struct Case {
    const char* what;
    int page;
    std::function<void()> refused;
    // Sheet names do not follow the tab order: the tab at index 2 is TabSheet6, while index 3 is
    // TabSheet3.
    vcl::TTabSheet* TOptions::*shownPage;
    const char* notice;
  };
  const Case cases[] = {
      {"a refused custom score", 0,
       [] {
         ClickTab(3);
         ClickOn(*Options->RadioButton8, 6);
         Options->Edit3->SetText("0");
         ClickOn(*Options->OKButton);
       },
       &TOptions::TabSheet3, "Недопустимое значение счета."},
      {"a word added twice", 0,
       [] {
         ClickTab(3);
         ClickOn(*Options->RadioButton8, 6);
         Options->Edit3->SetText("75");
         ClickTab(2);
         // The first pass adds the word; the second finds it in the list and raises the notice.
         for (int twice = 0; twice < 2; ++twice) {
           ClickOn(*Options->Edit1);
           Type("кот");
           ClickOn(*Options->SpeedButton1);
         }
       },
       &TOptions::TabSheet6, "Слово уже добавлено."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    GameLimit = std::string();
    const int result = Open(c.page, true, [&c] {
      ClickOn(*Options->CheckBox1, 6);  // "Показывать слова компьютера" off
      ClickOn(*Options->CheckBox17, 6);  // "Автоматический выбор букв" on
      // Set before the refused action, because the notice box comes up inside that action's click
      // and the follow-up has to be waiting by then.
      AfterNotice([&c] {
        EXPECT_EQ(Options->PageControl1->ActivePage(), Options->*c.shownPage);
        EXPECT_FALSE(Options->CheckBox1->Checked());
        EXPECT_TRUE(Options->CheckBox17->Checked());
        EXPECT_TRUE(Options->RadioButton8->Checked());
        ClickTab(3);
        // Replaces the refused 0 so that this OK can close the window; in the other case it is 75
        // already.
        Options->Edit3->SetText("75");
        ClickOn(*Options->OKButton);
      });
      c.refused();
    });
    EXPECT_EQ(result, vcl::mrOk);
    // Exactly one notice: the closing OK must not raise another.
    EXPECT_EQ(Notices, std::vector<std::string>{Ansi(c.notice)});
    EXPECT_FALSE(ShowComputerWords);
    EXPECT_TRUE(AutoLetterChoice);
    EXPECT_EQ(GameLimit.str(), "Score-75 ");
  }
  // The setting is not tied to one test, so it is switched back for those that run later.
  UseRealBoxes(false);
}

}  // namespace
