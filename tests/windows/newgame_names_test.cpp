// Names in the new-game window as players type them: a known name in
// another letter case, a known name with a profile chosen after a name was
// typed in the other list, and a box raised while a name list is dropped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <filesystem>

#include "game/Procs.h"
#include "newgame_env.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileFaults.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/TestSupport.h"
#include "windows/Images.h"
#include "windows/newgame.h"

using namespace ngtest;
using rtl::Ansi;

namespace {

TNewGameWindow& W() { return *NewGameWindow; }

// Writes a known player's profile with the given strength and limit.
void StoreProfile(const char* utf8Name, int strength, const char* limit) {
  const auto intellect = Intellect;
  const rtl::ShortString<20> gameLimit = GameLimit;
  Intellect = static_cast<std::uint8_t>(strength);
  GameLimit = limit;
  ASSERT_TRUE(SavePlayerProfile(Ansi(utf8Name)));
  Intellect = intellect;
  GameLimit = gameLimit;
}

// The strength and limit a player's profile holds now.
std::pair<int, std::string> ProfileOf(const char* utf8Name) {
  const auto intellect = Intellect;
  const rtl::ShortString<20> gameLimit = GameLimit;
  Intellect = 0;
  GameLimit = "?";
  std::pair<int, std::string> held{-1, "(no profile)"};
  if (LoadPlayerProfile(Ansi(utf8Name))) held = {Intellect, GameLimit.str()};
  Intellect = intellect;
  GameLimit = gameLimit;
  return held;
}

bool Shows(vcl::TImage* image, const char* portrait) {
  vcl::TBitmap b;
  b.LoadFromFile(std::string("GRAFIX\\PLAYERS\\") + portrait + ".bmp");
  return image->Picture().Bitmap().Image() == b.Image();
}

int KnownCount() {
  int n = 0;
  for (int k = 1; k <= 20; ++k)
    if (!KnownPlayers[k].Name.empty()) ++n;
  return n;
}

class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override {
    rtl::DenyFileOperations(nullptr);
    vcl::SetErrorBoxHook([](const std::string& text) { ErrorBoxes.push_back(text); });
    EXPECT_TRUE(QueueEmpty()) << "a queued window never opened";
  }
};

// ---- a known name typed in another letter case ----

struct CaseRow {
  const char* label;
  int list;          // the list typed in
  const char* typed;  // UTF-8, as the player types it
  const char* known;  // the known player it names
  bool pick;          // a portrait is then chosen for him
};

class KnownInOtherCase : public NamesTest, public ::testing::WithParamInterface<CaseRow> {};

// The previous first player ГЕНА plays weak and without limit; the known
// player the name stands for has his portrait and a profile of his own
// (strong, to 300 points). Typed in another case and started with Enter, the
// name is that player: his portrait shown and played, his record, his
// options read; nobody is registered; each profile keeps its own options.
TEST_P(KnownInOtherCase, IsThatPlayer) {
  const CaseRow& c = GetParam();
  GameMode = static_cast<std::uint8_t>(c.list == 2 ? 1 : 0);
  Know("ГЕНА", "Dima1");
  Know(c.known, "Tanya1");
  Know("ЛЕНА", "Lena1");
  Players[1] = KnownPlayers[1];
  if (c.list == 2) Players[2] = KnownPlayers[3];
  Intellect = 1;
  StoreProfile("ГЕНА", 1, "");
  StoreProfile(c.known, 3, "Score-300 ");
  const vcl::TImage* picked = nullptr;
  for (const vcl::TImage* p : ImageScreen->Portraits())
    if (!picked && p->Hint() == "Bory1") picked = p;
  ASSERT_NE(picked, nullptr);
  vcl::TComboBox* list = c.list == 1 ? W().PlayerList1 : W().PlayerList2;
  vcl::TImage* image = c.list == 1 ? W().Image1 : W().Image2;
  std::string shownText, frame, strength, limit;
  bool portraitShown = false;
  ASSERT_EQ(OpenNewGame([&](vcl::TForm& f) {
              Erase(f, *list);
              Type(f, c.typed);
              shownText = list->Text();
              frame = (c.list == 1 ? W().Shadow1 : W().Shadow2)->Hint();
              portraitShown = Shows(image, "Tanya1");
              strength = W().Label4->Caption();
              limit = W().Label6->Caption();
              if (c.pick) {
                Queue([&](vcl::TForm& chooser) { ClickOn(chooser, *picked); });
                ClickOn(f, *image);
              }
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  const std::string portrait = c.pick ? "Bory1" : "Tanya1";
  EXPECT_EQ(shownText, Ansi(c.typed)) << "the list shows what was typed";
  EXPECT_EQ(frame, "Tanya1");
  EXPECT_TRUE(portraitShown);
  EXPECT_EQ(KnownCount(), 3) << "nobody registered";
  EXPECT_EQ(N5->Count(), 0);
  EXPECT_EQ(KnownPlayers[2].Name, Ansi(c.known));
  EXPECT_EQ(KnownPlayers[2].Portrait, portrait) << "a portrait chosen for him is his";
  EXPECT_EQ(Players[c.list], KnownPlayers[2]);
  EXPECT_TRUE(Shows(image, portrait.c_str()));
  EXPECT_TRUE((c.list == 1 ? Player1Picture : Player2Picture)->Bitmap().Image() ==
              image->Picture().Bitmap().Image());
  if (c.list == 1) {
    // His options are read and shown; at the game's end they are his again.
    EXPECT_EQ(strength, Ansi("ДОСТОЙНЫЙ"));
    EXPECT_EQ(limit, Ansi("ИГРА ДО 300  ОЧКОВ\r"));
    EXPECT_EQ(Intellect, 3);
    EXPECT_EQ(GameLimit, "Score-300 ");
    ASSERT_TRUE(SavePlayerProfile(Players[1].Name.view()));
  } else {
    EXPECT_EQ(Players[1], KnownPlayers[1]);
  }
  EXPECT_EQ(ProfileOf(c.known), (std::pair<int, std::string>{3, "Score-300 "}));
  EXPECT_EQ(ProfileOf("ГЕНА"), (std::pair<int, std::string>{1, ""}));
}

INSTANTIATE_TEST_SUITE_P(Names, KnownInOtherCase,
                         ::testing::Values(CaseRow{"LowerCaseFirst", 1, "петя", "ПЕТЯ", false},
                                           CaseRow{"MixedCaseFirstWithAPortrait", 1, "Петя", "ПЕТЯ", true},
                                           CaseRow{"YoFirst", 1, "ёжик", "ЁЖИК", false},
                                           CaseRow{"LatinFirst", 1, "Bob", "BOB", false},
                                           CaseRow{"LowerCaseSecond", 2, "петя", "ПЕТЯ", false},
                                           CaseRow{"YoSecondWithAPortrait", 2, "ёЖиК", "ЁЖИК", true}),
                         [](const auto& row) { return std::string(row.param.label); });

// ---- a profile read in the first list keeps the second list's name ----

struct ProfileRow {
  const char* label;
  bool byArrows;  // the known name chosen by arrow keys, else typed
};

class ProfileReadTest : public NamesTest, public ::testing::WithParamInterface<ProfileRow> {};

// Two humans; ВАСЯ and ПЕТЯ played last. A new name typed in the second list,
// then ГЕНА (who has a profile) chosen in the first: his limit is read and
// shown, the second list still reads the new name under its default face,
// and the game starts with both.
TEST_P(ProfileReadTest, KeepsWhatTheOtherListHolds) {
  GameMode = 1;
  Know("ВАСЯ", "Lena1");
  Know("ПЕТЯ", "Tanya1");
  Know("ГЕНА", "Dima1");
  Players[1] = KnownPlayers[1];
  Players[2] = KnownPlayers[2];
  StoreProfile("ГЕНА", 3, "Score-300 ");
  std::string text1, text2, frame2, limit;
  bool mivaShown = false;
  ASSERT_EQ(OpenNewGame([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList2);
              Type(f, "коля");
              if (GetParam().byArrows) {
                KeepActive();
                W().PlayerList1->SetFocus();
                vcl::test::TypeKey(vcl::VK_DOWN);  // ПЕТЯ, no profile
                vcl::test::TypeKey(vcl::VK_DOWN);  // ГЕНА
              } else {
                Erase(f, *W().PlayerList1);
                Type(f, "ГЕНА");
              }
              vcl::Application->ProcessMessages();
              text1 = W().PlayerList1->Text();
              text2 = W().PlayerList2->Text();
              frame2 = W().Shadow2->Hint();
              mivaShown = Shows(W().Image2, "Miva1");
              limit = W().Label6->Caption();
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(text1, Ansi("ГЕНА"));
  EXPECT_EQ(text2, Ansi("коля"));
  EXPECT_EQ(frame2, "Miva1");
  EXPECT_TRUE(mivaShown);
  EXPECT_EQ(limit, Ansi("ИГРА ДО 300  ОЧКОВ\r"));
  EXPECT_EQ(Players[1], KnownPlayers[3]);
  ASSERT_EQ(KnownCount(), 4);
  EXPECT_EQ(KnownPlayers[4].Name, Ansi("КОЛЯ"));
  EXPECT_EQ(KnownPlayers[4].Portrait, "Miva1");
  EXPECT_EQ(Players[2], KnownPlayers[4]);
  EXPECT_EQ(KnownPlayers[2].Portrait, "Tanya1");
  EXPECT_EQ(GameLimit, "Score-300 ");
}

INSTANTIATE_TEST_SUITE_P(Chosen, ProfileReadTest,
                         ::testing::Values(ProfileRow{"Typed", false}, ProfileRow{"ByArrowKeys", true}),
                         [](const auto& row) { return std::string(row.param.label); });

// ---- a cancelled window and portraits ----

// A portrait picked for a known player is his on both sides of the window,
// also after a cancel, and at the next opening and its start.
TEST_F(NamesTest, APortraitPickedForAKnownPlayerIsHisOnBothSidesAndAfterACancel) {
  GameMode = 1;
  Know("ДИМА", "Dima1");
  Know("ЛЕНА", "Lena1");
  Players[1] = KnownPlayers[1];
  Players[2] = KnownPlayers[2];
  const vcl::TImage* bory = nullptr;
  for (const vcl::TImage* p : ImageScreen->Portraits())
    if (!bory && p->Hint() == "Bory1") bory = p;
  ASSERT_NE(bory, nullptr);
  std::string frame2;
  bool shown2 = false;
  ASSERT_EQ(OpenNewGame([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "лена");
              Queue([&](vcl::TForm& chooser) { ClickOn(chooser, *bory); });
              ClickOn(f, *W().Image1);
              frame2 = W().Shadow2->Hint();
              shown2 = Shows(W().Image2, "Bory1");
              vcl::test::KeyPress(f, 27);
            }),
            vcl::mrNo);
  EXPECT_EQ(frame2, "Bory1");
  EXPECT_TRUE(shown2);
  EXPECT_EQ(KnownPlayers[2].Portrait, "Bory1");
  EXPECT_EQ(Players[1], KnownPlayers[2]) << "the known name typed stays the first player";
  EXPECT_EQ(Players[2], KnownPlayers[2]);
  vcl::TBitmap b;
  b.LoadFromFile("GRAFIX\\PLAYERS\\Bory1.bmp");
  EXPECT_TRUE(Player1Picture->Bitmap().Image() == b.Image());
  EXPECT_TRUE(Player2Picture->Bitmap().Image() == b.Image());

  W().SetBounds(0, 0, W().Width(), W().Height());
  bool reopenedShows = false;
  ASSERT_EQ(OpenNewGame([&](vcl::TForm& f) {
              reopenedShows = W().Shadow2->Hint() == "Bory1" && Shows(W().Image2, "Bory1");
              Erase(f, *W().PlayerList1);
              Type(f, "ДИМА");
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_TRUE(reopenedShows);
  EXPECT_EQ(Players[2], KnownPlayers[2]);
  EXPECT_EQ(Players[1], KnownPlayers[1]);
}

// A name typed and given up: cancelled, the second player and his picture
// are those of the last game, even when the list, losing the focus as the
// window closes, takes the spelling of the known name typed.
TEST_F(NamesTest, ANameGivenUpChangesNoPlayerOnceTheWindowCloses) {
  GameMode = 1;
  Know("ЛЕНА", "Lena1");
  Players[2].Name = Ansi("ИГРОК 2");
  Players[2].Portrait = "Miva1";
  Player2Picture->LoadFromFile("GRAFIX\\PLAYERS\\Miva1.bmp");
  bool lenaShown = false;
  ASSERT_EQ(OpenNewGame([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList2);
              Type(f, "лена");
              lenaShown = Shows(W().Image2, "Lena1");
              // The first Esc closes the list typing dropped, the second the window.
              EXPECT_TRUE(W().PlayerList2->AutoListShowing());
              vcl::test::KeyPress(f, 27);
              vcl::test::KeyPress(f, 27);
            }),
            vcl::mrNo);
  EXPECT_TRUE(lenaShown);
  EXPECT_EQ(Players[2].Name, Ansi("ИГРОК 2"));
  vcl::TBitmap miva;
  miva.LoadFromFile("GRAFIX\\PLAYERS\\Miva1.bmp");
  EXPECT_TRUE(Player2Picture->Bitmap().Image() == miva.Image());

  // The same in the first list writes no profile once the window is closed
  // (ЛЕНА's could not be written: there would be a box over the board).
  const std::string lena = ProfileFileName(Ansi("ЛЕНА"));
  rtl::DenyFileOperations([&](rtl::FileOp, std::string_view name) { return name.ends_with(lena); });
  W().SetBounds(0, 0, W().Width(), W().Height());
  ASSERT_EQ(OpenNewGame([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "лена");
              vcl::test::KeyPress(f, 27);
              vcl::test::KeyPress(f, 27);
            }),
            vcl::mrNo);
  EXPECT_EQ(Players[1], KnownPlayers[1]);
  EXPECT_TRUE(ErrorBoxes.empty()) << ErrorBoxes.front();
}

// ---- a box raised while a name list is dropped ----

// The previous first player's profile cannot be written: each letter typed
// in the first list raises the box. The box, raised over a list that typing
// dropped, takes the player's keys: a letter changes no name, Enter closes
// the box and nothing else, no name is registered while it is up. Then the
// player plays on: the profile is writable again, and Enter starts the game
// with the name. Under a window manager the keyboard focus may stay on the
// list under the box (the list closed for it had taken the keyboard); the
// keys then still reach the list first.
class BoxOverAList : public NamesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BoxOverAList, TakesTheKeys) {
  const bool focusLeftOnList = GetParam();
  Know("ЛЕНА", "Lena1");
  Know("ЛЕВ", "Dima1");
  Players[1] = KnownPlayers[1];
  const std::string profile = ProfileFileName(Players[1].Name.view());
  bool denied = false;
  rtl::DenyFileOperations([&](rtl::FileOp op, std::string_view name) {
    return denied && op == rtl::FileOp::Create && name.ends_with(profile);
  });
  vcl::SetErrorBoxHook(nullptr);  // the real box
  struct Box {
    std::string text;
    bool tookEnter = false;
    bool listShowing = false;
    int knownWhileUp = 0;
    std::string nameWhileUp;
    int resultWhileUp = 0;
  };
  std::vector<Box> boxes;
  auto answer = [&](vcl::TForm& box) {
    Box b;
    b.text = vcl::test::MessageBoxText(box);
    b.listShowing = QApplication::activePopupWidget() != nullptr;
    KeepActive();
    if (focusLeftOnList) W().PlayerList1->Combo()->setFocus();
    // A letter and Enter, where the keyboard sends them.
    vcl::test::TypeKey('J');
    b.nameWhileUp = W().PlayerList1->Text();
    vcl::test::TypeKey(vcl::VK_RETURN);
    b.tookEnter = box.ModalResult() != vcl::mrNone;
    b.knownWhileUp = KnownCount();
    b.resultWhileUp = W().ModalResult();
    if (!b.tookEnter) vcl::test::ClickMessageBoxOk(box);
    boxes.push_back(b);
  };
  std::string afterBoxes;
  ASSERT_EQ(OpenNewGame([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              denied = true;
              Queue(answer);
              Type(f, "л");
              Queue(answer);
              Type(f, "е");
              afterBoxes = W().PlayerList1->Text();
              denied = false;
              Type(f, "в");
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  ASSERT_EQ(boxes.size(), 2u);
  for (const Box& b : boxes) {
    EXPECT_NE(b.text.find(profile), std::string::npos) << b.text;
    EXPECT_FALSE(b.listShowing) << "no list over the box";
    EXPECT_TRUE(b.tookEnter) << "Enter closed the box";
    EXPECT_EQ(b.knownWhileUp, 2) << "nobody registered while the box was up";
    EXPECT_EQ(b.resultWhileUp, vcl::mrNone) << "the game did not start under the box";
  }
  EXPECT_EQ(boxes[0].nameWhileUp, Ansi("л")) << "the keys went to the box";
  EXPECT_EQ(boxes[1].nameWhileUp, Ansi("ле"));
  EXPECT_EQ(afterBoxes, Ansi("ле"));
  EXPECT_EQ(Players[1], KnownPlayers[2]) << "ЛЕВ starts";
  EXPECT_EQ(KnownCount(), 2);
  EXPECT_EQ(N5->Count(), 0);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no list is left over the board";
}

INSTANTIATE_TEST_SUITE_P(Focus, BoxOverAList, ::testing::Values(false, true),
                         [](const auto& row) { return std::string(row.param ? "LeftOnTheList" : "InTheBox"); });

}  // namespace
