// Reading words on the board: the word through a cell (with the word frames
// of free placement), connection, the laid-word log, rack feasibility and the
// clearing of enclosed working letters.
#include "game/Procs.h"
#include "platform/vcl/Controls.h"

namespace {

bool OnField(int x, int y) { return x >= 1 && x <= 15 && y >= 1 && y <= 15; }

// The border ring (and anything beyond it) is always empty, whatever a
// damaged save left in it, so every scan stops there.
bool CellEmpty(int x, int y) {
  if (!OnField(x, y)) return true;
  return Board[x][y].WorkLetter == kBlank && Board[x][y].Letter == kBlank;
}

// A frame's extent in cells and along which direction it delimits a word.
struct FrameBox {
  int firstX, firstY, lastX, lastY;
  bool across, down, visible, consumed;
};

FrameBox BoxOf(vcl::TShape* s) {
  FrameBox b;
  b.firstX = (s->Left() - 162) / 28;
  b.firstY = (s->Top() - 34) / 28;
  b.lastX = (s->Left() + s->Width() - 164) / 28;
  b.lastY = (s->Top() + s->Height() - 36) / 28;
  b.across = s->Width() > 26;
  b.down = s->Height() > 26;
  b.visible = s->Visible();
  b.consumed = s->Hint() == "x";
  return b;
}

// A shown frame that may delimit a word along one line, and its place in
// SelectShapes.
struct LineFrame {
  vcl::TShape* shape;
  FrameBox box;
  std::size_t index;
};

// The frames' extents kept between word scans while a WordFrameCache lives.
// Frames are then only added or consumed, so the list is brought up to date
// by reading the frames added since, and each line keeps its own frames.
struct FrameCache {
  int holders = 0;
  std::vector<FrameBox> boxes;  // of SelectShapes[0 .. size)
  std::vector<vcl::TShape*> shapes;
  std::vector<std::size_t> onLine[3][16];  // [Dir][line]: frames beginning or ending there

  void Clear() {
    boxes.clear();
    shapes.clear();
    for (auto& dir : onLine)
      for (auto& line : dir) line.clear();
  }
  void Sync() {
    // Frames freed or replaced since: start over.
    if (shapes.size() > SelectShapes.size() || (!shapes.empty() && SelectShapes[shapes.size() - 1] != shapes.back()))
      Clear();
    while (shapes.size() < SelectShapes.size()) {
      vcl::TShape* s = SelectShapes[shapes.size()];
      const FrameBox b = BoxOf(s);
      const std::size_t i = shapes.size();
      shapes.push_back(s);
      boxes.push_back(b);
      if (!b.visible) continue;
      auto file = [&](int dir, int a, int z) {
        if (a >= 1 && a <= 15) onLine[dir][a].push_back(i);
        if (z != a && z >= 1 && z <= 15) onLine[dir][z].push_back(i);
      };
      if (b.across) file(1, b.firstY, b.lastY);
      if (b.down) file(2, b.firstX, b.lastX);
    }
  }
};

FrameCache frameCache;

}  // namespace

WordFrameCache::WordFrameCache() {
  if (frameCache.holders++ == 0) frameCache.Clear();
}

WordFrameCache::~WordFrameCache() {
  if (--frameCache.holders == 0) frameCache.Clear();
}

std::uint8_t ShownLetter(int x, int y) {
  const TBoardCell& c = Board[x][y];
  return c.WorkLetter != kBlank ? c.WorkLetter : c.Letter;
}

void ExtractWord(std::uint8_t X, std::uint8_t Y, std::uint8_t Dir, std::uint8_t& First, std::uint8_t& Last,
                 bool& MarkTaken, rtl::ShortString<16>& Word) {
  Word.clear();
  if (!OnField(X, Y) || (Dir != 1 && Dir != 2)) return;
  if (WordMarks[X][Y] == 3) {
    WordMarks[X][Y] = Dir;
    MarkTaken = true;
  }
  const std::uint8_t mark = WordMarks[X][Y];

  // A lone letter: every neighbour empty, or (outside a frame) cut off by a
  // frame of the neighbour's own.
  auto apart = [&](int x, int y, std::uint8_t frameMark) {
    return CellEmpty(x, y) || (mark == 0 && OnField(x, y) && WordMarks[x][y] == frameMark);
  };
  if (apart(X, Y + 1, 2) && apart(X, Y - 1, 2) && apart(X + 1, Y, 1) && apart(X - 1, Y, 1)) {
    Word = std::string(1, static_cast<char>(Board[X][Y].WorkLetter));
    First = Last = Dir == 1 ? X : Y;
    return;
  }
  if (mark != 0 && mark != Dir) return;

  // Positions run along x (across) or y (down); the frames that count are
  // those that delimit a word in this direction.
  const bool across = Dir == 1;
  auto cellAt = [&](int p, int& x, int& y) {
    x = across ? p : X;
    y = across ? Y : p;
  };
  auto empty = [&](int p) {
    int x, y;
    cellAt(p, x, y);
    return CellEmpty(x, y);
  };
  auto isFirstCell = [&](const FrameBox& b, int p) {
    return across ? (b.firstX == p && b.firstY == Y) : (b.firstX == X && b.firstY == p);
  };
  auto isLastCell = [&](const FrameBox& b, int p) {
    return across ? (b.lastX == p && b.lastY == Y) : (b.lastX == X && b.lastY == p);
  };
  auto spans = [&](const FrameBox& b) { return across ? b.across : b.down; };
  const bool frames = FreePlacement && !SelectShapes.empty();
  // Only the shown frames along this direction that begin or end on this
  // line can delimit the word; they are gathered once, in list order, since
  // nothing below changes them until the scan is over.
  static std::vector<LineFrame> onLine;
  onLine.clear();
  if (frames && frameCache.holders > 0) {
    frameCache.Sync();
    for (std::size_t i : frameCache.onLine[Dir][across ? Y : X])
      onLine.push_back({frameCache.shapes[i], frameCache.boxes[i], i});
  } else if (frames) {
    for (std::size_t i = 0; i < SelectShapes.size(); ++i) {
      const FrameBox b = BoxOf(SelectShapes[i]);
      if (spans(b) && b.visible && (across ? (b.firstY == Y || b.lastY == Y) : (b.firstX == X || b.lastX == X)))
        onLine.push_back({SelectShapes[i], b, i});
    }
  }

  const int start = across ? X : Y;
  vcl::TShape* wordFrame = nullptr;
  std::size_t wordFrameIndex = 0;
  int p = start;
  for (;;) {
    --p;
    bool stop = false;
    for (const LineFrame& f : onLine) {
      if (!f.box.consumed && isFirstCell(f.box, p + 1)) {
        wordFrame = f.shape;
        wordFrameIndex = f.index;
        stop = true;
        break;
      }
      if (isLastCell(f.box, p) && mark == 0) {
        stop = true;
        break;
      }
    }
    if (stop || empty(p)) break;
  }
  First = static_cast<std::uint8_t>(p + 1);

  rtl::ShortString<16> letters;
  p = First;
  for (;;) {
    if (empty(p)) break;
    int x, y;
    cellAt(p, x, y);
    letters += static_cast<char>(ShownLetter(x, y));
    ++p;
    if (frames) {
      if (wordFrame && wordFrame->Visible() && isLastCell(BoxOf(wordFrame), p - 1)) {
        // A frame that ends before the cell holds another cell's word, which
        // is not read here: the frame stays for the scan of that word.
        if (p - 1 >= start) {
          wordFrame->SetHint("x");
          if (frameCache.holders > 0 && wordFrameIndex < frameCache.boxes.size())
            frameCache.boxes[wordFrameIndex].consumed = true;
        }
        break;
      }
      bool stop = false;
      for (const LineFrame& f : onLine)
        if (isFirstCell(f.box, p) && mark == 0) {
          stop = true;
          break;
        }
      if (stop) break;
    }
  }
  Last = static_cast<std::uint8_t>(p - 1);
  // The frames may end the word before the cell (a frame begins at the cell,
  // or the one found behind it ends earlier): no word runs through the cell.
  if (letters.size() >= 2 && p - 1 >= start) Word = letters;
}

bool IsWordAnchored(std::uint8_t Line, std::uint8_t First, std::uint8_t Last, bool FirstMove, std::uint8_t Dir) {
  if (Dir != 1 && Dir != 2) return false;
  for (int i = First; i <= Last; ++i) {
    int x = Dir == 1 ? i : Line, y = Dir == 1 ? Line : i;
    if (!OnField(x, y)) continue;
    const TBoardCell& c = Board[x][y];
    if (c.Letter != kBlank || c.IsNew == 0 || (FirstMove && c.Bonus == 6)) return true;
  }
  return false;
}

bool IsWordLaid(std::string_view Word, std::uint8_t& First, std::uint8_t& Last, std::uint8_t& Line,
                std::uint8_t& Dir) {
  bool found = false;
  for (int p = 1; p <= 4; ++p)
    for (int r = 1; r <= 100; ++r) {
      const TLaidWord& w = LaidWords[r][p];
      if (w.Word.view() != Word) continue;
      found = true;
      First = w.First;
      Last = w.Last;
      Line = w.Line;
      Dir = w.Dir;
    }
  return found;
}

bool CanPlaceFromRack(std::uint8_t First, std::uint8_t Last, std::uint8_t Line, std::uint8_t Dir) {
  LetterPool.clear();
  for (const TRackTile& t : WorkRack) LetterPool += static_cast<char>(t.Letter);
  auto take = [](std::uint8_t c) {
    std::string pool = LetterPool.str();
    std::size_t at = pool.find(static_cast<char>(c));
    if (at == std::string::npos) return false;
    pool.erase(at, 1);
    LetterPool = pool;
    for (TRackTile& t : WorkRack)
      if (t.Letter == c) {
        t.Letter = kBlank;
        break;
      }
    return true;
  };
  for (int i = First; i <= Last; ++i) {
    int x = Dir == 1 ? i : Line, y = Dir == 1 ? Line : i;
    if (!OnField(x, y)) return false;
    const TBoardCell& c = Board[x][y];
    if (c.Letter != kBlank) continue;  // a committed letter costs nothing
    if (c.Free == 0) return false;
    if (!take(c.WorkLetter) && !take(kStar)) return false;
  }
  return true;
}

void ClearStrayLetters() {
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      TBoardCell& c = Board[x][y];
      if (c.WorkLetter != kBlank && Board[x][y - 1].Free == 0 && Board[x][y + 1].Free == 0 &&
          Board[x - 1][y].Free == 0 && Board[x + 1][y].Free == 0)
        c.WorkLetter = kBlank;
    }
}
