#pragma once
// A timer component on the layer's scheduler (one clock for real and virtual
// time). Its handler is never re-entered: a tick that falls due while the
// handler still runs (it may pump messages or wait) is dropped, and the timer
// fires again at its next due time after the handler returns.

#include <functional>

#include "platform/rtl/Clock.h"
#include "platform/vcl/Classes.h"

namespace vcl {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  int Interval() const { return task_.Interval(); }
  // A new interval starts a new period from now.
  void SetInterval(int ms) { task_.SetInterval(ms); }
  bool Enabled() const { return task_.Enabled(); }
  // Enabling starts a period from now; enabling an enabled timer changes nothing.
  void SetEnabled(bool on) { task_.SetEnabled(on); }

  std::function<void(TObject* Sender)> OnTimer;

 private:
  rtl::ScheduledTask task_;
};

}  // namespace vcl
