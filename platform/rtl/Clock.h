#pragma once
// The one clock of the game: pauses, timers and the time of day all read it.
// In real time it follows the machine's monotonic and wall clocks. In virtual
// time (tests, benchmarks) it stands still until someone advances it, and the
// scheduler then fires every timer that falls due on the way, in due order,
// each at its own due time, so an hour of play takes milliseconds.
//
// The scheduler keeps the periodic tasks behind the window library's timers.
// It knows nothing of windows: the window library installs a wake hook and
// sets one precise system timer to the earliest due time in real time.

#include <cstdint>
#include <functional>
#include <optional>

namespace rtl {

// A calendar date and time of day (no time zone; local time in real time).
struct DateTime {
  int Year = 2024, Month = 1, Day = 1;
  int Hour = 12, Minute = 0, Second = 0, Ms = 0;
};

struct TimeOfDayValue {
  int Hours = 0, Minutes = 0, Seconds = 0, Ms = 0;
};

struct DateValue {
  int Year = 0, Month = 0, Day = 0;
};

// Milliseconds on a monotonic clock (virtual milliseconds in virtual time).
std::int64_t NowMs();

// Switches virtual time on or off. On: the clock stops at its present value
// and the time of day starts at `start` (by default 2024-01-01 12:00:00.000,
// so that runs repeat). Pending timers keep the time they still had to run.
void SetVirtualTime(bool on, std::optional<DateTime> start = std::nullopt);
bool IsVirtualTime();

// Virtual time only (does nothing in real time): moves the clock by ms,
// firing every due task on the way in due order, each with the clock set to
// its due time. A task may itself advance the clock; the clock never goes back.
void AdvanceVirtual(std::int64_t ms);
// Virtual time only: moves the clock by ms without firing anything; tasks
// that fell due fire at the next FireDue().
void AdvanceVirtualQuiet(std::int64_t ms);

// The time of day and date: the wall clock in real time, the virtual start
// plus the virtual time elapsed in virtual time.
TimeOfDayValue TimeOfDay();
DateValue Today();
DateTime Now();

// Sleeps ms in real time; in virtual time moves the clock without firing
// tasks (AdvanceVirtualQuiet).
void SleepMs(int ms);

// A periodic task of the scheduler. It fires every Interval ms while enabled;
// an interval of 0 never fires. Enabling it, changing its interval or
// restarting it begins a new period from now. A task whose callback is still
// running is not fired again; when it returns it fires next at the first
// point of its period that lies after the present time (missed ticks are
// dropped, as with system timers). A task may be destroyed from its callback.
class ScheduledTask {
 public:
  explicit ScheduledTask(std::function<void()> callback = {});
  ~ScheduledTask();
  ScheduledTask(const ScheduledTask&) = delete;
  ScheduledTask& operator=(const ScheduledTask&) = delete;

  void SetCallback(std::function<void()> callback);
  int Interval() const;
  void SetInterval(int ms);
  bool Enabled() const;
  void SetEnabled(bool on);
  // Begins a new period from now (when enabled).
  void Restart();
  // The callback is running now.
  bool Running() const;
  // The next due time on NowMs(), when armed and not running.
  std::optional<std::int64_t> DueMs() const;

 private:
  int id_;
};

// The earliest due time of all armed tasks that are not running.
std::optional<std::int64_t> NextDueMs();
// Fires every task due at the present time, in due order.
void FireDue();
// Called whenever the earliest due time may have changed.
void SetSchedulerWakeHook(std::function<void()> hook);

}  // namespace rtl
