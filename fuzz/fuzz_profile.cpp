// The player's profile: any bytes load or are refused with the file error,
// and a loaded profile saved and loaded again saves the same file.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "platform/rtl/Files.h"

namespace {
const std::string kName = rtl::Ansi("Игрок");
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = rtl::ResolveName(ProfileFileName(kName));
  fuzz::WriteBytes(file, data, size);
  try {
    if (!LoadPlayerProfile(kName)) fuzz::Broken("a profile that is there is read");
  } catch (const rtl::EInOutError&) {
    return 0;
  }
  SavePlayerProfile(kName);
  const std::vector<std::uint8_t> first = fuzz::ReadBytes(file);
  if (first.size() != TPlayerProfile::Size) fuzz::Broken("the profile is written whole");
  LoadPlayerProfile(kName);
  SavePlayerProfile(kName);
  if (fuzz::ReadBytes(file) != first) fuzz::Broken("a profile reads back the same");
  return 0;
}
