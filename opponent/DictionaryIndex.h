// A compact index beside each cached dictionary file: per entry, the set of
// its letters, its length and its stock and theme marks as bits, so that a
// scan can pass over the words that cannot fit without touching them.
#pragma once

#include <cstdint>
#include <vector>

#include "game/Procs.h"

namespace VirtOpp {

struct EntryInfo {
  std::uint32_t Letters = 0;  // bit (code - 0x80) for every letter of the word
  std::uint32_t Marks = 0;    // the same for every letter code in the marks
  std::uint8_t Length = 0;
  std::uint8_t Stock = 0;     // kStockNormalAnywhere | kStockNormal | kStockExtended
};

inline constexpr std::uint8_t kStockNormalAnywhere = 1;  // О anywhere in the marks
inline constexpr std::uint8_t kStockNormal = 2;          // "=" followed by О
inline constexpr std::uint8_t kStockExtended = 4;        // "=" followed by Ж, О, И, Б or У

inline std::uint32_t LetterBit(std::uint8_t code) {
  return IsLetterCode(code) ? 1u << (code - kFirstLetter) : 0u;
}

// The entries of file FileNo (from the rules' cache) and their index, in the
// same order; the index is built again whenever the cache read the file
// anew. Raises the file error for a missing file as the cache does.
struct IndexedFile {
  const std::vector<TDictEntry>* Entries;
  const std::vector<EntryInfo>* Info;
  // Per letter (code - 0x80), the entries holding it, in file order.
  const std::vector<std::uint32_t>* WithLetter;  // [32]
};
IndexedFile IndexedDictionary(int FileNo);

}  // namespace VirtOpp
