// The score texts of the earlier layout's laid words: any text parses or
// throws EScoreTextError, and the scores it gives, written back as a text,
// parse to the same scores.
#include <string>
#include <string_view>

#include "formats/SaveRecord.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::array<std::uint8_t, formats::kOldLaidWordRows> scores{};
  try {
    scores = formats::ParseWordScores(text);
  } catch (const formats::EScoreTextError&) {
    return 0;
  }
  std::string plain;
  for (std::uint8_t s : scores) plain += "WORD(+" + std::to_string(s) + ")";
  std::array<std::uint8_t, formats::kOldLaidWordRows> again{};
  try {
    again = formats::ParseWordScores(plain);
  } catch (const formats::EScoreTextError&) {
    fuzz::Broken("a text of plain scores parses");
  }
  if (again != scores) fuzz::Broken("plain scores read back the same");
  return 0;
}
