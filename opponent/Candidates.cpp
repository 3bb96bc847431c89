// Candidate words from the dictionaries: file selection, the word-stock and
// theme filters, the pool test, and the fragments of a line.
#include <algorithm>
#include <array>

#include "opponent/DictionaryIndex.h"
#include "opponent/SearchSupport.h"
#include "opponent/VirtOpp.h"

namespace VirtOpp {

namespace {

constexpr int kAddedFile = 28;
constexpr std::size_t kRecordLetters = 16;
constexpr std::uint8_t kNormalStock = 0x8E;    // О in letter codes
constexpr std::uint8_t kExtendedStock = 0xC6;  // Ж in display coding

// Letter counts of a pool: entries 0..32 for the codes 0x80..0xA0.
using PoolCounts = std::array<std::uint8_t, 33>;

PoolCounts CountPool(std::string_view pool) {
  PoolCounts c{};
  for (char ch : pool) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (IsTileCode(b)) ++c[b - kFirstLetter];
  }
  return c;
}

// Taking each letter's first equal pool entry, else a star at strength 3,
// accepts exactly the words for which the counts suffice.
bool Fits(std::string_view word, PoolCounts c) {
  const bool joker = Intellect == 3;
  for (char ch : word) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (!IsLetterCode(b)) return false;
    std::uint8_t& n = c[b - kFirstLetter];
    if (n > 0) {
      --n;
    } else if (joker && c[kStar - kFirstLetter] > 0) {
      --c[kStar - kFirstLetter];
    } else {
      return false;
    }
  }
  return true;
}

bool Contains(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

void Pick(std::string_view word) { PickedWords.emplace_back(word.substr(0, kRecordLetters)); }

// One fragment F against one dictionary word W (already cut to 16 letters).
void MatchFragment(std::string_view W, std::string_view F, const PoolCounts& pool) {
  if (W == F) return;
  if (W.size() <= F.size() && !FreePlacement) return;
  const std::size_t at = W.find(F);
  if (at != std::string_view::npos) {
    std::string rest = std::string(W.substr(0, at)) + std::string(W.substr(at + F.size()));
    if (Fits(rest, pool)) Pick(W);
  }
  if (!FreePlacement) return;
  // The fragment's start overlapping the word's end.
  for (std::size_t l = 1; l <= F.size(); ++l) {
    const std::size_t first = W.find(F.substr(0, l));
    if (first != std::string_view::npos && first + l == W.size() && Fits(W.substr(0, first), pool)) Pick(W);
  }
  // The fragment's end overlapping the word's start.
  if (F.size() >= 2)
    for (std::size_t l = 1; l + 1 <= F.size(); ++l)
      if (W.substr(0, l) == F.substr(F.size() - l) && Fits(W.substr(l), pool)) Pick(W);
}

}  // namespace

bool WordFitsPool(std::string_view Word, std::string_view Pool) { return Fits(Word, CountPool(Pool)); }

bool PassesStock(std::string_view Marks) {
  const std::string_view stock = WordStock.view();
  if (stock.empty()) return Contains(Marks, static_cast<char>(kNormalStock)) || Intellect != 1;
  if (stock.size() != 1) return false;
  const auto kind = static_cast<std::uint8_t>(stock[0]);
  auto markFollows = [&](std::string_view letters) {
    for (std::size_t i = 0; i + 1 < Marks.size(); ++i)
      if (Marks[i] == '=' && Contains(letters, Marks[i + 1])) return true;
    return false;
  };
  if (kind == kNormalStock) return markFollows(std::string_view("\x8E", 1));
  if (kind == kExtendedStock) return markFollows(std::string_view("\x86\x8E\x88\x81\x93", 5));
  return false;
}

bool PassesThemes(std::string_view Marks) {
  // Theme markers are kept in display coding; the marks are letter codes.
  const std::string themes = ConvertWordCoding(ExcludedThemes.view(), 0);
  for (char t : themes)
    if (Contains(Marks, t)) return false;
  return true;
}

bool FileSelected(int FileNo, std::string_view Pool, std::uint8_t FirstLetter) {
  const auto letter = static_cast<std::uint8_t>(FileNo + 127);
  if (Contains(Pool, static_cast<char>(letter))) return true;
  if (FirstLetter != 0 && FirstLetter == letter) return true;
  if (FileNo == kAddedFile) return DictOptions[0] != 0;
  return Contains(Pool, static_cast<char>(kStar));
}

namespace {

// The literal scan: every entry through the file reader, a pump per line.
void CollectLiterally(std::uint8_t Mode, const std::string& pool, const PoolCounts& counts) {
  if (Mode == 1) {
    bool aborted = false;
    for (int i = 1; i <= 32 && !aborted; ++i) {
      if (!FileSelected(i, pool, 0)) continue;
      ForEachDictionaryEntry(i, [&](std::string_view word, std::string_view marks) {
        if (aborted) return;
        PumpMessages();
        if (SkipRequested) {
          aborted = true;
          return;
        }
        if (word.size() < 2 || !PassesStock(marks) || !PassesThemes(marks)) return;
        if (Fits(word, counts)) Pick(word);
      });
    }
    return;
  }
  for (const std::string& F : Fragments)
    for (int i = 1; i <= 32; ++i) {
      const auto first = static_cast<std::uint8_t>(F.empty() ? 0 : F[0]);
      if (!FileSelected(i, pool, first)) continue;
      ForEachDictionaryEntry(i, [&](std::string_view word, std::string_view marks) {
        PumpMessages();
        if (word.size() < 2 || !PassesStock(marks)) return;
        MatchFragment(word.substr(0, kRecordLetters), F, counts);
      });
    }
}

// The filters as bit tests over the index; only the entries that pass them
// are looked at letter by letter, with the same tests as the literal scan.
struct Prefilter {
  bool stockPass[8] = {};
  std::uint32_t themes = 0;  // excluded theme markers as letter bits
  bool themesAsBits = true;  // every marker is a letter code
  std::uint32_t poolBits = 0;
  int stars = 0;             // stars that may stand in (strength 3)

  explicit Prefilter(const PoolCounts& counts) {
    for (int bits = 0; bits < 8; ++bits) {
      std::string marks;
      if (bits & kStockNormalAnywhere) marks += "\x8E";
      if (bits & kStockNormal) marks += "=\x8E";
      if (bits & kStockExtended) marks += "=\x86";
      stockPass[bits] = PassesStock(marks);
    }
    for (char t : ConvertWordCoding(ExcludedThemes.view(), 0)) {
      const auto c = static_cast<std::uint8_t>(t);
      if (IsLetterCode(c))
        themes |= LetterBit(c);
      else
        themesAsBits = false;
    }
    for (int c = 0; c < 32; ++c)
      if (counts[static_cast<std::size_t>(c)] > 0) poolBits |= 1u << c;
    stars = Intellect == 3 ? counts[kStar - kFirstLetter] : 0;
  }
  // Letters outside `have` need a star each, so too many of them cannot fit.
  bool MayFit(std::uint32_t letters, std::uint32_t have) const {
    const std::uint32_t missing = letters & ~have;
    if (missing == 0) return true;
    if (stars == 0) return false;
    if ((missing & (missing - 1)) == 0) return true;
    // Two letters or more are missing (the count is a library call here).
    return stars >= 2 && __builtin_popcount(missing) <= stars;
  }
};

constexpr unsigned kPumpStride = 1024;

}  // namespace

void CollectDictionaryWords(std::uint8_t Mode) {
  PickedWords.clear();
  const std::string pool = LetterPool.str();
  const PoolCounts counts = CountPool(pool);
  // Words under two letters are never played: a lone tile would miss the
  // centre on the first move and read as a word of its own.
  if (LiteralPacing()) {
    CollectLiterally(Mode, pool, counts);
    return;
  }
  const Prefilter pre(counts);
  unsigned seen = 0;
  if (Mode == 1) {
    for (int i = 1; i <= 32; ++i) {
      if (!FileSelected(i, pool, 0)) continue;
      const IndexedFile file = IndexedDictionary(i);
      const std::vector<EntryInfo>& info = *file.Info;
      for (std::size_t j = 0; j < info.size(); ++j) {
        if (++seen % kPumpStride == 0) {
          PumpMessages();
          if (SkipRequested) return;
        }
        const EntryInfo& e = info[j];
        if (e.Length < 2 || !pre.stockPass[e.Stock] || !pre.MayFit(e.Letters, pre.poolBits)) continue;
        if (pre.themesAsBits ? (e.Marks & pre.themes) != 0 : !PassesThemes((*file.Entries)[j].Marks)) continue;
        const std::string& word = (*file.Entries)[j].Word;
        if (Fits(word, counts)) Pick(word);
      }
    }
  } else {
    int poolTiles = 0;
    for (std::uint8_t n : counts) poolTiles += n;
    for (const std::string& F : Fragments) {
      const auto first = static_cast<std::uint8_t>(F.empty() ? 0 : F[0]);
      std::uint32_t fragmentBits = 0;
      for (char c : F) fragmentBits |= LetterBit(static_cast<std::uint8_t>(c));
      for (int i = 1; i <= 32; ++i) {
        if (!FileSelected(i, pool, first)) continue;
        const IndexedFile file = IndexedDictionary(i);
        const std::vector<EntryInfo>& info = *file.Info;
        auto consider = [&](std::size_t j) {
          if (++seen % kPumpStride == 0) PumpMessages();
          const EntryInfo& e = info[j];
          if (e.Length < 2 || !pre.stockPass[e.Stock]) return;
          // Letters the fragment does not give come from the rack, so a word
          // (of at most the record's letters) with a letter neither has cannot fit.
          if (e.Length <= kRecordLetters && !pre.MayFit(e.Letters, pre.poolBits | fragmentBits)) return;
          if (FreePlacement) {
            // A word overlapping the fragment, or holding it, takes at most
            // the fragment's letters from the board.
            if (std::min<std::size_t>(e.Length, kRecordLetters) > F.size() + poolTiles) return;
          } else if (e.Length <= F.size() || (e.Letters & fragmentBits) != fragmentBits) {
            // Without free placement the word holds the whole fragment and more.
            return;
          }
          const std::string& word = (*file.Entries)[j].Word;
          MatchFragment(std::string_view(word).substr(0, kRecordLetters), F, counts);
        };
        const bool endsAreLetters = IsLetterCode(static_cast<std::uint8_t>(F.front())) &&
                                    IsLetterCode(static_cast<std::uint8_t>(F.back()));
        if (fragmentBits == 0 || (FreePlacement && !endsAreLetters)) {
          for (std::size_t j = 0; j < info.size(); ++j) consider(j);
          continue;
        }
        if (FreePlacement) {
          // A word holding the fragment, or overlapping its start, has its
          // first letter; one overlapping its end has its last letter. The
          // two lists are walked together in file order.
          const std::vector<std::uint32_t>& a = file.WithLetter[static_cast<std::uint8_t>(F.front()) - kFirstLetter];
          const std::vector<std::uint32_t>& b = file.WithLetter[static_cast<std::uint8_t>(F.back()) - kFirstLetter];
          std::size_t ia = 0, ib = 0;
          while (ia < a.size() || ib < b.size()) {
            std::uint32_t j;
            if (ib == b.size() || (ia < a.size() && a[ia] < b[ib])) {
              j = a[ia++];
            } else if (ia == a.size() || b[ib] < a[ia]) {
              j = b[ib++];
            } else {
              j = a[ia++];
              ++ib;
            }
            consider(j);
          }
          continue;
        }
        // Only the entries holding the fragment's rarest letter can hold it.
        const std::vector<std::uint32_t>* rarest = nullptr;
        for (int c = 0; c < 32; ++c)
          if ((fragmentBits & (1u << c)) && (!rarest || file.WithLetter[c].size() < rarest->size()))
            rarest = &file.WithLetter[c];
        for (std::uint32_t j : *rarest) consider(j);
      }
    }
  }
}

void ScanLineFragments(std::uint8_t X, std::uint8_t Y, std::uint8_t Dir) {
  AnchorPos.Fill(0);
  int k = 1;
  auto record = [&](int p) {
    // A full line of letters records 15 positions: the list has no 16th.
    if (k <= 15) AnchorPos[k++] = static_cast<std::uint8_t>(p);
  };
  LetterPool.clear();
  Fragments.clear();
  const int line = Dir == 1 ? Y : X;
  int p = Dir == 1 ? X : Y;
  auto cell = [&](int q) -> const TBoardCell& { return LineCell(Dir, line, q); };
  while (p < 15) {
    if (GameStopped) return;
    while (p <= 15 && cell(p).Letter == kBlank) ++p;
    if (p < 16 && cell(p + 1).Letter != kBlank) {
      std::string fragment;
      const bool firstIn = cell(p).WorkLetter != kBlank;
      if (firstIn) {
        record(p);
        fragment += static_cast<char>(cell(p).Letter);
      }
      int q = p + 1;
      for (; q <= 15 && cell(q).Letter != kBlank; ++q) {
        fragment += static_cast<char>(cell(q).Letter);
        if (FreePlacement) record(q);
      }
      if (!firstIn && cell(q - 1).WorkLetter != kBlank) record(q - 1);
      Fragments.push_back(fragment.substr(0, kRecordLetters));
      p = q;
    } else {
      ++p;
    }
  }
  if (Fragments.empty()) return;
  LetterPool = RackLetters(CurrentPlayer);
  CollectDictionaryWords(2);
  PlaceCandidates(CurrentPlayer, Dir);
  LetterPool.clear();
}

}  // namespace VirtOpp
