#pragma once
// Turns the committed word list (UTF-8, "WORD" or "WORD=MARKS" a line) into the
// game's dictionary files DICT/diction.1 .. DICT/diction.32, in letter codes.

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// A letter code is the Windows-1251 code of the upper-case letter minus 64:
// А..Я (without Ё) are 0x80..0x9F.
constexpr unsigned char kFirstLetterCode = 0x80;
constexpr unsigned char kLastLetterCode = 0x9F;
// File n holds the words whose first letter has the code 127 + n.
constexpr int kFileCount = 32;
constexpr int kTemplateFile = 27;                     // Ъ: the empty template
constexpr int kUserAddedFile = 28, kUserExcludedFile = 29;  // made by the game

// Dictionary readers take a line as at most 35 characters, and the marks
// ("=" included) as at most 20.
constexpr std::size_t kMaxLine = 35;
constexpr std::size_t kMaxMarks = 20;
constexpr std::size_t kMinWord = 2, kMaxWord = 15;

// Marks, as written in the list: the stock letter first, then theme markers.
inline constexpr std::string_view kStockLetters = "ОЖУБИ";   // О normal; all five extended
inline constexpr std::string_view kThemeMarkers = "НХМДЗ";   // peoples, chemistry, medicine, units, money

// A fault in the list; `line` counts from 1.
class ListError : public std::runtime_error {
public:
    ListError(int line, const std::string& what)
        : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }
private:
    int line_;
};

// The lines of each dictionary file in letter codes (without line ends),
// index 1..32; index 0 is unused. The files keep the order of the list.
using DictionaryLines = std::array<std::vector<std::string>, kFileCount + 1>;

// Parses and checks the whole list: letters А..Я only, 2 to 15 of them, no
// word starting with Ъ, Ы or Ь, no duplicate, marks from the known set (a stock
// letter only first, no mark twice). Throws ListError at the first fault.
DictionaryLines ParseWordList(std::string_view utf8Text);

// Writes diction.1 .. diction.32 into `dictDir` (made when missing), lines
// ended by CR LF; diction.27 is written empty, 28 and 29 are not touched.
// Each file is written beside its target and renamed over it.
void WriteDictionary(const DictionaryLines& lines, const std::filesystem::path& dictDir);

// The file name of dictionary n: "diction.<n>".
std::string DictionaryFileName(int n);

}  // namespace dict
