/*
 * Turns a UTF-8 word list into sorted-by-first-letter groups of recoded lines and writes each
 * group to its own numbered file. ParseWordList cuts the text into lines, converts each to
 * Windows-1251 and hands it to ParseLine, which checks it and shifts its letters down by 64. The
 * first recoded byte then picks the group. Nothing reaches the disk until the whole list has
 * passed, because WriteDictionary takes the finished groups.
 */
#include "data/dict/DictBuild.h"

#include "platform/rtl/Cp1251.h"

#include <fstream>
#include <system_error>
#include <unordered_set>

namespace dict {
namespace {

constexpr unsigned char kAnsiA = 0xC0;   // А in Windows-1251
constexpr unsigned char kAnsiYa = 0xDF;  // Я
constexpr unsigned char kAnsiYo = 0xA8;  // Ё
constexpr int kCodeOffset = 64;

bool IsUpperLetter(unsigned char c) { return c >= kAnsiA && c <= kAnsiYa; }

std::string Describe(unsigned char c) {
    std::string s = rtl::Cp1251ToUtf8(std::string(1, static_cast<char>(c)));
    return "'" + s + "'";
}

// One list line, already in Windows-1251, to its dictionary line in letter codes.
std::string ParseLine(int lineNo, const std::string& ansi, const std::string& stocks,
                      const std::string& themes) {
    // Without "=", eq is npos, so substr takes the whole line as the word.
    const std::size_t eq = ansi.find('=');
    const std::string word = ansi.substr(0, eq);
    if (word.size() < kMinWord || word.size() > kMaxWord)
        throw ListError(lineNo, "a word has 2 to 15 letters, this one " + std::to_string(word.size()));
    for (unsigned char c : word) {
        if (c == kAnsiYo) throw ListError(lineNo, "Ё is written Е");
        if (!IsUpperLetter(c)) throw ListError(lineNo, "not an upper-case letter А..Я: " + Describe(c));
    }
    // Ъ, Ы and Ь name the template and the user's two lists.
    const unsigned char first = static_cast<unsigned char>(word[0]);
    // The same number as the file index in ParseWordList: А is 192 - 64 - 127 = 1, Ъ is 218 - 64 -
    // 127 = 27.
    const int file = first - kCodeOffset - 127;
    if (file >= kTemplateFile && file <= kUserExcludedFile)
        throw ListError(lineNo, "no word may start with Ъ, Ы or Ь");

    std::string out;
    out.reserve(ansi.size());
    for (unsigned char c : word) out.push_back(static_cast<char>(c - kCodeOffset));
    if (eq == std::string::npos) return out;

    const std::string marks = ansi.substr(eq + 1);
    if (marks.empty()) throw ListError(lineNo, "\"=\" without marks");
    if (marks.size() + 1 > kMaxMarks) throw ListError(lineNo, "more marks than a reader takes");
    std::string seen;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const char c = marks[i];
        const bool stock = stocks.find(c) != std::string::npos;
        if (!stock && themes.find(c) == std::string::npos)
            throw ListError(lineNo, "unknown mark " + Describe(static_cast<unsigned char>(c)));
        // A stock letter is accepted only at index 0, so the marks hold at most one; theme markers
        // may also stand first when there is none.
        if (stock && i != 0) throw ListError(lineNo, "the stock letter must come right after \"=\"");
        if (seen.find(c) != std::string::npos)
            throw ListError(lineNo, "mark " + Describe(static_cast<unsigned char>(c)) + " given twice");
        seen.push_back(c);
    }
    // "=" is kept unshifted. Letter codes start at 0x80, so the first "=" in a finished line
    // always ends the word.
    out.push_back('=');
    for (unsigned char c : marks) out.push_back(static_cast<char>(c - kCodeOffset));
    if (out.size() > kMaxLine) throw ListError(lineNo, "line longer than a reader takes");
    return out;
}

}  // namespace

std::string DictionaryFileName(int n) { return "diction." + std::to_string(n); }

DictionaryLines ParseWordList(std::string_view utf8Text) {
    const std::string stocks = rtl::Ansi(kStockLetters);
    const std::string themes = rtl::Ansi(kThemeMarkers);
    DictionaryLines files;
    std::unordered_set<std::string> words;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < utf8Text.size()) {
        std::size_t end = utf8Text.find('\n', pos);
        if (end == std::string_view::npos) end = utf8Text.size();
        std::string_view raw = utf8Text.substr(pos, end - pos);
        // Stepping past the line end means a final newline adds no empty line, and a last line
        // without one is still read.
        pos = end + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.empty()) throw ListError(lineNo, "empty line");
        std::string ansi;
        if (!rtl::TryUtf8ToCp1251(raw, ansi))
            throw ListError(lineNo, "not UTF-8 text of Windows-1251 characters");
        std::string line = ParseLine(lineNo, ansi, stocks, themes);
        std::string word = line.substr(0, line.find('='));
        // Only the word is compared, so the same word with other marks is still a duplicate.
        if (!words.insert(word).second) throw ListError(lineNo, "the word is listed twice");
        // The cast matters where char is signed: 0x80 must count as 128 to give file 1. ParseLine
        // has ensured a first letter, so the index stays within 1..32.
        const int file = static_cast<unsigned char>(line[0]) - 127;
        files[file].push_back(std::move(line));
    }
    return files;
}

void WriteDictionary(const DictionaryLines& lines, const std::filesystem::path& dictDir) {
    namespace fs = std::filesystem;
    fs::create_directories(dictDir);
    for (int n = 1; n <= kFileCount; ++n) {
        if (n == kUserAddedFile || n == kUserExcludedFile) continue;
        const fs::path target = dictDir / DictionaryFileName(n);
        const fs::path temp = dictDir / (DictionaryFileName(n) + ".new");
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out) throw std::runtime_error("cannot create " + temp.string());
            for (const std::string& line : lines[n]) out << line << "\r\n";
            // Closing flushes the buffer, so the test below also catches a failed last write. The
            // stream must be closed before the rename, which Windows may refuse for an open file.
            out.close();
            if (!out) throw std::runtime_error("cannot write " + temp.string());
        }
        std::error_code ec;
        fs::rename(temp, target, ec);
        if (ec) {
            // Reusing ec keeps a failed removal from throwing in place of the error below.
            fs::remove(temp, ec);
            throw std::runtime_error("cannot replace " + target.string());
        }
    }
}

}  // namespace dict
