// The play list file "MEDIA\songs.lst": one 502-byte record a song, its file
// name and its folder as counted strings of up to 250 characters, no header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

struct TSongRecord {
  static constexpr std::size_t Size = 502;
  static constexpr std::size_t Capacity = 250;
  std::string Name;
  std::string Folder;
};

// The songs of a file's bytes, in file order; a cut-off last record (a damaged
// file) is left out.
std::vector<TSongRecord> DecodeSongList(const std::vector<std::uint8_t>& bytes);
// The bytes of a file holding the songs; names and folders are cut at 250.
std::vector<std::uint8_t> EncodeSongList(const std::vector<TSongRecord>& songs);

}  // namespace formats
