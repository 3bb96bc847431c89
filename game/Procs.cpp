// Letter coding, the candidate record and the small shared routines.
#include "game/Procs.h"

#include "platform/rtl/Bytes.h"
#include "platform/rtl/Random.h"

// An input of 300 characters gives 44, one of 256 gives none. The byte arithmetic wraps: in mode 0
// a blank 0x20 becomes 0xE0, and mode 1 brings it back to 0x20. Any other mode leaves the bytes as
// they are.
std::string ConvertWordCoding(std::string_view S, std::uint8_t Mode) {
  // Only the first (length mod 256) characters take part, as a counted string holds them.
  std::string R(S.substr(0, S.size() % 256));
  for (char& ch : R) {
    auto c = static_cast<std::uint8_t>(ch);
    if (c == kPendingStar) continue;
    if (Mode == 0)
      c = static_cast<std::uint8_t>(c - 64);
    else if (Mode == 1)
      c = static_cast<std::uint8_t>(c + 64);
    ch = static_cast<char>(c);
  }
  return R;
}

void TCandidate::Read(const std::uint8_t* buf) {
  Word = rtl::GetShortString(buf, 0, 15);
  // The numbers start at 16 because the string before them takes a length byte and up to 15
  // characters; buf must hold 20 bytes.
  Start = buf[16];
  Line = buf[17];
  Dir = buf[18];
  Score = buf[19];
}

void TCandidate::Write(std::uint8_t* buf) const {
  rtl::PutShortString(buf, 0, 15, Word.view());
  buf[16] = Start;
  buf[17] = Line;
  buf[18] = Dir;
  buf[19] = Score;
}

std::uint8_t CountEmptyRackSlots(std::uint8_t Player) {
  std::uint8_t n = 0;
  for (const TRackTile& slot : Racks[Player])
    if (slot.Letter == kBlank) ++n;
  return n;
}

bool RandomBagCell(std::uint8_t& X, std::uint8_t& Y) {
  rtl::Randomize();
  // The scan comes first because the drawing loop below ends only on an empty slot. With a single
  // one left it takes 225 draws on average.
  bool anyEmpty = false;
  for (int x = 1; x <= 15 && !anyEmpty; ++x)
    for (int y = 1; y <= 15 && !anyEmpty; ++y) anyEmpty = Board[x][y].BagLetter == kBlank;
  if (!anyEmpty) {
    X = Y = 0;
    return false;
  }
  do {
    X = static_cast<std::uint8_t>(rtl::Random(15) + 1);
    Y = static_cast<std::uint8_t>(rtl::Random(15) + 1);
  } while (Board[X][Y].BagLetter != kBlank);
  return true;
}

vcl::TImage* TileImageAt(int index) {
  if (index < 0 || index >= static_cast<int>(TileImages.size())) return nullptr;
  return TileImages[static_cast<std::size_t>(index)];
}

vcl::TImage* CellImage(int x, int y) {
  // The border ring is accepted here; TileImageAt then rejects an Image index that has no picture.
  if (x < 0 || x > 16 || y < 0 || y > 16) return nullptr;
  return TileImageAt(Board[x][y].Image);
}

vcl::TPicture* TilePicture(int set, std::uint8_t code) {
  // Checked before indexing, since TilePictures throws outside these ranges. An entry not yet
  // filled still gives nullptr.
  if (set < 0 || set > 2 || !IsTileCode(code)) return nullptr;
  return TilePictures[set][code];
}
