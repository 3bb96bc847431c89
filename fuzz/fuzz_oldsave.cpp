// The converter's reading of a record of the earlier layout: a record that
// converts is one the slot reader accepts, and it reads back the same.
#include <algorithm>
#include <memory>
#include <vector>

#include "formats/SaveRecord.h"
#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The converter takes files of exactly the old record's size; shorter
  // inputs are padded with zeros so that every input reaches the decoder.
  std::vector<std::uint8_t> bytes(data, data + std::min(size, formats::TOldSaveRecord::Size));
  bytes.resize(formats::TOldSaveRecord::Size, 0);
  auto old = std::make_unique<formats::TOldSaveRecord>();
  old->Read(bytes.data());
  std::unique_ptr<formats::TSaveRecord> converted;
  try {
    converted = std::make_unique<formats::TSaveRecord>(formats::ConvertOldSaveRecord(*old));
  } catch (const formats::ESaveRecordError&) {
    return 0;
  } catch (const formats::EScoreTextError&) {
    return 0;
  }
  formats::WriteSaveFile("save0.001", *converted);
  const std::vector<std::uint8_t> written = fuzz::ReadBytes("save0.001");
  auto again = std::make_unique<formats::TSaveRecord>();
  try {
    *again = formats::ReadSaveFile("save0.001");
  } catch (const std::exception&) {
    fuzz::Broken("a converted record is accepted by the slot reader");
  }
  formats::WriteSaveFile("save0.002", *again);
  if (fuzz::ReadBytes("save0.002") != written) fuzz::Broken("a converted record reads back the same");
  return 0;
}
