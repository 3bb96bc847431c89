// Test support for programs that answer modal windows through the layer's
// modal hook: a window still open some seconds of real time after the hook
// had its turn would wait for input for ever, so it fails the running test
// and is cancelled instead, and the rest of the program still runs.
#pragma once

#include <functional>

namespace vcl {
class TForm;
}

namespace testcommon {

// How long a window may stay open after its hook returned (real time; the
// game's own clock may be virtual and stand still).
inline constexpr int kModalLimitMs = 10000;

// The hook, wrapped: every window it is asked about is watched for the rest
// of that showing, for limitMs.
std::function<void(vcl::TForm&)> Watched(std::function<void(vcl::TForm&)> hook, int limitMs = kModalLimitMs);

// Installs Watched(hook) as the layer's modal hook.
void SetWatchedModalHook(std::function<void(vcl::TForm&)> hook);

// How often the form's window has been hidden so far: a showing that began
// at one count has ended once the count is past it. A timer of one showing
// checks this, since it may fire in the next (a window opened again before
// the events that made the timer due were handled, its hook not yet asked).
unsigned Hidings(vcl::TForm& form);

}  // namespace testcommon
