// The play list: any bytes decode to whole song records; the records, encoded
// again, decode to the same records.
#include <vector>

#include "formats/SongList.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::vector<formats::TSongRecord> songs = formats::DecodeSongList(bytes);
  if (songs.size() != size / formats::TSongRecord::Size) fuzz::Broken("one song a whole record");
  const std::vector<std::uint8_t> encoded = formats::EncodeSongList(songs);
  const std::vector<formats::TSongRecord> again = formats::DecodeSongList(encoded);
  if (again.size() != songs.size()) fuzz::Broken("encoded songs decode to as many songs");
  for (std::size_t i = 0; i < songs.size(); ++i)
    if (again[i].Name != songs[i].Name || again[i].Folder != songs[i].Folder)
      fuzz::Broken("encoded songs decode to the same songs");
  if (formats::EncodeSongList(again) != encoded) fuzz::Broken("encoding is stable");
  return 0;
}
