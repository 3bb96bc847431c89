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
// of that showing.
std::function<void(vcl::TForm&)> Watched(std::function<void(vcl::TForm&)> hook);

// Installs Watched(hook) as the layer's modal hook.
void SetWatchedModalHook(std::function<void(vcl::TForm&)> hook);

}  // namespace testcommon
