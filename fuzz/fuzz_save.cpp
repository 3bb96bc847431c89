// The slot file reader: whatever the bytes, ReadSaveFile accepts a record or
// throws its errors; an accepted record writes and reads back the same.
#include <memory>

#include "formats/SaveRecord.h"
#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteBytes("save0.001", data, size);
  std::unique_ptr<formats::TSaveRecord> r;
  try {
    r = std::make_unique<formats::TSaveRecord>(formats::ReadSaveFile("save0.001"));
  } catch (const rtl::EInOutError&) {
    return 0;
  } catch (const formats::ESaveRecordError&) {
    return 0;
  }
  formats::WriteSaveFile("save0.002", *r);
  const std::vector<std::uint8_t> written = fuzz::ReadBytes("save0.002");
  if (written.size() != formats::TSaveRecord::Size) fuzz::Broken("a written record has the record's size");
  formats::TSaveRecord again;
  try {
    again = formats::ReadSaveFile("save0.002");
  } catch (const std::exception&) {
    fuzz::Broken("a record the reader accepted is accepted again once written");
  }
  formats::WriteSaveFile("save0.003", again);
  if (fuzz::ReadBytes("save0.003") != written) fuzz::Broken("an accepted record reads back the same");
  return 0;
}
