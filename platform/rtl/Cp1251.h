#pragma once
// Windows-1251, the coding of every text the game holds. Source literals are
// UTF-8 and become game text through Ansi(); Qt text is made from game text
// only where it is drawn or typed.
//
// Byte 0x98 has no character in Windows-1251. It maps to the C1 control
// U+0098 and back, so that any byte string survives a trip through UTF-8.

#include <string>
#include <string_view>

namespace rtl {

// The Unicode character of a Windows-1251 byte (0x98 gives U+0098).
char32_t Cp1251ToUnicode(unsigned char c);
// The Windows-1251 byte of a character; '?' and *ok = false when it has none.
unsigned char UnicodeToCp1251(char32_t u, bool* ok = nullptr);

// UTF-8 to Windows-1251. A character without a code, and each malformed
// UTF-8 sequence, becomes one '?'.
std::string Utf8ToCp1251(std::string_view utf8);
// The same, but false (and out unspecified) unless every character has a code.
bool TryUtf8ToCp1251(std::string_view utf8, std::string& out);
std::string Cp1251ToUtf8(std::string_view text);
bool IsValidUtf8(std::string_view s);
// The one conversion of UTF-8 source literals into game text.
inline std::string Ansi(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// Case mapping of the Windows ANSI routines for this code page: Latin a..z,
// Russian а..я and ё, and the other Cyrillic pairs (ђ ѓ љ њ ќ ћ џ ў ј ґ є ї і ѕ).
// Every other byte is left as it is.
unsigned char AnsiUpperChar(unsigned char c);
unsigned char AnsiLowerChar(unsigned char c);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);

// Case-insensitive comparison: <0, 0 or >0. Texts are ordered by the codes of
// their upper-case forms, a shorter prefix first.
int AnsiCompareText(std::string_view a, std::string_view b);
inline bool AnsiSameText(std::string_view a, std::string_view b) {
    return AnsiCompareText(a, b) == 0;
}

// Any Cyrillic letter of the code page (Russian, Ukrainian, Belarusian, Serbian, Macedonian).
bool IsCyrillicLetter(unsigned char c);
// The 33 letters of the Russian alphabet in either case: А..Я, а..я, Ё, ё.
bool IsRussianLetter(unsigned char c);

}  // namespace rtl
