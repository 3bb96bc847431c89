// Modal windows over the main window and over each other: the main menu's
// keys under them, a message box over a window, and two windows opened one
// over the other from a menu and closed in turn by the mouse.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinCtrls.h"
#include "platform/vcl/TestSupport.h"
#include "tests/common/ControlWalk.h"
#include "tests/common/ModalWatchdog.h"
#include "vcl_env.h"

using namespace vcl;

namespace {

// A modal window of 240 by 140 with one button that runs `pressed`.
struct Dialog : TForm {
  explicit Dialog(TComponent* o) : TForm(o) {
    SetBounds(100, 80, 240, 140);
    SetColor(clWhite);
    SetBorderStyle(bsDialog);
    SetCaption("Dialog");
    button = new TButton(this);
    button->SetParent(this);
    button->SetBounds(80, 100, 80, 25);
    button->OnClick = [this](TObject*) { pressed(); };
    OnActivate = [this](TObject*) { ++activations; };
  }
  void ClickButton() { test::Click(*this, button->Left() + 10, button->Top() + 10); }
  TButton* button;
  std::function<void()> pressed = [this] { SetModalResult(mrOk); };
  int activations = 0;
};

// A main menu on the test's main window for the life of the test: "Игра"
// with an item that has F2 and one that has none.
struct MainMenu {
  MainMenu() {
    menu = new TMainMenu(vcltest::MainForm);
    game = new TMenuItem(vcltest::MainForm);
    game->SetCaption(rtl::Ansi("Игра"));
    menu->Items()->Add(game);
    open = new TMenuItem(vcltest::MainForm);
    open->SetCaption(rtl::Ansi("Лучшие результаты..."));
    game->Add(open);
    keyed = new TMenuItem(vcltest::MainForm);
    keyed->SetCaption(rtl::Ansi("против компьютера"));
    keyed->SetShortCut(VK_F2);
    keyed->OnClick = [this](TObject*) { ++keyedClicks; };
    game->Add(keyed);
    vcltest::MainForm->SetMenu(menu);
    Application->ProcessMessages();
  }
  ~MainMenu() {
    vcltest::MainForm->SetMenu(nullptr);
    delete menu;  // and its items
    Application->ProcessMessages();
  }
  // The pop-up menu of "Игра" as the screen has it now.
  QMenu* GamePopup() const {
    for (QAction* a : vcltest::MainForm->MenuBar()->actions())
      if (a->menu()) return a->menu();
    return nullptr;
  }
  TMainMenu* menu;
  TMenuItem *game, *open, *keyed;
  int keyedClicks = 0;
};

// Chooses an item of a pop-up menu with the mouse: the menu opens, takes the
// press and the release on the item, and runs it from inside its release.
void ChooseWithTheMouse(QMenu* popup, const std::string& caption) {
  popup->popup(vcltest::MainForm->Widget()->mapToGlobal(QPoint(10, 0)));
  QApplication::processEvents();
  QAction* wanted = nullptr;
  for (QAction* a : popup->actions())
    if (a->text() == QString::fromStdString(rtl::Cp1251ToUtf8(caption))) wanted = a;
  ASSERT_NE(wanted, nullptr);
  testcommon::ClickWidget(popup, popup->actionGeometry(wanted).center(), true);
}

// Mouse moves and a click on an empty part of a window, as a player's mouse
// goes on after a window closed.
void MouseAbout(TForm& form) {
  for (int x = 5; x < 60; x += 11) test::MouseMove(form, x, 8);
  test::Click(form, 7, 9);
  Application->ProcessMessages();
}

// Two windows, the second opened over the first by the first's button, from
// a menu item chosen with the mouse; the menu changes while they are open
// (as the game's strength marks do), so the menu on the screen is rebuilt
// while its pop-up still handles the release that opened the first window.
TEST(ModalWindows, TwoOpenedOneOverTheOtherFromAMenuCloseInTurnByTheMouse) {
  MainMenu m;
  Dialog first(Application), second(Application);
  second.SetBounds(160, 120, 240, 140);
  QPointer<QMenu> popup = m.GamePopup();
  ASSERT_TRUE(popup);
  bool popupLivedThrough = true;
  int firstClosed = 0, secondClosed = 0;
  first.pressed = [&] {
    m.keyed->SetCaption(rtl::Ansi("против компьютера (2)"));
    EXPECT_EQ(second.ShowModal(), mrOk);
    ++secondClosed;
    MouseAbout(first);
    Application->ProcessMessages();
    // The pop-up that chose the item is still in its release.
    popupLivedThrough = popupLivedThrough && !popup.isNull();
  };
  SetModalHook([&](TForm& f) {
    if (&f == &first) {
      first.ClickButton();
      EXPECT_FALSE(second.Visible());
      first.pressed = [&] { first.SetModalResult(mrOk); };
      first.ClickButton();
    } else if (&f == &second) {
      MouseAbout(second);
      second.ClickButton();
    }
  });
  m.open->OnClick = [&](TObject*) {
    EXPECT_EQ(first.ShowModal(), mrOk);
    ++firstClosed;
  };
  ChooseWithTheMouse(popup, m.open->Caption());
  SetModalHook({});
  EXPECT_EQ(firstClosed, 1);
  EXPECT_EQ(secondClosed, 1);
  EXPECT_TRUE(popupLivedThrough) << "the menu was freed while it still handled the release that opened the window";
  EXPECT_FALSE(first.Visible());
  MouseAbout(*vcltest::MainForm);
  MouseAbout(*vcltest::MainForm);
  // The menu on the screen shows the change and still works.
  QMenu* rebuilt = m.GamePopup();
  ASSERT_NE(rebuilt, nullptr);
  QStringList texts;
  for (QAction* a : rebuilt->actions()) texts << a->text();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("против компьютера (2)")));
  Application->ProcessMessages();
}

// The OK button of a message box that is up.
void ClickOk(TForm& box) {
  for (int i = 0; i < box.ControlCount(); ++i)
    if (auto* ok = dynamic_cast<TButton*>(box.Controls(i))) test::Click(box, ok->Left() + 5, ok->Top() + 5);
}

// A message box over a window is answered and gone; the window under it
// was not opened again and has the focus back where it was.
TEST(ModalWindows, AMessageBoxOverAWindowIsNoActivationOfIt) {
  Dialog dialog(Application);
  auto* edit = new TEdit(&dialog);
  edit->SetParent(&dialog);
  edit->SetBounds(10, 10, 120, 22);
  int deactivations = 0;
  dialog.OnDeactivate = [&](TObject*) { ++deactivations; };
  SetMessageBoxHook({});
  std::string boxCaption;
  int activationsUnderTheBox = -1;
  bool focusBack = false;
  dialog.pressed = [&] {
    // The box comes from a key, as Enter in the field closes the settings.
    const bool focusBefore = edit->Focused();
    MessageBox(rtl::Ansi("Недопустимое значение счета."), rtl::Ansi("Замечание"));
    focusBack = focusBefore && edit->Focused();
    MouseAbout(dialog);
  };
  SetModalHook([&](TForm& f) {
    if (&f == &dialog) {
      edit->SetFocus();
      dialog.pressed();
      dialog.pressed = [&] { dialog.SetModalResult(mrOk); };
      dialog.ClickButton();
    } else {
      boxCaption = rtl::Cp1251ToUtf8(f.Caption());
      activationsUnderTheBox = dialog.activations;
      ClickOk(f);
    }
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  SetModalHook({});
  SetMessageBoxHook([](const std::string& text, const std::string&) { vcltest::ErrorBoxes.push_back(text); });
  EXPECT_EQ(boxCaption, "Замечание");
  EXPECT_EQ(activationsUnderTheBox, 1);
  EXPECT_EQ(dialog.activations, 1) << "closing the box opened the window under it again";
  EXPECT_EQ(deactivations, 1) << "only its own closing deactivates the window";
  EXPECT_TRUE(focusBack);
}

// The main menu's keys act on the main window, not under a modal window:
// there the key reaches the modal window as a plain key.
TEST(ModalWindows, TheMainMenuKeysDoNothingUnderAModalWindowOrAMessageBox) {
  MainMenu m;
  vcltest::MainForm->Frame()->activateWindow();
  Application->ProcessMessages();
  test::KeyDown(*vcltest::MainForm, VK_F2);
  test::KeyUp(*vcltest::MainForm, VK_F2);
  ASSERT_EQ(m.keyedClicks, 1) << "F2 chooses its item in the main window";

  Dialog dialog(Application);
  std::vector<int> dialogKeys;
  dialog.SetKeyPreview(true);
  dialog.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { dialogKeys.push_back(key); };
  int keyedUnder = -1;
  SetModalHook([&](TForm& f) {
    if (&f != &dialog) return;
    for (TForm* into : {static_cast<TForm*>(&dialog), vcltest::MainForm}) {
      test::KeyDown(*into, VK_F2);
      test::KeyUp(*into, VK_F2);
    }
    Application->ProcessMessages();
    keyedUnder = m.keyedClicks;
    dialog.ClickButton();
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(keyedUnder, 1) << "F2 under the modal window chose its item";
  // Typed into the modal window or into the main window under it, F2 is the
  // modal window's plain key.
  EXPECT_EQ(dialogKeys, (std::vector<int>{VK_F2, VK_F2}));

  // A message box is modal too.
  SetMessageBoxHook({});
  SetModalHook([&](TForm& box) {
    test::KeyDown(box, VK_F2);
    Application->ProcessMessages();
    keyedUnder = m.keyedClicks;
    test::KeyPress(box, 13);
  });
  MessageBox(rtl::Ansi("Слово уже добавлено."), rtl::Ansi("Замечание"));
  SetModalHook({});
  SetMessageBoxHook([](const std::string& text, const std::string&) { vcltest::ErrorBoxes.push_back(text); });
  EXPECT_EQ(keyedUnder, 1) << "F2 under the message box chose its item";

  test::KeyDown(*vcltest::MainForm, VK_F2);
  EXPECT_EQ(m.keyedClicks, 2) << "F2 works again once the windows closed";
}

// Tab and Shift+Tab walk round the controls of a modal window and of a
// message box over it; the main window's surface behind never takes the
// keys, so Esc and Enter still reach the window that shows.
TEST(ModalWindows, TabAndShiftTabStayInsideAModalWindowAndAMessageBoxOverIt) {
  for (const TShiftState shift : {TShiftState{}, TShiftState{ssShift}}) {
    SCOPED_TRACE(shift.Contains(ssShift) ? "Shift+Tab" : "Tab");
    Dialog dialog(Application);
    auto* edit = new TEdit(&dialog);
    edit->SetParent(&dialog);
    edit->SetBounds(20, 20, 120, 22);
    dialog.SetKeyPreview(true);
    dialog.OnKeyPress = [&](TObject*, char& key) {
      if (key == 27) dialog.SetModalResult(mrCancel);
    };
    std::vector<std::string> left;  // the windows the focus left
    bool editReached = false, buttonReached = false, boxClosedByEnter = false;
    SetMessageBoxHook({});
    SetModalHook([&](TForm& f) {
      if (!test::TabsStayInside(f, 5, shift, [&] {
            editReached = editReached || edit->Focused();
            buttonReached = buttonReached || dialog.button->Focused();
          }))
        left.push_back(&f == &dialog ? "the window" : "the box");
      if (&f != &dialog) {
        test::TypeKey(VK_RETURN);
        Application->ProcessMessages();
        boxClosedByEnter = f.ModalResult() != mrNone;
        if (!boxClosedByEnter) f.SetModalResult(mrOk);
        return;
      }
      MessageBox(rtl::Ansi("Слово уже добавлено."), rtl::Ansi("Замечание"));
      test::TypeKey(VK_ESCAPE);
      Application->ProcessMessages();
      if (dialog.ModalResult() == mrNone) dialog.SetModalResult(mrOk);  // Esc did not reach it
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    SetModalHook({});
    SetMessageBoxHook([](const std::string& text, const std::string&) { vcltest::ErrorBoxes.push_back(text); });
    EXPECT_TRUE(left.empty()) << "the focus left " << left.front();
    EXPECT_TRUE(editReached && buttonReached);
    EXPECT_TRUE(boxClosedByEnter);
  }
}

// A window that previews keys, with a name field (an editable combo box) and
// a plain field; a modal window is raised over it. Whatever of it keeps the
// keyboard focus under the modal window (the system may leave it on a field
// whose drop-down list closed for the box), a key that reaches it is the
// modal window's: it edits no field, reaches none of the covered window's
// handlers, and Enter closes a message box once. The window plays on after.
struct Covered {
  const char* name;
  bool box;   // a message box over it, else another modal window
  int focus;  // where the focus is left: 0 the combo box, 1 the field, 2 the window's own surface
};

class KeysUnderAModalWindow : public ::testing::TestWithParam<Covered> {};

TEST_P(KeysUnderAModalWindow, GoToTheModalWindowNeverToTheCoveredOne) {
  const Covered c = GetParam();
  Dialog under(Application);
  under.SetKeyPreview(true);
  auto* combo = new TComboBox(&under);
  combo->SetParent(&under);
  combo->SetBounds(10, 10, 120, 22);
  combo->SetItems({"Anna", "Boris"});
  auto* edit = new TEdit(&under);
  edit->SetParent(&under);
  edit->SetBounds(10, 40, 120, 22);
  int coveredKeys = 0;  // the covered window's handlers run while the modal one is up
  bool up = false;
  std::vector<char> pressed;
  under.OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { coveredKeys += up; };
  under.OnKeyUp = [&](TObject*, std::uint16_t&, TShiftState) { coveredKeys += up; };
  under.OnKeyPress = [&](TObject*, char& key) {
    coveredKeys += up;
    if (!up) pressed.push_back(key);
    if (key == 13 && !up) under.SetModalResult(mrOk);
  };
  Dialog over(Application);
  over.SetBounds(300, 200, 240, 140);
  std::vector<char> overPressed;
  over.OnKeyPress = [&](TObject*, char& key) {
    overPressed.push_back(key);
    if (key == 13) over.SetModalResult(mrOk);
  };
  QWidget* const focusIn[] = {combo->Combo(), edit->Widget(), under.Widget()};
  int modalShown = 0, closedByEnter = 0;
  bool focusLeftUnder = false;
  std::string comboUnder, editUnder;
  SetMessageBoxHook({});
  SetModalHook([&](TForm& f) {
    if (&f == &under) {
      up = true;
      if (c.box)
        MessageBox(rtl::Ansi("Нельзя записать профиль."), rtl::Ansi("Замечание"));
      else
        over.ShowModal();
      up = false;
      // The window plays on: a letter and Enter are its own again.
      focusIn[0]->setFocus();
      test::TypeKey('L');
      test::TypeKey(VK_RETURN);
      if (under.ModalResult() == mrNone) under.SetModalResult(mrCancel);
      return;
    }
    ++modalShown;
    // The keyboard focus left on the covered window, as the system may leave it.
    focusIn[c.focus]->setFocus();
    const QWidget* focus = QApplication::focusWidget();
    focusLeftUnder = focus && (focus == focusIn[c.focus] || focusIn[c.focus]->isAncestorOf(focus));
    test::TypeKey('J');
    comboUnder = combo->Text();
    editUnder = edit->Text();
    test::TypeKey(VK_RETURN);
    Application->ProcessMessages();
    if (f.ModalResult() != mrNone)
      ++closedByEnter;
    else
      f.SetModalResult(mrOk);
  });
  EXPECT_EQ(under.ShowModal(), mrOk) << "Enter reaches the window again after the modal one closed";
  SetModalHook({});
  SetMessageBoxHook([](const std::string& text, const std::string&) { vcltest::ErrorBoxes.push_back(text); });
  EXPECT_EQ(modalShown, 1);
  EXPECT_TRUE(focusLeftUnder) << "the focus stayed under the modal window";
  EXPECT_EQ(closedByEnter, 1) << "Enter closed the modal window";
  EXPECT_EQ(coveredKeys, 0) << "a key reached the covered window's handlers";
  EXPECT_EQ(comboUnder, "") << "the letter edited the covered combo box";
  EXPECT_EQ(editUnder, "") << "the letter edited the covered field";
  if (!c.box) {
    EXPECT_EQ(overPressed, (std::vector<char>{'j', 13})) << "the keys went to the window over it";
  }
  EXPECT_EQ(combo->Text(), "l");
  EXPECT_EQ(pressed, (std::vector<char>{'l', 13}));
}

INSTANTIATE_TEST_SUITE_P(
    Focus, KeysUnderAModalWindow,
    ::testing::Values(Covered{"BoxOverTheComboBox", true, 0}, Covered{"BoxOverTheField", true, 1},
                      Covered{"BoxOverTheSurface", true, 2}, Covered{"WindowOverTheComboBox", false, 0},
                      Covered{"WindowOverTheField", false, 1}, Covered{"WindowOverTheSurface", false, 2}),
    [](const auto& row) { return std::string(row.param.name); });

// A pop-up of the main menu that the player left open while the game
// changes an item (a demo's turn, a handler that pumps messages) closes with
// the menu it showed; opened again it shows the items as they are now. The
// game sets items to the state they have at every turn: that changes
// nothing, and the pop-up stays open.
TEST(MenuBar, AnOpenPopupClosesWhenItsMenuIsRebuilt) {
  MainMenu m;
  QMenuBar* bar = vcltest::MainForm->MenuBar();
  auto openGame = [&] {
    const QPoint at = bar->actionGeometry(bar->actions().at(0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(bar->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(bar, &press);
    QApplication::processEvents();
    return QPointer<QMenu>(m.GamePopup());
  };
  const QPointer<QMenu> stale = openGame();
  ASSERT_TRUE(stale && stale->isVisible());
  bool openAfter = true, openAfterSame = false;
  // The change comes from inside a handler, where nothing retired is freed yet.
  QTimer::singleShot(0, [&] {
    m.keyed->SetEnabled(true);
    m.keyed->SetCaption(m.keyed->Caption());
    m.keyed->SetChecked(false);
    m.keyed->SetVisible(true);
    m.keyed->SetShortCut(VK_F2);
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
    openAfterSame = stale && stale->isVisible() && QApplication::activePopupWidget() == stale;
    m.keyed->SetEnabled(false);
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
    openAfter = stale && stale->isVisible();
  });
  QApplication::processEvents();
  EXPECT_TRUE(openAfterSame) << "setting an item to the state it has closed the pop-up";
  EXPECT_FALSE(openAfter) << "the pop-up of the old menu stayed on the screen";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  const QPointer<QMenu> fresh = openGame();
  ASSERT_TRUE(fresh && fresh->isVisible());
  bool keyedEnabled = true;
  for (QAction* a : fresh->actions())
    if (a->text() == QString::fromStdString(rtl::Cp1251ToUtf8(m.keyed->Caption()))) keyedEnabled = a->isEnabled();
  EXPECT_FALSE(keyedEnabled);
  fresh->close();
  Application->ProcessMessages();
}

// The key of a menu of the bar (Ctrl+F1 for "Игра", Ctrl+F3 for "Помощь")
// opens that menu, as its access key does in full screen; a disabled
// menu's key does nothing, and under a modal window no menu key acts.
TEST(MenuBar, TheKeyOfAMenuOfTheBarOpensThatMenu) {
  MainMenu m;
  m.game->SetShortCut(scCtrl | VK_F1);
  auto* help = new TMenuItem(vcltest::MainForm);
  help->SetCaption(rtl::Ansi("Помощь"));
  help->SetShortCut(scCtrl | VK_F3);
  auto* about = new TMenuItem(vcltest::MainForm);
  about->SetCaption(rtl::Ansi("О программе..."));
  help->Add(about);
  m.menu->Items()->Add(help);
  vcltest::MainForm->Frame()->activateWindow();
  Application->ProcessMessages();
  auto popupOf = [](const char* caption) -> QMenu* {
    for (QAction* a : vcltest::MainForm->MenuBar()->actions())
      if (a->menu() && a->text() == QString::fromUtf8(caption)) return a->menu();
    return nullptr;
  };
  // The pop-up the key opened, closed again; null when none opened.
  auto press = [](std::uint16_t vk) {
    test::KeyDown(*vcltest::MainForm, vk, ssCtrl);
    test::KeyUp(*vcltest::MainForm, vk, ssCtrl);
    Application->ProcessMessages();
    QWidget* open = QApplication::activePopupWidget();
    if (open) open->close();
    Application->ProcessMessages();
    return open;
  };
  ASSERT_NE(popupOf("Помощь"), nullptr);
  EXPECT_EQ(press(VK_F3), popupOf("Помощь"));
  EXPECT_EQ(press(VK_F1), popupOf("Игра"));
  EXPECT_EQ(press(VK_F2), nullptr) << "a key no menu has";

  Dialog dialog(Application);
  QWidget* underModal = nullptr;
  SetModalHook([&](TForm& f) {
    underModal = press(VK_F1);
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  SetModalHook({});
  EXPECT_EQ(underModal, nullptr) << "the menu opened under the modal window";

  m.game->SetEnabled(false);
  Application->ProcessMessages();
  EXPECT_EQ(press(VK_F1), nullptr) << "the disabled menu opened";
  m.game->SetEnabled(true);
  Application->ProcessMessages();
  EXPECT_EQ(press(VK_F1), popupOf("Игра"));
}

// The tests' watch over a modal window: a window its hook left open is
// failed and cancelled; the watch of a showing that was answered is no
// fault of the next showing, also when that opens before the watch's time
// was seen to pass (the program busy meanwhile, handling no events).
TEST(ModalWatchdog, CancelsAWindowLeftOpenAndOnlyInItsOwnShowing) {
  constexpr int kLimit = 200;
  Dialog dialog(Application);
  dialog.SetName("Dialog");
  EXPECT_NONFATAL_FAILURE(
      {
        SetModalHook(testcommon::Watched([](TForm&) {}, kLimit));
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
      },
      "the window Dialog was left open");
  EXPECT_FALSE(dialog.Visible());

  int asked = 0;
  SetModalHook(testcommon::Watched(
      [&](TForm& f) {
        ++asked;
        f.SetModalResult(mrOk);
      },
      kLimit));
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kLimit));
  EXPECT_EQ(dialog.ShowModal(), mrOk) << "the first showing's watch cancelled the second";
  EXPECT_EQ(asked, 2);
  SetModalHook({});
}

}  // namespace
