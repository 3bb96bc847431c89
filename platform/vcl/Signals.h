// The signals that ask a program to end (SIGTERM from a task manager or a
// logout's SIGHUP, SIGINT from Ctrl+C in a terminal) as messages of the loop.
#pragma once

#include <functional>

namespace vcl {

// From now on these three signals call onSignal from the message loop, as an
// event handler, never inside the signal handler itself (which only notes
// the signal). An empty function gives them their default action again.
void WatchTerminationSignals(std::function<void()> onSignal);

}  // namespace vcl
