// The few window-library services the rules use, in one place: pumping
// messages, the screen cursor and switching a timer.
#pragma once

#include "platform/vcl/Types.h"

namespace vcl {
class TTimer;
}

void ProcessMessages();
void SetScreenCursor(vcl::TCursor cursor);
void SetTimerEnabled(vcl::TTimer* timer, bool on);
