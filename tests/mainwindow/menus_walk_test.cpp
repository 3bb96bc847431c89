// A random walk of mouse and key gestures over the main window's menu bar:
// menus opened by a click on the bar or by their keys, walked with the
// arrows, items chosen by Enter or a click, menus left with Esc or a click
// outside. After every step the ticks the menus show (the strength, the
// values window) belong to what the game has chosen.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "MainTestEnv.h"
#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "play_env.h"
#include "tests/common/ControlWalk.h"
#include "windows/binfo.h"

namespace {

class MenuWalk : public playtest::PlayTest, public ::testing::WithParamInterface<unsigned> {};

QString Q(const vcl::TMenuItem* item) { return QString::fromStdString(rtl::Cp1251ToUtf8(item->Caption())); }

void Pump() { vcl::Application->ProcessMessages(); }

void Mouse(QWidget* w, QEvent::Type type, const QPoint& at) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
  QApplication::sendEvent(w, &e);
}

// The action of an item as the menu bar holds it now.
QAction* ActionOf(const vcl::TMenuItem* item) {
  for (QAction* top : MainScreen->MenuBar()->actions())
    if (QMenu* m = top->menu())
      for (QAction* a : m->actions())
        if (a->text() == Q(item)) return a;
  return nullptr;
}

TEST_P(MenuWalk, TheTicksTheMenusShowBelongToWhatTheGameHasChosen) {
  vcl::Application->CreateForm(BonusInfo);
  StartAgainstComputer(GetParam());
  QApplication::setActiveWindow(MainScreen->Frame());
  Pump();
  vcl::TMenuItem* const strength[] = {MainScreen->N12, MainScreen->N13, MainScreen->N14};
  const char* const lines[] = {"Интеллект партии - Невысокий", "Интеллект партии - Нормальный",
                               "Интеллект партии - Достойный"};
  // Items whose choice only ticks; Enter or a click on any other item of
  // the walk (new game, help, About...) is left with Esc.
  const std::set<QString> safe = {Q(MainScreen->N12), Q(MainScreen->N13), Q(MainScreen->N14), Q(MainScreen->N23)};
  std::mt19937 random(GetParam());
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const int steps = testcommon::WalkSteps(400);
  int chosen = 0;
  for (int step = 0; step < steps; ++step) {
    QMenuBar* bar = MainScreen->MenuBar();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    std::string gesture;
    const int what = pick(popup ? 6 : 3);
    if (!popup && what == 0) {
      QAction* top = bar->actions().at(pick(static_cast<int>(bar->actions().size())));
      const QPoint at = bar->actionGeometry(top).center();
      Mouse(bar, QEvent::MouseButtonPress, at);
      Mouse(bar, QEvent::MouseButtonRelease, at);
      gesture = "bar " + top->text().toStdString();
    } else if (!popup) {
      const std::uint16_t keys[] = {vcl::VK_F1, vcl::VK_F2, vcl::VK_F3};
      const std::uint16_t key = keys[pick(3)];
      vcl::test::KeyDown(*MainScreen, key, vcl::ssCtrl);
      vcl::test::KeyUp(*MainScreen, key, vcl::ssCtrl);
      gesture = "Ctrl+F";
    } else if (what <= 2) {
      vcl::test::TypeKey(pick(3) == 0 ? vcl::VK_UP : vcl::VK_DOWN);
      gesture = "arrow";
    } else if (what == 3) {
      QAction* a = popup->activeAction();
      if (a && !a->menu() && safe.count(a->text())) {
        vcl::test::TypeKey(vcl::VK_RETURN);
        gesture = "Enter " + a->text().toStdString();
        ++chosen;
      } else {
        vcl::test::TypeKey(vcl::VK_ESCAPE);
        gesture = "Esc";
      }
    } else if (what == 4) {
      std::vector<QAction*> items;
      for (QAction* a : popup->actions())
        if (!a->isSeparator() && a->isEnabled() && safe.count(a->text())) items.push_back(a);
      if (!items.empty()) {
        QAction* a = items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
        const QPoint at = popup->actionGeometry(a).center();
        Mouse(popup, QEvent::MouseMove, at);
        Mouse(popup, QEvent::MouseButtonPress, at);
        Mouse(popup, QEvent::MouseButtonRelease, at);
        gesture = "click " + a->text().toStdString();
        ++chosen;
      }
    } else {
      popup->close();
      gesture = "away";
    }
    Pump();
    SCOPED_TRACE("step " + std::to_string(step) + ": " + gesture);
    ASSERT_GE(Intellect, 1);
    ASSERT_LE(Intellect, 3);
    for (int level = 1; level <= 3; ++level) {
      QAction* a = ActionOf(strength[level - 1]);
      ASSERT_NE(a, nullptr);
      ASSERT_EQ(a->isChecked(), level == Intellect) << "the menu shows another strength";
    }
    ASSERT_EQ(rtl::Cp1251ToUtf8(MainScreen->Comment1->Caption()), lines[Intellect - 1]);
    QAction* values = ActionOf(MainScreen->N23);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->isChecked(), BonusInfo->Visible());
  }
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  Pump();
  EXPECT_GT(chosen, steps / 20) << "the walk seldom chose an item";
  delete BonusInfo;
  BonusInfo = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MenuWalk, ::testing::Values(1u, 2u));

class MenuKeys : public playtest::PlayTest {};

// A menu opened by its key and closed with Esc keeps the keys on the bar,
// also after the player switched to another window and back; Esc in a
// demo then still stops it, as the window's key preview promises.
TEST_F(MenuKeys, EscAfterAMenuClosedByEscAndAWindowSwitchStillStopsTheDemo) {
  StartTwoPlayers(3);
  QApplication::setActiveWindow(MainScreen->Frame());
  Pump();
  vcl::test::KeyDown(*MainScreen, vcl::VK_F1, vcl::ssCtrl);
  vcl::test::KeyUp(*MainScreen, vcl::VK_F1, vcl::ssCtrl);
  Pump();
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  vcl::test::TypeKey(vcl::VK_DOWN);
  vcl::test::TypeKey(vcl::VK_ESCAPE);
  Pump();
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  {
    QWidget other;
    other.setGeometry(0, 0, 40, 40);
    other.show();
    other.activateWindow();
    Pump();
    MainScreen->Frame()->activateWindow();
    Pump();
  }
  ASSERT_EQ(QApplication::focusWidget(), MainScreen->MenuBar()) << "not the player's state: the bar has no keys";
  DemoMode = true;
  GameStopped = false;
  vcl::test::TypeKey(vcl::VK_ESCAPE);
  Pump();
  DemoMode = false;
  EXPECT_TRUE(GameStopped) << "Esc did not stop the demo";
  GameStopped = false;
}

}  // namespace
