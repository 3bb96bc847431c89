#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

namespace vcltest {
// The application's main form, 800 by 576, shown for the whole run.
extern vcl::TForm* MainForm;
// Texts the error box and the message box showed.
extern std::vector<std::string> ErrorBoxes;
}  // namespace vcltest
