// The main window's menus and keys, the labels that move a hint on, the
// information view and its lines, the strength menu, help, the web pages and
// the values and About windows.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainTestEnv.h"
#include "game/Errormes.h"
#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "platform/help/Help.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "play_env.h"
#include "tests/common/ModalWatchdog.h"
#include "windows/_about.h"
#include "windows/binfo.h"

namespace {

using playtest::ClickAt;

// Captions are held in the cp1251 code page while the literals of this file are UTF-8, so text
// passes through here before it is compared.
std::string U(const std::string& cp1251) { return rtl::Cp1251ToUtf8(cp1251); }

void ClickControl(const vcl::TControl* c) { ClickAt(c->Left() + c->Width() / 2, c->Top() + c->Height() / 2); }

class MenusTest : public playtest::PlayTest {};

// ---- information lines ----

struct InfoCase {
  // Goes into GameLimit as it stands, spaces included; one string can carry two limits, as
  // "Score-300  Move-2 " does.
  const char* limit;
  // Goes into WordStock as raw bytes, without the conversion the expected lines need.
  const char* stock;
  int intellect;
  // With 1 the first line tells of two players and the strength is left out: the cases with
  // strength 3 and 2 then expect the same text.
  int mode;
  const char* line1;
  const char* line2;
  const char* line3;
};

class InfoLinesTest : public MenusTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(InfoLinesTest, NameStrengthLimitsAndWordStock) {
  const InfoCase& c = GetParam();
  GameLimit = c.limit;
  WordStock = c.stock;
  Intellect = static_cast<std::uint8_t>(c.intellect);
  GameMode = static_cast<std::uint8_t>(c.mode);
  // Written afresh each time: a second call gives the same lines.
  MainScreen->UpdateInfoComments();
  MainScreen->UpdateInfoComments();
  EXPECT_EQ(U(MainScreen->Comment1->Caption()), c.line1);
  EXPECT_EQ(U(MainScreen->Comment2->Caption()), c.line2);
  EXPECT_EQ(U(MainScreen->Comment3->Caption()), c.line3);
}

// The move limits 1, 2, 5 and 10 are chosen for the Russian plural: 1 gives "минута", 2 gives
// "минуты", 5 and 10 give "минут". A limit on the score and one on the move are joined in one
// line, the score first.
INSTANTIATE_TEST_SUITE_P(
    Lines, InfoLinesTest,
    ::testing::Values(
        InfoCase{"", "", 1, 0, "Интеллект партии - Невысокий", "Игра без ограничений",
                 "Используются все слова словаря"},
        InfoCase{"Score-300  Move-2 ", "\x8E", 2, 0, "Интеллект партии - Нормальный",
                 "Игра продолжается до 300 очков. 2 минуты на ход", "Используются только слова из словаря Корнева"},
        InfoCase{" Move-10", "\xC6", 3, 0, "Интеллект партии - Достойный", "На ход оппонента дается 10 минут",
                 "Используется расширенный запас слов"},
        InfoCase{" Move-1 ", "", 3, 1, "Игра на 2-х игроков", "На ход оппонента дается 1 минута",
                 "Используются все слова словаря"},
        InfoCase{"Time-45 ", "", 2, 1, "Игра на 2-х игроков", "Партия продолжается 45 минут",
                 "Используются все слова словаря"},
        InfoCase{"Score-1000 Move-5 ", "", 2, 0, "Интеллект партии - Нормальный",
                 "Игра продолжается до 1000 очков. 5 минут на ход", "Используются все слова словаря"}));

// ---- information view ----

// A point of the clock panel's shadow below it, in the working background.
bool ShadowAt(const vcl::TImage* panel) {
  // The point lies at the middle of the panel's width, five pixels below its bottom edge. It
  // counts as shadow when the working picture differs there from the clean background, so anything
  // else painted on that spot would also read as shadow.
  const int x = panel->Left() + panel->Width() / 2, y = panel->Top() + panel->Height() + 5;
  return BackBuffer->Image().pixel(x, y) != CleanBackground->Image().pixel(x, y);
}

TEST_F(MenusTest, InformationViewReplacesTheClocksAndReturnsAfterThirtySeconds) {
  // Set before the game starts, because the assertion two lines on needs a shadow already painted
  // under the clock.
  Shadows = true;
  StartTwoPlayers(3);
  ASSERT_TRUE(ClockView);
  ASSERT_TRUE(ShadowAt(MainScreen->TimeTerminal1));

  ClickControl(MainScreen->i_button);
  EXPECT_FALSE(ClockView);
  for (const vcl::TControl* c : std::vector<const vcl::TControl*>{MainScreen->TimeTerminal1, MainScreen->TimeTerminal2,
                                                                  MainScreen->Time1, MainScreen->Time2,
                                                                  MainScreen->MenuButton4, MainScreen->RxLabel4})
    EXPECT_FALSE(c->Visible()) << c->Name();
  for (const vcl::TLabel* l : {MainScreen->Comment1, MainScreen->Comment2, MainScreen->Comment3, MainScreen->Comment4})
    EXPECT_TRUE(l->Visible()) << l->Name();
  // The shadow is checked apart from the controls: it is painted into the background picture, so
  // hiding a panel does not by itself remove it.
  EXPECT_FALSE(ShadowAt(MainScreen->TimeTerminal1));
  EXPECT_FALSE(ShadowAt(MainScreen->TimeTerminal2));

  // The virtual clock is moved instead of waiting. 29.5 seconds stay just short of the limit and
  // one more second passes it, so the two checks enclose the thirty seconds.
  rtl::AdvanceVirtual(29 * 1000 + 500);
  EXPECT_FALSE(ClockView);
  rtl::AdvanceVirtual(1000);
  EXPECT_TRUE(ClockView);
  EXPECT_TRUE(MainScreen->TimeTerminal1->Visible());
  EXPECT_TRUE(MainScreen->MenuButton4->Visible());
  EXPECT_FALSE(MainScreen->Comment1->Visible());
  EXPECT_FALSE(MainScreen->InfoTimer->Enabled());
  EXPECT_TRUE(ShadowAt(MainScreen->TimeTerminal1));

  // Opened again, the thirty seconds count from the new opening.
  rtl::AdvanceVirtual(10 * 1000);
  ClickControl(MainScreen->i_button);
  // Counted from the first opening, 30.5 + 10 + 20.5 makes 61 seconds. A timer still running in
  // the old rhythm would have fired at 60 and brought the clocks back; counted from the second
  // opening only 20.5 have passed.
  rtl::AdvanceVirtual(20 * 1000 + 500);
  EXPECT_FALSE(ClockView);
}

TEST_F(MenusTest, InformationViewClosesOnASecondClickOrADoubleClickOnItsLines) {
  StartTwoPlayers(3);
  ClickControl(MainScreen->i_button);
  ClickControl(MainScreen->i_button);
  EXPECT_TRUE(ClockView);
  EXPECT_TRUE(MainScreen->Time1->Visible());

  // The double click closes the view, so each pass has to open it again with the button.
  for (const vcl::TLabel* line : {MainScreen->Comment1, MainScreen->Comment4}) {
    ClickControl(MainScreen->i_button);
    ASSERT_FALSE(ClockView);
    vcl::test::DblClick(*MainScreen, line->Left() + 5, line->Top() + line->Height() / 2);
    EXPECT_TRUE(ClockView) << line->Name();
    EXPECT_FALSE(line->Visible());
  }
  // With the clocks shown a double click on the status foot changes nothing.
  MainScreen->Comment1DblClick(MainScreen->FullScreenLabel);
  EXPECT_TRUE(ClockView);
  EXPECT_FALSE(MainScreen->Comment2->Visible());
}

// ---- keys and the hint's continue clicks ----

TEST_F(MenusTest, EscapeStopsAHintEndsADemoOrAsksToLeave) {
  StartTwoPlayers(3);
  // A question may be recorded in either of two lists, so their sum is compared: it must stay
  // equal while Esc serves the hint or the demo, and grow when Esc closes the window.
  const std::size_t asked = mwtest::Questions.size() + playtest::Messages.size();

  // The phase is set by hand, with no search running, so the flags raised by the key stay up for
  // the checks. They are cleared again below, or the last check of SkipRequested would see the old
  // value.
  GamePhase = 14;
  SkipRequested = HintKeyPressed = false;
  vcl::test::KeyPress(*MainScreen, 27);
  EXPECT_TRUE(SkipRequested);
  EXPECT_TRUE(HintKeyPressed);
  EXPECT_FALSE(GameStopped);
  GamePhase = 12;
  SkipRequested = HintKeyPressed = false;

  // Demo mode is on for this one key press only; left on, the last Esc would end the demo again
  // instead of asking.
  DemoMode = true;
  vcl::test::KeyPress(*MainScreen, 27);
  DemoMode = false;
  EXPECT_TRUE(GameStopped);
  EXPECT_EQ(mwtest::Questions.size() + playtest::Messages.size(), asked);
  GameStopped = false;

  // Otherwise the window closes, which asks first; the answer is no.
  vcl::test::KeyPress(*MainScreen, 27);
  EXPECT_GT(mwtest::Questions.size() + playtest::Messages.size(), asked);
  EXPECT_FALSE(MainScreen->Closing());
  EXPECT_FALSE(SkipRequested);
}

TEST_F(MenusTest, ClicksOnScoresClocksStatusAndNamesMoveAHintOn) {
  StartTwoPlayers(3);
  const std::vector<const vcl::TControl*> labels{MainScreen->Score1, MainScreen->Score2,      MainScreen->Time1,
                                                 MainScreen->Time2,  MainScreen->MainMessage, MainScreen->PlayerName1,
                                                 MainScreen->PlayerName2};
  for (const vcl::TControl* label : labels) {
    // The previous label leaves the flag raised, so it is cleared before the click in phase 12,
    // which must not raise it. The click in phase 14 then starts from a lowered flag.
    HintKeyPressed = false;
    GamePhase = 12;
    ClickControl(label);
    EXPECT_FALSE(HintKeyPressed) << label->Name();
    GamePhase = 14;
    ClickControl(label);
    EXPECT_TRUE(HintKeyPressed) << label->Name();
  }
  GamePhase = 12;
}

TEST_F(MenusTest, MouseOverTheHintButtonShowsTheArrow) {
  StartAgainstComputer(1);
  MainScreen->HintButton->Show();
  // The cursor belongs to the whole screen object: it is set to another shape first, so that the
  // arrow can only come from the mouse move, and put back afterwards.
  vcl::Screen->SetCursor(vcl::crDefault);
  const vcl::TImage* b = MainScreen->HintButton;
  playtest::MoveTo(b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
  EXPECT_EQ(vcl::Screen->Cursor(), vcl::crArrow);
  vcl::Screen->SetCursor(vcl::crDefault);
}

// ---- strength ----

TEST_F(MenusTest, StrengthItemsCheckOneLevelAndUpdateTheLinesOnlyDuringAGame) {
  // A caption no strength produces: if it is still there after the click, the lines were not
  // rewritten outside a game.
  MainScreen->Comment1->SetCaption("-");
  MainScreen->N12->Click();
  EXPECT_EQ(Intellect, 1);
  EXPECT_TRUE(MainScreen->N12->Checked());
  EXPECT_FALSE(MainScreen->N13->Checked());
  EXPECT_FALSE(MainScreen->N14->Checked());
  EXPECT_EQ(MainScreen->Comment1->Caption(), "-");

  StartAgainstComputer(1);
  // The level is 1 from the click above, so in the order 3, 2, 1 each click really changes it and
  // has to move the check mark.
  const struct {
    vcl::TMenuItem* item;
    int level;
    const char* line;
  } cases[] = {{MainScreen->N14, 3, "Интеллект партии - Достойный"},
               {MainScreen->N13, 2, "Интеллект партии - Нормальный"},
               {MainScreen->N12, 1, "Интеллект партии - Невысокий"}};
  for (const auto& c : cases) {
    c.item->Click();
    EXPECT_EQ(Intellect, c.level);
    EXPECT_EQ(MainScreen->N12->Checked(), c.level == 1);
    EXPECT_EQ(MainScreen->N13->Checked(), c.level == 2);
    EXPECT_EQ(MainScreen->N14->Checked(), c.level == 3);
    EXPECT_EQ(U(MainScreen->Comment1->Caption()), c.line);
  }
}

// In the windowed mode the keys of the three menus of the bar open them, so
// a player without a mouse reaches the strength items: Ctrl+F2, the arrows
// to "Достойный", Enter. Ctrl+F1 and Ctrl+F3 open "Игра" and "Помощь".
TEST_F(MenusTest, CtrlF1ToF3OpenTheMenusAndTheArrowsChooseAStrength) {
  ASSERT_FALSE(MainScreen->InFullScreen());
  ASSERT_TRUE(MainScreen->MenuBar()->isVisible());
  // Starts from the weakest level, so the 3 expected at the end must come from the keys.
  MainScreen->N12->Click();
  QApplication::setActiveWindow(MainScreen->Frame());
  vcl::Application->ProcessMessages();
  // Presses Ctrl with the key and gives the title of the menu that came up, or an empty string
  // when none did, which then fails the comparison instead of reading a null pointer.
  auto open = [](std::uint16_t vk) {
    vcl::test::KeyDown(*MainScreen, vk, vcl::ssCtrl);
    vcl::test::KeyUp(*MainScreen, vk, vcl::ssCtrl);
    vcl::Application->ProcessMessages();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return popup ? popup->title().toStdString() : std::string();
  };
  // Closing one popup may leave another active, so it goes on until none is left; the next title
  // read is then that of a newly opened menu.
  auto closeAll = [] {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    vcl::Application->ProcessMessages();
  };
  EXPECT_EQ(open(vcl::VK_F1), "Игра");
  closeAll();
  EXPECT_EQ(open(vcl::VK_F3), "Помощь");
  closeAll();
  ASSERT_EQ(open(vcl::VK_F2), "Интеллект");
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  // Nothing may be highlighted at first, hence the null check before the text is read. Five steps
  // at most keep the loop finite if the item is never reached; the check of the strength then
  // tells.
  for (int i = 0; i < 5 && !(popup->activeAction() && popup->activeAction()->text().toStdString() == "Достойный"); ++i) {
    vcl::test::TypeKey(vcl::VK_DOWN);
    vcl::Application->ProcessMessages();
  }
  vcl::test::TypeKey(vcl::VK_RETURN);
  vcl::Application->ProcessMessages();
  closeAll();
  EXPECT_EQ(Intellect, 3);
  EXPECT_TRUE(MainScreen->N14->Checked());
  EXPECT_FALSE(MainScreen->N12->Checked());
}

// ---- help, web pages, other windows ----

TEST_F(MenusTest, HelpItemsShowTheirTopics) {
  ASSERT_NE(HelpHook, nullptr);
  MainScreen->N25->Click();
  EXPECT_EQ(HelpHook->CurrentTopic(), "/rules.htm");
  MainScreen->N24->Click();
  EXPECT_EQ(HelpHook->CurrentTopic(), "/play.htm");
  MainScreen->N26->Click();
  // The exact topic is left open here: it only has to be some topic other than the one shown
  // before.
  EXPECT_NE(HelpHook->CurrentTopic(), "/play.htm");
  EXPECT_FALSE(HelpHook->CurrentTopic().empty());
  HelpHook->CloseAll();
}

TEST_F(MenusTest, HomePageItemAndSponsorLogoOpenTwoDifferentWebPages) {
  std::vector<std::string> opened;
  // The replacement refers to the local list of addresses, so the kept function must be back
  // before the test ends.
  const auto kept = OpenWebPage;
  OpenWebPage = [&](const std::string& url) {
    opened.push_back(url);
    return false;  // not reported either way
  };
  MainScreen->N28->Click();
  MainScreen->Vintrel_logo->Show();
  ClickControl(MainScreen->Vintrel_logo);
  OpenWebPage = kept;
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], SponsorPageUrl);
  EXPECT_NE(opened[0], opened[1]);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  // The replacement answered false both times, so this shows that a page that fails to open brings
  // up no error box.
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

TEST_F(MenusTest, ValuesItemShowsAndHidesItsWindowWithTheCheckMark) {
  // The menu item works on this global window, so it is created first; at the end it is deleted
  // and the pointer cleared, so no later test meets a dangling one.
  vcl::Application->CreateForm(BonusInfo);
  MainScreen->N23->Click();
  EXPECT_TRUE(BonusInfo->Visible());
  EXPECT_TRUE(MainScreen->N23->Checked());
  MainScreen->N23->Click();
  EXPECT_FALSE(BonusInfo->Visible());
  EXPECT_FALSE(MainScreen->N23->Checked());
  // Closed with its own close box, the window unticks the item.
  MainScreen->N23->Click();
  BonusInfo->Close();
  EXPECT_FALSE(MainScreen->N23->Checked());
  delete BonusInfo;
  BonusInfo = nullptr;
}

TEST_F(MenusTest, AboutItemShowsTheAboutWindowModally) {
  vcl::Application->CreateForm(About);
  std::vector<std::string> shown;
  // Runs while the window is shown modally. Setting a result ends the modal loop; without it the
  // click on the item would wait for a player.
  testcommon::SetWatchedModalHook([&](vcl::TForm& form) {
    shown.push_back(form.Name());
    form.SetModalResult(vcl::mrYes);
  });
  MainScreen->N21->Click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], About->Name());
  EXPECT_FALSE(About->Visible());
  delete About;
  About = nullptr;
}

}  // namespace
