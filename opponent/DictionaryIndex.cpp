/*
 * Condenses each dictionary file into bit masks and per-letter position lists, so a search can
 * reject most entries without reading their text. A request fetches the file's entries, rebuilds
 * the summary if it is out of date, and returns pointers to both. The summaries live in one static
 * array indexed by file number, so they last between calls.
 */
#include "opponent/DictionaryIndex.h"

#include <array>
#include <string>

namespace VirtOpp {

namespace {

// Element j of info describes entry j, and each withLetter list holds such positions in ascending
// order.
struct FileIndex {
  bool built = false;
  std::uint64_t version = 0;  // of the entries it was built from
  std::vector<EntryInfo> info;
  std::array<std::vector<std::uint32_t>, 32> withLetter;
};

std::array<FileIndex, 33> indexes;

// Marks of "=" followed by 0x8E set all three stock bits, giving 7.
EntryInfo Describe(const TDictEntry& e) {
  EntryInfo i;
  for (char c : e.Word) i.Letters |= LetterBit(static_cast<std::uint8_t>(c));
  // Capped because a length of 256 would otherwise wrap to 0.
  i.Length = static_cast<std::uint8_t>(std::min<std::size_t>(e.Word.size(), 255));
  const std::string& m = e.Marks;
  for (std::size_t k = 0; k < m.size(); ++k) {
    const auto c = static_cast<std::uint8_t>(m[k]);
    i.Marks |= LetterBit(c);
    if (c == 0x8E) i.Stock |= kStockNormalAnywhere;
    if (m[k] == '=' && k + 1 < m.size()) {
      const auto n = static_cast<std::uint8_t>(m[k + 1]);
      if (n == 0x8E) i.Stock |= kStockNormal;
      if (n == 0x86 || n == 0x8E || n == 0x88 || n == 0x81 || n == 0x93) i.Stock |= kStockExtended;
    }
  }
  return i;
}

}  // namespace

// The returned pointers refer to shared storage, and a later rebuild of the same file refills it
// in place.
IndexedFile IndexedDictionary(int FileNo) {
  const std::vector<TDictEntry>& entries = DictionaryEntries(FileNo);
  FileIndex& f = indexes.at(static_cast<std::size_t>(FileNo));
  // The user's two files are rebuilt during a game and are small: always anew.
  const bool sideFile = FileNo == 28 || FileNo == 29;
  const std::uint64_t version = DictionaryVersion(FileNo);
  if (!f.built || sideFile || f.version != version) {
    f.info.clear();
    f.info.reserve(entries.size());
    for (auto& list : f.withLetter) list.clear();
    for (std::size_t j = 0; j < entries.size(); ++j) {
      f.info.push_back(Describe(entries[j]));
      for (int c = 0; c < 32; ++c)
        if (f.info.back().Letters & (1u << c)) f.withLetter[static_cast<std::size_t>(c)].push_back(static_cast<std::uint32_t>(j));
    }
    // Recorded only after the loops, so a build cut short by an exception is repeated on the next
    // call.
    f.version = version;
    f.built = true;
  }
  return {&entries, &f.info, f.withLetter.data()};
}

}  // namespace VirtOpp
