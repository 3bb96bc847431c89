#include "Harness.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"

namespace gametest {

namespace {

std::string Gif1x1() {
  return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x00\x00\x00\x00\x00,"
                     "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02" "D\x01\x00;",
                     43);
}

// Colour of the one-pixel picture of a set and a code, so a tile's picture
// tells which it is.
vcl::TColor PictureColour(int set, int code) { return static_cast<vcl::TColor>((set + 1) << 16 | code); }

}  // namespace

Harness& Harness::Get() {
  static Harness h;
  return h;
}

Harness::Harness() {
  vcl::Application->CreateForm(main);
  main->SetClientWidth(800);
  main->SetClientHeight(576);
  for (int i = 0; i < 225; ++i) {
    auto* t = new vcl::TImage(main);
    t->SetName("Image" + std::to_string(i + 1));
    t->SetParent(main);
    t->SetBounds(0, 0, 24, 24);
    tiles.push_back(t);
  }
  auto label = [&](int l, int t) {
    auto* x = new vcl::TLabel(main);
    x->SetParent(main);
    x->SetBounds(l, t, 40, 16);
    return x;
  };
  for (auto*& s : status) s = label(10, 540);
  score = label(20, 20);
  clock1 = label(20, 500);
  clock2 = label(700, 500);
  for (auto*& p : prevalue) p = label(0, 0);
  scoreImage = new vcl::TImage(main);
  scoreImage->SetParent(main);
  portrait1 = new vcl::TImage(main);
  portrait2 = new vcl::TImage(main);
  moveTimer = new vcl::TTimer(main);
  moveTimer->SetInterval(1000);
  veil = new vcl::TForm(vcl::Application);
  veil->SetBorderStyle(vcl::bsNone);
  veil->SetColor(vcl::clBlack);
  for (int s = 0; s < 3; ++s)
    for (int c = 0; c < 33; ++c) {
      vcl::TBitmap b(1, 1);
      b.Canvas().SetPixel(0, 0, PictureColour(s, 0x80 + c));
      pictures[s][c] = new vcl::TPicture();
      pictures[s][c]->Assign(&b);
    }
  vcl::SetModalHook([this](vcl::TForm& f) { Respond(f); });
  vcl::SetErrorBoxHook([this](const std::string& text) { errors.push_back(text); });
  // The star window loads its button when it is made: from a folder of this
  // process's own, since test processes run side by side.
  const std::filesystem::path here = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "lexaro-harness-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("no folder for the harness");
  std::filesystem::current_path(tmpl);
  WriteButtonPictures();
  vcl::Application->CreateForm(StarWindow);
  vcl::Application->CreateForm(ErrorWindow);
  std::filesystem::current_path(here);
  std::filesystem::remove_all(tmpl);
}

// The windows' buttons and the exchange load these from the current folder.
void Harness::WriteButtonPictures() {
  for (const char* g : {"E_Button", "V_Button", "X_Button", "Z_Button"})
    WriteFile(std::string("GRAFIX/ANIMATIO/") + g + ".gif", Gif1x1());
  for (int k = 1; k <= 4; ++k) WriteFile("GRAFIX/ANIMATIO/explos" + std::to_string(k) + ".gif", Gif1x1());
}

void Harness::Reset() {
  WriteButtonPictures();
  TileImages = tiles;
  for (auto* t : tiles) {
    t->SetBounds(0, 0, 24, 24);
    t->SetTag(-1);
    t->SetHint("");
    t->SetHelpContext(0);
    t->SetHelpKeyword("");
    t->SetVisible(false);
    t->SetEnabled(true);
    t->SetTransparent(false);
    t->Picture().Assign(pictures[1][32]);
  }
  StatusLabel = status[0];
  StatusLabel2 = status[1];
  StatusLabel3 = status[2];
  for (auto* s : status) s->SetCaption("");
  ScoreLabel = score;
  ScoreImage = scoreImage;
  Clock1Label = clock1;
  Clock2Label = clock2;
  for (int i = 0; i < 7; ++i) {
    WordScoreLabels[i + 1] = prevalue[i];
    prevalue[i]->SetVisible(false);
    prevalue[i]->SetEnabled(false);
  }
  Player1ImageRef = portrait1;
  Player2ImageRef = portrait2;
  portrait1->SetHint("");
  portrait2->SetHint("");
  MoveTimerRef = moveTimer;
  moveTimer->SetEnabled(false);
  ShadowForm = veil;
  veil->Hide();
  for (int s = 0; s < 3; ++s)
    for (int c = 0; c < 33; ++c) TilePictures[s][0x80 + c] = pictures[s][c];
  ErrorWindow->SetBounds(0, 0, 317, 128);
  StarWindow->SetBounds(0, 0, 205, 216);
  script.clear();
  shown.clear();
  errors.clear();
  onShown = nullptr;
}

vcl::TImage* Harness::FreeTile() {
  for (auto* t : tiles)
    if (t->Tag() == -1 && !t->Visible()) return t;
  ADD_FAILURE() << "no free tile picture";
  return nullptr;
}

vcl::TImage* Harness::Lay(int x, int y, const std::string& utf8) {
  const bool star = utf8 == "*";
  const std::uint8_t code = star ? kStar : static_cast<std::uint8_t>(W(utf8)[0]);
  vcl::TImage* t = FreeTile();
  const int index = static_cast<int>(std::find(tiles.begin(), tiles.end(), t) - tiles.begin());
  Board[x][y].WorkLetter = code;
  Board[x][y].Image = static_cast<std::int16_t>(index);
  t->SetBounds(CellLeft(x), CellTop(y), 24, 24);
  t->SetTag(CurrentPlayer);
  t->SetHint(std::string(1, static_cast<char>(code)));
  t->SetHelpContext(star ? 1 : 0);
  t->SetVisible(true);
  t->Picture().Assign(TilePictures[0][code]);
  return t;
}

vcl::TImage* Harness::Committed(int x, int y, const std::string& utf8, int player) {
  vcl::TImage* t = Lay(x, y, utf8);
  Board[x][y].Letter = Board[x][y].WorkLetter;
  Board[x][y].Free = 0;
  t->SetTag(-2);
  t->SetHint(t->Hint() + static_cast<char>('0' + player));
  t->Picture().Assign(TilePictures[player][Board[x][y].Letter]);
  return t;
}

namespace {
std::vector<std::string> Letters(const std::string& utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = (static_cast<unsigned char>(utf8[i]) & 0x80) ? 2 : 1;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}
}  // namespace

void Harness::LayWord(int x, int y, int dir, const std::string& utf8) {
  for (const std::string& l : Letters(utf8)) {
    Lay(x, y, l);
    (dir == 1 ? x : y)++;
  }
}

void Harness::CommittedWord(int x, int y, int dir, const std::string& utf8, int player) {
  std::string codes;
  const int x0 = dir == 1 ? x : y;
  for (const std::string& l : Letters(utf8)) {
    Committed(x, y, l, player);
    codes += W(l);
    (dir == 1 ? x : y)++;
  }
  const int last = (dir == 1 ? x : y) - 1;
  AddLaidWord(static_cast<std::uint8_t>(player), codes, static_cast<std::uint8_t>(x0),
              static_cast<std::uint8_t>(last), static_cast<std::uint8_t>(dir == 1 ? y : x),
              static_cast<std::uint8_t>(dir), 0);
}

int Harness::PictureSet(vcl::TImage* t) const {
  vcl::TColor c = t->Picture().Bitmap().Canvas().Pixels(0, 0);
  return static_cast<int>(c >> 16) - 1;
}

int Harness::PictureCode(vcl::TImage* t) const {
  return static_cast<int>(t->Picture().Bitmap().Canvas().Pixels(0, 0) & 0xFF);
}

std::vector<std::string> Harness::Messages() const {
  std::vector<std::string> out;
  for (const Shown& s : shown)
    if (!s.star) out.push_back(s.text);
  return out;
}

void Harness::Respond(vcl::TForm& form) {
  Shown s;
  s.star = &form == StarWindow;
  s.tag = form.Tag();
  if (!s.star) s.text = ErrorWindow->Text->Caption();
  s.left = form.Left();
  s.top = form.Top();
  s.veil = veil->Visible();
  s.veilLeft = veil->Left();
  s.veilTop = veil->Top();
  shown.push_back(s);
  if (onShown) onShown();
  if (script.empty()) {
    ADD_FAILURE() << "a window showed with no answer scripted: " << rtl::Cp1251ToUtf8(s.text);
    form.SetModalResult(vcl::mrNo);
    return;
  }
  gametest::Answer a = script.front();
  script.pop_front();
  switch (a.kind) {
    case Answer::Yes:
      vcl::test::Click(form, 238 + 16, 85 + 16);
      break;
    case Answer::No:
      if (s.star)
        vcl::test::Click(form, 162 + 16, 177 + 16);
      else
        vcl::test::Click(form, 275 + 16, 85 + 16);
      break;
    case Answer::Esc:
      vcl::test::KeyPress(form, 27);
      break;
    case Answer::Enter:
      vcl::test::KeyPress(form, 13);
      break;
    case Answer::Letter: {
      const std::string code = rtl::Ansi(a.letter);
      for (vcl::TLabel* l : StarWindow->Labels)
        if (l->Caption() == code) vcl::test::Click(form, l->Left() + l->Width() / 2, l->Top() + l->Height() / 2);
      break;
    }
  }
  // A key or click that the window ignored leaves it open: close it as
  // cancelled so the test goes on and can see it was ignored.
  if (form.ModalResult() == vcl::mrNone) {
    shown.back().ignored = true;
    form.SetModalResult(vcl::mrNo);
  }
}

}  // namespace gametest
