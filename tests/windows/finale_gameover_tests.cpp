// The game-over window shown as the end of a game shows it: the winner's
// frames and the banner on the layer's clock, the mark, the sound, closing,
// and missing frames.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "finale_env.h"
#include "game/Procs.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "windows/gameover.h"

namespace {

using finaletest::Errors;
using finaletest::RunGameOver;
using finaletest::SurfaceShows;

// Must equal the name given to SampleLoad letter for letter, since the play log is searched for
// the exact string.
const char kSound[] = "MEDIA\\GameOver.mp3";

// The game-over window as the end of a game leaves it before showing it.
class GameOverTest : public ::testing::Test {
 protected:
  // The window is the same object in all these tests, so the mark, the errors and the play log of
  // the previous one are cleared here.
  void SetUp() override {
    w = SplashWindow;
    w->SetHint("");
    Errors.clear();
    audio::ClearPlayLog();
  }
  // The end of a game places the window at the main window's corner each time.
  void Winner(int code, const std::string& utf8) {
    // A showing leaves the window at (251, 200), so it goes back to the corner with its size kept.
    // The tag carries the winner's code into the showing.
    w->SetBounds(0, 0, w->Width(), w->Height());
    w->SetTag(code);
    w->WinnerName->SetCaption(rtl::Ansi(utf8));
  }
  // The winner's frame the window's surface shows, by file, or "" for none.
  std::string WinnerFrameShown(int frames, const std::string& stem) {
    // Compares the surface with each file in turn and returns the first match, such as "Yantgo3".
    for (int i = 1; i <= frames; ++i) {
      const std::string name = "GRAFIX\\ANIMATIO\\" + stem + std::to_string(i) + ".bmp";
      if (SurfaceShows(*w, 14, 86, name)) return stem + std::to_string(i);
    }
    return "";
  }
  // The two series are drawn at the same place, so both are tried, five frames each, the fade-in
  // before the wave.
  std::string BannerShown() {
    for (const char* stem : {"goblur", "gowave"})
      for (int i = 1; i <= 5; ++i) {
        const std::string name = std::string("GRAFIX\\ANIMATIO\\") + stem + std::to_string(i) + ".bmp";
        if (SurfaceShows(*w, 13, 22, name)) return stem + std::to_string(i);
      }
    return "";
  }

  TSplashWindow* w = nullptr;
};

// The code becomes the window's tag. The frame count also tells the test which counter to read: 6
// for a player, 4 for the computer.
struct WinnerCase {
  const char* name;
  int code;
  const char* stem;  // frame files
  int frames;
};

TEST_F(GameOverTest, TheWinnersFramesFollowEach150MsAndWrap) {
  const WinnerCase cases[] = {
      {"player 1", 1, "Yantgo", 6},  // portrait "Yant1" without its last character
      {"player 2", 2, "Mivago", 6},
      {"the computer", 5, "pcgo", 4},
  };
  for (const WinnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Winner(c.code, "ВАСЯ\r\n120");
    std::vector<std::string> seen;
    int first = 0;
    RunGameOver([&](vcl::TForm&) {
      EXPECT_TRUE(w->AnimTimer2->Enabled());
      // The counters carry on from the last showing.
      first = c.frames == 6 ? w->PlayerFrame() : w->ComputerFrame();
      // Two ticks more than there are frames, so the wrap is passed from any starting frame.
      for (int tick = 0; tick < c.frames + 2; ++tick) {
        // Stops 1 ms short of the tick to see the old frame still there; the next millisecond must
        // bring the new one.
        rtl::AdvanceVirtual(149);
        const std::string before = WinnerFrameShown(c.frames, c.stem);
        rtl::AdvanceVirtual(1);
        seen.push_back(WinnerFrameShown(c.frames, c.stem));
        if (tick > 0) {
          // The new frame is already in the list, so the previous tick's is the last but one. The
          // first tick has none to compare with.
          EXPECT_EQ(before, seen[seen.size() - 2]) << "nothing changes between ticks";
        }
      }
      vcl::test::KeyPress(*w, 27);
    });
    for (std::size_t k = 0; k < seen.size(); ++k) {
      // The counter starts at 0 and file names at 1: with first = 4 of 6 frames, the ticks show 5,
      // 6, 1, 2 and so on.
      const int frame = static_cast<int>((first + k) % c.frames) + 1;
      EXPECT_EQ(seen[k], c.stem + std::to_string(frame)) << "tick " << k + 1;
    }
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(GameOverTest, TheBannerFadesInOnceThenLoopsItsWave) {
  const char* expected[] = {"goblur1", "goblur2", "goblur3", "goblur4", "goblur5",
                            "goblur5",  // the turn to the loop draws nothing
                            "gowave1", "gowave2", "gowave3", "gowave4", "gowave5",
                            "gowave1", "gowave2"};
  // The second showing must begin with goblur1 again, while the winner's counters carry on from
  // one showing to the next.
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    // The first showing left its mark in the hint, and SetUp runs only once per test.
    w->SetHint("");
    // Code 0 is a draw: the text goes to NoWinner and the winner's name stays empty.
    Winner(0, "");
    w->NoWinner->SetCaption(rtl::Ansi("НИЧЬЯ\r\n120 - 120"));
    std::vector<std::string> seen;
    RunGameOver([&](vcl::TForm&) {
      EXPECT_FALSE(w->AnimTimer2->Enabled()) << "a draw has no winner's animation";
      EXPECT_EQ(w->NoWinnerShadow->Caption(), w->NoWinner->Caption());
      for (std::size_t tick = 0; tick < std::size(expected); ++tick) {
        // One banner tick is 50 ms, so the thirteen entries take 650 ms; the sixth, at 300 ms,
        // still finds goblur5.
        rtl::AdvanceVirtual(50);
        seen.push_back(BannerShown());
      }
      vcl::test::KeyPress(*w, 27);
    });
    // Stops here when the counts differ, so the loop below cannot index past the expected names.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k], expected[k]) << "tick " << k + 1;
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(GameOverTest, ShowingMarksTheWindowAndPlaysTheSoundOnce) {
  Winner(1, "ВАСЯ\r\n250");
  RunGameOver([&](vcl::TForm&) {
    EXPECT_EQ(w->Hint(), "Showed");
    EXPECT_EQ(w->WinnerNameShadow->Caption(), w->WinnerName->Caption());
    EXPECT_EQ(w->Left(), 251);
    EXPECT_EQ(w->Top(), 200);
    EXPECT_TRUE(ShadowForm->Visible());
    // The shadow lies 7 pixels right of and below the window: 251 + 7 and 200 + 7.
    EXPECT_EQ(ShadowForm->Left(), 258);
    EXPECT_EQ(ShadowForm->Top(), 207);
    EXPECT_EQ(ShadowForm->Width(), 308);
    EXPECT_EQ(ShadowForm->Height(), 222);
    EXPECT_EQ(vcl::Screen->Cursor(), vcl::crArrow);
    // 3000 ms are 60 banner ticks and 20 winner ticks, none of which may start the sound again.
    rtl::AdvanceVirtual(3000);
    EXPECT_EQ(finaletest::Plays(kSound), 1);
    vcl::test::KeyPress(*w, 27);
  });
  EXPECT_FALSE(ShadowForm->Visible());
  EXPECT_EQ(finaletest::Plays(kSound), 1);
  // The cursor belongs to the whole screen, so it is put back for the tests that follow.
  vcl::Screen->SetCursor(vcl::crDefault);
}

// Tab and Shift+Tab keep the keyboard in the window, so Esc still closes it.
TEST_F(GameOverTest, TabAndShiftTabKeepTheKeysInTheWindow) {
  for (const vcl::TShiftState shift : {vcl::TShiftState{}, vcl::TShiftState{vcl::ssShift}}) {
    SCOPED_TRACE(shift.Contains(vcl::ssShift) ? "Shift+Tab" : "Tab");
    Winner(5, "КОМПЬЮТЕР\r\n300");
    bool inside = true;
    const int result = RunGameOver([&](vcl::TForm&) {
      // Typed keys go to whatever has the keyboard focus, not to a named window, so the main
      // window's frame is made active first.
      QApplication::setActiveWindow(finaletest::MainForm->Frame());
      inside = vcl::test::TabsStayInside(*w, 3, shift);
      // Were the focus outside, this key would not reach the window; the helper would then close
      // it with mrCancel and the check for mrNo would fail.
      vcl::test::TypeKey(vcl::VK_ESCAPE);
    });
    EXPECT_TRUE(inside);
    EXPECT_EQ(result, vcl::mrNo);
  }
}

TEST_F(GameOverTest, TheButtonAndEscCloseWith7AndStopEveryTimer) {
  struct CloseCase {
    const char* name;
    std::function<void()> close;
  };
  // Both ways must give the same result and the same clean-up. The click lands 16 pixels inside
  // the button's corner at (259, 175).
  const CloseCase cases[] = {
      {"Esc", [&] { vcl::test::KeyPress(*w, 27); }},
      {"the button", [&] { vcl::test::Click(*w, 259 + 16, 175 + 16); }},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Winner(5, "КОМПЬЮТЕР\r\n300");
    const int result = RunGameOver([&](vcl::TForm&) {
      // Lets both animations tick, at 50 and 150 ms, so that closing has running timers to stop.
      rtl::AdvanceVirtual(200);
      vcl::test::KeyPress(*w, 13);  // no other key closes it
      // Handles anything the key may have posted, so a delayed close would be seen too.
      vcl::Application->ProcessMessages();
      EXPECT_EQ(w->ModalResult(), vcl::mrNone);
      c.close();
    });
    EXPECT_EQ(result, vcl::mrNo);
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->AnimTimer1->Enabled());
    EXPECT_FALSE(w->AnimTimer2->Enabled());
    EXPECT_FALSE(w->AnimTimer3->Enabled());
    // Closing empties all six slots, also after the computer's showing, which has only four
    // frames.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(w->FrameSlot(i), nullptr) << "slot " << i;
    EXPECT_FALSE(w->Winner->Visible());
  }
  // Two showings, one sound each; the log was cleared in SetUp.
  EXPECT_EQ(audio::PlayLog().size(), 2u);
}

TEST_F(GameOverTest, AWinnerWithoutFramesShowsHisPortraitInTheirPlace) {
  // Only the name changes, to one that has no frame files; Player1Picture still holds Yant1.bmp,
  // which is why that file is expected on the surface.
  Players[1].Portrait = "Nobody1";
  Winner(1, "ИГРОК\r\n150");
  RunGameOver([&](vcl::TForm&) {
    // The slots hold the very same picture object, not copies of it.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(w->FrameSlot(i), Player1Picture) << "slot " << i;
    rtl::AdvanceVirtual(150);
    EXPECT_TRUE(SurfaceShows(*w, 14, 86, "GRAFIX\\PLAYERS\\Yant1.bmp"));
    vcl::test::KeyPress(*w, 27);
  });
  // Players is shared with the other tests, so the name is restored.
  Players[1].Portrait = "Yant1";
  EXPECT_TRUE(Errors.empty());
  // The portrait belongs to the main window: closing leaves it whole.
  ASSERT_NE(Player1Picture, nullptr);
  // Closing empties the slots but must not free a picture they only borrowed; the width of 110
  // shows it still has its image.
  EXPECT_EQ(Player1Picture->Width(), 110);
}

TEST_F(GameOverTest, AMissingBannerFrameIsReportedOnceNotAtEveryTick) {
  // Lives to the end of the test, because banner files are read while the window is up; its
  // destructor then returns to the program folder.
  finaletest::DataWithout data({"ANIMATIO/goblur3.bmp"});
  Winner(2, "ПЕТЯ\r\n130");
  RunGameOver([&](vcl::TForm&) {
    // Forty ticks' worth of time. The third, at 150 ms, needs the missing file; the banner's timer
    // stops there, which keeps the report to one and goblur2 on the surface.
    rtl::AdvanceVirtual(2000);
    EXPECT_FALSE(w->AnimTimer3->Enabled());
    EXPECT_TRUE(w->AnimTimer2->Enabled()) << "the winner's animation goes on";
    EXPECT_EQ(BannerShown(), "goblur2");
    vcl::test::KeyPress(*w, 27);
  });
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("goblur3"), std::string::npos) << Errors[0];
}

TEST_F(GameOverTest, AMissingComputerFrameIsReportedOnceAndTheShowingGoesOn) {
  finaletest::DataWithout data({"ANIMATIO/pcgo3.bmp"});
  Winner(5, "КОМПЬЮТЕР\r\n220");
  std::vector<std::string> seen;
  int first = 0;
  RunGameOver([&](vcl::TForm&) {
    // The missing frame is met while the window is being shown, yet the mark and the sound must
    // still follow.
    EXPECT_EQ(w->Hint(), "Showed");
    EXPECT_EQ(finaletest::Plays(kSound), 1);
    EXPECT_EQ(w->FrameSlot(3), nullptr);
    first = w->ComputerFrame();
    // Four ticks meet each of the four frames once, whatever the starting counter, so the gap is
    // always reached.
    for (int tick = 0; tick < 4; ++tick) {
      rtl::AdvanceVirtual(150);
      seen.push_back(WinnerFrameShown(4, "pcgo"));
    }
    vcl::test::KeyPress(*w, 27);
  });
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("pcgo3"), std::string::npos) << Errors[0];
  // Frame 3 is missing: on its tick the frame before it stays.
  for (std::size_t k = 0; k < seen.size(); ++k) {
    const int frame = static_cast<int>((first + k) % 4) + 1;
    // With first = 0 the ticks show pcgo1, pcgo2, pcgo2, pcgo4. With first = 2 the gap comes at
    // once, before any winner's frame is drawn, so the first entry is empty.
    const std::string expected = frame != 3 ? "pcgo" + std::to_string(frame) : k > 0 ? seen[k - 1] : "";
    EXPECT_EQ(seen[k], expected) << "tick " << k + 1;
  }
}

}  // namespace
