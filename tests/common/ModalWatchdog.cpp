#include "ModalWatchdog.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/vcl/Forms.h"

namespace testcommon {

namespace {

// Lives with the window it counts for.
class HideCounter : public QObject {
 public:
  explicit HideCounter(QWidget* window) : QObject(window) {
    setObjectName(kName);
    window->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    count += e->type() == QEvent::Hide;
    return false;
  }
  static constexpr const char* kName = "lexaro-test-hidings";
  unsigned count = 0;
};

HideCounter* CounterOf(vcl::TForm& form) {
  QWidget* window = form.Widget();
  if (auto* c = window->findChild<HideCounter*>(HideCounter::kName, Qt::FindDirectChildrenOnly)) return c;
  return new HideCounter(window);
}

void Watch(vcl::TForm& form, unsigned showing, int limitMs) {
  // The counter as the timer's context: a form deleted meanwhile takes its
  // timer with it.
  HideCounter* counter = CounterOf(form);
  QTimer::singleShot(limitMs, counter, [&form, counter, showing, limitMs] {
    if (counter->count != showing || !form.Modal() || form.ModalResult() != vcl::mrNone) return;
    ADD_FAILURE() << "the window " << form.Name() << " was left open; it is cancelled";
    form.SetModalResult(vcl::mrCancel);
    // Its close handlers may keep it open: then it fails again.
    Watch(form, showing, limitMs);
  });
}

}  // namespace

unsigned Hidings(vcl::TForm& form) { return CounterOf(form)->count; }

std::function<void(vcl::TForm&)> Watched(std::function<void(vcl::TForm&)> hook, int limitMs) {
  return [hook = std::move(hook), limitMs](vcl::TForm& form) {
    const unsigned showing = Hidings(form);
    if (hook) hook(form);
    // Also when the hook set a result: the window's close handlers may refuse it.
    Watch(form, showing, limitMs);
  };
}

void SetWatchedModalHook(std::function<void(vcl::TForm&)> hook) { vcl::SetModalHook(Watched(std::move(hook))); }

}  // namespace testcommon
