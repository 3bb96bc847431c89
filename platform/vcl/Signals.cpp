/*
 * Turns termination signals into an ordinary call on the Qt event loop. The signal handler only
 * writes to a pipe; a notifier on its read end then closes open dialogs and runs the stored
 * callback.
 */
#include "platform/vcl/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal handler writes a byte into the pipe; the loop reads it.
int wakePipe[2] = {-1, -1};
std::function<void()> handler;
std::unique_ptr<QSocketNotifier> notifier;
bool signalled = false;

// Does only what is allowed inside a signal handler. errno is restored because the interrupted
// code may be about to read it. If the pipe is full the byte is lost, but those waiting already
// wake the loop.
extern "C" void NoteSignal(int sig) {
  const int saved = errno;
  const char b = static_cast<char>(sig);
  [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &b, 1);
  errno = saved;
}

void Drain() {
  char buf[64];
  // Ends because the pipe is non-blocking: reading it empty fails instead of waiting.
  while (::read(wakePipe[0], buf, sizeof buf) > 0) {
  }
}

// Each closed dialog's own loop ends once the handler has returned.
void CloseQtDialogs() {
  // Guarded pointers, since closing one dialog may free another.
  std::vector<QPointer<QDialog>> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) open.emplace_back(d);
  for (const QPointer<QDialog>& d : open)
    if (d) d->done(QDialog::Rejected);
}

void SetAction(void (*action)(int)) {
  struct sigaction sa {};
  sa.sa_handler = action;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
}

void StopWatching(void (*action)(int)) {
  // Comes first, so no new byte is written while the rest is taken down.
  SetAction(action);
  notifier.reset();
  handler = nullptr;
  if (wakePipe[0] >= 0) Drain();
}

}  // namespace

void WatchTerminationSignals(std::function<void()> onSignal) {
  if (!onSignal) {
    StopWatching(SIG_DFL);
    return;
  }
  // The pipe is made once and kept for later watches.
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  handler = std::move(onSignal);
  if (!notifier) {
    notifier = std::make_unique<QSocketNotifier>(wakePipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
      Drain();
      // Never reset, so it stays true after the watch stops.
      signalled = true;
      CloseQtDialogs();
      // A copy: the handler may stop the watch, which drops the original.
      if (std::function<void()> f = handler) detail::Guarded(f);
    });
  }
  // Installed last, when pipe and notifier are ready.
  SetAction(NoteSignal);
}

void IgnoreTerminationSignals() { StopWatching(SIG_IGN); }

bool TerminationSignalled() { return signalled; }

}  // namespace vcl
