// Windows-1251 text, case mapping, counted strings and record fields.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Bytes.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/ShortString.h"

namespace {

// Checks the byte-level text layer: conversion between Windows-1251 and UTF-8, case mapping and
// comparison on single bytes, strings cut to a fixed capacity, and fields written at offsets of a
// raw buffer. The expected values are mostly spelled out as bytes, so a mistake made alike in both
// directions still shows. Source literals here are UTF-8 and pass through rtl::Ansi to become game
// text; where one goes in without it, its UTF-8 bytes are what is counted. No test depends on
// another.
std::string AllBytes() {
    std::string s;
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

TEST(RtlCp1251, EveryByteSurvivesTheTripThroughUtf8) {
    const std::string bytes = AllBytes();
    const std::string utf8 = rtl::Cp1251ToUtf8(bytes);
    EXPECT_TRUE(rtl::IsValidUtf8(utf8));
    // The sample begins with a zero byte, so both conversions have to go by the string's length
    // and not stop at a terminator.
    EXPECT_EQ(rtl::Utf8ToCp1251(utf8), bytes);
    std::string back;
    EXPECT_TRUE(rtl::TryUtf8ToCp1251(utf8, back));
    for (int c = 0; c < 256; ++c) {
        bool ok = false;
        EXPECT_EQ(rtl::UnicodeToCp1251(rtl::Cp1251ToUnicode(static_cast<unsigned char>(c)), &ok), c) << c;
        EXPECT_TRUE(ok) << c;
    }
}

TEST(RtlCp1251, ByteWithoutCharacterBecomesItsC1Control) {
    // 0x98 is unassigned in the code page; it travels as U+0098 (UTF-8 C2 98)
    EXPECT_EQ(rtl::Cp1251ToUnicode(0x98), U'\u0098');
    EXPECT_EQ(rtl::Cp1251ToUtf8("\x98"), "\xC2\x98");
    EXPECT_EQ(rtl::Utf8ToCp1251("\xC2\x98"), "\x98");
}

// An independent mapping (the C library's converter) agrees on every assigned byte.
TEST(RtlCp1251, AgreesWithTheSystemConverter) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP1251 converter installed";
    for (int c = 0; c < 256; ++c) {
        if (c == 0x98) continue;
        char in[1] = {static_cast<char>(c)};
        char out[8] = {};
        char* ip = in;
        char* op = out;
        std::size_t il = 1, ol = sizeof out;
        ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1)) << c;
        // iconv moves op past what it wrote, so the range from out to op is exactly the converted
        // character, without the zero bytes behind it.
        EXPECT_EQ(std::string(out, op), rtl::Cp1251ToUtf8(std::string(1, static_cast<char>(c)))) << c;
    }
    iconv_close(cd);
}

TEST(RtlCp1251, SourceLiteralsBecomeGameText) {
    EXPECT_EQ(rtl::Ansi("ИГРОК"), "\xC8\xC3\xD0\xCE\xCA");
    EXPECT_EQ(rtl::Ansi("Ёё №"), "\xA8\xB8 \xB9");
    EXPECT_EQ(rtl::Cp1251ToUtf8(rtl::Ansi("Я В НЕДОУМЕНИИ...")), "Я В НЕДОУМЕНИИ...");
}

TEST(RtlCp1251, CharactersWithoutCodeAndBrokenUtf8BecomeQuestionMarks) {
    // The field exact is the result expected of TryUtf8ToCp1251, which is false once a character
    // had to be replaced. One literal is split after \xFF because a following b would be read as
    // another hex digit.
    struct Case {
        const char* utf8;
        const char* expected;
        bool exact;
    } cases[] = {
        {"ä", "?", false},                  // Latin-1 letter the code page lacks
        {"\xE2\x82\xAC", "\x88", true},    // the euro sign has a code
        {"a\xFF" "b", "a?b", false},        // a byte that never starts a sequence
        {"\xD0", "?", false},               // a sequence cut by the end
        {"\xD0" "A", "?A", false},          // cut by a byte that is no continuation
        {"\xC0\xAF", "??", false},          // overlong form
        {"\xED\xA0\x80", "?", false},       // a surrogate
        {"\xF0\x9F\x98\x80", "?", false},   // a character beyond the code page
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(rtl::TryUtf8ToCp1251(c.utf8, out), c.exact) << c.utf8;
        // The output is filled even when the call reports false. The number of marks matters: the
        // overlong C0 AF gives two, one per byte, while the surrogate ED A0 80 gives one for the
        // whole sequence.
        EXPECT_EQ(out, c.expected) << c.utf8;
        EXPECT_EQ(rtl::Utf8ToCp1251(c.utf8), c.expected) << c.utf8;
    }
    bool ok = true;
    EXPECT_EQ(rtl::UnicodeToCp1251(U'\u4E00', &ok), '?');
    EXPECT_FALSE(ok);
}

TEST(RtlCp1251, RussianAlphabetChangesCase) {
    const std::string upper = rtl::Ansi("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    const std::string lower = rtl::Ansi("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    EXPECT_EQ(rtl::AnsiUpperCase(lower), upper);
    EXPECT_EQ(rtl::AnsiLowerCase(upper), lower);
    EXPECT_EQ(rtl::AnsiUpperCase(upper), upper);
    EXPECT_EQ(rtl::AnsiUpperCase("Word 42!"), "WORD 42!");
    // Ё and ё lie outside the alphabet's run and are 0x10 apart, where А (0xC0) and а (0xE0) are
    // 0x20 apart, so one fixed shift can't serve both.
    EXPECT_EQ(rtl::AnsiUpperChar(0xB8), 0xA8);  // ё
    EXPECT_EQ(rtl::AnsiLowerChar(0xA8), 0xB8);  // Ё
}

TEST(RtlCp1251, OtherCyrillicPairsChangeCaseAndNothingElseDoes) {
    const std::string upper = rtl::Ansi("ЂЃЉЊЌЋЏЎЈҐЄЇІЅ");
    const std::string lower = rtl::Ansi("ђѓљњќћџўјґєїіѕ");
    EXPECT_EQ(rtl::AnsiUpperCase(lower), upper);
    EXPECT_EQ(rtl::AnsiLowerCase(upper), lower);
    // signs, µ and the no-break space have no other case
    const std::string signs = rtl::Ansi("µ№©«»€—\u00A0") + "\x98";
    EXPECT_EQ(rtl::AnsiUpperCase(signs), signs);
    EXPECT_EQ(rtl::AnsiLowerCase(signs), signs);
    // upper and lower case undo each other on every byte that has a pair
    for (int c = 0; c < 256; ++c) {
        auto b = static_cast<unsigned char>(c);
        unsigned char u = rtl::AnsiUpperChar(b), l = rtl::AnsiLowerChar(b);
        // A byte that maps to itself has no pair and is skipped; for the others a mapping that
        // works in one direction only would fail here.
        if (u != b) {
            EXPECT_EQ(rtl::AnsiLowerChar(u), b) << c;
        }
        if (l != b) {
            EXPECT_EQ(rtl::AnsiUpperChar(l), b) << c;
        }
    }
}

TEST(RtlCp1251, CompareTextIgnoresCase) {
    EXPECT_EQ(rtl::AnsiCompareText(rtl::Ansi("компьютер"), rtl::Ansi("КОМПЬЮТЕР")), 0);
    EXPECT_EQ(rtl::AnsiCompareText(rtl::Ansi("ёлка"), rtl::Ansi("ЁЛКА")), 0);
    EXPECT_EQ(rtl::AnsiCompareText("pc", "PC"), 0);
    // Latin "PC" and Cyrillic "РС" look alike and are different names
    EXPECT_NE(rtl::AnsiCompareText("PC", rtl::Ansi("РС")), 0);
    // With case ignored the first text is the beginning of the second, and the shorter one sorts
    // first.
    EXPECT_LT(rtl::AnsiCompareText(rtl::Ansi("ИГРОК"), rtl::Ansi("игрок 2")), 0);
    EXPECT_GT(rtl::AnsiCompareText(rtl::Ansi("ИГРОК 2"), rtl::Ansi("игрок")), 0);
    // As raw bytes а (0xE0) comes after Б (0xC1), so the order holds only if case is folded before
    // comparing.
    EXPECT_LT(rtl::AnsiCompareText(rtl::Ansi("а"), rtl::Ansi("Б")), 0);
    EXPECT_TRUE(rtl::AnsiSameText("", ""));
}

TEST(RtlCp1251, LetterClasses) {
    for (unsigned char c : rtl::Ansi("ЁёАяЎўІіЇїЄєҐґЂђ")) EXPECT_TRUE(rtl::IsCyrillicLetter(c)) << int(c);
    for (unsigned char c : rtl::Ansi("Aa1 №µ«—")) EXPECT_FALSE(rtl::IsCyrillicLetter(c)) << int(c);
    int russian = 0;
    for (int c = 0; c < 256; ++c) russian += rtl::IsRussianLetter(static_cast<unsigned char>(c));
    // 33 letters in two cases; each true result adds 1 to the sum.
    EXPECT_EQ(russian, 66);
    EXPECT_FALSE(rtl::IsRussianLetter(static_cast<unsigned char>(rtl::Ansi("ї")[0])));
}

TEST(RtlShortString, AssignmentCutsAtTheCapacity) {
    rtl::ShortString<9> name = "ИГРОК ПЕРВЫЙ";  // bytes of the UTF-8 literal: cut mid-letter
    // Cyrillic letters take two bytes in UTF-8, so nine bytes hold ИГРО and the first half of К.
    EXPECT_EQ(name.size(), 9u);
    name = rtl::Ansi("ИГРОК ПЕРВЫЙ");
    EXPECT_EQ(name, rtl::Ansi("ИГРОК ПЕР"));
    EXPECT_EQ(name.length(), 9u);
    // Plain char may be signed, and 0xC8 would then compare as -56.
    EXPECT_EQ(static_cast<unsigned char>(name[0]), 0xC8);
    name = std::string("ABC");
    EXPECT_EQ(name.str(), "ABC");
    EXPECT_NE(name, "ABCD");
    EXPECT_EQ(decltype(name)::Capacity, 9u);

    rtl::ShortString<15> wide = "123456789012345";
    rtl::ShortString<8> narrow = wide;
    EXPECT_EQ(narrow, "12345678");
    EXPECT_TRUE(narrow == rtl::ShortString<8>("12345678"));

    rtl::ShortString<4> s;
    EXPECT_TRUE(s.empty());
    s += "ab";
    // Two bytes plus three exceed the capacity of four, so the e is dropped.
    s += "cde";
    EXPECT_EQ(s, "abcd");
    // The source starts one byte into the string that is being overwritten, so the assignment has
    // to cope with overlap.
    s = s.view().substr(1);  // assigning from itself
    EXPECT_EQ(s, "bcd");
    s.resize(4);
    // The length is given explicitly because the byte added by resize is a zero, which would
    // otherwise end the literal.
    EXPECT_EQ(s.str(), std::string("bcd\0", 4));
    s.resize(99);
    EXPECT_EQ(s.size(), 4u);
    const char* none = nullptr;
    // A null C string assigns as an empty one.
    s = none;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(rtl::Cut("Score-1000 ", 4), "Scor");
    EXPECT_EQ(rtl::Cut("ab", 4), "ab");
}

TEST(RtlBytes, FieldsAreLittleEndianAtTheirOffsets) {
    std::uint8_t buf[12] = {};
    // The fields start at odd offsets, so the accessors can't count on aligned addresses.
    rtl::PutU16(buf, 1, 0xBEEF);
    rtl::PutI16(buf, 3, -2);
    rtl::PutU32(buf, 5, 0x11223344u);
    rtl::PutBool(buf, 9, true);
    rtl::PutU8(buf, 10, 0xA0);
    const std::uint8_t expected[12] = {0, 0xEF, 0xBE, 0xFE, 0xFF, 0x44, 0x33, 0x22, 0x11, 1, 0xA0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(buf, buf + 12), std::vector<std::uint8_t>(expected, expected + 12));
    EXPECT_EQ(rtl::GetU16(buf, 1), 0xBEEF);
    EXPECT_EQ(rtl::GetI16(buf, 3), -2);
    EXPECT_EQ(rtl::GetU32(buf, 5), 0x11223344u);
    rtl::PutI32(buf, 5, -100000);
    EXPECT_EQ(rtl::GetI32(buf, 5), -100000);
    buf[9] = 0x7F;  // any non-zero byte reads as true
    EXPECT_TRUE(rtl::GetBool(buf, 9));
    EXPECT_FALSE(rtl::GetBool(buf, 11));
    EXPECT_EQ(rtl::GetU8(buf, 10), 0xA0);
}

TEST(RtlBytes, CountedStringFieldStaysInsideItsBytes) {
    // a 10-byte string[9] field between two guard bytes
    std::uint8_t buf[12];
    std::fill(buf, buf + 12, 0xEE);
    // The length byte goes to 1 and nine characters to 2 through 10; JKL is dropped and the guard
    // at 11 must stay 0xEE.
    rtl::PutShortString(buf, 1, 9, "ABCDEFGHIJKL");
    EXPECT_EQ(buf[1], 9);
    EXPECT_EQ(buf[11], 0xEE);
    EXPECT_EQ(rtl::GetShortString(buf, 1, 9), "ABCDEFGHI");

    rtl::PutShortString(buf, 1, 9, "AB");
    EXPECT_EQ(buf[1], 2);
    for (int i = 4; i <= 10; ++i) EXPECT_EQ(buf[i], 0) << i;  // the rest is zero
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(buf[11], 0xEE);
    EXPECT_EQ(rtl::GetShortString(buf, 1, 9), "AB");

    // a damaged length byte is clamped to the capacity
    buf[1] = 200;
    // The length 200 reads as 9: the two letters and the seven zero bytes after them.
    EXPECT_EQ(rtl::GetShortString(buf, 1, 9), std::string("AB\0\0\0\0\0\0\0", 9));
}

}  // namespace
