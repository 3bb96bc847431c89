// The help file: whatever its bytes, the viewer reads the index, shows the
// start page, a topic and a look-up, or shows its message; the game goes on.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/help/Help.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterWorkFolderWithWindows();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteBytes("lexaro.chm", data, size);
  help::THookHelpSystem help("lexaro.chm");
  const std::vector<std::string> keywords = help.IndexKeywords();
  help.ShowTopic("");
  help.ShowTopic("rules.htm");
  if (!keywords.empty()) {
    const bool shown = help.LookUp(keywords.front());
    if (help.SelectedKeyword().empty()) fuzz::Broken("the look-up of a keyword selects it");
    if (!shown && !help.CurrentTopic().empty()) fuzz::Broken("a topic that fails shows a message");
  } else {
    help.DisplayIndex();
  }
  help.CloseAll();
  return 0;
}
