// The new-game window driven as a player drives it: random walks of mouse
// and key gestures over its name lists, checking after every step that the
// portrait shown belongs to the name the player sees; and the keys after
// the portrait chooser closed and after Tab where one list takes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <map>
#include <random>
#include <string>

#include "game/Procs.h"
#include "newgame_env.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TestSupport.h"
#include "tests/common/ControlWalk.h"
#include "windows/newgame.h"

using namespace ngtest;
using rtl::Ansi;

namespace {

struct Known {
  const char* name;
  const char* portrait;
};
const Known kKnown[] = {{"ЛЕНА", "Lena1"}, {"ДИМА", "Dima1"}, {"БОРЯ", "Bory1"}, {"ТАНЯ", "Tanya1"}, {"ВАНЯ", "Yant1"}};

void KnowAll() {
  for (int k = 0; k < static_cast<int>(std::size(kKnown)); ++k) {
    KnownPlayers[k + 1].Name = Ansi(kKnown[k].name);
    KnownPlayers[k + 1].Portrait = kKnown[k].portrait;
    KnownPlayers[k + 1].Id = static_cast<std::uint8_t>(100 + k);
  }
}

// The picture of a portrait, as the window loads it.
const QImage& PortraitImage(const std::string& portrait) {
  static std::map<std::string, QImage> images;
  auto it = images.find(portrait);
  if (it == images.end()) {
    vcl::TBitmap b;
    b.LoadFromFile("GRAFIX\\PLAYERS\\" + portrait + ".bmp");
    it = images.emplace(portrait, b.Image()).first;
  }
  return it->second;
}

struct WalkCase {
  const char* name;
  int mode;    // 0: against the computer, 1: two players
  int player;  // the list walked
};

class NewGameWalk : public ::testing::TestWithParam<std::tuple<WalkCase, unsigned>> {
 protected:
  void SetUp() override { ResetGame(); }
};

// One list is walked at a time: a known name typed in the first list reads
// that player's profile, and the window then sets the second list back
// quietly (a fault of the window's own, mended elsewhere), which is no
// gesture over the list walked.
TEST_P(NewGameWalk, ThePortraitShownBelongsToTheNameThePlayerSees) {
  const auto [c, seed] = GetParam();
  KnowAll();
  GameMode = static_cast<std::uint8_t>(c.mode);
  std::mt19937 random(seed);
  const int steps = testcommon::WalkSteps(300);
  int checked = 0, known = 0;
  Queue([&](vcl::TForm& f) {
    TNewGameWindow& w = *NewGameWindow;
    vcl::TComboBox& list = c.player == 1 ? *w.PlayerList1 : *w.PlayerList2;
    vcl::TImage& frame = c.player == 1 ? *w.Shadow1 : *w.Shadow2;
    vcl::TImage& picture = c.player == 1 ? *w.Image1 : *w.Image2;
    // From an empty name: the window's opening shows the players of the
    // last game, which no gesture chose.
    Erase(f, list);
    for (int step = 0; step < steps && f.ModalResult() == vcl::mrNone; ++step) {
      const std::string gesture = testcommon::ComboGesture(f, list, random);
      SCOPED_TRACE("step " + std::to_string(step) + ": " + gesture + ", name " + rtl::Cp1251ToUtf8(list.Text()));
      std::string expected = c.player == 1 ? "Yant1" : "Miva1";
      for (const Known& k : kKnown)
        if (list.Text() == Ansi(k.name)) expected = k.portrait;
      known += expected != (c.player == 1 ? "Yant1" : "Miva1") ? 1 : 0;
      ASSERT_EQ(frame.Hint(), expected);
      ASSERT_TRUE(picture.Picture().Bitmap().Image() == PortraitImage(expected)) << "another portrait is shown";
      ++checked;
    }
    f.SetModalResult(vcl::mrCancel);
  });
  ShowNewGameWindow();
  EXPECT_EQ(checked, steps) << "a gesture closed the window";
  EXPECT_GT(known, steps / 10) << "the walk seldom reached a known name";
}

const WalkCase kWalks[] = {{"AgainstTheComputer_FirstList", 0, 1}, {"TwoPlayers_SecondList", 1, 2}};

INSTANTIATE_TEST_SUITE_P(Walks, NewGameWalk, ::testing::Combine(::testing::ValuesIn(kWalks), ::testing::Values(1u, 2u)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) + "_" + std::to_string(std::get<1>(p.param));
                         });

// A click as the window system delivers it (Qt's click focus runs on the way).
void PlayerClick(vcl::TForm& f, const vcl::TControl& c) {
  QTest::mouseClick(f.Widget(), Qt::LeftButton, {}, QPoint(c.Left() + c.Width() / 2, c.Top() + c.Height() / 2));
  vcl::Application->ProcessMessages();
}

// After the portrait chooser closes the list that had the keys has them
// again; against the computer Tab keeps them in the one list there is.
TEST(NewGameKeys, TheListThatHadTheKeysHasThemAfterTheChooserAndAfterTab) {
  struct Case {
    const char* name;
    int mode;
    std::function<void(vcl::TForm&)> act;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"chooser closed", 1,
       [](vcl::TForm& f) {
         TNewGameWindow& w = *NewGameWindow;
         // The second name emptied, as a player does before typing his own.
         Erase(f, *w.PlayerList2);
         Queue([](vcl::TForm& chooser) { vcl::test::KeyPress(chooser, 27); });
         PlayerClick(f, *w.Image2);
       },
       "ИГРОК", "я"},
      {"Tab against the computer", 0, [](vcl::TForm&) { vcl::test::TypeKey(vcl::VK_TAB); }, "ИГРОКя", "КОМПЬЮТЕР"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGame();
    GameMode = static_cast<std::uint8_t>(c.mode);
    std::string first, second;
    Queue([&](vcl::TForm& f) {
      c.act(f);
      TNewGameWindow& w = *NewGameWindow;
      // Typed at the end of what the list holds.
      vcl::test::TypeKey(vcl::VK_END);
      Type(f, "я");
      first = rtl::Cp1251ToUtf8(w.PlayerList1->Text());
      second = rtl::Cp1251ToUtf8(w.PlayerList2->Text());
      f.SetModalResult(vcl::mrCancel);
    });
    ShowNewGameWindow();
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_TRUE(QueueEmpty());
  }
}

}  // namespace
