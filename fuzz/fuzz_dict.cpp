// The dictionary files and the user's word lists. The first byte picks the
// dictionary file (1..27) the rest is written to; the rest is also the user's
// list of added words, which the game turns into its side file 28.
//  - every entry read is letter codes, and is found by the move check's
//    look-up when its first letter belongs to the file;
//  - the opponent's index of the side file describes each entry;
//  - the user's lists answer for words of the list and for others.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/Procs.h"
#include "opponent/DictionaryIndex.h"
#include "platform/rtl/Files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int n = 1 + data[0] % 27;
  ++data;
  --size;
  fuzz::WriteBytes("DICT/diction." + std::to_string(n), data, size);
  ForgetDictionary(n);
  for (const TDictEntry& e : DictionaryEntries(n)) {
    for (char c : e.Word)
      if (!IsLetterCode(static_cast<std::uint8_t>(c))) fuzz::Broken("entries hold letter codes only");
    if (e.Word.size() > 35 || e.Marks.size() > 20) fuzz::Broken("entries are cut as stored");
    if (e.Word.size() >= 2 && DictionaryFileOf(e.Word) == n && !FindInDictionary(e.Word))
      fuzz::Broken("an entry of its letter's file is found");
  }

  fuzz::WriteBytes("diction.user.add.txt", data, size);
  fuzz::WriteBytes("DICT/diction.29", nullptr, 0);
  RebuildWordFile("diction.user.add.txt", "DICT\\diction.28");
  const VirtOpp::IndexedFile added = VirtOpp::IndexedDictionary(28);
  if (added.Info->size() != added.Entries->size()) fuzz::Broken("the index has one line an entry");
  for (std::size_t j = 0; j < added.Entries->size(); ++j) {
    const TDictEntry& e = (*added.Entries)[j];
    const VirtOpp::EntryInfo& info = (*added.Info)[j];
    if (info.Length != e.Word.size()) fuzz::Broken("the index gives the entry's length");
    for (char c : e.Word)
      if (!(info.Letters & VirtOpp::LetterBit(static_cast<std::uint8_t>(c))))
        fuzz::Broken("the index gives the entry's letters");
  }
  // The look-up of the move check, with the unknown-word policy off.
  DictOptions[0] = 0;
  for (const TDictEntry& e : *added.Entries) {
    if (e.Word.empty() || e.Word.size() > 15 || !e.Marks.empty()) continue;
    CurrentWord = e.Word;
    bool found = false;
    if (CheckUserWordLists(found, 0, 0) || !found) fuzz::Broken("a word of the user's list is known");
    break;
  }
  return 0;
}
