/*
 * Loads, checks, converts and stores saved games in two fixed binary layouts that share their head
 * and differ after the players. ReadSaveFile decodes the bytes into a TSaveRecord and then runs
 * CheckSaveRecord, since decoding itself accepts any values. ConvertOldSaveRecord builds a current
 * record from an earlier one, applies the same check and only then fills in the word scores from
 * text. The offset constants serve both Read and Write, so a changed offset moves a field in both
 * directions. Small helpers at the end build the file names and texts that go with a save.
 */
#include "formats/SaveRecord.h"

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "formats/FieldIo.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"

namespace formats {

using detail::GetString;
using detail::PutString;

namespace {

// Offsets shared by both layouts (everything up to the players).
constexpr std::size_t kSaveDate = 0x0000;
constexpr std::size_t kSaveTime = 0x000B;
// The count byte and 150 characters run from 0x20 to 0xB6, right up to GameMode. SaveDescription
// cuts its text to the same 150.
constexpr std::size_t kDescription = 0x0020;
constexpr std::size_t kGameMode = 0x00B7;
constexpr std::size_t kIntellect = 0x00B8;
constexpr std::size_t kGameLimit = 0x00B9;
constexpr std::size_t kWordStock = 0x00CE;
// The two captions start 8 bytes apart, a count byte and 7 characters, the length ClockCaptionText
// cuts to.
constexpr std::size_t kClock1Caption = 0x00E3;
constexpr std::size_t kClock2Caption = 0x00EB;
constexpr std::size_t kClockHours = 0x00F4;
constexpr std::size_t kClockMinutes = 0x00F6;
constexpr std::size_t kClockSeconds = 0x00F8;
constexpr std::size_t kBoard = 0x00FA;
// The board before it takes 17 * 17 * 10 = 2890 bytes, and 0xFA + 2890 is 0x0C44.
constexpr std::size_t kPlayers = 0x0C44;

// The current layout after the players.
constexpr std::size_t kLaidWords = 0x0CA4;
// The 8400 bytes between the laid words and the racks have room for 100 rows of 84 bytes.
constexpr std::size_t kRacks = 0x2D74;
constexpr std::size_t kCurrentPlayer = 0x2E8C;
constexpr std::size_t kHintUsed = 0x2E8D;
constexpr std::size_t kGamePhase = 0x2E8E;
constexpr std::size_t kTileStates = 0x2E90;
constexpr std::size_t kControlVisible = 0x11DA0;
constexpr std::size_t kReserved = 0x11DA7;
constexpr std::size_t kHintShowDelay = 0x11DAC;
constexpr std::size_t kHintsLeft = 0x11DAE;
constexpr std::size_t kHintAllowance = 0x11DAF;

// The earlier layout after the players.
constexpr std::size_t kOldLaidWords = 0x0CA4;
// The 4000 bytes before this offset have room for 50 rows of 80 bytes, half as many rows as the
// current layout has room for.
constexpr std::size_t kOldWordTexts = 0x1C44;
constexpr std::size_t kOldRacks = 0x2044;
constexpr std::size_t kOldCurrentPlayer = 0x215C;
constexpr std::size_t kOldHintUsed = 0x215D;
constexpr std::size_t kOldGamePhase = 0x215E;
constexpr std::size_t kOldTileStates = 0x2160;
constexpr std::size_t kOldControlVisible = 0x11070;
constexpr std::size_t kOldHintShowDelay = 0x111AA;
constexpr std::size_t kOldHintsLeft = 0x111AC;

// These checks tie the offsets to the record sizes at compile time. A resized TImageState or a
// shifted tail stops the build instead of silently misplacing fields in existing saves.
static_assert(kHintAllowance + 1 == TSaveRecord::Size);
static_assert(kTileStates + kTileImages * TImageState::Size == kControlVisible);
static_assert(kOldTileStates + kTileImages * TImageState::Size == kOldControlVisible);
static_assert(kOldHintsLeft + 4 == TOldSaveRecord::Size);

// The fields both layouts hold at the same offsets.
void ReadHead(TSaveHead& r, const std::uint8_t* buf) {
  GetString(buf, kSaveDate, r.SaveDate);
  GetString(buf, kSaveTime, r.SaveTime);
  GetString(buf, kDescription, r.Description);
  r.GameMode = buf[kGameMode];
  r.Intellect = buf[kIntellect];
  GetString(buf, kGameLimit, r.GameLimit);
  GetString(buf, kWordStock, r.WordStock);
  GetString(buf, kClock1Caption, r.Clock1Caption);
  GetString(buf, kClock2Caption, r.Clock2Caption);
  r.ClockHours = rtl::GetU16(buf, kClockHours);
  r.ClockMinutes = rtl::GetU16(buf, kClockMinutes);
  r.ClockSeconds = rtl::GetU16(buf, kClockSeconds);
  // x is the outer index, so the 17 cells of one x lie together in 170 bytes. Board[2][3] starts
  // at 250 + 340 + 30 = 620.
  for (int x = 0; x < kBoardSide; ++x)
    for (int y = 0; y < kBoardSide; ++y)
      r.Board[x][y].Read(buf + kBoard + 170 * x + 10 * y);
  for (int p = 0; p < kPlayerSlots; ++p) r.Players[p].Read(buf + kPlayers + TPlayer::Size * p);
}

// Clears nothing between the fields it stores, so the caller must zero the whole buffer first, as
// both Write methods do.
void WriteHead(const TSaveHead& r, std::uint8_t* buf) {
  PutString(buf, kSaveDate, r.SaveDate);
  PutString(buf, kSaveTime, r.SaveTime);
  PutString(buf, kDescription, r.Description);
  buf[kGameMode] = r.GameMode;
  buf[kIntellect] = r.Intellect;
  PutString(buf, kGameLimit, r.GameLimit);
  PutString(buf, kWordStock, r.WordStock);
  PutString(buf, kClock1Caption, r.Clock1Caption);
  PutString(buf, kClock2Caption, r.Clock2Caption);
  rtl::PutU16(buf, kClockHours, r.ClockHours);
  rtl::PutU16(buf, kClockMinutes, r.ClockMinutes);
  rtl::PutU16(buf, kClockSeconds, r.ClockSeconds);
  for (int x = 0; x < kBoardSide; ++x)
    for (int y = 0; y < kBoardSide; ++y)
      r.Board[x][y].Write(buf + kBoard + 170 * x + 10 * y);
  for (int p = 0; p < kPlayerSlots; ++p) r.Players[p].Write(buf + kPlayers + TPlayer::Size * p);
}

// buf points at the start of the rack table, not of the record, which lets both layouts share this
// helper. A player's rack takes 70 bytes, seven slots of 10.
void ReadRacks(RackTable& racks, const std::uint8_t* buf) {
  for (int p = 0; p < kPlayerSlots; ++p)
    for (int s = 0; s < kRackSlots; ++s) racks[p][s].Read(buf + 70 * p + 10 * s);
}

void WriteRacks(const RackTable& racks, std::uint8_t* buf) {
  for (int p = 0; p < kPlayerSlots; ++p)
    for (int s = 0; s < kRackSlots; ++s) racks[p][s].Write(buf + 70 * p + 10 * s);
}

// Like the racks, the tile table is addressed from its own start; the two layouts keep it at
// different offsets but in the same form.
void ReadTiles(TileStateTable& tiles, const std::uint8_t* buf) {
  for (int k = 0; k < kTileImages; ++k) tiles[k].Read(buf + TImageState::Size * k);
}

void WriteTiles(const TileStateTable& tiles, std::uint8_t* buf) {
  for (int k = 0; k < kTileImages; ++k) tiles[k].Write(buf + TImageState::Size * k);
}

void ReadControls(std::array<bool, kControlCount>& controls, const std::uint8_t* buf) {
  for (int i = 0; i < kControlCount; ++i) controls[i] = rtl::GetBool(buf, i);
}

void WriteControls(const std::array<bool, kControlCount>& controls, std::uint8_t* buf) {
  for (int i = 0; i < kControlCount; ++i) rtl::PutBool(buf, i, controls[i]);
}

}  // namespace

// buf must hold Size bytes. The values are taken as they come, so CheckSaveRecord has to run
// before any of them is relied on as an index or a letter.
void TSaveRecord::Read(const std::uint8_t* buf) {
  ReadHead(*this, buf);
  // One row holds a word for each player slot side by side: 84 = 4 * 21. Row 1, slot 2 starts at
  // 84 + 42 = 126 from the table.
  for (int r = 0; r < kLaidWordRows; ++r)
    for (int p = 0; p < kPlayerSlots; ++p)
      LaidWords[r][p].Read(buf + kLaidWords + 84 * r + TLaidWord::Size * p);
  ReadRacks(Racks, buf + kRacks);
  CurrentPlayer = buf[kCurrentPlayer];
  HintUsed = rtl::GetBool(buf, kHintUsed);
  GamePhase = buf[kGamePhase];
  ReadTiles(TileStates, buf + kTileStates);
  ReadControls(ControlVisible, buf + kControlVisible);
  // These bytes are copied unread here and put back by Write, so loading and saving again
  // preserves them.
  std::memcpy(Reserved.data(), buf + kReserved, Reserved.size());
  HintShowDelay = rtl::GetU16(buf, kHintShowDelay);
  HintsLeft = buf[kHintsLeft];
  HintAllowance = buf[kHintAllowance];
}

void TSaveRecord::Write(std::uint8_t* buf) const {
  // Must come before every other store. It gives the bytes between fields, such as 0x2E8F, a fixed
  // zero value.
  std::memset(buf, 0, Size);
  WriteHead(*this, buf);
  for (int r = 0; r < kLaidWordRows; ++r)
    for (int p = 0; p < kPlayerSlots; ++p)
      LaidWords[r][p].Write(buf + kLaidWords + 84 * r + TLaidWord::Size * p);
  WriteRacks(Racks, buf + kRacks);
  buf[kCurrentPlayer] = CurrentPlayer;
  rtl::PutBool(buf, kHintUsed, HintUsed);
  buf[kGamePhase] = GamePhase;
  WriteTiles(TileStates, buf + kTileStates);
  WriteControls(ControlVisible, buf + kControlVisible);
  std::memcpy(buf + kReserved, Reserved.data(), Reserved.size());
  rtl::PutU16(buf, kHintShowDelay, HintShowDelay);
  buf[kHintsLeft] = HintsLeft;
  buf[kHintAllowance] = HintAllowance;
}

void TOldSaveRecord::Read(const std::uint8_t* buf) {
  ReadHead(*this, buf);
  // The rows are 80 bytes here, 4 * 20, because a TOldLaidWord has no score byte. The scores sit
  // in the word texts read next, one counted string of up to 255 characters per player slot.
  for (int r = 0; r < kOldLaidWordRows; ++r)
    for (int p = 0; p < kPlayerSlots; ++p)
      OldLaidWords[r][p].Read(buf + kOldLaidWords + 80 * r + TOldLaidWord::Size * p);
  for (int p = 0; p < kPlayerSlots; ++p) GetString(buf, kOldWordTexts + 256 * p, WordTexts[p]);
  ReadRacks(Racks, buf + kOldRacks);
  CurrentPlayer = buf[kOldCurrentPlayer];
  HintUsed = rtl::GetBool(buf, kOldHintUsed);
  GamePhase = buf[kOldGamePhase];
  ReadTiles(TileStates, buf + kOldTileStates);
  ReadControls(ControlVisible, buf + kOldControlVisible);
  HintShowDelay = rtl::GetU16(buf, kOldHintShowDelay);
  HintsLeft = buf[kOldHintsLeft];
}

void TOldSaveRecord::Write(std::uint8_t* buf) const {
  // Bytes of this layout that have no field, among them the stretch before the hint delay, are not
  // kept by Read and so come out as zero.
  std::memset(buf, 0, Size);
  WriteHead(*this, buf);
  for (int r = 0; r < kOldLaidWordRows; ++r)
    for (int p = 0; p < kPlayerSlots; ++p)
      OldLaidWords[r][p].Write(buf + kOldLaidWords + 80 * r + TOldLaidWord::Size * p);
  for (int p = 0; p < kPlayerSlots; ++p) PutString(buf, kOldWordTexts + 256 * p, WordTexts[p]);
  WriteRacks(Racks, buf + kOldRacks);
  buf[kOldCurrentPlayer] = CurrentPlayer;
  rtl::PutBool(buf, kOldHintUsed, HintUsed);
  buf[kOldGamePhase] = GamePhase;
  WriteTiles(TileStates, buf + kOldTileStates);
  WriteControls(ControlVisible, buf + kOldControlVisible);
  rtl::PutU16(buf, kOldHintShowDelay, HintShowDelay);
  buf[kOldHintsLeft] = HintsLeft;
}

// ---- range checks -------------------------------------------------------

ESaveRecordError::ESaveRecordError(const std::string& field, const std::string& file)
    : std::runtime_error(rtl::DamagedFileText("прочитать", file.empty() ? rtl::Ansi("сохраненной игры") : file)),
      field_(field) {}

namespace {

// The star code 0xA0 directly follows the last letter 0x9F, so one range covers the letters and
// the star.
bool IsTileLetter(std::uint8_t c) { return c >= kFirstLetter && c <= kStarLetter; }
bool IsLetterOrBlank(std::uint8_t c) { return c == kNoLetter || IsTileLetter(c); }
bool IsImageIndex(std::int16_t i) { return i >= -1 && i < kTileImages; }
// The same values stand in AllowanceForHintsLeft. A value added only there would make converted
// records fail this test.
bool IsAllowance(std::uint8_t v) { return v == 0 || v == 3 || v == 5 || v == 7 || v == 10 || v == 11; }

std::string Cell(const char* table, int a, int b, const char* field) {
  return std::string(table) + "[" + std::to_string(a) + "][" + std::to_string(b) + "]." + field;
}

// Throws without a file name, as the checks know only the record; ReadSaveFile catches the error
// and adds the name.
void Require(bool ok, const std::string& field) {
  if (!ok) throw ESaveRecordError(field);
}

// Positions 0 and 16 are the border ring, where no word can lie.
bool IsBoardPos(std::uint8_t v) { return v >= 1 && v <= 15; }

// Every tile picture that is seen or in play lies inside the main window's
// client area (800 by 576): on the board, a rack or the face-down field, or
// carried at the mouse, which may take it partly over an edge. One placed
// anywhere else would be restored where nobody sees or reaches it. A hidden
// face-down tile may lie anywhere, as the earlier layout kept the tiles out
// of play: nobody sees or reaches it there either.
constexpr std::int32_t kClientWidth = 800, kClientHeight = 576, kTileSide = 24;
// A board cell's tile picture stands at (163 + 28x, 35 + 28y).
constexpr std::int32_t kCellLeft0 = 163, kCellTop0 = 35, kCellPitch = 28;
// The bounds are strict so that at least one pixel of the 24 pixel tile shows: left = -23 passes
// and -24 fails, 799 passes and 800 fails.
bool IsTilePlace(std::int32_t left, std::int32_t top) {
  return left > -kTileSide && left < kClientWidth && top > -kTileSide && top < kClientHeight;
}

}  // namespace

// Stops at the first bad field and names it in the exception. The order matters little for single
// fields, but the last step compares the board with the tile pictures and relies on no earlier
// step having changed anything, as the record is const.
void CheckSaveRecord(const TSaveRecord& r) {
  Require(r.GameMode <= 1, "GameMode");
  Require(r.Intellect >= 1 && r.Intellect <= 3, "Intellect");
  Require(r.CurrentPlayer == 1 || r.CurrentPlayer == 2, "CurrentPlayer");
  Require(r.GamePhase >= 12 && r.GamePhase <= 14, "GamePhase");
  // 11 is also the largest allowance that IsAllowance accepts.
  Require(r.HintsLeft <= 11, "HintsLeft");
  Require(IsAllowance(r.HintAllowance), "HintAllowance");

  for (int x = 0; x < kBoardSide; ++x) {
    for (int y = 0; y < kBoardSide; ++y) {
      const TBoardCell& c = r.Board[x][y];
      Require(IsLetterOrBlank(c.Letter), Cell("Board", x, y, "Letter"));
      Require(IsLetterOrBlank(c.WorkLetter), Cell("Board", x, y, "WorkLetter"));
      Require(IsLetterOrBlank(c.BagLetter), Cell("Board", x, y, "BagLetter"));
      Require(c.Bonus <= 6, Cell("Board", x, y, "Bonus"));
      Require(IsImageIndex(c.Image), Cell("Board", x, y, "Image"));
    }
  }

  for (int p = 0; p < kPlayerSlots; ++p) {
    std::uint8_t id = r.Players[p].Id;
    // Accepts 0, 1 and 100 to 119; the id also becomes part of the file name in SaveFileName.
    Require(id <= 1 || (id >= 100 && id < 120), "Players[" + std::to_string(p) + "].Id");
  }

  for (int row = 0; row < kLaidWordRows; ++row) {
    for (int p = 0; p < kPlayerSlots; ++p) {
      const TLaidWord& w = r.LaidWords[row][p];
      if (w.Word.empty()) continue;  // free rows are never read
      for (std::size_t i = 0; i < w.Word.size(); ++i)
        Require(IsTileLetter(static_cast<std::uint8_t>(w.Word[i])), Cell("LaidWords", row, p, "Word"));
      Require(w.Dir == 1 || w.Dir == 2, Cell("LaidWords", row, p, "Dir"));
      // Both ends are inclusive positions along the line, so a word from 3 to 7 passes and one
      // from 7 to 3 does not.
      Require(IsBoardPos(w.First) && IsBoardPos(w.Last) && w.First <= w.Last,
              Cell("LaidWords", row, p, "First/Last"));
      Require(IsBoardPos(w.Line), Cell("LaidWords", row, p, "Line"));
    }
  }

  for (int p = 0; p < kPlayerSlots; ++p) {
    for (int s = 0; s < kRackSlots; ++s) {
      const TRackTile& t = r.Racks[p][s];
      Require(IsLetterOrBlank(t.Letter), Cell("Racks", p, s, "Letter"));
      Require(IsImageIndex(t.Image), Cell("Racks", p, s, "Image"));
    }
  }

  // A tile that is not face down takes its picture from the letter its hint
  // starts with; a committed one also from the owner digit that follows.
  for (int k = 0; k < kTileImages; ++k) {
    // Tag selects the rules: -1 is a face-down tile whose hint is not looked at, -2 a committed
    // tile, and 0 or more a tile that needs a letter but no owner digit.
    const TImageState& t = r.TileStates[k];
    std::string field = "TileStates[" + std::to_string(k) + "].Hint";
    if (t.Tag == -2 || t.Tag >= 0)
      Require(!t.Hint.empty() && IsTileLetter(static_cast<std::uint8_t>(t.Hint[0])), field);
    // The length is tested first so that Hint[1] is read only when it exists.
    if (t.Tag == -2) Require(t.Hint.size() >= 2 && (t.Hint[1] == '1' || t.Hint[1] == '2'), field);
    // Only a tile that is both face down and hidden escapes the position test; a visible face-down
    // one must lie in the window.
    const bool outOfPlay = t.Tag == -1 && !t.Visible;
    Require(outOfPlay || IsTilePlace(t.Left, t.Top), "TileStates[" + std::to_string(k) + "].Left/Top");
  }

  // A face-down letter is drawn through the face-down tile that stands on its
  // cell: a cell holding one with no such tile there would never give it up,
  // and a draw would wait for it for ever.
  std::set<std::pair<std::int32_t, std::int32_t>> faceDown;
  // Hidden face-down tiles are collected too, so a hidden one standing on the cell satisfies the
  // test below.
  for (const TImageState& t : r.TileStates)
    if (t.Tag == -1) faceDown.insert({t.Left, t.Top});
  // Positions must match exactly, not just overlap. Cell 1, 1 needs a tile at 191, 63 and cell 15,
  // 15 one at 583, 455.
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y)
      if (r.Board[x][y].BagLetter != kNoLetter)
        Require(faceDown.count({kCellLeft0 + kCellPitch * x, kCellTop0 + kCellPitch * y}) > 0,
                Cell("Board", x, y, "BagLetter"));
}

// ---- conversion of the earlier layout -----------------------------------

std::array<std::uint8_t, kOldLaidWordRows> ParseWordScores(std::string_view text) {
  // Each pass takes the number between the next "+" and the next ")" and drops the text up to that
  // ")". For "a+12)b+ 7)c" the scores are 12, 7 and then zeros. Entries beyond kOldLaidWordRows
  // are not looked at.
  std::array<std::uint8_t, kOldLaidWordRows> scores{};
  for (auto& score : scores) {
    std::size_t close = text.find(')');
    // With no ")" left the text no longer changes, so this and all later rows get 0. A text that
    // ends early is therefore not an error.
    if (close == std::string_view::npos) {
      score = 0;
      continue;
    }
    std::size_t plus = text.find('+');
    // A "+" behind the ")" belongs to a later entry; using it would give the length below a
    // wrapped value.
    if (plus == std::string_view::npos || plus > close)
      throw EScoreTextError("a \")\" without a \"+\" before it");
    std::string_view piece = text.substr(plus + 1, close - plus - 1);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    if (piece.empty()) throw EScoreTextError("no number between \"+\" and \")\"");
    unsigned value = 0;
    for (char c : piece) {
      // Only leading spaces were dropped, so "12 " fails here, as does "2+3" from a text like
      // "1+2+3)".
      if (c < '0' || c > '9') throw EScoreTextError("not a number: " + std::string(piece));
      value = value * 10 + static_cast<unsigned>(c - '0');
      // Testing after each digit keeps the value at 2559 at most, so a long run of digits cannot
      // overflow.
      if (value > 255) throw EScoreTextError("a word score above 255: " + std::string(piece));
    }
    score = static_cast<std::uint8_t>(value);
    text.remove_prefix(close + 1);
  }
  return scores;
}

std::uint8_t AllowanceForHintsLeft(std::uint8_t hintsLeft) {
  // Picks the smallest allowance that covers the hints left, so the list must stay in ascending
  // order: 4 gives 5, 8 gives 10 and 0 gives 0.
  for (std::uint8_t v : {0, 3, 5, 7, 10, 11})
    if (v >= hintsLeft) return v;
  // Reached only for counts above 11. ConvertOldSaveRecord still rejects such a record, because
  // CheckSaveRecord limits HintsLeft itself.
  return 11;
}

TSaveRecord ConvertOldSaveRecord(const TOldSaveRecord& old) {
  TSaveRecord r;
  // The cast limits the assignment to the shared head and leaves the rest of r to the lines below.
  static_cast<TSaveHead&>(r) = old;  // texts have the same capacities in both
  r.Racks = old.Racks;

  // Only the rows of the earlier layout are filled. Scores are left at 0 until the record has been
  // checked.
  for (int row = 0; row < kOldLaidWordRows; ++row) {
    for (int p = 0; p < kPlayerSlots; ++p) {
      const TOldLaidWord& o = old.OldLaidWords[row][p];
      TLaidWord& w = r.LaidWords[row][p];
      w.Word = o.Word;
      w.First = o.First;
      w.Last = o.Last;
      w.Line = o.Line;
      w.Dir = o.Dir;
    }
  }

  r.CurrentPlayer = old.CurrentPlayer;
  r.HintUsed = old.HintUsed;
  r.GamePhase = old.GamePhase;
  r.TileStates = old.TileStates;
  r.ControlVisible = old.ControlVisible;
  r.HintShowDelay = old.HintShowDelay;
  r.HintsLeft = old.HintsLeft;
  // The earlier layout stores no allowance, so one is derived from the hints left.
  r.HintAllowance = AllowanceForHintsLeft(old.HintsLeft);

  // Whether this is a saved game at all is settled before its texts are
  // read; the scores themselves are never checked.
  CheckSaveRecord(r);
  // Only the first two slots have their texts parsed; the words in the other slots keep score 0. A
  // malformed text throws out of the conversion, so no half-scored record is returned.
  for (int p = 0; p < 2; ++p) {
    const auto scores = ParseWordScores(old.WordTexts[p].view());
    for (int row = 0; row < kOldLaidWordRows; ++row) r.LaidWords[row][p].Score = scores[row];
  }
  return r;
}

// ---- names and texts ------------------------------------------------------

std::string SaveFileName(std::uint8_t id, int slot) {
  // Id 100 and slot 3 give "save100.003"; a one-digit slot makes a three-character extension.
  return "save" + std::to_string(id) + ".00" + std::to_string(slot);
}

namespace {

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The cap counts bytes of the whole string, not of the added part. Once s is full, later calls add
// nothing.
void AppendCut(std::string& s, std::string_view more, std::size_t cap) {
  s += more;
  if (s.size() > cap) s.resize(cap);
}

}  // namespace

std::string SaveDateText(int day, int month, int year) {
  // Day 5, month 3 and year 2024 give "05-03-2024", exactly the 10 characters allowed.
  return rtl::Cut(TwoDigits(day) + "-" + TwoDigits(month) + "-" + std::to_string(year), 10);
}

std::string SaveTimeText(int hour, int minute) { return TwoDigits(hour) + ":" + TwoDigits(minute); }

std::string SaveDescription(const TPlayer& player1, const TPlayer& player2, std::string_view comment1,
                            std::string_view comment2, std::string_view comment3) {
  constexpr std::size_t cap = 150;
  // Converted once and kept, since the label is written in UTF-8 but the description is
  // Windows-1251.
  static const std::string scoreLabel = rtl::Ansi("  Счет: ");
  std::string s;
  // Parts go in by importance, as an overlong text loses its end. Two 9-character names and two
  // 5-digit scores take 44 bytes with their labels and line end, which leaves 106 for the three
  // comments and the "\r" between them.
  AppendCut(s, std::string(player1.Name.view()) + " vs " + std::string(player2.Name.view()), cap);
  AppendCut(s, scoreLabel + std::to_string(player1.Score) + " : " + std::to_string(player2.Score) + "\r", cap);
  AppendCut(s, std::string(comment1) + "\r", cap);
  AppendCut(s, std::string(comment2) + "\r" + std::string(comment3), cap);
  return s;
}

std::string ClockCaptionText(std::string_view caption) { return rtl::Cut(caption, 7); }

// ---- slot files -----------------------------------------------------------

TSaveRecord ReadSaveFile(const std::string& name) {
  std::vector<std::uint8_t> bytes = rtl::ReadWholeFile(name, TSaveRecord::Size);
  // Must precede Read, which goes to fixed offsets up to the last byte of the record and would run
  // past the end of a short buffer.
  if (bytes.size() < TSaveRecord::Size) throw rtl::EInOutError(rtl::ioReadError, name);
  TSaveRecord r;
  r.Read(bytes.data());
  try {
    CheckSaveRecord(r);
  } catch (const ESaveRecordError& e) {
    // Thrown anew with the same field so that the message names the file instead of the general
    // words for a saved game.
    throw ESaveRecordError(e.Field(), name);
  }
  return r;
}

void WriteSaveFile(const std::string& name, const TSaveRecord& r) {
  // Sized to the full record because Write clears and fills exactly Size bytes. The record is
  // stored as it stands; ranges are checked when it is read back.
  std::vector<std::uint8_t> bytes(TSaveRecord::Size);
  r.Write(bytes.data());
  rtl::WriteFileAtomic(name, bytes);
}

}  // namespace formats
