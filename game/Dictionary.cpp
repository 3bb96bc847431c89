// Dictionary files and the user's word lists.
//
// Each "DICT\diction.N" is parsed into memory, in file order, with the cuts
// every reader applies (35 characters a line, 20 of marks), and parsed again
// whenever its size or times on disk have changed since; the user's side files
// 28 and 29 are also read again after every change made to them here. The
// disk is asked at every use, except during a computer search, which asks
// once per file: nothing can change the files while it runs.

#include <array>
#include <unordered_set>

#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"

namespace {

constexpr std::size_t kLineCut = 35;
constexpr std::size_t kMarksCut = 20;
constexpr int kAddedFile = 28;
constexpr int kExcludedFile = 29;

struct CachedFile {
  bool loaded = false;
  std::string dir;  // the current folder the file was read from
  std::string path;  // its name on disk, as found then
  rtl::TFileStamp stamp;  // the file as it was when read
  std::uint64_t version = 0;
  std::uint64_t checkedIn = 0;  // the search in which the disk was last asked
  std::vector<TDictEntry> entries;
  std::unordered_set<std::string> words;  // every entry's word
  std::unordered_set<std::string> lines;  // whole lines: entries without marks
};

std::array<CachedFile, 33> cache;
std::uint64_t parses = 0;
int searchDepth = 0;
std::uint64_t searchNo = 0;  // counts the searches begun

std::string DictionaryName(int n) { return "DICT\\diction." + std::to_string(n); }


bool AllLetterCodes(std::string_view w) {
  for (char ch : w)
    if (!IsLetterCode(static_cast<std::uint8_t>(ch))) return false;
  return true;
}

// Splits a file into lines as the text reader does: CR LF or LF ends a line.
std::vector<std::string> SplitLines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string cur;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(b));
    }
  }
  if (!cur.empty()) lines.push_back(std::move(cur));
  return lines;
}

CachedFile& Load(int n) {
  CachedFile& f = cache.at(static_cast<std::size_t>(n));
  const std::uint64_t search = searchDepth > 0 ? searchNo : 0;
  if (f.loaded && search != 0 && f.checkedIn == search) return f;
  std::string dir = rtl::GetCurrentDir();
  // A file edited or replaced on disk is read again; a file gone since raises
  // the file error at its next use, as opening it would.
  if (f.loaded && f.dir == dir && f.stamp.Exists && rtl::FileStampOf(f.path) == f.stamp) {
    f.checkedIn = search;
    return f;
  }
  std::string path = rtl::ResolveName(DictionaryName(n));
  const rtl::TFileStamp stamp = rtl::FileStampOf(path);
  std::vector<std::uint8_t> bytes = rtl::ReadWholeFile(DictionaryName(n));
  CachedFile fresh;
  for (const std::string& raw : SplitLines(bytes)) {
    std::string_view line = std::string_view(raw).substr(0, kLineCut);
    std::size_t eq = line.find('=');
    TDictEntry e;
    e.Word = std::string(line.substr(0, eq));
    if (eq != std::string_view::npos) e.Marks = std::string(line.substr(eq, kMarksCut));
    // A byte outside the letter codes would index the letter tables out of range.
    if (!AllLetterCodes(e.Word)) continue;
    fresh.words.insert(e.Word);
    if (e.Marks.empty()) fresh.lines.insert(e.Word);
    fresh.entries.push_back(std::move(e));
  }
  fresh.loaded = true;
  fresh.dir = std::move(dir);
  fresh.path = std::move(path);
  fresh.stamp = stamp;
  fresh.version = ++parses;
  fresh.checkedIn = search;
  f = std::move(fresh);
  return f;
}

std::string AppPath(std::string_view name) {
  if (AppDir.empty()) return std::string(name);
  return rtl::IncludeTrailingBackslash(AppDir) + std::string(name);
}

// A side file that is missing is created empty and so reads as empty.
bool SideFileHasLine(int n, std::string_view word) {
  if (!rtl::FileExists(DictionaryName(n))) {
    rtl::WriteFileAtomic(DictionaryName(n), {});
    ForgetDictionary(n);
  }
  return Load(n).lines.count(std::string(word)) > 0;
}

// The word of a list line, in letter codes, as the rebuild reads it.
std::string ListedWord(std::string_view line) { return ConvertWordCoding(line.substr(0, line.find('=')), 0); }

// Adds the word's line to a user's list unless a line of the list already
// names the word: a list whose side file could not be rebuilt after the
// last addition asks about the word again, and the yes must not add it twice.
void AddToList(const std::string& name, std::string_view line, std::string_view word) {
  std::vector<std::uint8_t> bytes;
  if (rtl::FileExists(name)) bytes = rtl::ReadWholeFile(name);
  for (const std::string& listed : SplitLines(bytes))
    if (ListedWord(listed) == word) return;
  if (!bytes.empty() && bytes.back() != '\n') {
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  bytes.insert(bytes.end(), line.begin(), line.end());
  bytes.push_back('\r');
  bytes.push_back('\n');
  rtl::WriteFileAtomic(name, bytes);
}

}  // namespace

DictionarySearch::DictionarySearch() {
  if (searchDepth++ == 0) ++searchNo;
}

DictionarySearch::~DictionarySearch() { --searchDepth; }

const std::vector<TDictEntry>& DictionaryEntries(int FileNo) {
  if (FileNo < 1 || FileNo > 32) throw rtl::EInOutError(rtl::ioFileNotFound, DictionaryName(FileNo));
  return Load(FileNo).entries;
}

std::uint64_t DictionaryVersion(int FileNo) {
  if (FileNo < 1 || FileNo > 32) return 0;
  return cache[static_cast<std::size_t>(FileNo)].version;
}

void ForgetDictionary(int FileNo) {
  if (FileNo == 0) {
    for (CachedFile& f : cache) f = CachedFile();
  } else if (FileNo >= 1 && FileNo <= 32) {
    cache[static_cast<std::size_t>(FileNo)] = CachedFile();
  }
}

int DictionaryFileOf(std::string_view Word) {
  if (Word.empty()) return 0;
  auto c = static_cast<std::uint8_t>(Word[0]);
  return IsLetterCode(c) ? c - 127 : 0;
}

bool FindInDictionary(std::string_view Word) {
  int n = DictionaryFileOf(Word);
  if (Word.size() < 2 || n == 0) return false;
  return Load(n).words.count(std::string(Word)) > 0;
}

void RebuildWordFile(std::string_view Source, std::string_view Target) {
  rtl::TextFile in;
  in.Assign(AppPath(Source));
  in.Reset();
  std::vector<std::uint8_t> out;
  std::string line;
  while (!in.Eof()) {
    in.ReadLn(line);
    std::string word = ListedWord(line);
    out.insert(out.end(), word.begin(), word.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  in.Close();
  rtl::WriteFileAtomic(AppPath(Target), out);
  ForgetDictionary(kAddedFile);
  ForgetDictionary(kExcludedFile);
}

// The added words make an unknown word known; the excluded words refuse a
// word whatever else knows it. An excluded word is refused before the
// unknown-word policy runs, so it is never added to the list and accepted.
bool CheckUserWordLists(bool& Found, std::uint16_t DX, std::uint16_t DY) {
  bool Added = false;
  const std::string word = CurrentWord.str();
  if (SideFileHasLine(kAddedFile, word)) Found = true;
  if (SideFileHasLine(kExcludedFile, word)) {
    Found = false;
    return false;
  }
  if (DictOptions[0] && !Found) {
    Added = DictOptions[1] != 0;
    const std::string shown = ConvertWordCoding(word, 1);
    if (DictOptions[1] == 2)
      Added = AskQuestionAt(DX, DY,
                            rtl::Ansi("НЕИЗВЕСТНОЕ СЛОВО \"") + shown +
                                rtl::Ansi("\". ДОБАВИТЬ В СЛОВАРЬ И ПРОДОЛЖИТЬ ХОД?"));
    if (Added) {
      AddToList(AppPath("diction.user.add.txt"), shown, word);
      RebuildWordFile("diction.user.add.txt", "DICT\\diction.28");
    } else {
      PlaySample(SndError);
    }
  }
  return Added;
}
