/*
 * Converts text between Windows-1251 and UTF-8, and maps and compares letter case on Windows-1251
 * bytes. Unicode code points are the meeting ground: a byte goes through ToUnicode and back
 * through UnicodeToCp1251, while UTF-8 is taken apart by DecodeUtf8 and built by AppendUtf8. Case
 * mapping takes the same road once for all 256 bytes and keeps the results in two tables, which
 * the Ansi functions then index directly. The tables are the one piece of shared state, built on
 * first use and constant afterwards.
 */
#include "platform/rtl/Cp1251.h"

#include <array>
#include <cstdint>

namespace rtl {
namespace {

// 0x80..0xBF; 0x00..0x7F is ASCII and 0xC0..0xFF is U+0410..U+044F.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr char32_t ToUnicode(unsigned char c) {
    if (c < 0x80) return c;
    // The main Russian letters lie in the same order in both codings, so an offset is enough: 0xE9
    // gives 0x0410 + 0x29 = U+0439.
    if (c >= 0xC0) return char32_t(0x0410 + (c - 0xC0));
    return kHigh[c - 0x80];
}

// Simple case pairs of the Cyrillic block (the only letters besides ASCII
// that the code page holds).
constexpr char32_t UpperOf(char32_t u) {
    if (u >= 'a' && u <= 'z') return u - 32;
    if (u >= 0x0430 && u <= 0x044F) return u - 0x20;
    // These letters lie 0x50 above their capitals, not 0x20 as in the range before: U+0451 gives
    // U+0401.
    if (u >= 0x0450 && u <= 0x045F) return u - 0x50;
    // This pair lies outside both Cyrillic ranges and its codes differ by one, so it needs a line
    // of its own here and in LowerOf.
    if (u == 0x0491) return 0x0490;
    return u;
}
constexpr char32_t LowerOf(char32_t u) {
    if (u >= 'A' && u <= 'Z') return u + 32;
    if (u >= 0x0410 && u <= 0x042F) return u + 0x20;
    if (u >= 0x0400 && u <= 0x040F) return u + 0x50;
    if (u == 0x0490) return 0x0491;
    return u;
}

// Both arrays are indexed by the unsigned byte value. A plain char must be cast first, since it
// may be negative from 0x80 up.
struct Tables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

// The static is initialised once, even when threads race to the first call. Building the tables
// ahead spares callers the search through kHigh for each letter.
const Tables& CaseTables() {
    static const Tables t = [] {
        Tables r;
        for (int c = 0; c < 256; ++c) {
            char32_t u = ToUnicode(static_cast<unsigned char>(c));
            bool ok = false;
            unsigned char up = UnicodeToCp1251(UpperOf(u), &ok);
            // Byte 0xB8 is U+0451, its capital is U+0401, and that is found at kHigh[40], so
            // upper[0xB8] becomes 0xA8. A byte without a counterpart in the code page stays
            // itself.
            r.upper[c] = ok ? up : static_cast<unsigned char>(c);
            unsigned char lo = UnicodeToCp1251(LowerOf(u), &ok);
            r.lower[c] = ok ? lo : static_cast<unsigned char>(c);
        }
        return r;
    }();
    return t;
}

// Has no four-byte form: the highest character in the code page is U+2122, so three bytes are
// enough for its callers. U+0416 becomes D0 96 and U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace

char32_t Cp1251ToUnicode(unsigned char c) { return ToUnicode(c); }

unsigned char UnicodeToCp1251(char32_t u, bool* ok) {
    // ok is what tells a real question mark from the '?' given for a character without a code.
    if (ok) *ok = true;
    if (u < 0x80) return static_cast<unsigned char>(u);
    if (u >= 0x0410 && u <= 0x044F) return static_cast<unsigned char>(0xC0 + (u - 0x0410));
    // A linear search is enough for 64 entries. The entries are distinct, so each byte from 0x80
    // to 0xBF comes back as itself.
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
    if (ok) *ok = false;
    return '?';
}

namespace {

// Decodes the sequence at s[i]: the number of bytes it takes and whether it
// is well-formed (overlong forms, surrogates and values past U+10FFFF are
// not). A malformed sequence ends before the first byte that cannot continue it.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& u, bool& valid) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    valid = true;
    if (b < 0x80) {
        u = b;
        return 1;
    }
    std::size_t len = 0;
    char32_t min = 0;
    // Lead bytes C0 and C1 could only start overlong forms and are left to the last branch. min is
    // the smallest value that needs this length, for the overlong check below.
    if (b >= 0xC2 && b <= 0xDF) { len = 2; u = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; u = b & 0x0F; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; u = b & 0x07; min = 0x10000; }
    else { valid = false; return 1; }
    // k counts the bytes accepted, the lead byte included. It is at least 1, so a caller adding
    // the result to its index moves forward even over malformed input.
    std::size_t k = 1;
    for (; k < len && i + k < s.size(); ++k) {
        unsigned char cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) break;
        u = (u << 6) | (cb & 0x3F);
    }
    // E2 82 41 stops with k = 2, so 41 is decoded next as a letter. E0 80 80 is complete, but its
    // value 0 is below min 0x800, so it is refused as well.
    if (k < len || u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) valid = false;
    return k;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
    char32_t u;
    bool valid;
    for (std::size_t i = 0; i < s.size();) {
        i += DecodeUtf8(s, i, u, valid);
        // u is not looked at here, as it may be unset after a bad lead byte.
        if (!valid) return false;
    }
    return true;
}

// out is cleared before s is read, so s must not view the storage of out. Conversion goes on after
// a failure, which is how Utf8ToCp1251 gets a full text with '?' in the gaps.
bool TryUtf8ToCp1251(std::string_view s, std::string& out) {
    bool exact = true;
    out.clear();
    // Each step takes at least one byte and writes exactly one, so the output cannot outgrow this.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t u = 0;
        bool valid = true;
        i += DecodeUtf8(s, i, u, valid);
        bool ok = valid;
        // one '?' for a malformed sequence or a character without a code
        out += static_cast<char>(valid ? UnicodeToCp1251(u, &ok) : '?');
        exact = exact && ok;
    }
    return exact;
}

std::string Utf8ToCp1251(std::string_view s) {
    std::string out;
    TryUtf8ToCp1251(s, out);
    return out;
}

std::string Cp1251ToUtf8(std::string_view s) {
    std::string out;
    // Two bytes fit ASCII and Cyrillic letters; signs such as U+20AC take three, and the string
    // then grows by itself if needed.
    out.reserve(s.size() * 2);
    for (char c : s) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

unsigned char AnsiUpperChar(unsigned char c) { return CaseTables().upper[c]; }
unsigned char AnsiLowerChar(unsigned char c) { return CaseTables().lower[c]; }

std::string AnsiUpperCase(std::string_view s) {
    const auto& t = CaseTables().upper;
    std::string out(s);
    for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return out;
}

std::string AnsiLowerCase(std::string_view s) {
    const auto& t = CaseTables().lower;
    std::string out(s);
    for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return out;
}

// Compares bytes, not alphabet positions: 0xA8 (Ё) sorts before 0xC0 (А).
int AnsiCompareText(std::string_view a, std::string_view b) {
    const auto& t = CaseTables().upper;
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int x = t[static_cast<unsigned char>(a[i])];
        int y = t[static_cast<unsigned char>(b[i])];
        // Both values are 0 to 255, so the difference cannot overflow: "ab" against "AC" gives 'B'
        // - 'C' = -1.
        if (x != y) return x - y;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Tested on the Unicode value because the non-Russian letters are scattered among the signs of
// 0x80..0xBF.
bool IsCyrillicLetter(unsigned char c) {
    char32_t u = ToUnicode(c);
    return (u >= 0x0400 && u <= 0x045F) || u == 0x0490 || u == 0x0491;
}

bool IsRussianLetter(unsigned char c) { return c >= 0xC0 || c == 0xA8 || c == 0xB8; }

}  // namespace rtl
