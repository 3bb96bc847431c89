#pragma once
// File search by name mask, in the current folder or a given one, with the
// mask rules and attribute filter of the original runtime's FindFirst/FindNext.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// File attributes, as the original runtime numbered them.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;   // here: a name that starts with "."
inline constexpr int faSysFile = 0x04;  // here: anything but a file or a folder
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;  // every ordinary file carries it
inline constexpr int faAnyFile = 0x3F;

struct TSearchRec {
  std::string Name;        // the name alone, without its folder
  std::uint64_t Size = 0;  // bytes; 0 for a folder
  int Attr = 0;            // fa* bits
  // When the entry came into its folder, in nanoseconds: its birth time
  // where the file system keeps one, else the last change of its contents.
  std::int64_t Arrived = 0;
};

// True when name matches mask without regard to ASCII case. "*" matches any
// run of characters; "?" matches one character other than "." or, at a "." or
// the end of the name, none; a "." of the mask followed only by "*" and "?"
// also matches the end of a name that has no dot ("*.*" matches "README").
bool MatchesMask(std::string_view name, std::string_view mask);

// The entries of a folder whose names match the mask part of pattern, sorted
// by name. pattern is written as the game writes names ("MEDIA\*.mid",
// "save???.*"): the part before the last "\" or "/" names the folder (relative
// to the current folder, matched component by component without regard to
// case), the rest is the mask. Ordinary files are always listed; hidden and
// system entries and folders (with "." and "..") only when attr holds
// faHidden, faSysFile or faDirectory. A missing folder lists nothing.
std::vector<TSearchRec> FindFiles(std::string_view pattern, int attr);

}  // namespace rtl
