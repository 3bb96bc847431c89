#include "ModalWatchdog.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <map>

#include "platform/vcl/Forms.h"

namespace testcommon {

namespace {

// The current showing of each form that opened modally: a later showing must
// not be failed by the timer of an earlier one.
std::map<const vcl::TForm*, unsigned>& Showings() {
  static std::map<const vcl::TForm*, unsigned> showings;
  return showings;
}

void Watch(vcl::TForm& form, unsigned showing) {
  // The form's widget as the timer's context: a form deleted meanwhile
  // takes its timer with it.
  QTimer::singleShot(kModalLimitMs, form.Widget(), [&form, showing] {
    if (Showings()[&form] != showing || !form.Modal() || form.ModalResult() != vcl::mrNone) return;
    ADD_FAILURE() << "the window " << form.Name() << " was left open; it is cancelled";
    form.SetModalResult(vcl::mrCancel);
    // Its close handlers may keep it open: then it fails again.
    Watch(form, showing);
  });
}

}  // namespace

std::function<void(vcl::TForm&)> Watched(std::function<void(vcl::TForm&)> hook) {
  return [hook = std::move(hook)](vcl::TForm& form) {
    const unsigned showing = ++Showings()[&form];
    if (hook) hook(form);
    // Also when the hook set a result: the window's close handlers may refuse it.
    Watch(form, showing);
  };
}

void SetWatchedModalHook(std::function<void(vcl::TForm&)> hook) { vcl::SetModalHook(Watched(std::move(hook))); }

}  // namespace testcommon
