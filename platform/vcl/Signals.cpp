#include "platform/vcl/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <memory>

#include "platform/vcl/Controls.h"

namespace vcl {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal handler writes a byte into the pipe; the loop reads it.
int wakePipe[2] = {-1, -1};
std::function<void()> handler;
std::unique_ptr<QSocketNotifier> notifier;

extern "C" void NoteSignal(int sig) {
  const int saved = errno;
  const char b = static_cast<char>(sig);
  [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &b, 1);
  errno = saved;
}

void Drain() {
  char buf[64];
  while (::read(wakePipe[0], buf, sizeof buf) > 0) {
  }
}

void SetAction(void (*action)(int)) {
  struct sigaction sa {};
  sa.sa_handler = action;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
}

}  // namespace

void WatchTerminationSignals(std::function<void()> onSignal) {
  if (!onSignal) {
    SetAction(SIG_DFL);
    notifier.reset();
    handler = nullptr;
    if (wakePipe[0] >= 0) Drain();
    return;
  }
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  handler = std::move(onSignal);
  if (!notifier) {
    notifier = std::make_unique<QSocketNotifier>(wakePipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
      Drain();
      // A copy: the handler may stop the watch, which drops the original.
      if (std::function<void()> f = handler) detail::Guarded(f);
    });
  }
  SetAction(NoteSignal);
}

}  // namespace vcl
