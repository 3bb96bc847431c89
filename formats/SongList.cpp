/*
 * Converts the play list between file bytes and songs in memory; both directions use the same
 * offsets, so they must change together.
 */
#include "formats/SongList.h"

#include "platform/rtl/Bytes.h"

namespace formats {

namespace {
// A length byte and 250 characters put the folder at 251; its own 251 bytes end the record at 502.
constexpr std::size_t kFolderOffset = 1 + TSongRecord::Capacity;
}

std::vector<TSongRecord> DecodeSongList(const std::vector<std::uint8_t>& bytes) {
  std::vector<TSongRecord> songs;
  // Tests the record's end, not its start: 1003 bytes give one song, since the second would need
  // 1004.
  for (std::size_t at = 0; at + TSongRecord::Size <= bytes.size(); at += TSongRecord::Size)
    songs.push_back({rtl::GetShortString(bytes.data() + at, 0, TSongRecord::Capacity),
                     rtl::GetShortString(bytes.data() + at, kFolderOffset, TSongRecord::Capacity)});
  return songs;
}

std::vector<std::uint8_t> EncodeSongList(const std::vector<TSongRecord>& songs) {
  // Zero-filled so that bytes no text covers have a fixed value.
  std::vector<std::uint8_t> bytes(songs.size() * TSongRecord::Size, 0);
  for (std::size_t i = 0; i < songs.size(); ++i) {
    std::uint8_t* rec = bytes.data() + i * TSongRecord::Size;
    rtl::PutShortString(rec, 0, TSongRecord::Capacity, songs[i].Name);
    rtl::PutShortString(rec, kFolderOffset, TSongRecord::Capacity, songs[i].Folder);
  }
  return bytes;
}

}  // namespace formats
