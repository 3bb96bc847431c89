// The settings file: any bytes read at start-up leave a state whose texts can
// be shown, and the exit write of that state reads back to the same file.
#include "fuzz/FuzzSupport.h"
#include "game/Procs.h"
#include "mainwindow/Settings.h"
#include "platform/rtl/Files.h"
#include "windows/newgame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteBytes(kSettingsFileName, data, size);
  try {
    ReadSettingsFile();
  } catch (const rtl::EInOutError&) {
    return 0;
  }
  // The texts the new-game window and the status line build from it.
  (void)GameLimitText(GameLimit.view());
  (void)WordStockText(WordStock.view());
  (void)ScoreLimitText();
  WriteSettingsFile();
  const std::vector<std::uint8_t> first = fuzz::ReadBytes(kSettingsFileName);
  if (first.size() != kSettingsRecSize) fuzz::Broken("the settings file is written whole");
  ReadSettingsFile();
  WriteSettingsFile();
  if (fuzz::ReadBytes(kSettingsFileName) != first) fuzz::Broken("settings read back the same");
  return 0;
}
