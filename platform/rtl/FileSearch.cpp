/*
 * Lists the entries of a folder that fit a wildcard mask and an attribute filter. FindFiles splits
 * the pattern into folder and mask, matches each entry's game name through MaskMatcher, and asks
 * the disk about the matching ones under their disk names. Wildcards are resolved by trying each
 * alternative recursively, with results remembered per pair of positions.
 */
#include "platform/rtl/FileSearch.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileFaults.h"
#include "platform/rtl/Path.h"

namespace rtl {

namespace {

bool OnlyWildcardsFrom(std::string_view mask, std::size_t j) {
  for (; j < mask.size(); ++j)
    if (mask[j] != '*' && mask[j] != '?') return false;
  return true;
}

bool SameChar(char a, char b) {
  return AnsiLowerChar(static_cast<unsigned char>(a)) == AnsiLowerChar(static_cast<unsigned char>(b));
}

// Match(i, j) tells whether the name from i on fits the mask from j on. Each pair is computed
// once, so a mask with many stars costs at most the product of the two lengths instead of growing
// exponentially.
class MaskMatcher {
 public:
  MaskMatcher(std::string_view name, std::string_view mask)
      : name_(name), mask_(mask), memo_((name.size() + 1) * (mask.size() + 1), kUnknown) {}

  bool Match(std::size_t i, std::size_t j) {
    // The reference stays valid through the recursion because memo_ is not resized after
    // construction. Both indexes may equal their length, hence the + 1 in each dimension.
    signed char& m = memo_[i * (mask_.size() + 1) + j];
    if (m == kUnknown) m = Compute(i, j) ? 1 : 0;
    return m == 1;
  }

 private:
  static constexpr signed char kUnknown = -1;

  bool Compute(std::size_t i, std::size_t j) {
    const bool atEnd = i == name_.size();
    if (j == mask_.size()) return atEnd;
    switch (mask_[j]) {
      case '*':
        // The star either ends here or takes one more character and stays in force.
        return Match(i, j + 1) || (!atEnd && Match(i + 1, j));
      case '?':
        // one character other than the dot, or none at a dot or the end
        if (!atEnd && name_[i] != '.' && Match(i + 1, j + 1)) return true;
        return (atEnd || name_[i] == '.') && Match(i, j + 1);
      case '.':
        if (!atEnd && name_[i] == '.' && Match(i + 1, j + 1)) return true;
        // "name.*" also takes a name without an extension
        return atEnd && OnlyWildcardsFrom(mask_, j + 1);
      default:
        return !atEnd && SameChar(name_[i], mask_[j]) && Match(i + 1, j + 1);
    }
  }

  std::string_view name_;
  std::string_view mask_;
  std::vector<signed char> memo_;
};

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  return MaskMatcher(name, mask).Match(0, 0);
}

std::vector<TSearchRec> FindFiles(std::string_view pattern, int attr) {
  std::size_t sep = pattern.find_last_of("\\/");
  std::string_view folder = sep == std::string_view::npos ? std::string_view() : pattern.substr(0, sep + 1);
  std::string_view mask = sep == std::string_view::npos ? pattern : pattern.substr(sep + 1);

  std::string dir = folder.empty() ? std::string("./") : ResolveName(folder);
  // Entry names are appended directly to dir, so it must end with a slash.
  if (dir.empty() || dir.back() != '/') dir += '/';

  std::vector<TSearchRec> found;
  if (FileOperationFault(FileOp::List, folder.empty() ? std::string_view(".") : folder) != 0) return found;
  // Entries whose kind the caller did not ask for are left out; read-only and
  // archive bits never exclude anything.
  const int excluded = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  for (const TFolderEntry& e : FolderEntries(dir)) {
    const std::string& diskName = e.Disk;
    if (!MatchesMask(e.Game, mask)) continue;
    struct stat st {};
    // stat follows links, so a link to a folder is listed as a folder.
    if (stat((dir + diskName).c_str(), &st) != 0) continue;  // a dangling link
    TSearchRec rec;
    rec.Name = e.Game;
    if (S_ISDIR(st.st_mode)) {
      rec.Attr = faDirectory;
    } else {
      rec.Attr = S_ISREG(st.st_mode) ? faArchive : faSysFile;
      rec.Size = static_cast<std::uint64_t>(st.st_size);
    }
    rec.Arrived = ArrivalTime(dir + diskName);
    if (diskName.size() > 1 && diskName[0] == '.' && diskName != "..") rec.Attr |= faHidden;
    if (access((dir + diskName).c_str(), W_OK) != 0) rec.Attr |= faReadOnly;
    // One unrequested bit is enough to drop an entry: with attr faDirectory alone, a folder named
    // ".cfg" has 0x12 and is left out for its hidden bit.
    if (rec.Attr & excluded) continue;
    found.push_back(std::move(rec));
  }
  // The order is by byte value, so ASCII capitals come before small letters.
  std::sort(found.begin(), found.end(),
            [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
  return found;
}

}  // namespace rtl
