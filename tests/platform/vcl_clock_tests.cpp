// The layer clock, the scheduler behind timers, and waiting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"
#include "vcl_env.h"

namespace {

using vcl::TTimer;

// Drives timers on a virtual clock, so an hour passes at once and each tick's time can be checked
// exactly. The timers made here start disabled and get their interval and handler first, so a test
// picks the moment from which their ticks count. AdvanceVirtual and PumpWait move the clock and
// fire what falls due, while BusyWait moves it and leaves due ticks for the next pump. The clock
// is shared and keeps running between tests, which is why times are compared with a start taken in
// the test.
std::unique_ptr<TTimer> MakeTimer(int interval, std::function<void()> onTick) {
  auto t = std::make_unique<TTimer>(nullptr);
  t->SetEnabled(false);
  t->SetInterval(interval);
  t->OnTimer = [onTick = std::move(onTick)](vcl::TObject*) { onTick(); };
  return t;
}

TEST(VirtualTime, AnHourOfTimersFiresEveryTickAtItsDueTimeInOrder) {
  std::vector<std::int64_t> seconds, halves;
  std::vector<std::int64_t> order;  // every tick's time, both timers together
  auto second = MakeTimer(1000, [&] { seconds.push_back(rtl::NowMs()); order.push_back(rtl::NowMs()); });
  auto half = MakeTimer(500, [&] { halves.push_back(rtl::NowMs()); order.push_back(rtl::NowMs()); });
  const std::int64_t start = rtl::NowMs();
  second->SetEnabled(true);
  half->SetEnabled(true);
  rtl::AdvanceVirtual(3'600'000);

  ASSERT_EQ(seconds.size(), 3600u);
  ASSERT_EQ(halves.size(), 7200u);
  for (std::size_t i = 0; i < seconds.size(); ++i) ASSERT_EQ(seconds[i], start + 1000 * (std::int64_t(i) + 1));
  for (std::size_t i = 0; i < halves.size(); ++i) ASSERT_EQ(halves[i], start + 500 * (std::int64_t(i) + 1));
  // Both timers are due at each full second, so equal neighbours are expected; std::is_sorted
  // accepts them.
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_EQ(rtl::NowMs(), start + 3'600'000);
}

TEST(VirtualTime, TimeOfDayRunsFromTheStartAcrossMidnightAndYearEnd) {
  rtl::SetVirtualTime(true, rtl::DateTime{2024, 12, 31, 23, 59, 59, 500});
  // 23:59:59.500 plus one second is 00:00:00.500 of the next day, which here is also the next
  // year.
  rtl::AdvanceVirtual(1000);
  const auto t = rtl::TimeOfDay();
  const auto d = rtl::Today();
  EXPECT_EQ((std::vector<int>{d.Year, d.Month, d.Day, t.Hours, t.Minutes, t.Seconds, t.Ms}),
            (std::vector<int>{2025, 1, 1, 0, 0, 0, 500}));
  rtl::SetVirtualTime(true, rtl::DateTime{2024, 2, 28, 12, 0, 0, 0});
  rtl::AdvanceVirtual(24LL * 3600 * 1000);
  EXPECT_EQ(rtl::Today().Day, 29);  // a leap year
}

TEST(VirtualTime, AHandlerThatPumpsIsNotReenteredAndResumesOnItsGrid) {
  std::vector<std::int64_t> calls;
  int depth = 0, deepest = 0;
  std::unique_ptr<TTimer> timer;
  timer = MakeTimer(100, [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    calls.push_back(rtl::NowMs());
    if (calls.size() == 1) vcl::PumpWait(350);  // spans three of its own ticks
    --depth;
  });
  const std::int64_t start = rtl::NowMs();
  timer->SetEnabled(true);
  rtl::AdvanceVirtual(1000);
  EXPECT_EQ(deepest, 1);
  std::vector<std::int64_t> rel;
  for (auto c : calls) rel.push_back(c - start);
  // Fired at 100, pumped until 450; the ticks at 200..400 are dropped.
  EXPECT_EQ(rel, (std::vector<std::int64_t>{100, 500, 600, 700, 800, 900, 1000}));
}

TEST(VirtualTime, TimerChangesFromItsOwnHandlerHold) {
  int ticks = 0;
  std::unique_ptr<TTimer> timer;
  timer = MakeTimer(50, [&] {
    ++ticks;
    timer->SetEnabled(false);  // a one-shot timer
  });
  timer->SetEnabled(true);
  rtl::AdvanceVirtual(1000);
  EXPECT_EQ(ticks, 1);

  // A timer freed by its own handler fires no more and does not crash.
  int freedTicks = 0;
  // Held by a plain pointer because the handler deletes it. It ticks without SetEnabled, so a new
  // timer starts out enabled.
  auto* self = new TTimer(nullptr);
  self->SetInterval(10);
  self->OnTimer = [&](vcl::TObject* sender) {
    ++freedTicks;
    delete static_cast<TTimer*>(sender);
  };
  rtl::AdvanceVirtual(100);
  EXPECT_EQ(freedTicks, 1);
}

TEST(PumpWait, RunsTimersWhileWaitingAndStopsEarlyOnItsPredicate) {
  int ticks = 0;
  auto timer = MakeTimer(100, [&] { ++ticks; });
  timer->SetEnabled(true);
  bool posted = false;
  // A queued call runs only when the event loop handles it, so posted shows that the wait really
  // pumps.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { posted = true; }, Qt::QueuedConnection);
  const std::int64_t start = rtl::NowMs();
  vcl::PumpWait(1000, [&] { return ticks >= 3; });
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(rtl::NowMs() - start, 300);  // the clock stops where the wait ended
  EXPECT_TRUE(posted);                    // pending messages were handled

  // A predicate already true: one pump, no time passes.
  const std::int64_t before = rtl::NowMs();
  vcl::PumpWait(1000, [] { return true; });
  EXPECT_EQ(rtl::NowMs(), before);
  EXPECT_EQ(ticks, 3);

  // The clock stands at 300 after the start; waiting until 550 passes the ticks at 400 and 500,
  // from three to five.
  vcl::PumpWait(250);
  EXPECT_EQ(ticks, 5);
}

TEST(BusyWait, MovesTheClockWithoutFiringUntilTheNextPump) {
  int ticks = 0;
  auto timer = MakeTimer(100, [&] { ++ticks; });
  timer->SetEnabled(true);
  // The ticks at 100, 200 and 300 all fall due during this wait.
  vcl::BusyWait(350);
  EXPECT_EQ(ticks, 0);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);  // missed ticks are not made up
  vcl::PumpWait(100);
  EXPECT_EQ(ticks, 2);
}

TEST(Timer, AnExceptionInItsHandlerReachesTheErrorBox) {
  vcltest::ErrorBoxes.clear();
  auto timer = MakeTimer(100, [] { throw vcl::Exception("timer failed"); });
  timer->SetEnabled(true);
  vcl::PumpWait(250);
  // The ticks at 100 and 200 both throw, so the first exception neither ends the wait nor stops
  // the timer. The box shows the message with a full stop added.
  EXPECT_EQ(vcltest::ErrorBoxes, (std::vector<std::string>{"timer failed.", "timer failed."}));
}

}  // namespace
