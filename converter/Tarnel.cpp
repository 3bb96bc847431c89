// Converter of saved games of the earlier layout; no arguments, no output.
// Every "save???.*" file of the current folder that holds one record of the
// earlier layout is rewritten in the current one under the same name. The new
// record goes to a temporary file that replaces the old one only when it is
// whole, so a failed write leaves the old game as it was. A file that is not
// a saved game is left alone, whatever its size.
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "formats/SaveRecord.h"
#include "platform/rtl/FileSearch.h"
#include "platform/rtl/Files.h"

namespace {

// Only a file that cannot be converted is reported, on the error stream.
void Report(const std::string& name, const std::exception& e) {
  std::fprintf(stderr, "Tarnel: %s not converted: %s\n", name.c_str(), e.what());
}

constexpr const char* kSaveFiles = "save???.*";

}  // namespace

int main() {
  // What an earlier run, killed or stopped by a full disk, left beside the
  // files it rewrites; nobody else's.
  rtl::RemoveTemporaryFiles("", [](std::string_view name) { return rtl::MatchesMask(name, kSaveFiles); });
  int failed = 0;
  for (const rtl::TSearchRec& f : rtl::FindFiles(kSaveFiles, 0)) {
    if (f.Size != formats::TOldSaveRecord::Size) continue;
    try {
      std::vector<std::uint8_t> bytes = rtl::ReadWholeFile(f.Name);
      if (bytes.size() != formats::TOldSaveRecord::Size) continue;
      auto old = std::make_unique<formats::TOldSaveRecord>();
      old->Read(bytes.data());
      auto converted = std::make_unique<formats::TSaveRecord>(formats::ConvertOldSaveRecord(*old));
      formats::WriteSaveFile(f.Name, *converted);
    } catch (const formats::ESaveRecordError&) {
      // not a saved game of the earlier layout
    } catch (const std::exception& e) {
      Report(f.Name, e);
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
