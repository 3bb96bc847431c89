#include "opponent/DictionaryIndex.h"

#include <sys/stat.h>

#include <array>
#include <string>

#include "platform/rtl/Path.h"

namespace VirtOpp {

namespace {

struct FileIndex {
  bool built = false;
  std::string key;  // folder and file identity on disk
  const TDictEntry* data = nullptr;
  std::size_t size = 0;
  std::vector<EntryInfo> info;
  std::array<std::vector<std::uint32_t>, 32> withLetter;
};

std::array<FileIndex, 33> indexes;

std::string DiskKey(int n) {
  const std::string name = rtl::ResolveName("DICT\\diction." + std::to_string(n));
  struct stat st {};
  std::string key = rtl::GetCurrentDir() + '\n' + name;
  if (::stat(name.c_str(), &st) == 0)
    key += '\n' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) + ':' +
           std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
  return key;
}

EntryInfo Describe(const TDictEntry& e) {
  EntryInfo i;
  for (char c : e.Word) i.Letters |= LetterBit(static_cast<std::uint8_t>(c));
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

IndexedFile IndexedDictionary(int FileNo) {
  const std::vector<TDictEntry>& entries = DictionaryEntries(FileNo);
  FileIndex& f = indexes.at(static_cast<std::size_t>(FileNo));
  // The user's two files are rebuilt during a game and are small: always anew.
  const bool sideFile = FileNo == 28 || FileNo == 29;
  if (!f.built || sideFile || f.data != entries.data() || f.size != entries.size()) {
    f.info.clear();
    f.info.reserve(entries.size());
    for (auto& list : f.withLetter) list.clear();
    for (std::size_t j = 0; j < entries.size(); ++j) {
      f.info.push_back(Describe(entries[j]));
      for (int c = 0; c < 32; ++c)
        if (f.info.back().Letters & (1u << c)) f.withLetter[static_cast<std::size_t>(c)].push_back(static_cast<std::uint32_t>(j));
    }
    f.data = entries.data();
    f.size = entries.size();
    f.key = sideFile ? std::string() : DiskKey(FileNo);
    f.built = true;
  }
  return {&entries, &f.info, f.withLetter.data()};
}

void RevalidateDictionaryIndex() {
  for (int n = 1; n <= 32; ++n) {
    FileIndex& f = indexes[static_cast<std::size_t>(n)];
    if (f.built && f.key != DiskKey(n)) f = FileIndex();
  }
}

}  // namespace VirtOpp
