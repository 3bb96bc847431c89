// The right mouse button on a tile: a tile of this turn goes back to the
// rack, rack tiles are marked for exchange, and a committed tile gets the
// menu of the words through it (look-up in the help file's index, exclusion
// into the user's list); excluding a word of the computer's last move undoes
// that move, and the computer moves again.
#include <exception>
#include <string>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "mainwindow/MainState.h"
#include "mainwindow/MainScreen.h"
#include "platform/help/Help.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr std::size_t kListLine = 16;  // a line of the exclusion list is read up to here
const char* const kExclusionList = "diction.user.del.txt";

bool Hourglass() { return vcl::Screen && vcl::Screen->Cursor() == vcl::crHourGlass; }

int IndexOf(const vcl::TImage* t) {
  for (std::size_t i = 0; i < TileImages.size(); ++i)
    if (TileImages[i] == t) return static_cast<int>(i);
  return -1;
}

void GiveMovablePicture(vcl::TImage* t, std::uint8_t letter) {
  if (vcl::TPicture* p = TilePicture(0, letter)) t->Picture().Assign(p);
  t->Repaint();
}

bool RunsThrough(const TLaidWord& w, int x, int y) {
  if (w.Dir == 1) return w.First <= x && x <= w.Last && w.Line == y;
  if (w.Dir == 2) return w.First <= y && y <= w.Last && w.Line == x;
  return false;
}

// Only a word of letters can be an exclusion: a word read from a damaged save
// could otherwise carry line ends into the list.
bool AllLetters(std::string_view codes) {
  if (codes.empty()) return false;
  for (char c : codes)
    if (!IsLetterCode(static_cast<std::uint8_t>(c))) return false;
  return true;
}

// The latest laying of a word: rows from the last, player 1 before player 2.
const TLaidWord* LatestLaying(std::string_view codes) {
  for (int row = 100; row >= 1; --row) {
    if (LaidWords[row][1].Word.empty() && LaidWords[row][2].Word.empty()) continue;
    for (int p = 1; p <= 2; ++p)
      if (LaidWords[row][p].Word.view() == codes) return &LaidWords[row][p];
  }
  return nullptr;
}

std::string InAppDir(std::string_view name) {
  if (AppDir.empty()) return std::string(name);
  return rtl::IncludeTrailingBackslash(AppDir) + std::string(name);
}

// Adds a word (display coding) to the exclusion list unless a line of it
// already holds it; true when it was added. A missing list starts empty.
bool AddToExclusionList(const std::string& word) {
  const std::string path = InAppDir(kExclusionList);
  if (!rtl::FileExists(path)) rtl::WriteFileAtomic(path, {});
  std::vector<std::uint8_t> bytes;
  rtl::TextFile in;
  in.Assign(path);
  in.Reset();
  std::string line;
  while (!in.Eof()) {
    in.ReadLn(line);
    if (line.substr(0, kListLine) == word) {
      in.Close();
      return false;
    }
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  in.Close();
  bytes.insert(bytes.end(), word.begin(), word.end());
  bytes.push_back('\r');
  bytes.push_back('\n');
  rtl::WriteFileAtomic(path, bytes);
  return true;
}

// Where the exclusion question stands beside the word's tile.
void QuestionOffsets(const TLaidWord& w, int x, int y, std::uint16_t& dx, std::uint16_t& dy) {
  if (w.Dir == 2) {
    dx = static_cast<std::uint16_t>(x > 8 ? 28 * x - 176 : 28 * x + 205);
    dy = static_cast<std::uint16_t>(y > 8 ? 28 * y - 71 : 28 * y + 95);
  } else {
    dx = static_cast<std::uint16_t>(x > 8 ? 28 * x - 146 : 28 * x + 180);
    dy = static_cast<std::uint16_t>(y > 8 ? 28 * y - 91 : 28 * y + 115);
  }
}

}  // namespace

void TMainScreen::RightMBClick(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int, int) {
  if (GamePhase == 14) {
    HintKeyPressed = true;
    return;
  }
  vcl::TMenuItem* items = ContextHelpMenu->Items();
  // While a tile is carried or flies, the computer thinks, a demo plays or
  // a command runs, the mouse does nothing to the tiles.
  if (MovingTile || Hourglass() || DemoMode || TileFlight || Commands.Busy()) {
    items->Clear();
    return;
  }
  if (Button != vcl::mbRight) return;
  auto* T = dynamic_cast<vcl::TImage*>(Sender);
  if (!T) return;

  if (T->Tag() == CurrentPlayer && GamePhase == 12) {
    if (179 < T->Left() && T->Left() < 618 && 52 < T->Top() && T->Top() < 490) {
      const int x = (T->Left() - 163) / 28, y = (T->Top() - 35) / 28;
      FlyTileToRack(12, CurrentPlayer, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
      if (x >= 1 && x <= 15 && y >= 1 && y <= 15) {
        Board[x][y].WorkLetter = kBlank;
        Board[x][y].Image = -1;
      }
    } else if (T->Left() < 179 || T->Left() > 618) {
      auto& rack = Racks[CurrentPlayer];
      const bool shiftAlone = Shift.Contains(vcl::ssShift) && !Shift.Contains(vcl::ssCtrl) && !Shift.Contains(vcl::ssAlt);
      if (shiftAlone) {
        // Empty slots of a short rack have nothing to exchange and stay unmarked.
        bool allMarked = true;
        for (const TRackTile& s : rack) allMarked = allMarked && (s.Letter == kBlank || s.Marked);
        if (allMarked) {
          UnmarkRack();
        } else {
          RecallLaidTiles();
          for (TRackTile& s : rack)
            if (s.Letter != kBlank) s.Marked = 1;
        }
      } else {
        const int index = IndexOf(T);
        for (TRackTile& s : rack)
          if (s.Image == index && s.Letter != kBlank) {
            s.Marked = s.Marked ? 0 : 1;
            GiveMovablePicture(T, s.Letter);
            break;
          }
      }
    }
  }

  items->Clear();
  WordMenuTile = nullptr;
  if (T->Tag() != -2 || GamePhase != 12) return;
  const int x = (T->Left() - 163) / 28, y = (T->Top() - 35) / 28;
  auto add = [&](const std::string& caption, int tag, const std::string& name) {
    auto* item = new vcl::TMenuItem(nullptr);
    item->SetCaption(caption);
    item->SetTag(tag);
    item->SetName(name);
    if (caption != "-") item->OnClick = [this](vcl::TObject* s) { contextitemClick(s); };
    items->Add(item);
    return item;
  };
  for (int p = 1; p <= 2; ++p)
    for (int row = 1; row <= 100 && !LaidWords[row][p].Word.empty(); ++row)
      if (RunsThrough(LaidWords[row][p], x, y))
        add(ConvertWordCoding(LaidWords[row][p].Word.view(), 1), 0,
            "contextitem" + std::to_string(p) + std::to_string(row));
  if (DictOptions[0]) {
    add("-", 1, "contextitem1");
    for (int row = 100; row >= 1; --row) {
      if (LaidWords[row][1].Word.empty() && LaidWords[row][2].Word.empty()) continue;
      for (int p = 1; p <= 2; ++p) {
        const TLaidWord& w = LaidWords[row][p];
        if (!w.Word.empty() && AllLetters(w.Word.view()) && RunsThrough(w, x, y))
          add(rtl::Ansi("Исключить ") + ConvertWordCoding(w.Word.view(), 1), 1,
              "contextitemdel" + std::to_string(p) + std::to_string(row))
              ->Bitmap()
              .Assign(&DelImage->Picture().Bitmap());
      }
    }
  }
  PopupTimer->SetEnabled(false);
  PopupPanel->Hide();
  WordMenuTile = T;
}

void TMainScreen::contextitemClick(vcl::TObject* Sender) {
  auto* item = dynamic_cast<vcl::TMenuItem*>(Sender);
  vcl::TImage* T = WordMenuTile;
  if (!item || !T) return;
  if (item->Tag() == 0) {
    if (!HelpHook) return;
    if (ExplanatoryDictionary)
      HelpHook->LookUp(item->Caption());
    else
      WordReference(Sender);
    return;
  }

  // The exclusion is a command: it asks, writes the list and may undo the
  // computer's move, all of which pump messages.
  if (!Commands.MayStart()) return;
  const TCommandGate::Hold command(Commands);
  if (ErrorWindow) ErrorWindow->SetBounds(Left(), Top(), ErrorWindow->Width(), ErrorWindow->Height());
  const int x = (T->Left() - 163) / 28, y = (T->Top() - 35) / 28;
  const std::string prefix = rtl::Ansi("Исключить ");
  if (item->Caption().size() <= prefix.size()) return;
  const std::string shown = item->Caption().substr(prefix.size());
  const std::string codes = ConvertWordCoding(shown, 0);
  const TLaidWord* laid = LatestLaying(codes);
  if (!laid) return;
  const TLaidWord w = *laid;

  HighlightWord(0, w.First, w.Last, w.Line, w.Dir);
  bool yes = true;
  if (DictOptions[4]) {
    std::uint16_t dx = 0, dy = 0;
    QuestionOffsets(w, x, y, dx, dy);
    yes = AskQuestionAt(dx, dy,
                        rtl::Ansi("ХОТИТЕ ЗАНЕСТИ СЛОВО \"") + shown + rtl::Ansi("\" В СПИСОК ИСКЛЮЧЕНИЙ?"));
  }
  HighlightWord(1, w.First, w.Last, w.Line, w.Dir);
  if (!yes) return;

  SetScreenCursor(vcl::crHourGlass);
  {
    const OnError writeFailed([] { SetScreenCursor(vcl::crArrow); });
    if (AddToExclusionList(shown)) RebuildWordFile(kExclusionList, "DICT\\diction.29");
  }
  if (T->HelpKeyword() == "new" && GameMode == 0 && RepeatComputerMove && !DemoMode) {
    UndoComputerMove();
    return;
  }
  ShowMessageAt(240, 200,
                rtl::Ansi("СЛОВО \"") + shown +
                    rtl::Ansi("\" ЗАНЕСЕНО В СЛОВАРЬ ИСКЛЮЧЕНИЙ И НЕ БУДЕТ ИСПОЛЬЗОВАТЬСЯ В ИГРЕ"));
}

void TMainScreen::UndoComputerMove() {
  ShowStatus(rtl::Ansi("ОТМЕНА ПОСЛЕДНЕГО ХОДА..."), kRed);
  RecallLaidTiles();
  PlaySample(SndChange2);

  auto& rack = Racks[2];
  for (int i = 1; i <= 7; ++i) rack[i].Marked = BoardSnapshot.RackEmptied[i - 1] ? 1 : 0;
  // The letters drawn after the move burst, then lie face down again. The
  // burst is only a picture: one that cannot be read is reported once the
  // move is taken back, and the undo goes on.
  std::exception_ptr burstFailed;
  for (int k = 1; k <= 3; ++k) {
    for (const TRackTile& s : rack) {
      vcl::TImage* t = s.Marked ? TileImageAt(s.Image) : nullptr;
      if (!t) continue;
      t->SetTransparent(true);
      try {
        t->Picture().LoadFromFile("GRAFIX\\ANIMATIO\\explos" + std::to_string(k) + ".gif");
      } catch (const std::exception&) {
        if (!burstFailed) burstFailed = std::current_exception();
        t->Picture().Clear();
      }
      t->Repaint();
    }
    Delay(35);
  }
  for (TRackTile& s : rack) {
    if (!s.Marked) continue;
    s.Marked = 0;
    vcl::TImage* t = TileImageAt(s.Image);
    std::uint8_t cx = 0, cy = 0;
    if (t && s.Letter != kBlank && RandomBagCell(cx, cy)) {
      t->SetTransparent(false);
      Board[cx][cy].BagLetter = s.Letter;
      t->SetBounds(CellLeft(cx), CellTop(cy), t->Width(), t->Height());
      t->SetTag(-1);
      if (vcl::TPicture* p = TilePicture(1, kStar)) t->Picture().Assign(p);
      t->Hide();
      t->Repaint();
    }
    s.Letter = kBlank;
    s.Image = -1;
  }

  // The tiles of the move fly back to the computer's rack.
  for (vcl::TImage* P : MoveImages) {
    const int x = (P->Left() - 163) / 28, y = (P->Top() - 35) / 28;
    if (x >= 1 && x <= 15 && y >= 1 && y <= 15) {
      TBoardCell& c = Board[x][y];
      c.Letter = c.WorkLetter = kBlank;
      c.Image = -1;
      c.IsNew = 0;
    }
    std::string hint = P->Hint();
    if (P->HelpContext() == 1) {
      hint = std::string(1, static_cast<char>(kStar));
    } else if (IsTakenOverStar(P)) {
      // A star the human took over: his star becomes the letter again, and
      // the tile is a star once more.
      for (TRackTile& s : Racks[1]) {
        if (s.Letter != kStar) continue;
        s.Letter = hint.empty() ? kBlank : static_cast<std::uint8_t>(hint[0]);
        if (vcl::TImage* t = TileImageAt(s.Image)) {
          GiveMovablePicture(t, s.Letter);
          t->SetHint(std::string(1, static_cast<char>(s.Letter)));
          t->SetHelpContext(0);
        }
        break;
      }
      P->SetHelpContext(1);
      hint = std::string(1, static_cast<char>(kStar));
    }
    P->SetHint(hint.substr(0, 1));
    P->SetTag(2);
    TRackTile* slot = nullptr;
    for (TRackTile& s : rack)
      if (s.Letter == kBlank) {
        slot = &s;
        break;
      }
    if (!slot) continue;
    MoveTileAnimated(2, static_cast<std::uint16_t>(P->Left()), static_cast<std::uint16_t>(P->Top()),
                     static_cast<std::uint16_t>(slot->HomeLeft), static_cast<std::uint16_t>(slot->HomeTop));
    slot->Letter = P->Hint().empty() ? kBlank : static_cast<std::uint8_t>(P->Hint()[0]);
    slot->Marked = 0;
    slot->Image = static_cast<std::int16_t>(IndexOf(P));
    GiveMovablePicture(P, slot->Letter);
  }
  MoveImages.clear();

  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      const int i = (x - 1) * 15 + (y - 1);
      Board[x][y].Free = BoardSnapshot.FreeFlags[i];
      Board[x][y].Bonus = BoardSnapshot.Bonuses[i];
      Board[x][y].WorkLetter = BoardSnapshot.WorkLetters[i];
    }
  AnimateScore(2, static_cast<std::int16_t>(BoardSnapshot.StartScore - Players[2].Score));

  std::string log = Player2ImageRef ? Player2ImageRef->Hint() : std::string();
  for (int row = 100; row >= 1 && BoardSnapshot.WordCount > 0; --row) {
    if (LaidWords[row][2].Word.empty()) continue;
    LaidWords[row][2].Word.clear();
    --BoardSnapshot.WordCount;
    const std::size_t cut = log.rfind('\r');
    if (cut != std::string::npos) log.erase(cut);
  }
  if (Player2ImageRef) Player2ImageRef->SetHint(log);

  SetScreenCursor(vcl::crArrow);
  if (burstFailed) Reported([&burstFailed] { std::rethrow_exception(burstFailed); });
  if (MoveTimeLimit) ClockMinutes = ClockSeconds = 0;
  // As if the human's time had run out: the computer moves again.
  MoveTimeOut();
}
