// The new-game window driven as a player drives it: names typed into the
// lists, buttons clicked, Enter and Esc, the portrait chooser answered with a
// click; what the window leaves in the game state is checked afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "newgame_env.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/TestSupport.h"
#include "windows/Images.h"
#include "windows/newgame.h"

using namespace ngtest;
using rtl::Ansi;

namespace {

class NewGameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override { EXPECT_TRUE(QueueEmpty()) << "a queued window never opened"; }

  TNewGameWindow& W() { return *NewGameWindow; }

  static int Open(Step player) { return OpenNewGame(std::move(player)); }

  static std::vector<std::string> RestoreItems() {
    std::vector<std::string> items;
    for (int i = 0; i < N5->Count(); ++i) items.push_back(N5->Items(i)->Name() + "=" + N5->Items(i)->Caption());
    return items;
  }
};

TEST_F(NewGameWindowTest, NewNameRegistersThePlayerAndASecondGameFindsHimWithHisProfile) {
  // First game: a new name typed in lower case.
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "вася");
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(KnownPlayers[1].Name, Ansi("ВАСЯ"));
  EXPECT_EQ(KnownPlayers[1].Id, 100);
  EXPECT_EQ(KnownPlayers[1].Portrait, "Yant1");
  EXPECT_EQ(Players[1], KnownPlayers[1]);
  EXPECT_EQ(Players[2].Name, Ansi("КОМПЬЮТЕР"));
  EXPECT_EQ(RestoreItems(), std::vector<std::string>{"Load0=" + Ansi("Вася...")});
  EXPECT_TRUE(N5->Enabled());
  // Each change of the first name saved the options of the player then in
  // force, the default player, under his own safe file name.
  EXPECT_TRUE(rtl::FileExists(rtl::IncludeTrailingBackslash(AppDir) + ProfileFileName(Ansi("ИГРОК"))));

  // He leaves with a strong computer stored in his profile; the next game
  // starts with the default player and a weak computer.
  Intellect = 3;
  GameLimit = "Score-300 ";
  ASSERT_TRUE(SavePlayerProfile(Players[1].Name.view()));
  Intellect = 1;
  GameLimit = "";
  Players[1] = TPlayer{};
  Players[1].Name = Ansi("ИГРОК");
  Players[1].Portrait = "Yant1";

  std::string strengthShown, limitShown;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "ВАСЯ");
              strengthShown = W().Label4->Caption();
              limitShown = W().Label6->Caption();
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(Intellect, 3);
  EXPECT_EQ(strengthShown, Ansi("ДОСТОЙНЫЙ"));
  EXPECT_EQ(limitShown, Ansi("ИГРА ДО 300  ОЧКОВ\r"));
  EXPECT_EQ(Players[1].Id, 100);
  EXPECT_EQ(Players[1].Name, Ansi("ВАСЯ"));
  EXPECT_TRUE(KnownPlayers[2].Name.empty()) << "found again, not registered twice";
  EXPECT_EQ(RestoreItems().size(), 1u);
}

// Tab and Shift+Tab walk the window's own controls round, never the main
// window behind, so Esc still closes it.
TEST_F(NewGameWindowTest, TabAndShiftTabKeepTheKeysInTheWindow) {
  for (const vcl::TShiftState shift : {vcl::TShiftState{}, vcl::TShiftState{vcl::ssShift}}) {
    SCOPED_TRACE(shift.Contains(vcl::ssShift) ? "Shift+Tab" : "Tab");
    bool inside = true, listReached = false;
    EXPECT_EQ(Open([&](vcl::TForm& f) {
                KeepActive();
                inside = vcl::test::TabsStayInside(
                    f, 8, shift, [&] { listReached = listReached || W().PlayerList1->Focused(); });
                vcl::test::TypeKey(vcl::VK_ESCAPE);
              }),
              vcl::mrNo);
    EXPECT_TRUE(inside);
    EXPECT_TRUE(listReached);
  }
}

// A name typed as soon as the window is up (F2 or F3, then the name) goes
// into the first player's list, in place of the name it showed, against
// the computer and with two humans; Enter starts the game with it.
TEST_F(NewGameWindowTest, ANameTypedAtOnceGoesIntoTheFirstList) {
  Know("ВАСЯ", "Yant2");
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "against the computer" : "two humans");
    GameMode = static_cast<std::uint8_t>(mode);
    Players[1] = KnownPlayers[1];
    Players[2] = TPlayer{};
    Players[2].Name = Ansi(mode == 0 ? "КОМПЬЮТЕР" : "ИГРОК");
    std::string shownBefore, typed;
    ASSERT_EQ(Open([&](vcl::TForm& f) {
                shownBefore = W().PlayerList1->Text();
                Type(f, mode == 0 ? "петя" : "коля");
                typed = W().PlayerList1->Text();
                vcl::test::KeyPress(f, 13);
              }),
              vcl::mrYes);
    EXPECT_EQ(shownBefore, Ansi("ВАСЯ"));
    EXPECT_EQ(typed, Ansi(mode == 0 ? "петя" : "коля"));
    EXPECT_EQ(Players[1].Name, Ansi(mode == 0 ? "ПЕТЯ" : "КОЛЯ"));
  }
}

TEST_F(NewGameWindowTest, ChoosingAKnownPlayerFromTheListShowsHisPortrait) {
  Know("ЛЕНА", "Lena1");
  Know("ДИМА", "Dima1");
  vcl::TBitmap dima;
  dima.LoadFromFile("GRAFIX\\PLAYERS\\Dima1.bmp");
  std::string frameHint;
  bool sameImage = false;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              // Typing drops the list down with the matching names.
              W().PlayerList1->SetFocus();
              Erase(f, *W().PlayerList1);
              Type(f, "д");
              EXPECT_TRUE(W().PlayerList1->AutoListShowing());
              Type(f, "има");
              EXPECT_EQ(W().PlayerList1->ItemIndex(), -1) << "вдима is not ДИМА";
              Erase(f, *W().PlayerList1);
              Type(f, "ДИМА");
              EXPECT_EQ(W().PlayerList1->ItemIndex(), 1);
              frameHint = W().Shadow1->Hint();
              sameImage = W().Image1->Picture().Bitmap().Image() == dima.Image();
              // The first Esc closes the list that dropped down, the second the window.
              EXPECT_TRUE(W().PlayerList1->AutoListShowing());
              vcl::test::KeyPress(f, 27);
              EXPECT_FALSE(W().PlayerList1->AutoListShowing());
              EXPECT_EQ(f.ModalResult(), vcl::mrNone);
              vcl::test::KeyPress(f, 27);
            }),
            vcl::mrNo);
  EXPECT_EQ(frameHint, "Dima1");
  EXPECT_TRUE(sameImage);
  // Choosing a known first player stays even when the window is cancelled.
  EXPECT_EQ(Players[1].Name, Ansi("ДИМА"));
}

struct NameCase {
  const char* label;
  int mode;
  const char* first;   // typed, UTF-8
  const char* second;  // typed in a game of two humans
  const char* message;  // "" when the names pass
  int emptied;          // the list emptied by the refusal, 0 none
};

const char* const kComputerName = "НЕ СТОИТ НАЗЫВАТЬСЯ МОИМ ИМЕНЕМ. ЧТО У ВАС СВОЕГО НЕТ?";
const char* const kSameName = "ХОТИТЕ ИГРАТЬ САМИ С СОБОЙ? СТРАННОЕ, ОДНАКО, ЖЕЛАНИЕ...";

class NameCheckTest : public NewGameWindowTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameCheckTest, RefusesTheComputersNamesAndEqualNames) {
  const NameCase& c = GetParam();
  GameMode = static_cast<std::uint8_t>(c.mode);
  if (c.mode == 1) Players[2].Name = Ansi("ИГРОК 2");
  std::string text1, text2, typed1, typed2;
  bool focused1 = false, focused2 = false;
  const int result = Open([&](vcl::TForm& f) {
    Erase(f, *W().PlayerList1);
    Type(f, c.first);
    if (c.mode == 1) {
      Erase(f, *W().PlayerList2);
      Type(f, c.second);
    }
    typed1 = W().PlayerList1->Text();
    typed2 = W().PlayerList2->Text();
    ClickOn(f, *W().V_Button);
    if (W().ModalResult() == vcl::mrNone) {
      text1 = W().PlayerList1->Text();
      text2 = W().PlayerList2->Text();
      focused1 = W().PlayerList1->Focused();
      focused2 = W().PlayerList2->Focused();
      vcl::test::KeyPress(f, 27);
    }
  });
  if (std::string(c.message).empty()) {
    EXPECT_EQ(result, vcl::mrYes);
    EXPECT_TRUE(Messages.empty());
    return;
  }
  EXPECT_EQ(result, vcl::mrNo) << "the window stayed open until Esc";
  EXPECT_EQ(Messages, std::vector<std::string>{Ansi(c.message)});
  // Only the offending list is emptied; the other keeps what was typed.
  if (c.emptied == 1) {
    EXPECT_EQ(text1, "");
    EXPECT_TRUE(focused1);
    EXPECT_EQ(text2, typed2);
  } else {
    EXPECT_EQ(text2, "");
    EXPECT_TRUE(focused2);
    EXPECT_EQ(text1, typed1);
  }
  EXPECT_TRUE(KnownPlayers[1].Name.empty()) << "a refused game registers nobody";
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameCheckTest,
    ::testing::Values(NameCase{"LatinPc", 0, "pc", "", kComputerName, 1},
                      NameCase{"MixedPc", 0, "Pc", "", kComputerName, 1},
                      NameCase{"CyrillicPc", 0, "рс", "", kComputerName, 1},
                      NameCase{"Computer", 0, "Computer", "", kComputerName, 1},
                      NameCase{"KomputerLower", 0, "компьютер", "", kComputerName, 1},
                      NameCase{"ComputerAsSecondHuman", 1, "ПЕТЯ", "КОМПЬЮТЕР", kComputerName, 2},
                      NameCase{"ComputerAgainstComputer", 0, "ПЕТЯ", "", "", 0},
                      NameCase{"SameNameOtherCase", 1, "вася", "ВАСЯ", kSameName, 2},
                      NameCase{"BothEmpty", 1, "", "", kSameName, 2},
                      NameCase{"TwoNames", 1, "ПЕТЯ", "МАША", "", 0}),
    [](const auto& nameCase) { return std::string(nameCase.param.label); });

TEST_F(NewGameWindowTest, EmptyNamesBecomeTheDefaultPlayers) {
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(Players[1].Name, Ansi("ИГРОК"));
  EXPECT_EQ(Players[1].Id, 0);
  EXPECT_TRUE(KnownPlayers[1].Name.empty());

  GameMode = 1;
  Players[2].Name = Ansi("ИГРОК 2");
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "ПЕТЯ");
              Erase(f, *W().PlayerList2);
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(Players[2].Name, Ansi("ИГРОК 2"));
  EXPECT_EQ(Players[2].Id, 1);
}

TEST_F(NewGameWindowTest, TheDefaultNameIsRegisteredWithItsOwnIdOnlyAsFirstPlayer) {
  GameMode = 1;
  Players[1].Name = Ansi("ПЕТЯ");
  Players[2].Name = Ansi("ИГРОК");
  Know("ВАСЯ", "Bory1");
  // ИГРОК typed as a new first name keeps Id 0; as a new second name it gets
  // its entry's number.
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "игрок");
              Erase(f, *W().PlayerList2);
              Type(f, "ПЕТЯ");
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(KnownPlayers[2].Name, Ansi("ИГРОК"));
  EXPECT_EQ(KnownPlayers[2].Id, 0);
  EXPECT_EQ(KnownPlayers[3].Name, Ansi("ПЕТЯ"));
  EXPECT_EQ(KnownPlayers[3].Id, 102);
  EXPECT_EQ(KnownPlayers[3].Portrait, "Miva1");
  EXPECT_EQ(Players[2], KnownPlayers[3]);

  ResetGame();
  GameMode = 1;
  Know("ВАСЯ", "Bory1");
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "ВАСЯ");
              Erase(f, *W().PlayerList2);
              Type(f, "игрок");
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(KnownPlayers[2].Name, Ansi("ИГРОК"));
  EXPECT_EQ(KnownPlayers[2].Id, 101);
  EXPECT_EQ(Players[1].Portrait, "Bory1");
}

TEST_F(NewGameWindowTest, AFullTableOfKnownPlayersRefusesANewNameWithAMessage) {
  for (int k = 1; k <= 20; ++k) {
    KnownPlayers[k].Name = "P" + std::to_string(k);
    KnownPlayers[k].Id = static_cast<std::uint8_t>(99 + k);
  }
  const auto before = KnownPlayers;
  std::string textAfter;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "НОВЫЙ");
              vcl::test::KeyPress(f, 13);
              EXPECT_EQ(W().ModalResult(), vcl::mrNone) << "the window stays open";
              // A known name still starts the game.
              Erase(f, *W().PlayerList1);
              Type(f, "P7");
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(Messages, std::vector<std::string>{Ansi("СПИСОК ИГРОКОВ ЗАПОЛНЕН. ВЫБЕРИТЕ ИМЯ ИЗ СПИСКА.")});
  EXPECT_EQ(KnownPlayers, before);
  EXPECT_EQ(N5->Count(), 0);
  EXPECT_EQ(Players[1].Name, "P7");
  EXPECT_EQ(Players[1].Id, 106);
}

TEST_F(NewGameWindowTest, RestoreItemCaptionsShowTheNameAsWritten) {
  EXPECT_EQ(RestoreItemCaption(Ansi("ВАСЯ")), Ansi("Вася..."));
  EXPECT_EQ(RestoreItemCaption("R&B"), "R&&b...");
  EXPECT_EQ(RestoreItemCaption(Ansi("ИГРОК 2")), Ansi("Игрок 2..."));
}

TEST_F(NewGameWindowTest, StrengthButtonCyclesAndIsHiddenForTwoHumans) {
  std::vector<std::string> shown;
  std::vector<int> strengths;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              EXPECT_TRUE(W().SetupButton1->Visible());
              shown.push_back(W().Label4->Caption());
              for (int i = 0; i < 4; ++i) {
                ClickOn(f, *W().SetupButton1);
                shown.push_back(W().Label4->Caption());
                strengths.push_back(Intellect);
              }
              EXPECT_EQ(W().Label10->Caption(), W().Label4->Caption());
              vcl::test::KeyPress(f, 27);
            }),
            vcl::mrNo);
  EXPECT_EQ(strengths, (std::vector<int>{3, 1, 2, 3}));
  EXPECT_EQ(shown, (std::vector<std::string>{Ansi("НОРМАЛЬНЫЙ"), Ansi("ДОСТОЙНЫЙ"), Ansi("НЕВЫСОКИЙ"),
                                             Ansi("НОРМАЛЬНЫЙ"), Ansi("ДОСТОЙНЫЙ")}));
  EXPECT_EQ(Intellect, 3) << "kept although the window was cancelled";

  GameMode = 1;
  Players[2].Name = Ansi("ИГРОК 2");
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              EXPECT_FALSE(W().SetupButton1->Visible());
              EXPECT_EQ(W().Label4->Caption(), Ansi("НЕ ОПРЕДЕЛЕН"));
              EXPECT_TRUE(W().PlayerList2->Enabled());
              vcl::test::KeyPress(f, 27);
            }),
            vcl::mrNo);
}

// The colours of a grabbed list: how many pixels have the list's face and
// how many are drawn in a clearly green text colour.
struct ListLook {
  int face = 0, greenText = 0;
};
ListLook LookOf(QWidget* list) {
  ListLook look;
  const QImage shot = list->grab().toImage();
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c == QColor(204, 255, 204)) ++look.face;
      if (c.green() < 170 && c.green() > c.red() + 50 && c.green() > c.blue() + 50) ++look.greenText;
    }
  }
  return look;
}

TEST_F(NewGameWindowTest, TheListDroppedByTypingLooksLikeTheArrowsAndEnterStartsTheGame) {
  Know("ЛЕНА", "Lena1");
  Know("ЛЕВ", "Dima1");
  ListLook typed, arrow;
  bool typedFont = false;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              W().PlayerList1->SetDroppedDown(true);
              ASSERT_NE(QApplication::activePopupWidget(), nullptr);
              arrow = LookOf(QApplication::activePopupWidget());
              W().PlayerList1->SetDroppedDown(false);
              Erase(f, *W().PlayerList1);
              Type(f, "ле");
              ASSERT_TRUE(W().PlayerList1->AutoListShowing());
              QWidget* list = QApplication::activePopupWidget();
              ASSERT_NE(list, nullptr);
              typed = LookOf(list);
              typedFont = list->font().bold() && list->font().italic();
              Type(f, "н");
              ASSERT_TRUE(W().PlayerList1->AutoListShowing());
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes)
      << "Enter with the list open starts the game";
  EXPECT_GT(arrow.face, 0);
  EXPECT_GT(arrow.greenText, 0);
  EXPECT_GT(typed.face, typed.greenText) << "the list's face is light green";
  EXPECT_GT(typed.greenText, 0) << "the names are written in green";
  EXPECT_TRUE(typedFont) << "in bold italic";
  EXPECT_EQ(Players[1].Name, Ansi("ЛЕН")) << "the name typed, as Enter without the list takes it";
}

// The profile of the player before the change cannot be written (a folder
// where it belongs): every name typed raises the box, and the list dropped by
// typing is closed before it, so the box takes the keys and no list is left
// drawn. With the profile writable again the name typed starts the game.
TEST_F(NewGameWindowTest, ABoxRaisedWhileTypingANameClosesTheDroppedListFirst) {
  Know("ЛЕНА", "Lena1");
  const std::filesystem::path profile = ProfileDir / rtl::Cp1251ToUtf8(ProfileFileName(Ansi("ИГРОК")));
  std::filesystem::create_directory(profile);
  std::vector<bool> listAtBox;
  vcl::SetErrorBoxHook([&](const std::string& text) {
    ErrorBoxes.push_back(text);
    listAtBox.push_back(W().PlayerList1->AutoListShowing() || W().PlayerList1->DroppedDown() ||
                        QApplication::activePopupWidget() != nullptr);
  });
  bool listAfter = false;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "ле");
              listAfter = W().PlayerList1->AutoListShowing();
              std::filesystem::remove(profile);
              Type(f, "на");
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  vcl::SetErrorBoxHook([](const std::string& text) { ErrorBoxes.push_back(text); });
  ASSERT_GE(ErrorBoxes.size(), 2u) << "one box for each letter typed while the profile could not be written";
  for (std::size_t i = 0; i < listAtBox.size(); ++i) EXPECT_FALSE(listAtBox[i]) << "a list was open at box " << i;
  EXPECT_TRUE(listAfter) << "typing on drops the list down again";
  EXPECT_EQ(Players[1].Name, Ansi("ЛЕНА"));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no list is left over the board";
}

struct TermsCase {
  const char* limit;
  const char* text;  // UTF-8
};

class GameTermsTest : public ::testing::TestWithParam<TermsCase> {};

TEST_P(GameTermsTest, LimitText) { EXPECT_EQ(GameLimitText(GetParam().limit), Ansi(GetParam().text)); }

INSTANTIATE_TEST_SUITE_P(
    Limits, GameTermsTest,
    ::testing::Values(TermsCase{"", "БЕЗ ОГРАНИЧЕНИЙ"}, TermsCase{"Score-300 ", "ИГРА ДО 300  ОЧКОВ\r"},
                      TermsCase{"Score-1000 ", "ИГРА ДО 1000 ОЧКОВ\r"},
                      TermsCase{"Score-300  Move-3 ", "ИГРА ДО 300  ОЧКОВ\r3 МИНУТЫ НА ХОД"},
                      TermsCase{"Time-30 ", "ИГРА В ТЕЧЕНИЕ 30 МИНУТ\r"},
                      TermsCase{"Time-60 ", "ИГРА В ТЕЧЕНИЕ 1 ЧАСА\r"}, TermsCase{" Move-1 ", "1 МИНУТА НА ХОД"},
                      TermsCase{" Move-5 ", "5 МИНУТ НА ХОД"}, TermsCase{" Move-10", "10 МИНУТ НА ХОД"},
                      // a limit cut before its minutes shows no per-move line
                      TermsCase{"Score-123456 Move-", "ИГРА ДО 1234 ОЧКОВ\r"},
                      // short custom scores with minutes: the score as the game reads it
                      TermsCase{"Score-3  Move-10", "ИГРА ДО 3  ОЧКОВ\r10 МИНУТ НА ХОД"},
                      TermsCase{"Score-75  Move-2 ", "ИГРА ДО 75  ОЧКОВ\r2 МИНУТЫ НА ХОД"}));

TEST(WordStockText, ByStock) {
  EXPECT_EQ(WordStockText(""), Ansi("ВСЕ СЛОВА СЛОВАРЯ"));
  EXPECT_EQ(WordStockText("\x8E"), Ansi("НОРМАЛЬНЫЙ ЗАПАС СЛОВ"));
  EXPECT_EQ(WordStockText("\xC6"), Ansi("РАСШИРЕННЫЙ ЗАПАС СЛОВ"));
}

TEST_F(NewGameWindowTest, SettingsButtonsOpenTheirPageAndShowTheNewTerms) {
  std::vector<int> pages;
  OpenSettingsPage = [&](int page) {
    pages.push_back(page);
    if (page == 3) GameLimit = "Time-60 ";
    if (page == 1) WordStock = "";
  };
  std::string stock, limit, limitRelief;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              EXPECT_EQ(W().Label6->Caption(), Ansi("БЕЗ ОГРАНИЧЕНИЙ"));
              ClickOn(f, *W().SetupButton3);
              ClickOn(f, *W().SetupButton2);
              stock = W().Label13->Caption();
              limit = W().Label6->Caption();
              limitRelief = W().Label16->Caption();
              vcl::test::KeyPress(f, 27);
            }),
            vcl::mrNo);
  EXPECT_EQ(pages, (std::vector<int>{3, 1}));
  EXPECT_EQ(stock, Ansi("ВСЕ СЛОВА СЛОВАРЯ"));
  EXPECT_EQ(limit, Ansi("ИГРА В ТЕЧЕНИЕ 1 ЧАСА\r"));
  EXPECT_EQ(limitRelief, limit);
}

TEST_F(NewGameWindowTest, APortraitChosenInTheChooserIsShownAndStored) {
  Know("ЛЕНА", "Lena1");
  Players[1] = KnownPlayers[1];
  ASSERT_GE(ImageScreen->Portraits().size(), 2u);
  vcl::TImage* second = ImageScreen->Portraits()[1];
  const std::string chosen = second->Hint();
  int chooserLeft = 0, chooserTop = 0;
  std::string frameHint;
  bool shown = false;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Queue([&](vcl::TForm& chooser) {
                chooserLeft = chooser.Left();
                chooserTop = chooser.Top();
                ClickOn(chooser, *second);
              });
              ClickOn(f, *W().Image1);
              frameHint = W().Shadow1->Hint();
              shown = W().Image1->Picture().Bitmap().Image() == second->Picture().Bitmap().Image();
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(chooserLeft, W().Left() - 220);
  EXPECT_EQ(chooserTop, W().Top() + 160);
  EXPECT_EQ(frameHint, chosen);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Players[1].Portrait, chosen);
  EXPECT_EQ(KnownPlayers[1].Portrait, chosen) << "the selected known player keeps it";
  EXPECT_TRUE(Player1Picture->Bitmap().Image() == second->Picture().Bitmap().Image());
}

TEST_F(NewGameWindowTest, LeavingTheChooserKeepsThePortrait) {
  GameMode = 1;
  Players[2].Name = Ansi("ИГРОК 2");
  Players[2].Portrait = "Miva1";
  int chooserLeft = 0;
  for (const bool byEsc : {true, false}) {
    ASSERT_EQ(Open([&](vcl::TForm& f) {
                Queue([&](vcl::TForm& chooser) {
                  chooserLeft = chooser.Left();
                  if (byEsc) {
                    vcl::test::KeyPress(chooser, 27);
                  } else {
                    ClickOn(chooser, *ImageScreen->X_Button);
                  }
                });
                ClickOn(f, *W().Shadow2);
                vcl::test::KeyPress(f, 13);
              }),
              vcl::mrYes);
    EXPECT_EQ(chooserLeft, W().Left() + 100);
    EXPECT_EQ(Players[2].Portrait, "Miva1");
    ResetGame();
    GameMode = 1;
    Players[2].Name = Ansi("ИГРОК 2");
    Players[2].Portrait = "Miva1";
  }
}

TEST_F(NewGameWindowTest, SecondNameShowsAKnownPortraitWithoutTakingThePlayer) {
  GameMode = 1;
  Players[2].Name = Ansi("ИГРОК 2");
  Know("ЛЕНА", "Lena1");
  Know("ДИМА", "NoSuch");  // his picture is gone
  std::vector<std::string> hints;
  vcl::TBitmap yant, miva;
  yant.LoadFromFile("GRAFIX\\PLAYERS\\Yant1.bmp");
  miva.LoadFromFile("GRAFIX\\PLAYERS\\Miva1.bmp");
  bool goneShowsYant = false, mivaShown = false;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList2);
              Type(f, "ЛЕНА");
              hints.push_back(W().Shadow2->Hint());
              EXPECT_EQ(Players[2].Name, Ansi("ИГРОК 2"));
              Erase(f, *W().PlayerList2);
              Type(f, "ДИМА");
              hints.push_back(W().Shadow2->Hint());
              goneShowsYant = W().Image2->Picture().Bitmap().Image() == yant.Image();
              Erase(f, *W().PlayerList2);
              Type(f, "КОЛЯ");
              hints.push_back(W().Shadow2->Hint());
              mivaShown = Player2Picture->Bitmap().Image() == miva.Image() &&
                          W().Image2->Picture().Bitmap().Image() == miva.Image();
              vcl::test::KeyPress(f, 27);
            }),
            vcl::mrNo);
  EXPECT_EQ(hints, (std::vector<std::string>{"Lena1", "NoSuch", "Miva1"}));
  EXPECT_TRUE(goneShowsYant) << "a known player whose picture is gone shows the first default";
  EXPECT_TRUE(mivaShown) << "a new second name shows the second default";
  // Cancelled, the second player is still the one of the last game, and so
  // is his picture.
  vcl::TBitmap own;
  own.LoadFromFile("GRAFIX\\PLAYERS\\pc1.bmp");
  EXPECT_EQ(Players[2].Portrait, "pc1");
  EXPECT_TRUE(Player2Picture->Bitmap().Image() == own.Image());
  EXPECT_TRUE(ErrorBoxes.empty()) << "a missing portrait falls back without an error";
}

TEST_F(NewGameWindowTest, TheNewGameSamplePlaysAtEveryActivation) {
  if (!rtl::FileExists("MEDIA\\NewGame.mp3")) GTEST_SKIP() << "the sounds of the data set are not built";
  SoundEffects = true;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              ClickOn(f, *W().PlayerList1);
              Erase(f, *W().PlayerList1);
              Type(f, "pc");
              vcl::test::KeyPress(f, 13);  // refused: the message closes, the window is active again
              vcl::test::KeyPress(f, 27);
            }),
            vcl::mrNo);
  int plays = 0;
  for (const std::string& s : audio::PlayLog())
    if (rtl::AnsiSameText(s, "MEDIA\\NewGame.mp3")) ++plays;
  EXPECT_EQ(plays, 2);
}

// Names typed into both lists, a new first name among them, stay when a
// window opened over the new-game window closes and activates it again: the
// portrait chooser of either player (a portrait chosen or the chooser left)
// and the settings window on its dictionary or limits page. A chosen portrait
// goes to the new player it was chosen for, never to a known player.
struct OverCase {
  const char* label;
  int chooserOf;     // the player whose portrait is clicked, 0 none
  bool pick;         // a portrait is chosen (else the chooser is left by Esc)
  int settingsPage;  // the settings window's page, 0 none
};

class TypedNamesTest : public NewGameWindowTest, public ::testing::WithParamInterface<OverCase> {
 protected:
  void TearDown() override {
    delete settings_;
    NewGameWindowTest::TearDown();
  }
  vcl::TForm* settings_ = nullptr;
};

TEST_P(TypedNamesTest, StayAcrossTheWindowAndTheNewPlayerTakesHisPortrait) {
  const OverCase& c = GetParam();
  GameMode = 1;  // both lists take a name
  Know("ЛЕНА", "Lena1");
  Know("ДИМА", "Dima1");
  Players[1] = KnownPlayers[1];  // the players of the last game
  Players[2] = KnownPlayers[2];
  const vcl::TImage* picture = nullptr;
  // One of the first row's, seen without scrolling.
  for (const vcl::TImage* p : ImageScreen->Portraits())
    if (!picture && p->Hint() != "Yant1" && p->Hint() != "Miva1" && p->Hint() != "Lena1" && p->Hint() != "Dima1")
      picture = p;
  ASSERT_NE(picture, nullptr);
  const std::string chosen = picture->Hint();
  // A modal window stands in for the settings window: its closing activates
  // the new-game window again as the real one's does.
  vcl::Application->CreateForm(settings_);
  settings_->SetName("Options");
  std::vector<int> pages;
  OpenSettingsPage = [&](int page) {
    pages.push_back(page);
    settings_->ShowModal();
  };

  std::string text1, text2;
  ASSERT_EQ(Open([&](vcl::TForm& f) {
              Erase(f, *W().PlayerList1);
              Type(f, "гена");
              Erase(f, *W().PlayerList2);
              Type(f, "коля");
              Queue([&](vcl::TForm& over) {
                if (c.pick)
                  ClickOn(over, *picture);
                else
                  vcl::test::KeyPress(over, 27);
                if (over.ModalResult() == vcl::mrNone) over.SetModalResult(vcl::mrOk);
              });
              if (c.chooserOf != 0) ClickOn(f, c.chooserOf == 1 ? *W().Image1 : *W().Image2);
              if (c.settingsPage != 0) ClickOn(f, c.settingsPage == 1 ? *W().SetupButton2 : *W().SetupButton3);
              text1 = W().PlayerList1->Text();
              text2 = W().PlayerList2->Text();
              vcl::test::KeyPress(f, 13);
            }),
            vcl::mrYes);
  EXPECT_EQ(pages, c.settingsPage != 0 ? std::vector<int>{c.settingsPage} : std::vector<int>{});
  EXPECT_EQ(text1, Ansi("гена"));
  EXPECT_EQ(text2, Ansi("коля"));
  // The known players keep their portraits; the new ones are registered
  // with the portrait chosen for them, else the default of their side.
  EXPECT_EQ(KnownPlayers[1].Portrait, "Lena1");
  EXPECT_EQ(KnownPlayers[2].Portrait, "Dima1");
  const std::string portrait1 = c.chooserOf == 1 && c.pick ? chosen : "Yant1";
  const std::string portrait2 = c.chooserOf == 2 && c.pick ? chosen : "Miva1";
  EXPECT_EQ(KnownPlayers[3].Name, Ansi("ГЕНА"));
  EXPECT_EQ(KnownPlayers[3].Portrait, portrait1);
  EXPECT_EQ(KnownPlayers[4].Name, Ansi("КОЛЯ"));
  EXPECT_EQ(KnownPlayers[4].Portrait, portrait2);
  EXPECT_EQ(Players[1].Name, Ansi("ГЕНА"));
  EXPECT_EQ(Players[1].Portrait, portrait1);
  EXPECT_EQ(Players[2].Name, Ansi("КОЛЯ"));
  EXPECT_EQ(Players[2].Portrait, portrait2);
  EXPECT_TRUE(ErrorBoxes.empty()) << ErrorBoxes.front();
}

INSTANTIATE_TEST_SUITE_P(Over, TypedNamesTest,
                         ::testing::Values(OverCase{"ChooserOfPlayer1", 1, true, 0},
                                           OverCase{"ChooserOfPlayer2", 2, true, 0},
                                           OverCase{"ChooserLeft", 1, false, 0},
                                           OverCase{"DictionaryPage", 0, false, 1},
                                           OverCase{"LimitsPage", 0, false, 3}),
                         [](const auto& overCase) { return std::string(overCase.param.label); });

}  // namespace
