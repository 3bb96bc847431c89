// Small valid save records for the format and converter tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "formats/SaveRecord.h"
#include "platform/rtl/Cp1251.h"

namespace fixtures {

// The environment every test program of the game sets for itself.
inline const bool kTestEnvironment = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    static char dir[] = "/tmp/lexaro-xdg.XXXXXX";  // mkdtemp makes it 0700
    if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 1);
  }
  return true;
}();

// Letter codes of a display text ("КОТ" -> 0x8A 0x8E 0x92).
inline std::string Codes(const char* utf8) {
  std::string s = rtl::Ansi(utf8);
  for (char& c : s) c = static_cast<char>(static_cast<unsigned char>(c) - 64);
  return s;
}

// The state both layouts share, as a new game leaves it plus one word:
// КОТ across row 8, columns 7..9, laid by player 1 with tiles 0..2.
template <class R>
void FillCommon(R& r) {
  r.SaveDate = "07-03-2004";
  r.SaveTime = "09:05";
  r.Description = rtl::Ansi("ИГРОК vs КОМПЬЮТЕР  Счет: 12 : 0\r");
  r.GameMode = 0;
  r.Intellect = 2;
  r.GameLimit = "Score-300 ";
  r.WordStock = std::string(1, '\x8E');
  r.Clock1Caption = "09:05";
  r.Clock2Caption = "00:12";
  r.ClockHours = 0;
  r.ClockMinutes = 12;
  r.ClockSeconds = 0;
  for (int x = 0; x < formats::kBoardSide; ++x) {
    for (int y = 0; y < formats::kBoardSide; ++y) {
      formats::TBoardCell& c = r.Board[x][y];
      bool inside = x >= 1 && x <= 15 && y >= 1 && y <= 15;
      c.Letter = c.WorkLetter = c.BagLetter = formats::kNoLetter;
      c.Free = 1;
      c.Bonus = inside ? 1 : 0;
      c.Image = -1;
    }
  }
  const std::string kot = Codes("КОТ");
  for (int i = 0; i < 3; ++i) {
    formats::TBoardCell& c = r.Board[7 + i][8];
    c.Letter = c.WorkLetter = static_cast<std::uint8_t>(kot[i]);
    c.Free = 0;
    c.Image = static_cast<std::int16_t>(i);
  }
  r.Players[0].Name = rtl::Ansi("ИГРОК");
  r.Players[0].Score = 12;
  r.Players[0].Portrait = "Yant1";
  r.Players[1].Name = rtl::Ansi("КОМПЬЮТЕР");
  r.Players[1].Portrait = "pc1";
  for (int p = 0; p < formats::kPlayerSlots; ++p) {
    for (int s = 0; s < formats::kRackSlots; ++s) {
      formats::TRackTile& t = r.Racks[p][s];
      t.Letter = p < 2 ? 0x80 + s : formats::kNoLetter;
      t.HomeLeft = static_cast<std::int16_t>(20 + 28 * s);
      t.HomeTop = static_cast<std::int16_t>(100 + 300 * p);
      t.Image = p < 2 ? static_cast<std::int16_t>(3 + 7 * p + s) : -1;
    }
  }
  r.CurrentPlayer = 1;
  r.GamePhase = 12;
  for (int k = 0; k < formats::kTileImages; ++k) {
    formats::TImageState& t = r.TileStates[k];
    t.Left = 163 + 28 * (1 + k % 15);
    t.Top = 35 + 28 * (1 + k / 15);
    t.Hint = std::string(1, static_cast<char>(0x80 + k % 33));
    t.Tag = -1;
  }
  for (int i = 0; i < 3; ++i) {
    formats::TImageState& t = r.TileStates[i];
    t.Left = 163 + 28 * (7 + i);
    t.Top = 35 + 28 * 8;
    t.Hint = kot.substr(i, 1) + "1";
    t.Tag = -2;
    t.Visible = true;
  }
  r.ControlVisible = {true, true, false, true, false, true, true};
  r.HintShowDelay = 200;
  r.HintsLeft = 3;
}

inline std::unique_ptr<formats::TSaveRecord> ValidSave() {
  auto r = std::make_unique<formats::TSaveRecord>();
  FillCommon(*r);
  formats::TLaidWord& w = r->LaidWords[0][0];
  w.Word = Codes("КОТ");
  w.First = 7;
  w.Last = 9;
  w.Line = 8;
  w.Dir = 1;
  w.Score = 12;
  r->HintAllowance = 5;
  return r;
}

// An old record of the same game; wordText1 is player 1's score text.
inline std::unique_ptr<formats::TOldSaveRecord> ValidOldSave(const std::string& wordText1 = "(+12)") {
  auto r = std::make_unique<formats::TOldSaveRecord>();
  FillCommon(*r);
  formats::TOldLaidWord& w = r->OldLaidWords[0][0];
  w.Word = Codes("КОТ");
  w.First = 7;
  w.Last = 9;
  w.Line = 8;
  w.Dir = 1;
  r->WordTexts[0] = wordText1;
  return r;
}

}  // namespace fixtures
