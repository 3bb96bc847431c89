/*
 * Pins down the byte layout of the two save records, the range checks on a loaded game, slot file
 * reading and writing, and the short texts stored with a save. Layout tests fill a record, encode
 * it over a buffer of junk bytes and compare single offsets, then decode the bytes and compare
 * records. The check tests start from a valid fixture and change one thing at a time, expecting
 * the error to name the changed field. File tests work in a temporary directory of their own,
 * which is removed after each test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "formats/SaveRecord.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Files.h"
#include "tests/formats/SaveFixtures.h"

using namespace formats;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Encode(const TSaveRecord& r) {
  // The buffer starts as 0xEE so that a byte Write leaves untouched shows up as 0xEE. The tests
  // for zeroed gaps depend on this fill.
  std::vector<std::uint8_t> b(TSaveRecord::Size, 0xEE);
  r.Write(b.data());
  return b;
}

std::string Str(const std::vector<std::uint8_t>& b, std::size_t off) {
  // Texts are stored as a length byte at off followed by the characters, so the text begins at off
  // + 1. The bytes behind the stored length are not looked at here.
  return std::string(reinterpret_cast<const char*>(&b[off + 1]), b[off]);
}

// A record with a distinct value in every field the game stores.
std::unique_ptr<TSaveRecord> Distinct() {
  // Starting from the valid fixture keeps fields not set below at known values, such as the dates
  // and captions that the offset test also reads.
  auto r = fixtures::ValidSave();
  r->GameMode = 1;
  r->Intellect = 3;
  // The two bytes of each clock value differ, so swapped byte order or a neighbouring field read
  // by mistake gives another number.
  r->ClockHours = 0x0102;
  r->ClockMinutes = 0x0304;
  r->ClockSeconds = 0x0506;
  // Index 16 is the last in both directions. Its cell starts at 0x00FA + 2880, the final ten bytes
  // of the board, so a wrong row or column stride misses it.
  r->Board[16][16].Image = 224;
  r->Board[3][5] = {0x81, 0, 0x82, 4, 0x83, 223, 1};
  // Nine characters fill the name field completely, which leaves the score directly behind the
  // last letter.
  r->Players[3].Name = "ABCDEFGHI";
  // 0xBEEF is 48879, above the signed 16-bit maximum of 32767, so the score must be kept unsigned.
  r->Players[3].Score = 0xBEEF;
  r->Players[3].Passes = 4;
  r->Players[3].Portrait = "portrait";
  r->Players[3].Id = 119;
  r->LaidWords[99][3].Word = "\x9F";
  r->LaidWords[99][3].First = 1;
  r->LaidWords[99][3].Last = 2;
  r->LaidWords[99][3].Line = 3;
  r->LaidWords[99][3].Dir = 2;
  r->LaidWords[99][3].Score = 250;
  // A negative value and one above 255 show that both coordinates take two signed bytes each.
  r->Racks[3][6] = {0xA0, -300, 555, 1, 224};
  r->CurrentPlayer = 2;
  r->HintUsed = true;
  r->GamePhase = 13;
  // Neither -70000 nor 123456 fits in 16 bits, so a coordinate stored too narrowly would be
  // caught.
  r->TileStates[224].Left = -70000;
  r->TileStates[224].Top = 123456;
  // 255 is the largest length a single length byte can express, and it puts Tag right after the
  // last character.
  r->TileStates[224].Hint = std::string(255, '\x90');
  r->TileStates[224].Tag = 666;
  r->TileStates[224].Visible = true;
  r->ControlVisible = {false, true, true, false, true, false, true};
  r->Reserved = {1, 2, 3, 4, 5};
  r->HintShowDelay = 0x03E8;
  r->HintsLeft = 11;
  r->HintAllowance = 10;
  return r;
}

}  // namespace

TEST(SaveRecordLayout, FieldsStandAtTheirOffsets) {
  auto r = Distinct();
  auto b = Encode(*r);
  // The size is a literal and not TSaveRecord::Size, so a change of the constant fails here. The
  // tile states end at 0x2E90 + 272 * 225 = 73120, and 16 more bytes of trailing fields make
  // 73136.
  ASSERT_EQ(b.size(), 73136u);

  EXPECT_EQ(Str(b, 0x0000), "07-03-2004");
  EXPECT_EQ(Str(b, 0x000B), "09:05");
  EXPECT_EQ(b[0x0020], r->Description.size());
  EXPECT_EQ(b[0x00B7], 1);
  EXPECT_EQ(b[0x00B8], 3);
  EXPECT_EQ(Str(b, 0x00B9), "Score-300 ");
  EXPECT_EQ(Str(b, 0x00CE), "\x8E");
  EXPECT_EQ(Str(b, 0x00E3), "09:05");
  EXPECT_EQ(Str(b, 0x00EB), "00:12");
  EXPECT_EQ(rtl::GetU16(b.data(), 0x00F4), 0x0102);
  EXPECT_EQ(rtl::GetU16(b.data(), 0x00F6), 0x0304);
  EXPECT_EQ(rtl::GetU16(b.data(), 0x00F8), 0x0506);

  // board cell (x, y) at 0x00FA + 170x + 10y, column first
  const std::size_t cell = 0x00FA + 170 * 3 + 10 * 5;
  // The seven cell values take ten bytes: five single bytes, a gap, the image as two bytes low
  // byte first (223 is DF 00), one byte more and a final gap.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + cell, b.begin() + cell + 10),
            (std::vector<std::uint8_t>{0x81, 0, 0x82, 4, 0x83, 0, 0xDF, 0, 1, 0}));
  EXPECT_EQ(rtl::GetI16(b.data(), 0x00FA + 170 * 16 + 10 * 16 + 6), 224);
  EXPECT_EQ(b[0x00FA + 170 * 8 + 10 * 8], 0x8E);  // О of КОТ at (8, 8)

  // Player entries are 24 bytes, so the fourth begins 72 bytes in. Name takes 10 bytes with its
  // length, the score 2, the passes 1, the portrait 9 and the id 1, which leaves one spare byte at
  // +23.
  const std::size_t p4 = 0x0C44 + 24 * 3;
  EXPECT_EQ(Str(b, p4), "ABCDEFGHI");
  EXPECT_EQ(rtl::GetU16(b.data(), p4 + 10), 0xBEEF);
  EXPECT_EQ(b[p4 + 12], 4);
  EXPECT_EQ(Str(b, p4 + 13), "portrait");
  EXPECT_EQ(b[p4 + 22], 119);
  EXPECT_EQ(Str(b, 0x0C44), "\xC8\xC3\xD0\xCE\xCA");  // ИГРОК

  // laid word (r, p) at 0x0CA4 + 84(r-1) + 21(p-1)
  const std::size_t w = 0x0CA4 + 84 * 99 + 21 * 3;
  EXPECT_EQ(Str(b, w), "\x9F");
  // The word field takes 16 bytes, a length and up to 15 letters. First, Last, Line, Dir and Score
  // follow as one byte each, which makes the 21 bytes of an entry.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + w + 16, b.begin() + w + 21),
            (std::vector<std::uint8_t>{1, 2, 3, 2, 250}));
  EXPECT_EQ(b[0x0CA4 + 20], 12);  // score of player 1's first word

  // rack (p, s) at 0x2D74 + 70(p-1) + 10(s-1)
  const std::size_t t = 0x2D74 + 70 * 3 + 10 * 6;
  EXPECT_EQ(b[t], 0xA0);
  EXPECT_EQ(rtl::GetI16(b.data(), t + 2), -300);
  EXPECT_EQ(rtl::GetI16(b.data(), t + 4), 555);
  EXPECT_EQ(b[t + 6], 1);
  EXPECT_EQ(rtl::GetI16(b.data(), t + 8), 224);

  EXPECT_EQ(b[0x2E8C], 2);
  EXPECT_EQ(b[0x2E8D], 1);
  EXPECT_EQ(b[0x2E8E], 13);

  // tile state k at 0x2E90 + 272(k-1): k = 1 and k = 225
  EXPECT_EQ(rtl::GetI32(b.data(), 0x2E90), 163 + 28 * 7);
  // The literal is split because a hex escape in C++ takes in all hex digits that follow; "\x8A1"
  // would be read as one oversized character.
  EXPECT_EQ(Str(b, 0x2E90 + 8), "\x8A" "1");
  EXPECT_EQ(rtl::GetI32(b.data(), 0x2E90 + 264), -2);
  // The index here is zero-based: 224 is the last of 225 tiles. Within an entry Left is at +0, Top
  // at +4, the hint at +8 with 256 bytes, Tag at +264 and Visible at +268.
  const std::size_t k225 = 0x2E90 + 272 * 224;
  EXPECT_EQ(rtl::GetI32(b.data(), k225), -70000);
  EXPECT_EQ(rtl::GetI32(b.data(), k225 + 4), 123456);
  EXPECT_EQ(Str(b, k225 + 8), std::string(255, '\x90'));
  EXPECT_EQ(rtl::GetI32(b.data(), k225 + 264), 666);
  EXPECT_EQ(b[k225 + 268], 1);

  // Seven visibility flags, one byte each, run straight into the five reserved bytes: 7 + 5 gives
  // the 12 bytes up to 0x11DAC.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 0x11DA0, b.begin() + 0x11DAC),
            (std::vector<std::uint8_t>{0, 1, 1, 0, 1, 0, 1, 1, 2, 3, 4, 5}));
  EXPECT_EQ(rtl::GetU16(b.data(), 0x11DAC), 1000);
  EXPECT_EQ(b[0x11DAE], 11);
  EXPECT_EQ(b[0x11DAF], 10);
}

TEST(SaveRecordLayout, GapsSparesAndTextTailsAreWrittenAsZero) {
  auto r = Distinct();
  // A short text is needed to have a tail at all. With "ab" the length is at 0x0020 and the
  // letters at 0x0021 and 0x0022, so bytes 0x0023 to 0x00B6 must be zero.
  r->Description = "ab";
  auto b = Encode(*r);  // over a buffer filled with 0xEE
  EXPECT_EQ(b[0x00F3], 0);
  EXPECT_EQ(b[0x2E8F], 0);
  // ASSERT stops at the first stray byte, which avoids a failure message for each of the 148
  // bytes.
  for (std::size_t i = 0x0020 + 3; i < 0x0020 + 151; ++i) ASSERT_EQ(b[i], 0) << i;
  const std::size_t cell = 0x00FA + 170 * 3 + 10 * 5;
  EXPECT_EQ(b[cell + 5], 0);
  EXPECT_EQ(b[cell + 9], 0);
  // Rack entries have gaps at +1 and +7, which put the two-byte values at even offsets.
  EXPECT_EQ(b[0x2D74 + 1], 0);
  EXPECT_EQ(b[0x2D74 + 7], 0);
  EXPECT_EQ(b[0x0C44 + 23], 0);
  // Visible is the byte at +268; the three after it pad the entry to 272.
  for (std::size_t i = 269; i < 272; ++i) EXPECT_EQ(b[0x2E90 + i], 0);
}

TEST(SaveRecordLayout, ReadGivesBackEveryWrittenField) {
  auto r = Distinct();
  auto b = Encode(*r);
  auto back = std::make_unique<TSaveRecord>();
  back->Read(b.data());
  // Encoding the decoded record again also covers the fields that have no comparison of their own
  // below, since a field Read lost would change the bytes.
  EXPECT_EQ(Encode(*back), b);
  EXPECT_EQ(back->Board, r->Board);
  EXPECT_EQ(back->Players, r->Players);
  EXPECT_EQ(back->LaidWords, r->LaidWords);
  EXPECT_EQ(back->Racks, r->Racks);
  EXPECT_EQ(back->TileStates, r->TileStates);
  EXPECT_EQ(back->Reserved, r->Reserved);
  EXPECT_EQ(back->HintAllowance, 10);
}

TEST(SaveRecordLayout, TextLengthBeyondCapacityIsClamped) {
  auto b = Encode(*fixtures::ValidSave());
  // Length bytes come from the file and can exceed the field. Without the clamp a name of length
  // 200 would run over the following player entries; it must come back as 9 characters.
  b[0x0C44] = 200;           // player 1's name, string[9]
  b[0x2E90 + 8] = 255;       // a tile hint, string[255]: the whole field
  // Nine is only a little above the capacity of seven, so the limit has to be that of this very
  // field and not a general one.
  b[0x00E3] = 9;             // clock caption, string[7]
  auto r = std::make_unique<TSaveRecord>();
  r->Read(b.data());
  EXPECT_EQ(r->Players[0].Name.size(), 9u);
  EXPECT_EQ(r->TileStates[0].Hint.size(), 255u);
  EXPECT_EQ(r->Clock1Caption.size(), 7u);
}

TEST(OldSaveRecordLayout, FieldsStandAtTheirOffsets) {
  // The argument is expected back as the first of the four word texts, at 0x1C44.
  auto r = fixtures::ValidOldSave("abc(+7)");
  r->OldLaidWords[49][3].Word = "\x85";
  r->OldLaidWords[49][3].Dir = 2;
  r->WordTexts[3] = "p4";
  r->Racks[0][0].Letter = 0x99;
  r->CurrentPlayer = 2;
  r->HintUsed = true;
  r->GamePhase = 14;
  r->TileStates[224].Tag = 42;
  r->ControlVisible[6] = true;
  r->HintShowDelay = 0x0102;
  r->HintsLeft = 7;
  std::vector<std::uint8_t> b(TOldSaveRecord::Size, 0xEE);
  r->Write(b.data());

  EXPECT_EQ(Str(b, 0x0000), "07-03-2004");
  EXPECT_EQ(Str(b, 0x0C44), "\xC8\xC3\xD0\xCE\xCA");
  EXPECT_EQ(Str(b, 0x0CA4), fixtures::Codes("КОТ"));
  EXPECT_EQ(b[0x0CA4 + 16], 7);
  // Old laid words take 20 bytes, not 21, since no score byte follows Dir. Four of them make 80
  // bytes per row, and row 49 is the last of 50.
  EXPECT_EQ(Str(b, 0x0CA4 + 80 * 49 + 20 * 3), "\x85");
  EXPECT_EQ(b[0x0CA4 + 80 * 49 + 20 * 3 + 19], 2);
  EXPECT_EQ(Str(b, 0x1C44), "abc(+7)");
  // Word texts take 256 bytes each. Four of them reach from 0x1C44 to 0x2044, where the racks
  // begin.
  EXPECT_EQ(Str(b, 0x1C44 + 256 * 3), "p4");
  EXPECT_EQ(b[0x2044], 0x99);
  EXPECT_EQ(b[0x215C], 2);
  EXPECT_EQ(b[0x215D], 1);
  EXPECT_EQ(b[0x215E], 14);
  EXPECT_EQ(rtl::GetI32(b.data(), 0x2160 + 272 * 224 + 264), 42);
  EXPECT_EQ(b[0x11070 + 6], 1);
  // The block between the visibility flags and the hint delay has to be written as zeros; the 0xEE
  // fill would show a byte that was skipped.
  for (std::size_t i = 0x11077; i < 0x111AA; ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(rtl::GetU16(b.data(), 0x111AA), 0x0102);
  EXPECT_EQ(b[0x111AC], 7);

  auto back = std::make_unique<TOldSaveRecord>();
  back->Read(b.data());
  EXPECT_EQ(back->OldLaidWords, r->OldLaidWords);
  EXPECT_EQ(back->WordTexts[0], std::string_view("abc(+7)"));
  EXPECT_EQ(back->WordTexts[3], std::string_view("p4"));
  EXPECT_EQ(back->TileStates, r->TileStates);
  EXPECT_EQ(back->HintsLeft, 7);
}

// ---- range checks ----------------------------------------------------------

TEST(CheckSaveRecord, AcceptsAGameAsTheGameSavesIt) {
  auto r = fixtures::ValidSave();
  // The unchanged fixture must pass first. Otherwise a failure after the edits below could not be
  // put down to them.
  EXPECT_NO_THROW(CheckSaveRecord(*r));
  // the extremes of every checked range
  r->Board[1][1].Image = 224;
  r->Board[2][2].BagLetter = 0xA0;
  r->Players[1].Id = 119;
  r->Players[2].Id = 1;
  r->LaidWords[5][1] = {std::string(15, '\x9F'), 1, 15, 15, 2, 255};
  r->Racks[1][0].Letter = formats::kNoLetter;
  r->TileStates[10].Tag = 666;
  r->TileStates[10].Hint = "\xA0";
  r->TileStates[11].Tag = -1;
  r->TileStates[11].Hint = "";  // face down: the hint is not used
  // A tag of 2 raised by 666 is accepted too, so a game saved while a word is highlighted can be
  // loaded.
  r->TileStates[12].Tag = 2 + 666;
  r->LaidWords[6][0].Dir = 7;  // a free row (empty word) is never read
  r->HintsLeft = 11;
  r->HintAllowance = 11;
  r->GamePhase = 14;
  // a carried tile partly over the window's edges
  r->TileStates[13].Left = -23;
  // The limits are exact: a Left of 799 passes while 800 is refused in the table below, and a Top
  // of -23 passes while -24 is refused.
  r->TileStates[13].Top = 575;
  r->TileStates[14].Left = 799;
  r->TileStates[14].Top = -23;
  // face-down letters on cells whose face-down tiles stand there
  r->Board[3][2].BagLetter = 0x85;
  // Face-down tiles are numbered along the rows: cell (x, y) belongs to tile 15 * (y - 1) + (x -
  // 1), so (3, 2) is tile 17 and (15, 14) is tile 209.
  r->Board[15][14].BagLetter = 0xA0;
  EXPECT_NO_THROW(CheckSaveRecord(*r));
}

// One way to spoil a valid record. field is the exact name the error must report, and apply is a
// plain function pointer, which lambdas without captures convert to.
struct Corruption {
  const char* field;
  void (*apply)(TSaveRecord&);
};

// GoogleTest finds this by argument-dependent lookup and prints the field name in place of the raw
// bytes of the struct.
void PrintTo(const Corruption& c, std::ostream* os) { *os << c.field; }

class CheckSaveRecordRejects : public ::testing::TestWithParam<Corruption> {};

TEST_P(CheckSaveRecordRejects, NamesTheField) {
  auto r = fixtures::ValidSave();
  // The record is built anew for each case, so the one change made here is the only reason for a
  // refusal.
  GetParam().apply(*r);
  try {
    CheckSaveRecord(*r);
    // FAIL returns from the test body and is reached only if the check accepted the record. An
    // exception of another type is not caught below and fails the test as well.
    FAIL() << "accepted a bad " << GetParam().field;
  } catch (const ESaveRecordError& e) {
    EXPECT_EQ(e.Field(), GetParam().field);
  }
}

// Many values lie just outside an accepted limit: image 225 against 224, HintsLeft 12 against 11,
// player id 120 against 119. Fields with limits on both sides, such as GamePhase and Image, appear
// twice.
INSTANTIATE_TEST_SUITE_P(
    Values, CheckSaveRecordRejects,
    ::testing::Values(
        Corruption{"GameMode", [](TSaveRecord& r) { r.GameMode = 2; }},
        Corruption{"Intellect", [](TSaveRecord& r) { r.Intellect = 0; }},
        Corruption{"CurrentPlayer", [](TSaveRecord& r) { r.CurrentPlayer = 3; }},
        Corruption{"CurrentPlayer", [](TSaveRecord& r) { r.CurrentPlayer = 0; }},
        Corruption{"GamePhase", [](TSaveRecord& r) { r.GamePhase = 11; }},
        Corruption{"GamePhase", [](TSaveRecord& r) { r.GamePhase = 15; }},
        Corruption{"HintsLeft", [](TSaveRecord& r) { r.HintsLeft = 12; }},
        Corruption{"HintAllowance", [](TSaveRecord& r) { r.HintAllowance = 4; }},
        Corruption{"Board[8][8].Letter", [](TSaveRecord& r) { r.Board[8][8].Letter = 0x7F; }},
        Corruption{"Board[0][16].WorkLetter", [](TSaveRecord& r) { r.Board[0][16].WorkLetter = 0xA1; }},
        Corruption{"Board[15][1].BagLetter", [](TSaveRecord& r) { r.Board[15][1].BagLetter = 0; }},
        Corruption{"Board[1][2].Bonus", [](TSaveRecord& r) { r.Board[1][2].Bonus = 7; }},
        Corruption{"Board[4][4].Image", [](TSaveRecord& r) { r.Board[4][4].Image = 225; }},
        Corruption{"Board[4][5].Image", [](TSaveRecord& r) { r.Board[4][5].Image = -2; }},
        Corruption{"Players[0].Id", [](TSaveRecord& r) { r.Players[0].Id = 2; }},
        Corruption{"Players[1].Id", [](TSaveRecord& r) { r.Players[1].Id = 120; }},
        Corruption{"LaidWords[0][0].Word", [](TSaveRecord& r) { r.LaidWords[0][0].Word = "K"; }},
        Corruption{"LaidWords[0][0].Dir", [](TSaveRecord& r) { r.LaidWords[0][0].Dir = 0; }},
        Corruption{"LaidWords[0][0].First/Last", [](TSaveRecord& r) { r.LaidWords[0][0].Last = 16; }},
        Corruption{"LaidWords[0][0].First/Last", [](TSaveRecord& r) { r.LaidWords[0][0].First = 10; }},
        Corruption{"LaidWords[0][0].Line", [](TSaveRecord& r) { r.LaidWords[0][0].Line = 0; }},
        Corruption{"Racks[1][6].Letter", [](TSaveRecord& r) { r.Racks[1][6].Letter = '*'; }},
        Corruption{"Racks[0][0].Image", [](TSaveRecord& r) { r.Racks[0][0].Image = 300; }},
        Corruption{"TileStates[1].Hint", [](TSaveRecord& r) { r.TileStates[1].Hint = ""; }},
        Corruption{"TileStates[2].Hint", [](TSaveRecord& r) { r.TileStates[2].Hint = "\x8A" "3"; }},
        Corruption{"TileStates[50].Hint",
                   [](TSaveRecord& r) {
                     // The hint of a face-down tile is not used, so the tag is set to 1 first to
                     // make the bad hint count.
                     r.TileStates[50].Tag = 1;
                     r.TileStates[50].Hint = "A";
                   }},
        // a tile picture outside the window that is seen or in play: on the
        // board, shown on the face-down field, in a rack, carried
        Corruption{"TileStates[0].Left/Top", [](TSaveRecord& r) { r.TileStates[0].Left = 2147483000; }},
        Corruption{"TileStates[3].Left/Top",
                   [](TSaveRecord& r) {
                     r.TileStates[3].Top = -2147483000;
                     // Making the tile visible is what brings its place under the check; a hidden
                     // face-down tile may lie elsewhere.
                     r.TileStates[3].Visible = true;
                   }},
        Corruption{"TileStates[224].Left/Top",
                   [](TSaveRecord& r) {
                     r.TileStates[224].Left = 800;
                     r.TileStates[224].Tag = 2;
                   }},
        Corruption{"TileStates[7].Left/Top",
                   [](TSaveRecord& r) {
                     r.TileStates[7].Top = -24;
                     r.TileStates[7].Tag = 0;
                   }},
        // a face-down letter whose tile is not on its cell (moved off the
        // screen, hidden): no draw could ever take it
        Corruption{"Board[3][2].BagLetter",
                   [](TSaveRecord& r) {
                     r.Board[3][2].BagLetter = 0x85;
                     // The same letter on the same cell is accepted in the test above. Only moving
                     // tile 17 away makes it wrong, yet the error names the board cell, not the
                     // tile.
                     r.TileStates[17].Left = -500;
                   }},
        Corruption{"Board[1][1].BagLetter", [](TSaveRecord& r) { r.Board[1][1].BagLetter = 0xA0; }}),
    [](const ::testing::TestParamInfo<Corruption>& p) {
      // Test names may hold only letters, digits and underscores, so brackets, dots and slashes
      // are dropped: "Board[8][8].Letter" becomes Board88Letter_8.
      std::string name;
      for (const char* c = p.param.field; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      // The index keeps names unique where a field occurs more than once, as CurrentPlayer does.
      return name + "_" + std::to_string(p.index);
    });

// ---- slot files -------------------------------------------------------------

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/formats-test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& b) {
    // The stream is a temporary, destroyed at the end of the statement. That flushes and closes
    // the file before a test reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  fs::path dir_;
};

TEST_F(SaveFileTest, WrittenSlotReadsBackAndReplacesAnOldFile) {
  const std::string name = Path("save0.002");
  // The slot already holds a shorter file of other content, so the size and the values read later
  // show that it was replaced as a whole.
  WriteBytes(name, std::vector<std::uint8_t>(TOldSaveRecord::Size, 7));
  auto r = Distinct();
  // The reader takes only tile places inside the window.
  r->TileStates[224].Left = -20;
  r->TileStates[224].Top = 570;
  WriteSaveFile(name, *r);
  EXPECT_EQ(fs::file_size(name), 73136u);
  // One directory entry means that no temporary or backup file stays beside the slot after
  // writing.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no leftovers
  TSaveRecord back = ReadSaveFile(name);
  EXPECT_EQ(back.TileStates, r->TileStates);
  EXPECT_EQ(back.LaidWords, r->LaidWords);
  EXPECT_EQ(back.Reserved, r->Reserved);
}

TEST_F(SaveFileTest, LongerFileIsReadShorterOrBadOneFails) {
  auto good = Encode(*fixtures::ValidSave());

  auto longer = good;
  longer.resize(TSaveRecord::Size + 100, 0xAB);
  WriteBytes(Path("long"), longer);
  // HintAllowance is the last byte of the record, at 0x11DAF, so a correct value shows the whole
  // record was taken and the 100 extra bytes were ignored.
  EXPECT_EQ(ReadSaveFile(Path("long")).HintAllowance, 5);

  // A file cut to the size of the old record is too short for the new one. It gives the same file
  // error as a missing file, not a range error.
  WriteBytes(Path("old"), std::vector<std::uint8_t>(good.begin(), good.begin() + TOldSaveRecord::Size));
  EXPECT_THROW(ReadSaveFile(Path("old")), rtl::EInOutError);
  EXPECT_THROW(ReadSaveFile(Path("missing")), rtl::EInOutError);

  auto bad = good;
  rtl::PutI16(bad.data(), 0x00FA + 170 * 8 + 10 * 8 + 6, 4000);  // tile index of cell (8, 8)
  WriteBytes(Path("bad"), bad);
  EXPECT_THROW(ReadSaveFile(Path("bad")), ESaveRecordError);
}

// ---- names and texts ----------------------------------------------------------

TEST(SaveTexts, FileNames) {
  // The first number is written without padding and the second as a three-digit extension.
  EXPECT_EQ(SaveFileName(0, 1), "save0.001");
  EXPECT_EQ(SaveFileName(0, 2), "save0.002");
  EXPECT_EQ(SaveFileName(1, 3), "save1.003");
  EXPECT_EQ(SaveFileName(105, 3), "save105.003");
}

TEST(SaveTexts, DateAndTime) {
  // Day and month are padded to two digits, which keeps the text at ten characters for a
  // four-digit year.
  EXPECT_EQ(SaveDateText(7, 3, 2004), "07-03-2004");
  EXPECT_EQ(SaveDateText(31, 12, 1999), "31-12-1999");
  EXPECT_EQ(SaveDateText(10, 10, 2010), "10-10-2010");
  EXPECT_EQ(SaveTimeText(9, 5), "09:05");
  EXPECT_EQ(SaveTimeText(0, 0), "00:00");
  EXPECT_EQ(SaveTimeText(23, 59), "23:59");
}

TEST(SaveTexts, DescriptionStagesAndCut) {
  TPlayer a, b;
  a.Name = rtl::Ansi("ИГРОК");
  a.Score = 125;
  b.Name = rtl::Ansi("КОМПЬЮТЕР");
  b.Score = 98;
  // The stage texts follow the score line, each after a carriage return alone, with no line feed.
  EXPECT_EQ(SaveDescription(a, b, "one", "two", "three"),
            rtl::Ansi("ИГРОК vs КОМПЬЮТЕР  Счет: 125 : 98\rone\rtwo\rthree"));

  // nine-letter names and four-digit scores fit; long lines are cut at 150
  a.Name = rtl::Ansi("АБВГДЕЖЗИ");
  a.Score = 9999;
  b.Score = 1000;
  const std::string head = rtl::Ansi("АБВГДЕЖЗИ vs КОМПЬЮТЕР  Счет: 9999 : 1000\r");
  std::string d = SaveDescription(a, b, std::string(60, 'x'), std::string(60, 'y'), "zzz");
  // The first line takes 42 characters with its carriage return and the first text 61 with its
  // own, so 47 of the 60 y remain: 42 + 61 + 47 = 150. The third text is lost entirely.
  ASSERT_EQ(d.size(), 150u);
  EXPECT_EQ(d.substr(0, head.size()), head);
  EXPECT_EQ(d.substr(head.size(), 61), std::string(60, 'x') + "\r");
  EXPECT_EQ(d.substr(head.size() + 61), std::string(150 - head.size() - 61, 'y'));
  // the cut result fits the record field whole
  TSaveRecord r;
  r.Description = d;
  EXPECT_EQ(r.Description.view(), d);
}

TEST(SaveTexts, ClockCaptionIsCutToSeven) {
  EXPECT_EQ(ClockCaptionText("12:34"), "12:34");
  EXPECT_EQ(ClockCaptionText("1234567"), "1234567");
  // Eight characters lose the last one, which matches the seven that the caption field of the
  // record can hold.
  EXPECT_EQ(ClockCaptionText("12:34:56"), "12:34:5");
}
