// The turn flow: refilling a rack from the face-down field, passing the turn
// (with the computer's whole move inside), the flight of one tile to a rack
// slot, and the rise and sink of the command pictures.
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Screen.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"

namespace {

constexpr TColor kViolet = 0x800080;
constexpr TColor kGreen = 0x008000;

std::string A(const char* utf8) { return rtl::Ansi(utf8); }

// The three layers of a command picture's shadow; mirrored on the right half.
constexpr int kButtonShadow[3][2] = {{2, 3}, {3, 5}, {5, 7}};

void ButtonShadow(vcl::TImage* b, bool darken) {
  const int side = b->Left() > 400 ? 1 : -1;
  for (const auto& s : kButtonShadow) DrawShadow(b, b->Left() + side * s[0], b->Top() + s[1], 512, darken);
}

}  // namespace

int TMainScreen::MoveMinutes() {
  const std::string limit = GameLimit.str();
  const std::size_t at = limit.find("Move-");
  int minutes = 0;
  if (at != std::string::npos)
    for (std::size_t i = at + 5; i < limit.size() && i < at + 7 && limit[i] >= '0' && limit[i] <= '9'; ++i)
      minutes = minutes * 10 + (limit[i] - '0');
  return minutes < 1 ? 1 : minutes > 10 ? 10 : minutes;
}

bool TMainScreen::FieldHasTile(bool StarAllowed) {
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      const std::uint8_t c = Board[x][y].BagLetter;
      if (c == kStar ? StarAllowed : c != kBlank) return true;
    }
  return false;
}

void TMainScreen::RaiseButton(vcl::TImage* Button) {
  if (!Button || Button->Visible()) return;
  ButtonShadow(Button, true);
  Button->Show();
}

void TMainScreen::SinkButton(vcl::TImage* Button) {
  if (!Button || !Button->Visible()) return;
  ButtonShadow(Button, false);
  Button->Hide();
}

void TMainScreen::FlyTileToRack(std::uint8_t Kind, std::uint8_t Player, std::uint8_t X, std::uint8_t Y) {
  if (Player < 1 || Player > 2 || X < 1 || X > 15 || Y < 1 || Y > 15) return;
  TileFlight = true;
  const int x0 = CellLeft(X), y0 = CellTop(Y);
  vcl::TImage* tile = nullptr;
  int index = -1;
  for (int i = 0; i < static_cast<int>(TileImages.size()); ++i) {
    vcl::TImage* t = TileImages[static_cast<std::size_t>(i)];
    if (t->Left() == x0 && t->Top() == y0 && t->Tag() == (Kind == 13 ? -1 : Player)) {
      tile = t;
      index = i;
      break;
    }
  }
  TRackTile* slot = nullptr;
  for (TRackTile& s : Racks[Player])
    if (s.Letter == kBlank) {
      slot = &s;
      break;
    }
  if (!tile || !slot) {
    TileFlight = false;
    return;
  }
  tile->BringToFront();
  tile->SetEnabled(false);
  slot->Letter = tile->Hint().empty() ? kBlank : static_cast<std::uint8_t>(tile->Hint()[0]);

  const int homeLeft = slot->HomeLeft, homeTop = slot->HomeTop;
  auto step = [&](int x) {
    const int top = (x * (homeTop - y0) + y0 * homeLeft - x0 * homeTop) / (homeLeft - x0);
    // A tile from the hidden field shows only once it leaves the board.
    if (AutoLetterChoice && ((Player == 1 && x < 190) || (Player == 2 && x > 600))) tile->SetVisible(true);
    tile->SetBounds(x, top, tile->Width(), tile->Height());
    tile->Repaint();
    Delay(10);
  };
  if (Player == 1)
    for (int x = x0; x > homeLeft; x -= 30) step(x);
  else
    for (int x = x0; x < homeLeft; x += 30) step(x);

  tile->SetBounds(homeLeft, homeTop, tile->Width(), tile->Height());
  tile->SetTag(Player);
  tile->SetEnabled(true);
  tile->SetVisible(true);
  if (Kind == 13) {
    if (vcl::TPicture* p = TilePicture(0, Board[X][Y].BagLetter)) tile->Picture().Assign(p);
    tile->Repaint();
    Board[X][Y].BagLetter = kBlank;
  } else {
    Board[X][Y].WorkLetter = kBlank;
  }
  slot->Image = static_cast<std::int16_t>(index);
  TileFlight = false;
}

namespace {

// The face-down field comes into view with the tiles that have not been
// laid, so that the tiles are seen leaving it.
void ShowChoiceField(TMainScreen* w) {
  w->ChoiceFieldImage->Show();
  if (GamePhase == 13) return;
  for (vcl::TImage* t : TileImages) t->SetVisible(t->Tag() >= -1);
}

}  // namespace

void TMainScreen::DrawLettersAuto(std::uint8_t Player) {
  if (!DemoMode) SetScreenCursor(vcl::crHourGlass);
  if (Player == 2 && GameMode == 0)
    ShowDrawStatus(DemoMode ? A("Я ВЫБИРАЮ СЕБЕ БУКВЫ -->") : A("Я ВЫБИРАЮ СЕБЕ БУКВЫ..."), DemoMode ? kViolet : kTeal);
  else if (Player == 1 && DemoMode)
    ShowDrawStatus(A("<-- Я ВЫБИРАЮ СЕБЕ БУКВЫ"), kGreen);
  else if (Player >= 1 && Player <= 2)
    ShowDrawStatus(A("ПОЛУЧИТЕ НОВЫЕ БУКВЫ, ") + Players[Player].Name.str(), kTeal);

  bool starTaken = false;
  if (!AutoLetterChoice) ShowChoiceField(this);
  while (CountEmptyRackSlots(Player) != 0) {
    // One star per draw; the computer of a game against it takes stars only
    // at the highest strength (the current player decides, also when the
    // set-up fills the other rack).
    const bool starAllowed = !starTaken && (Intellect == 3 || CurrentPlayer == 1 || GameMode == 1);
    // When the field holds nothing this draw may take, the rack stays short.
    if (!FieldHasTile(starAllowed)) break;
    const auto x = static_cast<std::uint8_t>(rtl::Random(15) + 1);
    const auto y = static_cast<std::uint8_t>(rtl::Random(15) + 1);
    const std::uint8_t c = Board[x][y].BagLetter;
    if (c == kStar && starAllowed)
      starTaken = true;
    else if (c == kBlank || c == kStar)
      continue;
    if (GameStopped) return;
    FlyTileToRack(13, Player, x, y);
    if (DemoMode) DemoWait(0);
  }
  GamePhase = 13;
  SetScreenCursor(vcl::crDefault);
}

namespace {

// What the computer's move may change: the board with the face-down field,
// the racks, scores and logs, the tile pictures, the portraits' word lists,
// the score labels and the status line (which announces the move's words).
// The status line is the one from before the letter draw that led to the
// move: the draw's prompt is over once the rack is full.
class GameBeforeComputerMove {
 public:
  GameBeforeComputerMove(vcl::TLabel* score1, vcl::TLabel* score2, vcl::TImage* display1, vcl::TImage* display2)
      : racks_(Racks), players_(Players), laidWords_(LaidWords) {
    std::memcpy(board_, Board, sizeof board_);
    std::memcpy(marks_, WordMarks, sizeof marks_);
    for (vcl::TImage* t : TileImages) tiles_.push_back(Tile::Of(t));
    for (vcl::TImage* portrait : {Player1ImageRef, Player2ImageRef})
      if (portrait) portraits_.emplace_back(portrait, portrait->Hint());
    for (vcl::TLabel* l : {score1, score2, StatusLabel, StatusLabel2, StatusLabel3})
      if (l) labels_.push_back({l, l->Caption(), l->Font().Color()});
    if (const std::optional<TStatusText> status = StatusBeforeDraw())
      for (Label& l : labels_) {
        if (l.label != StatusLabel && l.label != StatusLabel2 && l.label != StatusLabel3) continue;
        l.caption = status->Text;
        if (l.label == StatusLabel) l.colour = status->Color;
      }
    for (vcl::TImage* d : {display1, display2})
      if (d) displays_.push_back(Picture::Of(d));
  }

  void PutBack() const {
    std::memcpy(Board, board_, sizeof board_);
    std::memcpy(WordMarks, marks_, sizeof marks_);
    Racks = racks_;
    Players = players_;
    LaidWords = laidWords_;
    for (std::size_t i = 0; i < tiles_.size() && i < TileImages.size(); ++i) tiles_[i].PutBack(TileImages[i]);
    // The search began by ending the undo of the last move (the "new" marks
    // and the moved tiles); nothing of this move is there to undo either.
    MoveImages.clear();
    for (const auto& [portrait, hint] : portraits_) portrait->SetHint(hint);
    for (const Label& l : labels_) {
      l.label->SetCaption(l.caption);
      l.label->Font().SetColor(l.colour);
      l.label->Repaint();
    }
    for (const Picture& d : displays_) d.PutBack();
  }

 private:
  struct Picture {
    vcl::TImage* image;
    std::shared_ptr<vcl::TPicture> picture;
    static Picture Of(vcl::TImage* t) {
      auto p = std::make_shared<vcl::TPicture>();
      p->Assign(&t->Picture());
      return {t, p};
    }
    void PutBack() const {
      image->Picture().Assign(picture.get());
      image->Repaint();
    }
  };
  struct Tile {
    Picture picture;
    int left, top, width, height, tag, helpContext;
    std::string hint, keyword;
    bool enabled, visible, transparent;
    static Tile Of(vcl::TImage* t) {
      return {Picture::Of(t), t->Left(),        t->Top(),         t->Width(),   t->Height(),
              t->Tag(),       t->HelpContext(), t->Hint(),        t->HelpKeyword(), t->Enabled(),
              t->Visible(),   t->Transparent()};
    }
    void PutBack(vcl::TImage* t) const {
      t->SetTransparent(transparent);
      picture.PutBack();
      t->SetBounds(left, top, width, height);
      t->SetTag(tag);
      t->SetHint(hint);
      t->SetHelpContext(helpContext);
      t->SetHelpKeyword(tag == -2 ? std::string() : keyword);
      t->SetEnabled(enabled);
      t->SetVisible(visible);
    }
  };
  struct Label {
    vcl::TLabel* label;
    std::string caption;
    TColor colour;
  };

  TBoardCell board_[17][17];
  std::uint8_t marks_[17][17];
  IndexedArray<IndexedArray<TRackTile, 1, 7>, 1, 4> racks_;
  IndexedArray<TPlayer, 1, 4> players_;
  IndexedArray<IndexedArray<TLaidWord, 1, 4>, 1, 100> laidWords_;
  std::vector<Tile> tiles_;
  std::vector<std::pair<vcl::TImage*, std::string>> portraits_;
  std::vector<Label> labels_;
  std::vector<Picture> displays_;
};

}  // namespace

void TMainScreen::ComputerTurn() {
  const GameBeforeComputerMove before(Score1, Score2, ScoreDisplay1, ScoreDisplay2);
  try {
    ComputerMove(CurrentPlayer, 1, GameStopped);
  } catch (const std::exception& e) {
    // A dictionary or list that cannot be read or written: the computer
    // passes, with everything as it was before its move, so that the player
    // can go on (or save and end) while the cause lasts. A demonstration has
    // nobody to hand the turn to, so the error ends it.
    before.PutBack();
    if (FreePlacement) FreeWordFrames();
    if (DemoMode) GameStopped = true;
    SetScreenCursor(vcl::crArrow);
    Invalidate();
    if (vcl::Application) vcl::Application->ShowException(e);
  }
}

void TMainScreen::NextTurn(std::uint8_t, std::uint8_t Step) {
  if (GameStopped) return;
  auto sinkCommands = [this] {
    for (vcl::TImage* b : {GoButton1, ChangeButton1, GoButton2, ChangeButton2, HintButton, PreviewButton})
      SinkButton(b);
    N33->SetEnabled(false);
    N34->SetEnabled(false);
  };
  sinkCommands();

  if (Step == 0) {
    if (AutoLetterChoice || DemoMode) {
      DrawLettersAuto(CurrentPlayer);
    } else {
      ShowDrawStatus(A("ВЫБИРАЙТЕ СЕБЕ БУКВЫ, ") + Players[CurrentPlayer].Name.str() + " !", kTeal);
      ShowChoiceField(this);
      GamePhase = 13;
    }
    return;
  }
  if (Step != 1) return;

  // Each round hands the turn to the next player; a computer's turn is played
  // in it and the loop goes on, until a human is to move or the game is over.
  // A demonstration game, one computer turn after another, so runs to its end
  // at one depth of the stack, however long it lasts.
  bool computerMoved = false;
  for (;;) {
    GamePhase = 12;
    ChoiceFieldImage->Hide();
    for (vcl::TImage* t : TileImages) t->SetVisible(t->Tag() != -1);
    CurrentPlayer = CurrentPlayer >= PlayerCount ? 1 : static_cast<std::uint8_t>(CurrentPlayer + 1);
    // The computer's clock runs from the hand-over; the human's is started by
    // the round that hands the turn back.
    if (MoveTimeLimit && GameMode == 0) StartMoveClock(CurrentPlayer);
    if (!((GameMode == 0 && CurrentPlayer == 2) || DemoMode)) break;

    HintButton->Repaint();
    PreviewButton->Repaint();
    ScoreImage = CurrentPlayer == 2 ? ScoreDisplay2 : ScoreDisplay1;
    ScoreLabel = CurrentPlayer == 2 ? Score2 : Score1;
    if (ErrorWindow) ErrorWindow->SetBounds(Left(), Top(), ErrorWindow->Width(), ErrorWindow->Height());
    if (!DemoMode)
      for (vcl::TMenuItem* m : {N1, N30, N11}) m->SetEnabled(false);
    s_button->SetEnabled(false);
    l_button->SetEnabled(false);
    ComputerTurn();
    if (GameStopped) {
      EndGame();
      return;
    }
    DrawLettersAuto(CurrentPlayer);
    if (GameStopped) {
      EndGame();
      return;
    }
    computerMoved = true;
    sinkCommands();
  }
  if (computerMoved) {
    for (vcl::TMenuItem* m : {N1, N30, N11}) m->SetEnabled(true);
    s_button->SetEnabled(true);
    l_button->SetEnabled(true);
    SetScreenCursor(vcl::crDefault);
  }

  // The command pictures of the mover. With two humans (or no hints) the
  // quick look and the logos change sides with the turn; the quick look is
  // hidden here, so it casts one shadow when it rises on its new side.
  if (GameMode == 1 || HintsLeft == 0) {
    const bool first = CurrentPlayer == 1;
    RaiseButton(first ? GoButton1 : GoButton2);
    RaiseButton(first ? ChangeButton1 : ChangeButton2);
    PreviewButton->SetLeft(first ? 75 : 702);
    if (ButtonBitmaps.size() > 4) PreviewButton->Picture().Assign(ButtonBitmaps[first ? 2 : 4]);
    Vintrel_logo->SetLeft(first ? 640 : 20);
    Logo_White->SetLeft(first ? 640 : 20);
  } else {
    RaiseButton(GoButton1);
    RaiseButton(ChangeButton1);
  }
  if (GameMode == 0 && HintsLeft > 0) {
    N33->SetEnabled(true);
    RaiseButton(HintButton);
  }
  RaiseButton(PreviewButton);
  N34->SetEnabled(true);
}
