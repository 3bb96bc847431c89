#include "platform/vcl/Timer.h"

#include "platform/vcl/Controls.h"

namespace vcl {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  // The original's timers start enabled with a one-second interval.
  task_.SetInterval(1000);
  task_.SetEnabled(true);
  task_.SetCallback([this] {
    // A copy: the handler may free its own timer.
    auto handler = OnTimer;
    if (handler) detail::Guarded([&] { handler(this); });
  });
}

TTimer::~TTimer() = default;

}  // namespace vcl
