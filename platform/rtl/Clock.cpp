/*
 * Keeps a table of periodic tasks and a millisecond clock, which is either the steady clock or a
 * counter moved by hand. A ScheduledTask holds just an id; its state lives in the shared table,
 * where setters change it and give it a new due time. To fire, the earliest armed entry is picked,
 * its callback run and its next due time set on return, and the search then starts afresh because
 * callbacks may alter the table. Nothing here takes a lock, so all calls must come from one
 * thread.
 */
#include "platform/rtl/Clock.h"

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <thread>

namespace rtl {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years run from March, putting the leap day last. 1970-01-01 becomes y = 1969, era 4, yoe 369,
  // doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DateTime CivilFromMs(std::int64_t ms) {
  std::int64_t days = ms / kDayMs;
  std::int64_t rest = ms % kDayMs;
  // Division truncates toward zero, so a time before 1970 needs a borrow: ms = -1 gives day -1 and
  // rest 86399999.
  if (rest < 0) {
    rest += kDayMs;
    --days;
  }
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the era's leap days before dividing. On its last day, 146096, this is 145999 / 365 =
  // 399; without the final term it would reach 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  DateTime t;
  t.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.Year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (t.Month <= 2));
  t.Hour = static_cast<int>(rest / 3'600'000);
  t.Minute = static_cast<int>(rest / 60'000 % 60);
  t.Second = static_cast<int>(rest / 1000 % 60);
  t.Ms = static_cast<int>(rest % 1000);
  return t;
}

std::int64_t MsFromCivil(const DateTime& t) {
  return DaysFromCivil(t.Year, t.Month, t.Day) * kDayMs + t.Hour * 3'600'000LL +
         t.Minute * 60'000LL + t.Second * 1000LL + t.Ms;
}

std::int64_t RealNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Entry {
  std::shared_ptr<std::function<void()>> callback;
  int interval = 0;
  bool enabled = false;
  // Set while the callback runs, which keeps a nested FireDue or AdvanceVirtual from entering it
  // again.
  bool running = false;
  std::int64_t due = 0;
  // Raised by every Rearm, so Fire can tell that the period was restarted during the callback.
  std::uint64_t generation = 0;
};

struct State {
  bool virtualOn = false;
  std::int64_t virtualNow = 0;
  std::int64_t virtualStartMs = 0;   // NowMs() when virtual time began
  std::int64_t virtualStartWall = 0; // civil ms of the virtual start
  std::map<int, Entry> entries;
  // Starts at 1 because PickDue returns 0 for "nothing due".
  int nextId = 1;
  std::function<void()> wakeHook;
};

State& S() {
  static State s;
  return s;
}

bool Armed(const Entry& e) { return e.enabled && e.interval > 0 && !e.running; }

void Wake() {
  if (S().wakeHook) S().wakeHook();
}

// The armed entry with the earliest due time not after limit; ties go to the
// task made first.
int PickDue(std::int64_t limit) {
  int best = 0;
  std::int64_t bestDue = 0;
  for (const auto& [id, e] : S().entries) {
    if (!Armed(e) || e.due > limit) continue;
    // Ids are visited in ascending order, so the strict comparison keeps the older task on a tie.
    if (best == 0 || e.due < bestDue) {
      best = id;
      bestDue = e.due;
    }
  }
  return best;
}

void Fire(int id) {
  auto it = S().entries.find(id);
  if (it == S().entries.end()) return;
  Entry& e = it->second;
  const std::uint64_t generation = e.generation;
  const std::int64_t due = e.due;
  const int interval = e.interval;
  auto callback = e.callback;  // survives the task being destroyed meanwhile
  e.running = true;
  // The destructor does the rescheduling, so it also happens when the callback throws. It looks
  // the entry up again because the callback may have destroyed the task.
  struct Finish {
    int id;
    std::uint64_t generation;
    std::int64_t due;
    int interval;
    ~Finish() {
      auto found = S().entries.find(id);
      if (found == S().entries.end()) return;
      Entry& f = found->second;
      f.running = false;
      // A changed generation means Rearm has already set a due time, which must stand.
      if (f.generation == generation && interval > 0) {
        const std::int64_t now = NowMs();
        std::int64_t next = due + interval;
        // Skips missed ticks but keeps the phase: due 1000, interval 100, now 1250 gives 1300. At
        // exactly 1200 it is also 1300, never the present moment.
        if (next <= now) next = due + ((now - due) / interval + 1) * interval;
        f.due = next;
      }
      Wake();
    }
  } finish{id, generation, due, interval};
  if (callback && *callback) (*callback)();
}

Entry* Find(int id) {
  auto it = S().entries.find(id);
  return it == S().entries.end() ? nullptr : &it->second;
}

void Rearm(Entry& e) {
  ++e.generation;
  e.due = NowMs() + e.interval;
  Wake();
}

}  // namespace

std::int64_t NowMs() { return S().virtualOn ? S().virtualNow : RealNowMs(); }

void SetVirtualTime(bool on, std::optional<DateTime> start) {
  State& s = S();
  const std::int64_t before = NowMs();
  if (on) {
    if (!s.virtualOn) s.virtualNow = before;
    s.virtualOn = true;
    s.virtualStartMs = s.virtualNow;
    s.virtualStartWall = MsFromCivil(start.value_or(DateTime{}));
  } else {
    s.virtualOn = false;
  }
  // Leaving virtual time can make the clock jump, so due times move with it: from virtual 9000 to
  // real 5000, a task due at 9300 becomes due at 5300, still 300 ms away.
  const std::int64_t shift = NowMs() - before;
  if (shift != 0) {
    for (auto& [id, e] : s.entries) e.due += shift;
  }
  Wake();
}

bool IsVirtualTime() { return S().virtualOn; }

void AdvanceVirtual(std::int64_t ms) {
  State& s = S();
  if (!s.virtualOn || ms < 0) return;
  const std::int64_t target = s.virtualNow + ms;
  for (;;) {
    const int id = PickDue(target);
    if (id == 0) break;
    const std::int64_t due = s.entries[id].due;
    // A task may already be overdue, after a quiet advance for instance; the clock then stays
    // where it is.
    if (due > s.virtualNow) s.virtualNow = due;
    Fire(id);
  }
  // A callback may have advanced the clock beyond the target itself.
  if (s.virtualNow < target) s.virtualNow = target;
}

void AdvanceVirtualQuiet(std::int64_t ms) {
  if (S().virtualOn && ms > 0) S().virtualNow += ms;
}

DateTime Now() {
  State& s = S();
  if (s.virtualOn) return CivilFromMs(s.virtualStartWall + (s.virtualNow - s.virtualStartMs));
  using namespace std::chrono;
  const auto wall = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&secs, &local);
  DateTime t;
  t.Year = local.tm_year + 1900;
  t.Month = local.tm_mon + 1;
  t.Day = local.tm_mday;
  t.Hour = local.tm_hour;
  t.Minute = local.tm_min;
  t.Second = local.tm_sec;
  t.Ms = static_cast<int>(duration_cast<milliseconds>(wall.time_since_epoch()).count() % 1000);
  return t;
}

TimeOfDayValue TimeOfDay() {
  const DateTime t = Now();
  return {t.Hour, t.Minute, t.Second, t.Ms};
}

DateValue Today() {
  const DateTime t = Now();
  return {t.Year, t.Month, t.Day};
}

void SleepMs(int ms) {
  if (ms <= 0) return;
  if (S().virtualOn) {
    AdvanceVirtualQuiet(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

// A new task is disabled with interval 0, so it stays idle until both are set.
ScheduledTask::ScheduledTask(std::function<void()> callback) : id_(S().nextId++) {
  Entry e;
  e.callback = std::make_shared<std::function<void()>>(std::move(callback));
  S().entries.emplace(id_, std::move(e));
}

ScheduledTask::~ScheduledTask() {
  S().entries.erase(id_);
  Wake();
}

void ScheduledTask::SetCallback(std::function<void()> callback) {
  if (Entry* e = Find(id_)) e->callback = std::make_shared<std::function<void()>>(std::move(callback));
}

int ScheduledTask::Interval() const {
  const Entry* e = Find(id_);
  return e ? e->interval : 0;
}

void ScheduledTask::SetInterval(int ms) {
  Entry* e = Find(id_);
  // Setting the same interval leaves the current period running; Restart begins a new one.
  if (!e || e->interval == ms) return;
  e->interval = ms < 0 ? 0 : ms;
  Rearm(*e);
}

bool ScheduledTask::Enabled() const {
  const Entry* e = Find(id_);
  return e && e->enabled;
}

void ScheduledTask::SetEnabled(bool on) {
  Entry* e = Find(id_);
  if (!e || e->enabled == on) return;
  e->enabled = on;
  Rearm(*e);
}

void ScheduledTask::Restart() {
  if (Entry* e = Find(id_)) Rearm(*e);
}

bool ScheduledTask::Running() const {
  const Entry* e = Find(id_);
  return e && e->running;
}

std::optional<std::int64_t> ScheduledTask::DueMs() const {
  const Entry* e = Find(id_);
  if (!e || !Armed(*e)) return std::nullopt;
  return e->due;
}

std::optional<std::int64_t> NextDueMs() {
  std::optional<std::int64_t> best;
  for (const auto& [id, e] : S().entries) {
    if (Armed(e) && (!best || e.due < *best)) best = e.due;
  }
  return best;
}

void FireDue() {
  for (;;) {
    // The clock is read anew on each pass, so tasks that fall due while others run are fired too.
    const int id = PickDue(NowMs());
    if (id == 0) break;
    Fire(id);
  }
}

void SetSchedulerWakeHook(std::function<void()> hook) { S().wakeHook = std::move(hook); }

}  // namespace rtl
