// The hall of fame as the menu and the end of a game open it: the table it
// shows, the bar on the new place, the leader's portrait, closing, and the
// stars.
#include <gtest/gtest.h>

#include <QApplication>

#include <QImage>
#include <QWidget>
#include <fstream>
#include <string>

#include "finale_env.h"
#include "game/Procs.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/TestSupport.h"
#include "windows/hallfm.h"

namespace {

using finaletest::Errors;
using finaletest::RunModal;

// One row for FillHall. `low` holds the last digits of the score and `high` the thousands, empty
// when there are none, so low "234" with high "1" shows as 1234.
struct Place {
  const char* name;  // UTF-8
  const char* low;
  const char* high;
};

// Blanks the whole table first, so nothing of an earlier case is left behind. Places count from 1,
// which keeps slot 0 blank, and names go in through rtl::Ansi because the hall's captions are
// compared in that encoding.
void FillHall(std::initializer_list<Place> places) {
  for (THallEntry& e : HallOfFame) e = THallEntry{};
  int i = 1;
  for (const Place& p : places) {
    THallEntry& e = HallOfFame[i++];
    e.Name = rtl::Ansi(p.name);
    e.Low = p.low;
    e.High = p.high;
  }
}

// The caption a list label should have. The last line ends in a line break too, and no lines give
// an empty string. The leader's caption has no such closing break, so it is written out by hand.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += rtl::Ansi(l) + "\r\n";
  return s;
}

class HallFameTest : public ::testing::Test {
 protected:
  // The form, the error list and the known players are shared by the tests, so they are set afresh
  // here. The three players differ in their portraits: Miva1 lies in the portrait folder, Gone1
  // has no file, and Kotik1 lies in a sub-folder.
  void SetUp() override {
    h = HallFame;
    Errors.clear();
    for (TPlayer& p : KnownPlayers) p = TPlayer{};
    KnownPlayers[1].Name = rtl::Ansi("ВАСЯ");
    KnownPlayers[1].Portrait = "Miva1";
    KnownPlayers[2].Name = rtl::Ansi("ЛЕНА");
    KnownPlayers[2].Portrait = "Gone1";
    KnownPlayers[3].Name = rtl::Ansi("КОТ");
    KnownPlayers[3].Portrait = "Kotik1";
  }
  // Opens the hall, runs `inside` while it shows, closes it with Esc.
  void Open(const std::function<void()>& inside) {
    // RunModal comes back only once the form has closed, so the checks have to run inside the
    // callback. A failed ASSERT in `inside` leaves just that lambda; Esc is still sent and the
    // modal loop ends.
    const int result = RunModal(*h, [&](vcl::TForm&) {
      inside();
      vcl::test::KeyPress(*h, 27);
    });
    EXPECT_EQ(result, vcl::mrOk);
  }
  // Compares the pictures themselves and not file names, so it also notices a picture left over
  // from an earlier showing. An empty picture counts as not showing the file.
  bool LeaderShows(const std::string& file) {
    vcl::TBitmap expected;
    expected.LoadFromFile(file);
    const vcl::TBitmap* shown = h->LeaderImage->Picture().Graphic();
    return shown && shown->Image() == expected.Image();
  }

  THallFame* h = nullptr;
};

TEST_F(HallFameTest, ShowsTheLeaderLargeAndTheOtherPlacesAsAListUpToTheFirstEmptyOne) {
  struct HallCase {
    const char* name;
    std::function<void()> fill;
    bool invitation;
    std::string leader, list, points, numbers;
  };
  // In the last case place 2 has no name, so the list stays empty although place 3 is filled.
  const HallCase cases[] = {
      {"an empty hall", [] { FillHall({}); }, true, "", "", "", ""},
      {"three places",
       [] { FillHall({{"ВАСЯ", "234", "1"}, {"КОМПЬЮТЕР", "345", ""}, {"ПЕТЯ", "100", ""}}); }, false,
       rtl::Ansi("ВАСЯ\r\n1234"), Lines({"КОМПЬЮТЕР", "ПЕТЯ"}), Lines({"345", "100"}), Lines({"2", "3"})},
      {"a full hall",
       [] {
         // Eight places go in, but the captions expected below hold six lines, places 2 to 7: the
         // eighth is not listed. The leader's low part "005" keeps its zeros behind the thousands,
         // giving 1005.
         FillHall({{"А", "005", "1"},
                   {"Б", "999", ""},
                   {"В", "500", ""},
                   {"Г", "400", ""},
                   {"Д", "300", ""},
                   {"Е", "200", ""},
                   {"Ж", "100", ""},
                   {"З", "100", ""}});
       },
       false, rtl::Ansi("А\r\n1005"), Lines({"Б", "В", "Г", "Д", "Е", "Ж"}),
       Lines({"999", "500", "400", "300", "200", "100"}), Lines({"2", "3", "4", "5", "6", "7"})},
      {"a gap ends the list", [] { FillHall({{"ВАСЯ", "200", ""}, {"", "0", ""}, {"ПЕТЯ", "150", ""}}); }, false,
       rtl::Ansi("ВАСЯ\r\n200"), "", "", ""},
  };
  // The cases run on one form in this order, so a caption that was not renewed on opening would
  // show up in the next case.
  for (const HallCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.fill();
    Open([&] {
      EXPECT_EQ(h->NoList->Visible(), c.invitation);
      EXPECT_EQ(h->LeaderName->Caption(), c.leader);
      EXPECT_EQ(h->LeaderImage->Picture().Empty(), c.invitation);
      EXPECT_EQ(h->HallList->Caption(), c.list);
      EXPECT_EQ(h->HallPoints->Caption(), c.points);
      EXPECT_EQ(h->HallNumber->Caption(), c.numbers);
      EXPECT_TRUE(h->AnimTimer2->Enabled());
    });
    EXPECT_FALSE(h->AnimTimer2->Enabled());
  }
  // Falling back to the default portrait for leaders who are not known players is no error and
  // puts up no box.
  EXPECT_TRUE(Errors.empty());
}

TEST_F(HallFameTest, TheNewPlaceIsBarredUntilTheWindowCloses) {
  FillHall({{"А", "700", ""}, {"Б", "600", ""}, {"В", "500", ""}, {"Г", "400", ""},
            {"Д", "300", ""}, {"Е", "200", ""}, {"Ж", "100", ""}});
  struct BarCase {
    int place;
    bool barred;
    int top;
  };
  // Place 1 has no bar because the leader stands apart from the list. From place 2 on the bar
  // drops 24 pixels a place: place 4 is at 240 + 2 * 24 = 288 and place 7 at 240 + 5 * 24 = 360.
  const BarCase cases[] = {{1, false, 0}, {2, true, 240}, {4, true, 288}, {7, true, 360}};
  for (const BarCase& c : cases) {
    SCOPED_TRACE("place " + std::to_string(c.place));
    // Tag is how the caller hands the new place to the window. It has to be set before each
    // opening, since closing puts it back to 0.
    h->SetTag(c.place);
    Open([&] {
      EXPECT_EQ(h->SelectBar->Visible(), c.barred);
      if (c.barred) {
        EXPECT_EQ(h->SelectBar->Top(), c.top);
      }
    });
    EXPECT_EQ(h->Tag(), 0);
    EXPECT_FALSE(h->SelectBar->Visible());
    // Opened again from the menu: no bar.
    Open([&] { EXPECT_FALSE(h->SelectBar->Visible()); });
  }
}

TEST_F(HallFameTest, TheBarLiesUnderTheLineOfItsPlace) {
  FillHall({{"А", "700", ""}, {"Б", "600", ""}, {"В", "500", ""}, {"Г", "400", ""},
            {"Д", "300", ""}, {"Е", "200", ""}, {"Ж", "100", ""}});
  for (int place = 2; place <= 7; ++place) {
    SCOPED_TRACE("place " + std::to_string(place));
    h->SetTag(place);
    Open([&] {
      h->Repaint();
      const QImage shot = h->Widget()->grab().toImage();
      // The yellow of the scores, row by row: every row of this place's score
      // lies inside the bar, and no other place's score touches the bar.
      const int barTop = THallFame::BarTop(place);
      // `inside` proves that the score was really drawn in the bar; without it a blank picture
      // would pass. `outsideOwnLine` counts the rows where bar and score disagree.
      int inside = 0, outsideOwnLine = 0;
      for (int y = 230; y < 390; ++y) {
        bool yellow = false;
        for (int x = h->HallPoints->Left(); x < h->HallPoints->Left() + h->HallPoints->Width(); ++x)
          if (vcl::FromQRgb(shot.pixel(x, y)) == vcl::clYellow) yellow = true;
        // One pixel of the exact yellow marks a row as score; blended edge pixels do not count.
        if (!yellow) continue;
        const bool inBar = y >= barTop && y < barTop + 22;
        // The list starts with place 2, hence the + 2. With a pitch of 24, row 290 gives 53 / 24 =
        // 2, so place 4. The rows from 230 to 236 give a small negative number that the division
        // cuts to 0, so they still belong to place 2.
        const int line = (y - 237) / THallFame::kLinePitch + 2;
        if (inBar) ++inside;
        // Catches both mistakes: another place's score inside the bar, and this place's score
        // sticking out of it.
        if (inBar != (line == place)) ++outsideOwnLine;
      }
      EXPECT_GT(inside, 8);
      EXPECT_EQ(outsideOwnLine, 0);
    });
  }
}

TEST_F(HallFameTest, ALineBreakInAStoredNameKeepsEveryNameBesideItsScore) {
  // Only a damaged settings file holds such a name.
  for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
    FillHall({{"А", "700", ""}, {"Б", "600", ""}, {"В", "500", ""}, {"Г", "400", ""}, {"Д", "300", ""}});
    // The leader and a listed place are drawn by different labels, so both get a broken name.
    // Place 3 is the second list line; a break kept there would push the names below it one line
    // down from their scores.
    HallOfFame[1].Name = rtl::Ansi("А") + lineBreak + rtl::Ansi("Я");
    HallOfFame[3].Name = rtl::Ansi("В") + lineBreak + rtl::Ansi("Ю");
    Open([&] {
      h->Repaint();
      const QImage shot = h->Widget()->grab().toImage();
      // The list lines that show a name (white) and those that show a score
      // (yellow) are the same four.
      const auto linesIn = [&](const vcl::TControl& c, vcl::TColor colour) {
        std::vector<int> lines;
        // Looks at seven lines though only four are filled, so that text pushed down to a fifth
        // line is found.
        for (int line = 0; line < 7; ++line) {
          // Once set, `found` stops the inner loop on all later rows, so a row without the colour
          // cannot clear it again.
          bool found = false;
          for (int y = c.Top() + line * THallFame::kLinePitch; y < c.Top() + (line + 1) * THallFame::kLinePitch; ++y)
            for (int x = c.Left(); x < c.Left() + c.Width() && !found; ++x)
              found = vcl::FromQRgb(shot.pixel(x, y)) == colour;
          if (found) lines.push_back(line);
        }
        return lines;
      };
      EXPECT_EQ(linesIn(*h->HallList, vcl::clWhite), (std::vector<int>{0, 1, 2, 3}));
      EXPECT_EQ(linesIn(*h->HallPoints, vcl::clYellow), (std::vector<int>{0, 1, 2, 3}));
      // The leader's name and score stay on their two lines.
      EXPECT_EQ(h->LeaderName->Caption(), rtl::Ansi("А Я\r\n700"));
    });
  }
}

TEST_F(HallFameTest, TheLeadersPortraitIsAlwaysHisOwnOrTheDefault) {
  struct PortraitCase {
    const char* leader;
    const char* file;
  };
  // The order matters: ВАСЯ comes just before ИГРОК so that a portrait left standing would be
  // Miva1 and not the default.
  const PortraitCase cases[] = {
      {"КОМПЬЮТЕР", "GRAFIX\\PLAYERS\\pc1.bmp"},
      {"ВАСЯ", "GRAFIX\\PLAYERS\\Miva1.bmp"},
      // Not a known player: not the portrait of the showing before.
      {"ИГРОК", "GRAFIX\\PLAYERS\\Yant1.bmp"},
      {"ВАСЯ", "GRAFIX\\PLAYERS\\Miva1.bmp"},
      // A known player whose portrait is gone.
      {"ЛЕНА", "GRAFIX\\PLAYERS\\Yant1.bmp"},
      // A portrait of a sub-folder of the portrait folder.
      {"КОТ", "GRAFIX\\PLAYERS\\Zveri\\Kotik1.bmp"},
  };
  for (const PortraitCase& c : cases) {
    SCOPED_TRACE(c.leader);
    FillHall({{c.leader, "500", ""}});
    Open([&] { EXPECT_TRUE(LeaderShows(c.file)); });
  }
  EXPECT_TRUE(Errors.empty());
}

// The leader's fallback portrait gone or damaged while the game runs: its box,
// and the hall still lists every place, with no face left from an earlier
// showing; once the picture is back the leader has it again.
TEST_F(HallFameTest, AFallbackPortraitThatCannotBeReadIsReportedAndEveryPlaceStillShows) {
  struct FallbackCase {
    const char* leader;
    const char* file;  // under GRAFIX\PLAYERS
    bool damaged;      // a file that is no picture, else no file
  };
  // ЛЕНА falls back twice over: her own Gone1 has no file, and then the default is missing as
  // well. Only the default is reported.
  const FallbackCase cases[] = {
      {"ИГРОК", "Yant1.bmp", true},
      {"ЛЕНА", "Yant1.bmp", false},
      {"КОМПЬЮТЕР", "pc1.bmp", false},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.leader);
    Errors.clear();
    FillHall({{"ВАСЯ", "500", ""}});
    // Puts a real face in the box first, so that the check for an empty picture below means
    // something.
    Open([&] { EXPECT_TRUE(LeaderShows("GRAFIX\\PLAYERS\\Miva1.bmp")); });
    {
      // The file is away only while `data` lives; the end of this block brings it back for the
      // last opening.
      finaletest::DataWithout data({std::string("PLAYERS/") + c.file});
      if (c.damaged) {
        // The stream is a temporary, so the file is written and closed before the hall opens.
        std::ofstream(std::string("GRAFIX/PLAYERS/") + c.file) << "garbage";
      }
      FillHall({{c.leader, "250", ""}, {"ИГРОК", "120", ""}, {"КОМПЬЮТЕР", "90", ""}});
      Open([&] {
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_NE(Errors[0].find(c.file), std::string::npos) << Errors[0];
        EXPECT_EQ(h->LeaderName->Caption(), rtl::Ansi(c.leader) + rtl::Ansi("\r\n250"));
        EXPECT_TRUE(h->LeaderImage->Picture().Empty()) << "the face of the showing before";
        EXPECT_EQ(h->HallList->Caption(), Lines({"ИГРОК", "КОМПЬЮТЕР"}));
        EXPECT_EQ(h->HallPoints->Caption(), Lines({"120", "90"}));
        EXPECT_EQ(h->HallNumber->Caption(), Lines({"2", "3"}));
      });
    }
    // The table still has the same leader, so this opening reads the restored picture, and the
    // error count stays at one.
    Open([&] { EXPECT_TRUE(LeaderShows(std::string("GRAFIX\\PLAYERS\\") + c.file)); });
    EXPECT_EQ(Errors.size(), 1u);
  }
}

TEST_F(HallFameTest, EscEnterAndTheButtonAllCloseWithOk) {
  FillHall({{"ВАСЯ", "500", ""}});
  struct CloseCase {
    const char* name;
    std::function<void()> close;
  };
  const CloseCase cases[] = {
      {"Esc", [&] { vcl::test::KeyPress(*h, 27); }},
      {"Enter", [&] { vcl::test::KeyPress(*h, 13); }},
      {"the button", [&] { vcl::test::Click(*h, 306 + 16, 424 + 16); }},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A place is set so that the check for 0 afterwards shows that each way of closing clears it.
    h->SetTag(3);
    const int result = RunModal(*h, [&](vcl::TForm&) {
      vcl::test::KeyPress(*h, ' ');
      // Lets anything the space bar may have queued run before the result is checked.
      vcl::Application->ProcessMessages();
      EXPECT_EQ(h->ModalResult(), vcl::mrNone) << "no other key closes it";
      c.close();
    });
    EXPECT_EQ(result, vcl::mrOk);
    EXPECT_EQ(h->Tag(), 0);
  }
}

// Tab and Shift+Tab keep the keyboard in the hall, so Esc still closes it.
TEST_F(HallFameTest, TabAndShiftTabKeepTheKeysInTheHall) {
  FillHall({{"ВАСЯ", "500", ""}});
  for (const vcl::TShiftState shift : {vcl::TShiftState{}, vcl::TShiftState{vcl::ssShift}}) {
    SCOPED_TRACE(shift.Contains(vcl::ssShift) ? "Shift+Tab" : "Tab");
    h->SetTag(3);
    bool inside = true;
    const int result = RunModal(*h, [&](vcl::TForm&) {
      QApplication::setActiveWindow(finaletest::MainForm->Frame());
      inside = vcl::test::TabsStayInside(*h, 3, shift);
      // TypeKey is given no form, unlike KeyPress, so Esc reaches the hall only if the keyboard is
      // still there.
      vcl::test::TypeKey(vcl::VK_ESCAPE);
    });
    EXPECT_TRUE(inside);
    EXPECT_EQ(result, vcl::mrOk);
  }
}

TEST_F(HallFameTest, TheStarsTwinkleAtTheirOwnRhythmOnlyWhileTheHallShows) {
  FillHall({});
  for (const auto& s : THallFame::kStars) EXPECT_FALSE(h->Star[static_cast<std::size_t>(s.number)]->Running());
  // The star numbers have a gap at 9, so code that goes through Star by index must expect a null
  // there.
  EXPECT_EQ(h->Star[9], nullptr);
  Open([&] {
    ASSERT_NE(h->StarFlashBitmap, nullptr);
    EXPECT_EQ(h->StarFlashBitmap->Width(), 450);
    for (const auto& s : THallFame::kStars) {
      vcl::TAnimatedImage* star = h->Star[static_cast<std::size_t>(s.number)];
      SCOPED_TRACE(star->Name());
      EXPECT_EQ(star->Left(), s.left);
      EXPECT_EQ(star->Top(), s.top);
      EXPECT_EQ(star->Width(), 3);
      EXPECT_EQ(star->NumGlyphs(), s.frames);
      // An interval of 0 in the table means the default one.
      EXPECT_EQ(star->Interval(), s.interval ? s.interval : vcl::TAnimatedImage::kDefaultInterval);
      EXPECT_TRUE(star->Running());
      EXPECT_EQ(star->GlyphNum(), 0);
    }
    // 5.6 s: the 80 ms stars of 45 frames have gone round once and on to 25.
    rtl::AdvanceVirtual(5600);
    for (const auto& s : THallFame::kStars) {
      vcl::TAnimatedImage* star = h->Star[static_cast<std::size_t>(s.number)];
      const int interval = s.interval ? s.interval : vcl::TAnimatedImage::kDefaultInterval;
      EXPECT_EQ(star->GlyphNum(), 5600 / interval % s.frames) << star->Name();
    }
  });
  // The strip is held only while the hall shows and is given up on closing.
  EXPECT_EQ(h->StarFlashBitmap, nullptr);
  for (const auto& s : THallFame::kStars) EXPECT_FALSE(h->Star[static_cast<std::size_t>(s.number)]->Running());
}

TEST_F(HallFameTest, AMissingStarStripIsReportedAndTheHallStillShows) {
  // Lives to the end of the test, so the strip is missing for the whole showing.
  finaletest::DataWithout data({"starflsh.bmp"});
  FillHall({{"ВАСЯ", "500", ""}});
  Open([&] { EXPECT_EQ(h->LeaderName->Caption(), rtl::Ansi("ВАСЯ\r\n500")); });
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("starflsh"), std::string::npos) << Errors[0];
}

}  // namespace
