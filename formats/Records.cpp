/*
 * Moves each record between its fields and a fixed block of bytes, with Read and Write using the
 * same offsets in both directions. The caller passes a pointer to the record's first byte and must
 * provide Size bytes there. Each Write clears its whole block before filling it, and no Read
 * checks ranges.
 */
#include "formats/Records.h"

#include <cstring>

#include "formats/FieldIo.h"
#include "platform/rtl/Bytes.h"

namespace formats {

using rtl::GetI16;
using rtl::GetI32;
using rtl::GetU16;
using rtl::PutI16;
using rtl::PutI32;
using rtl::PutU16;

using detail::GetString;
using detail::PutString;

void TBoardCell::Read(const std::uint8_t* buf) {
  Letter = buf[0];
  Free = buf[1];
  WorkLetter = buf[2];
  Bonus = buf[3];
  BagLetter = buf[4];
  Image = GetI16(buf, 6);
  IsNew = buf[8];
}

void TBoardCell::Write(std::uint8_t* buf) const {
  // Bytes 5 and 9 belong to no field, so this clearing is what gives them a fixed value.
  std::memset(buf, 0, Size);
  buf[0] = Letter;
  buf[1] = Free;
  buf[2] = WorkLetter;
  buf[3] = Bonus;
  buf[4] = BagLetter;
  PutI16(buf, 6, Image);
  buf[8] = IsNew;
}

void TRackTile::Read(const std::uint8_t* buf) {
  Letter = buf[0];
  HomeLeft = GetI16(buf, 2);
  HomeTop = GetI16(buf, 4);
  Marked = buf[6];
  Image = GetI16(buf, 8);
}

void TRackTile::Write(std::uint8_t* buf) const {
  std::memset(buf, 0, Size);
  buf[0] = Letter;
  PutI16(buf, 2, HomeLeft);
  PutI16(buf, 4, HomeTop);
  buf[6] = Marked;
  PutI16(buf, 8, Image);
}

void TPlayer::Read(const std::uint8_t* buf) {
  GetString(buf, 0, Name);
  Score = GetU16(buf, 10);
  Passes = buf[12];
  // The count byte and 8 characters fill bytes 13 to 21, which puts Id at 22.
  GetString(buf, 13, Portrait);
  Id = buf[22];
}

void TPlayer::Write(std::uint8_t* buf) const {
  std::memset(buf, 0, Size);
  PutString(buf, 0, Name);
  PutU16(buf, 10, Score);
  buf[12] = Passes;
  PutString(buf, 13, Portrait);
  buf[22] = Id;
}

namespace {

// The fields both laid-word layouts share.
template <class W>
void ReadWordPlace(W& w, const std::uint8_t* buf) {
  GetString(buf, 0, w.Word);
  w.First = buf[16];
  w.Last = buf[17];
  w.Line = buf[18];
  w.Dir = buf[19];
}

template <class W>
void WriteWordPlace(const W& w, std::uint8_t* buf) {
  // Clears W::Size bytes, 21 for TLaidWord, so its Score must be stored after this call.
  std::memset(buf, 0, W::Size);
  PutString(buf, 0, w.Word);
  buf[16] = w.First;
  buf[17] = w.Last;
  buf[18] = w.Line;
  buf[19] = w.Dir;
}

}  // namespace

void TLaidWord::Read(const std::uint8_t* buf) {
  ReadWordPlace(*this, buf);
  Score = buf[20];
}

void TLaidWord::Write(std::uint8_t* buf) const {
  WriteWordPlace(*this, buf);
  buf[20] = Score;
}

void TOldLaidWord::Read(const std::uint8_t* buf) { ReadWordPlace(*this, buf); }

void TOldLaidWord::Write(std::uint8_t* buf) const { WriteWordPlace(*this, buf); }

void TImageState::Read(const std::uint8_t* buf) {
  Left = GetI32(buf, 0);
  Top = GetI32(buf, 4);
  GetString(buf, 8, Hint);
  Tag = GetI32(buf, 264);
  // Any nonzero byte reads as true, but Write stores 1.
  Visible = buf[268] != 0;
}

void TImageState::Write(std::uint8_t* buf) const {
  std::memset(buf, 0, Size);
  PutI32(buf, 0, Left);
  PutI32(buf, 4, Top);
  PutString(buf, 8, Hint);
  // The hint takes 256 bytes from offset 8, so the tag follows at 264.
  PutI32(buf, 264, Tag);
  buf[268] = Visible ? 1 : 0;
}

}  // namespace formats
