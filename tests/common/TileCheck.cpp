/*
 * Audits the game's tile state by reading the globals Board, Racks, TileImages and MovingTile, and
 * reports in readable sentences without changing any of them. One path counts tiles by kind: a
 * count taken at the start of a game is later handed back to TileProblems, which walks cells, then
 * rack slots, then the pictures themselves, tallying how often each picture is claimed. The other
 * path copies the whole layout into plain values, so that two moments can be compared after the
 * globals have moved on. Both index the pictures directly, so the game must have created them
 * first.
 */
#include "TileCheck.h"

#include <string_view>

#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Controls.h"

namespace testcommon {

namespace {

constexpr int kTiles = 225;

// Must accept any of the 256 codes, because the kind comparison in TileProblems names whichever
// code differs. A code that is neither star nor letter prints as its number, for example "#7".
std::string Letter(std::uint8_t code) {
  if (code == kStar) return "*";
  if (!IsLetterCode(code)) return "#" + std::to_string(code);
  return rtl::Cp1251ToUtf8(ConvertWordCoding(std::string(1, static_cast<char>(code)), 1));
}
std::string At(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }
// A tile's hint as text: letters and the star mark, then the owner's digit.
std::string HintText(const std::string& h) {
  std::string s;
  for (char ch : h) {
    const auto c = static_cast<std::uint8_t>(ch);
    s += IsTileCode(c) ? Letter(c) : std::string(1, ch);
  }
  return s;
}
std::string TileName(int k) {
  const vcl::TImage* t = TileImages[static_cast<std::size_t>(k)];
  return "tile " + std::to_string(k) + " \"" + HintText(t->Hint()) + "\" tag " + std::to_string(t->Tag());
}

// Guards the unchecked indexing and dereferencing in TileName, FaceDownAt and TileProblems, so it
// has to run before them.
bool HasPictures() {
  if (TileImages.size() != static_cast<std::size_t>(kTiles)) return false;
  for (const vcl::TImage* t : TileImages)
    if (!t) return false;
  return true;
}

// Turns the -1 of a cell without a tile, or any other index outside 0 to 224, into null. The bound
// is kTiles, not the list's size, so TileImages must already hold 225 entries.
vcl::TImage* Picture(int index) {
  return index >= 0 && index < kTiles ? TileImages[static_cast<std::size_t>(index)] : nullptr;
}

// The kind a committed or laid tile counts as: a star while it carries the
// star context or mark, else the letter of its cell.
std::uint8_t BoardKind(const vcl::TImage* t, std::uint8_t letter) {
  const std::string& h = t->Hint();
  const bool mark = h.find(static_cast<char>(kStar)) != std::string::npos;
  return t->HelpContext() == 1 || mark ? kStar : letter;
}

// The one face-down tile standing on cell (x, y); -1 none, -2 more than one.
int FaceDownAt(int x, int y) {
  int found = -1;
  for (int k = 0; k < kTiles; ++k) {
    const vcl::TImage* t = TileImages[static_cast<std::size_t>(k)];
    // Face-down tiles are found by tag and exact pixel position, because the cell's Image belongs
    // to the letter lying on it.
    if (t->Tag() != -1 || t->Left() != CellLeft(x) || t->Top() != CellTop(y)) continue;
    if (found != -1) return -2;
    found = k;
  }
  return found;
}

}  // namespace

TileKinds TilesNow() {
  TileKinds kinds{};
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      const TBoardCell& c = Board[x][y];
      // Counted apart from the letter below: a cell can hold a face-down tile and a laid one at
      // once, and then adds two.
      if (c.BagLetter != kBlank) ++kinds[c.BagLetter];
      const std::uint8_t letter = c.Letter != kBlank ? c.Letter : c.WorkLetter;
      if (letter == kBlank) continue;
      const vcl::TImage* t = Picture(c.Image);
      // Without a usable picture the cell's letter is counted, so a star there shows up as a
      // letter.
      ++kinds[t ? BoardKind(t, letter) : letter];
    }
  for (int p = 1; p <= 2; ++p)
    for (const TRackTile& s : Racks[p])
      if (s.Letter != kBlank) ++kinds[s.Letter];
  return kinds;
}

std::vector<std::string> TileProblems(const TileKinds& Dealt) {
  std::vector<std::string> out;
  if (!HasPictures()) return {"the game has no 225 tile pictures"};
  std::array<int, kTiles> places{};
  // Claims tile k for one place. False means the index is unusable and the caller must not look
  // the tile up; a duplicate still returns true, so its other checks go on. Testing for exactly 2
  // reports a tile once, even if a third place claims it.
  auto place = [&](int k, const std::string& where) {
    if (k < 0 || k >= kTiles) {
      out.push_back(where + " points at no tile picture (" + std::to_string(k) + ")");
      return false;
    }
    if (++places[static_cast<std::size_t>(k)] == 2) out.push_back(TileName(k) + " lies in two places, one " + where);
    return true;
  };

  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      const TBoardCell& c = Board[x][y];
      const std::string cell = "cell " + At(x, y);
      if (c.BagLetter != kBlank) {
        const int k = FaceDownAt(x, y);
        if (k == -1) out.push_back("the face-down " + Letter(c.BagLetter) + " of " + cell + " has no tile");
        // Neither tile is claimed here, so unless another place claims them both are also reported
        // as lying nowhere.
        if (k == -2) out.push_back("more than one face-down tile stands on " + cell);
        if (k >= 0 && place(k, "face down on " + cell)) {
          const vcl::TImage* t = TileImages[static_cast<std::size_t>(k)];
          if (t->Hint() != std::string(1, static_cast<char>(c.BagLetter)))
            out.push_back(TileName(k) + " lies face down as " + Letter(c.BagLetter) + " on " + cell);
        }
      }
      if (c.Letter != kBlank) {
        if (!place(c.Image, "committed " + Letter(c.Letter) + " on " + cell)) continue;
        const vcl::TImage* t = TileImages[static_cast<std::size_t>(c.Image)];
        const std::string& h = t->Hint();
        // Letter and owner digit, then the star mark on a star or the
        // taken-over mark on a star that a letter took over.
        const std::uint8_t mark = h.size() == 3 ? static_cast<std::uint8_t>(h[2]) : 0;
        const bool star = mark == kStar, takenOver = mark == kTakenOver;
        // The length is tested before the first two characters are read. A three-character hint
        // passes only with one of the two known marks.
        const bool shape = (h.size() == 2 || star || takenOver) && static_cast<std::uint8_t>(h[0]) == c.Letter &&
                           (h[1] == '1' || h[1] == '2');
        if (t->Tag() != -2 || !shape)
          out.push_back(TileName(c.Image) + " holds the committed " + Letter(c.Letter) + " of " + cell);
        // Star context and star mark must agree both ways, so a taken-over star may no longer have
        // context 1.
        if ((t->HelpContext() == 1) != star)
          out.push_back(TileName(c.Image) + " on " + cell + (star ? " carries the star mark but is no star"
                                                                 : " is a star without the star mark"));
      } else if (c.WorkLetter != kBlank) {
        // The tile is claimed only once its tag and first hint character fit; a bad index gives
        // the message below instead of the one from place.
        const vcl::TImage* t = Picture(c.Image);
        const bool laid = t && (t->Tag() == 1 || t->Tag() == 2) && !t->Hint().empty() &&
                          static_cast<std::uint8_t>(t->Hint()[0]) == c.WorkLetter;
        if (!laid)
          out.push_back("a working letter " + Letter(c.WorkLetter) + " lies on " + cell + " without its tile");
        else
          place(c.Image, "laid this turn on " + cell);
      } else if (c.Image != -1) {
        // Also reached by a cell with just a face-down tile, whose Image must therefore be -1 too.
        out.push_back("the empty " + cell + " points at tile " + std::to_string(c.Image));
      }
    }

  for (int p = 1; p <= 2; ++p)
    for (int s = 1; s <= 7; ++s) {
      const TRackTile& slot = Racks[p][s];
      const std::string where = "slot " + std::to_string(s) + " of player " + std::to_string(p);
      if (slot.Letter == kBlank) {
        if (slot.Image != -1) out.push_back("the empty " + where + " points at tile " + std::to_string(slot.Image));
        continue;
      }
      if (!place(slot.Image, where)) continue;
      const vcl::TImage* t = TileImages[static_cast<std::size_t>(slot.Image)];
      const bool star = slot.Letter == kStar;
      // A tile with tag 0 is accepted in its slot only while it is the one being moved.
      const bool held = t->Tag() == p || (t->Tag() == 0 && t == MovingTile);
      // A rack tile's hint is the bare letter code, with no owner digit yet.
      if (!held || t->Hint() != std::string(1, static_cast<char>(slot.Letter)) || (t->HelpContext() == 1) != star)
        out.push_back(TileName(slot.Image) + " holds the " + Letter(slot.Letter) + " of " + where);
    }

  for (int k = 0; k < kTiles; ++k) {
    const int tag = TileImages[static_cast<std::size_t>(k)]->Tag();
    if (places[static_cast<std::size_t>(k)] == 0) out.push_back(TileName(k) + " lies nowhere");
    if (tag < -2 || tag > 2) out.push_back(TileName(k) + " keeps a tag no tile may keep between moves");
  }

  // A laid star that lost both context and mark gives two sentences here: one star too few and one
  // letter too many.
  const TileKinds now = TilesNow();
  int total = 0;
  for (int c = 0; c < 256; ++c) {
    total += now[static_cast<std::size_t>(c)];
    if (now[static_cast<std::size_t>(c)] != Dealt[static_cast<std::size_t>(c)])
      out.push_back(std::to_string(now[static_cast<std::size_t>(c)]) + " tiles " + Letter(static_cast<std::uint8_t>(c)) +
                    " where " + std::to_string(Dealt[static_cast<std::size_t>(c)]) + " were dealt");
  }
  // Checked separately because a Dealt set that was itself short, say 224 tiles, could match the
  // present count exactly.
  if (total != kTiles) out.push_back(std::to_string(total) + " tiles in the game");
  return out;
}

TileLayout TakeTileLayout() {
  TileLayout l;
  for (const vcl::TImage* t : TileImages)
    l.Tiles.push_back({t->Left(), t->Top(), t->Tag(), t->HelpContext(), t->Hint()});
  // The order of these loops fixes each cell's index as (x - 1) * 15 + (y - 1), which
  // LayoutDifferences reverses.
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      const TBoardCell& c = Board[x][y];
      l.Cells.push_back({c.Letter, c.WorkLetter, c.BagLetter, c.Image});
    }
  for (int p = 1; p <= 2; ++p)
    for (const TRackTile& s : Racks[p]) l.Slots.push_back({s.Letter, kBlank, kBlank, s.Image});
  return l;
}

std::vector<std::string> LayoutDifferences(const TileLayout& Before, const TileLayout& After) {
  std::vector<std::string> out;
  auto tile = [&](const TileLayout::Tile& t) {
    return "at " + std::to_string(t.Left) + ":" + std::to_string(t.Top) + " \"" + HintText(t.Hint) + "\" tag " +
           std::to_string(t.Tag) + " context " + std::to_string(t.HelpContext);
  };
  auto cell = [](const TileLayout::Cell& c) {
    return Letter(c.Letter) + "/" + Letter(c.WorkLetter) + "/" + Letter(c.BagLetter) + " tile " + std::to_string(c.Image);
  };
  if (Before.Tiles.size() != After.Tiles.size()) out.push_back("the number of tile pictures differs");
  // Stops at the shorter list; the sentence above then tells of the surplus.
  for (std::size_t k = 0; k < Before.Tiles.size() && k < After.Tiles.size(); ++k)
    if (!(Before.Tiles[k] == After.Tiles[k]))
      out.push_back("tile " + std::to_string(k) + ": " + tile(Before.Tiles[k]) + " became " + tile(After.Tiles[k]));
  // Index 17 gives 17 / 15 + 1 = 2 and 17 % 15 + 1 = 3, so cell (2,3).
  for (std::size_t i = 0; i < Before.Cells.size() && i < After.Cells.size(); ++i)
    if (!(Before.Cells[i] == After.Cells[i]))
      out.push_back("cell " + At(static_cast<int>(i / 15) + 1, static_cast<int>(i % 15) + 1) + ": " +
                    cell(Before.Cells[i]) + " became " + cell(After.Cells[i]));
  // Relies on seven slots per player: index 9 is slot 3 of player 2.
  for (std::size_t i = 0; i < Before.Slots.size() && i < After.Slots.size(); ++i)
    if (!(Before.Slots[i] == After.Slots[i]))
      out.push_back("slot " + std::to_string(i % 7 + 1) + " of player " + std::to_string(i / 7 + 1) + ": " +
                    cell(Before.Slots[i]) + " became " + cell(After.Slots[i]));
  return out;
}

}  // namespace testcommon
