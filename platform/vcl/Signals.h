// The signals that ask a program to end (SIGTERM from a task manager or a
// logout's SIGHUP, SIGINT from Ctrl+C in a terminal) as messages of the loop.
#pragma once

#include <functional>

namespace vcl {

// From now on these three signals call onSignal from the message loop, as an
// event handler, never inside the signal handler itself (which only notes
// the signal). An empty function gives them their default action again.
// Before onSignal runs, every box of Qt's own that is open (a message box of
// the start-up, the file dialog) is closed, since nobody may be there to
// answer it.
void WatchTerminationSignals(std::function<void()> onSignal);

// From now on these signals are ignored: the program is ending anyway and
// finishes what it does.
void IgnoreTerminationSignals();

// A termination signal has come: from then on no box waits for a person
// (the error texts go to the error stream).
bool TerminationSignalled();

}  // namespace vcl
