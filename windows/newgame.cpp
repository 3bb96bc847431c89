#include "windows/newgame.h"

#include "game/Errormes.h"
#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "windows/Images.h"

TNewGameWindow* NewGameWindow = nullptr;
vcl::TMainMenu* MainMenuRef = nullptr;
std::function<void(int Page)> OpenSettingsPage;

namespace {

using rtl::Ansi;

constexpr std::size_t kNameLength = 9;
constexpr std::size_t kPortraitLength = 8;
constexpr int kKnownPlayers = 20;

// The default portraits of a name that is no known player. They are stored
// under the names of the pictures shown, so that they are found again.
constexpr const char* kDefaultPortrait1 = "Yant1";
constexpr const char* kDefaultPortrait2 = "Miva1";
constexpr const char* kDefaultPicture1 = "GRAFIX\\PLAYERS\\Yant1.bmp";
constexpr const char* kDefaultPicture2 = "GRAFIX\\PLAYERS\\Miva1.bmp";

bool IsComputerName(std::string_view name) {
  for (const char* utf8 : {"КОМПЬЮТЕР", "COMPUTER", "PC", "РС"})
    if (rtl::AnsiSameText(name, Ansi(utf8))) return true;
  return false;
}

// The entry of the known player a typed name stands for, -1 for none. Names
// are stored in upper case, so a name typed in any letter case is the player
// it spells; an empty text names nobody.
int KnownEntry(const vcl::TComboBox* list, std::string_view text) {
  if (text.empty()) return -1;
  for (int i = 0; i < list->ItemCount() && i < kKnownPlayers; ++i)
    if (rtl::AnsiSameText(list->Item(i), text)) return i;
  return -1;
}

// Whether a name is one of the list's, an empty name counting as held (an
// entry past the end reads as empty): it is never registered.
bool ListHolds(const vcl::TComboBox* list, const std::string& text) {
  return text.empty() || KnownEntry(list, text) >= 0;
}

int FirstFreeKnownPlayer() {
  for (int k = 0; k < kKnownPlayers; ++k)
    if (KnownPlayers[k + 1].Name.empty()) return k;
  return -1;
}

vcl::TPicture*& PlayerPicture(int player) { return player == 1 ? Player1Picture : Player2Picture; }

vcl::TLabel* MakeLabel(vcl::TForm* form, const char* name, int left, int top, int width, int height,
                       vcl::TColor color) {
  auto* l = new vcl::TLabel(form);
  l->SetName(name);
  l->SetParent(form);
  l->SetAutoSize(false);
  l->SetTransparent(true);
  l->SetBounds(left, top, width, height);
  l->Font().SetName("TagirCTT");
  l->Font().SetHeight(-13);
  l->Font().SetStyle(vcl::fsBold);
  l->Font().SetColor(color);
  return l;
}

vcl::TImage* MakeImage(vcl::TForm* form, const char* name, int left, int top, int width, int height,
                       const char* hint) {
  auto* i = new vcl::TImage(form);
  i->SetName(name);
  i->SetParent(form);
  i->SetBounds(left, top, width, height);
  i->SetHint(Ansi(hint));
  i->SetShowHint(true);
  return i;
}

vcl::TComboBox* MakeList(vcl::TForm* form, const char* name, int left, vcl::TColor text, vcl::TColor face,
                         const char* hint) {
  auto* c = new vcl::TComboBox(form);
  c->SetName(name);
  c->SetParent(form);
  c->SetBounds(left, 161, 135, 22);
  c->SetMaxLength(static_cast<int>(kNameLength));
  c->SetDropDownCount(5);
  c->SetAutoDropDown(true);
  c->Font().SetName("Futuris Black");
  c->Font().SetHeight(-13);
  c->Font().SetStyle(vcl::fsBold | vcl::fsItalic);
  c->Font().SetColor(text);
  c->SetColor(face);
  c->SetHint(Ansi(hint));
  c->SetShowHint(true);
  return c;
}

vcl::TRxGIFAnimator* MakeGifButton(vcl::TForm* form, const char* name, int left, int top, const char* hint) {
  auto* b = new vcl::TRxGIFAnimator(form);
  b->SetName(name);
  b->SetParent(form);
  b->SetBounds(left, top, 33, 33);
  b->SetHint(Ansi(hint));
  b->SetShowHint(true);
  return b;
}

// A text with its relief: grey one pixel up-left, grey one pixel down-right,
// navy three pixels down-right, drawn under it.
struct Relief {
  vcl::TLabel* up;
  vcl::TLabel* down;
  vcl::TLabel* deep;
};

Relief MakeRelief(vcl::TForm* form, const char* names[3], int left, int top, int width, int height) {
  // Made deepest first, so each lies under the next.
  vcl::TLabel* deep = MakeLabel(form, names[2], left + 3, top + 3, width, height, vcl::clNavy);
  vcl::TLabel* down = MakeLabel(form, names[1], left + 1, top + 1, width, height, vcl::clGray);
  vcl::TLabel* up = MakeLabel(form, names[0], left - 1, top - 1, width, height, vcl::clGray);
  return {up, down, deep};
}

// A window opened from the new-game window (the message window, the portrait
// chooser, the settings window) activates it again when it closes, and the
// activation shows the players' names: what was typed in the lists is put
// back, with the entries it selects.
class KeepTypedNames {
 public:
  explicit KeepTypedNames(TNewGameWindow& w)
      : w_(w), first_(w.PlayerList1->Text()), second_(w.PlayerList2->Text()) {}
  ~KeepTypedNames() {
    w_.PlayerList1->SetText(first_);
    w_.PlayerList2->SetText(second_);
  }
  KeepTypedNames(const KeepTypedNames&) = delete;
  KeepTypedNames& operator=(const KeepTypedNames&) = delete;

 private:
  TNewGameWindow& w_;
  std::string first_, second_;
};

void SetCentredText(vcl::TLabel* text, std::initializer_list<vcl::TLabel*> relief, const std::string& caption) {
  text->SetCaption(caption);
  for (vcl::TLabel* l : relief) l->SetCaption(caption);
}

// The restore-item parent of the main menu, or null when there is none.
vcl::TMenuItem* RestoreMenu() {
  if (!MainMenuRef) return nullptr;
  return MainMenuRef->Items()->FindByName("N5");
}

void AddRestoreItem(int k, const std::string& name) {
  vcl::TMenuItem* n5 = RestoreMenu();
  if (!n5) return;
  auto* item = new vcl::TMenuItem(MainMenuRef);
  item->SetName("Load" + std::to_string(k));
  item->SetCaption(RestoreItemCaption(name));
  n5->Add(item);
  n5->SetEnabled(true);
}

// Fills the first free known-player entry from a list's text; false when the
// table is full.
bool RegisterPlayer(int player, const std::string& text, const std::string& portrait, bool defaultIdForIgrok) {
  const int k = FirstFreeKnownPlayer();
  if (k < 0) return false;
  TPlayer& entry = KnownPlayers[k + 1];
  entry.Name = rtl::Cut(text, kNameLength);
  entry.Id = static_cast<std::uint8_t>(defaultIdForIgrok && entry.Name == Ansi("ИГРОК") ? 0 : 100 + k);
  entry.Portrait = rtl::Cut(portrait, kPortraitLength);
  Players[player] = entry;
  AddRestoreItem(k, entry.Name.str());
  return true;
}

// Whether a list's text is a name RegisterNewPlayers would add.
bool IsNewFirstName(const TNewGameWindow& w) {
  const std::string text = rtl::AnsiUpperCase(w.PlayerList1->Text());
  return !text.empty() && !ListHolds(w.PlayerList1, text);
}

bool IsNewSecondName(const TNewGameWindow& w) {
  const std::string text = rtl::AnsiUpperCase(w.PlayerList2->Text());
  return !text.empty() && !ListHolds(w.PlayerList1, text) && text != Ansi("КОМПЬЮТЕР") && text != Ansi("ИГРОК 2");
}

}  // namespace

// ---- texts ----

std::string StrengthText(int GameModeValue, int IntellectValue) {
  if (GameModeValue == 1) return Ansi("НЕ ОПРЕДЕЛЕН");
  switch (IntellectValue) {
    case 1: return Ansi("НЕВЫСОКИЙ");
    case 2: return Ansi("НОРМАЛЬНЫЙ");
    case 3: return Ansi("ДОСТОЙНЫЙ");
    default: return {};
  }
}

std::string WordStockText(std::string_view Stock) {
  if (Stock.empty()) return Ansi("ВСЕ СЛОВА СЛОВАРЯ");
  if (Stock == "\x8E") return Ansi("НОРМАЛЬНЫЙ ЗАПАС СЛОВ");
  return Ansi("РАСШИРЕННЫЙ ЗАПАС СЛОВ");
}

std::string GameLimitText(std::string_view Limit) {
  const std::string cr = "\r";
  std::string text;
  if (Limit.empty()) text = Ansi("БЕЗ ОГРАНИЧЕНИЙ");
  // The characters from the 7th (score) or the 6th (time) on, fewer where
  // the limit ends.
  auto from = [&](std::size_t pos, std::size_t n) {
    return pos < Limit.size() ? std::string(Limit.substr(pos, n)) : std::string();
  };
  // The score as the game reads it, with the blank that ends a stored score
  // kept where the four characters hold one ("ИГРА ДО 300  ОЧКОВ").
  if (Limit.find("Score-") != std::string_view::npos) {
    const std::string score = ScoreLimitText(Limit);
    text = Ansi("ИГРА ДО ") + score + (score.size() < 4 && from(6, 4).size() > score.size() ? " " : "") +
           Ansi(" ОЧКОВ") + cr;
  }
  if (Limit.find("Time-") != std::string_view::npos) text = Ansi("ИГРА В ТЕЧЕНИЕ ") + from(5, 2) + Ansi(" МИНУТ") + cr;
  if (Limit.find("Time-60 ") != std::string_view::npos) text = Ansi("ИГРА В ТЕЧЕНИЕ 1 ЧАСА") + cr;
  const std::size_t move = Limit.find("Move-");
  if (move != std::string_view::npos) {
    int minutes = 0;
    std::size_t i = move + 5;
    for (int digits = 0; digits < 2 && i < Limit.size() && Limit[i] >= '0' && Limit[i] <= '9'; ++digits, ++i)
      minutes = minutes * 10 + (Limit[i] - '0');
    // A limit cut short before its minutes shows no per-move line.
    static const char* const kMoveTexts[] = {"1 МИНУТА НА ХОД", "2 МИНУТЫ НА ХОД", "3 МИНУТЫ НА ХОД",
                                             "4 МИНУТЫ НА ХОД", "5 МИНУТ НА ХОД",  "6 МИНУТ НА ХОД",
                                             "7 МИНУТ НА ХОД",  "8 МИНУТ НА ХОД",  "9 МИНУТ НА ХОД",
                                             "10 МИНУТ НА ХОД"};
    if (minutes >= 1 && minutes <= 10) text += Ansi(kMoveTexts[minutes - 1]);
  }
  return text;
}

void ShowGameTerms() {
  TNewGameWindow* w = NewGameWindow;
  if (!w) return;
  SetCentredText(w->Label5, {w->Label11, w->Label12, w->Label13}, WordStockText(WordStock.view()));
  SetCentredText(w->Label6, {w->Label14, w->Label15, w->Label16}, GameLimitText(GameLimit.view()));
}

std::string RestoreItemCaption(std::string_view Name) {
  std::string caption;
  if (!Name.empty()) caption = std::string(1, Name[0]) + rtl::AnsiLowerCase(Name.substr(1));
  caption += "...";
  // "&" would mark an access key and vanish from the caption.
  std::string escaped;
  for (char c : caption) {
    escaped += c;
    if (c == '&') escaped += '&';
  }
  return escaped;
}

// Both texts are made upper case first. A first name that none of the list's
// twenty entries holds takes the first free known-player entry (Id 0 for
// "ИГРОК", else 100 plus its position); a second name likewise, unless it is
// "КОМПЬЮТЕР" or "ИГРОК 2", and always with Id 100 plus its position. With
// the table full nothing is registered (the confirmation refuses that case
// before it gets here).
void RegisterNewPlayers() {
  TNewGameWindow* w = NewGameWindow;
  if (!w) return;
  w->PlayerList1->SetText(rtl::AnsiUpperCase(w->PlayerList1->Text()));
  w->PlayerList2->SetText(rtl::AnsiUpperCase(w->PlayerList2->Text()));
  const std::string first = w->PlayerList1->Text();
  const std::string second = w->PlayerList2->Text();
  if (!ListHolds(w->PlayerList1, first)) RegisterPlayer(1, first, w->Shadow1->Hint(), true);
  if (!ListHolds(w->PlayerList1, second) && second != Ansi("КОМПЬЮТЕР") && second != Ansi("ИГРОК 2"))
    RegisterPlayer(2, second, w->Shadow2->Hint(), false);
}

void DelayMs(int Ms) { vcl::BusyWait(Ms); }

int ShowNewGameWindow() {
  TNewGameWindow* w = NewGameWindow;
  if (!w) return vcl::mrNo;
  vcl::Screen->SetCursor(vcl::crDefault);
  const int cornerLeft = w->Left(), cornerTop = w->Top();
  w->SetBounds(cornerLeft + 231, cornerTop + 108, w->Width(), w->Height());
  if (ShadowForm) ShadowForm->SetBounds(w->Left() + 7, w->Top() + 7, w->Width(), w->Height());
  if (ErrorWindow) ErrorWindow->SetBounds(cornerLeft, cornerTop, ErrorWindow->Width(), ErrorWindow->Height());
  for (vcl::TImage* b : {w->SetupButton1, w->SetupButton2, w->SetupButton3})
    b->Picture().LoadFromFile("GRAFIX\\edit_opt.bmp");
  w->Shadow1->Picture().LoadFromFile("GRAFIX\\Shadow2.bmp");
  w->Shadow2->Picture().LoadFromFile("GRAFIX\\Shadow1.bmp");
  std::vector<std::string> names;
  for (int k = 1; k <= kKnownPlayers; ++k)
    if (!KnownPlayers[k].Name.empty()) names.push_back(KnownPlayers[k].Name.str());
  for (vcl::TComboBox* list : {w->PlayerList1, w->PlayerList2}) list->SetItems(names);
  if (ShadowForm) ShadowForm->Show();
  const int result = w->ShowModal();
  if (ShadowForm) ShadowForm->Hide();
  // A window that could not load its own pictures closed at once; the
  // new-game command ends with its error, as for the frame pictures above.
  if (std::exception_ptr error = w->TakeShowError()) std::rethrow_exception(error);
  return result;
}

// ---- the window ----

TNewGameWindow::TNewGameWindow(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("NewGameWindow");
  SetBorderStyle(vcl::bsNone);
  SetKeyPreview(true);
  SetClientWidth(335);
  SetClientHeight(407);
  SetColor(vcl::RGB(0, 32, 96));

  const char* portraitHint = "Щелкните мышкой для смены имиджа игрока";
  Shadow1 = MakeImage(this, "Shadow1", 28, 42, 114, 115, portraitHint);
  Shadow2 = MakeImage(this, "Shadow2", 193, 42, 114, 115, portraitHint);
  Shadow1->SetTransparent(true);
  Shadow2->SetTransparent(true);
  Image1 = MakeImage(this, "Image1", 32, 37, 110, 110, portraitHint);
  Image2 = MakeImage(this, "Image2", 196, 37, 110, 110, portraitHint);
  for (vcl::TImage* i : {Image1, Image2}) {
    i->SetCenter(true);
    i->SetStretch(true);
    i->SetCursor(vcl::crHandPoint);
  }

  PlayerList1 = MakeList(this, "PlayerList1", 18, vcl::clGreen, vcl::RGB(204, 255, 204),
                         "Здесь выбирается имя \"зеленого\" оппонента");
  PlayerList2 = MakeList(this, "PlayerList2", 183, vcl::clPurple, vcl::RGB(230, 210, 250),
                         "Здесь выбирается имя \"фиолетового\" оппонента");

  // Headings and their rules.
  Label7 = MakeLabel(this, "Label7", 14, 5, 120, 16, vcl::clYellow);
  Label1 = MakeLabel(this, "Label1", 20, 190, 140, 16, vcl::clYellow);
  Label2 = MakeLabel(this, "Label2", 20, 247, 140, 16, vcl::clYellow);
  Label3 = MakeLabel(this, "Label3", 20, 304, 140, 16, vcl::clYellow);
  Label7->SetCaption(Ansi("Оппоненты"));
  Label1->SetCaption(Ansi("Интеллект партии"));
  Label2->SetCaption(Ansi("Словарь партии"));
  Label3->SetCaption(Ansi("Ограничения"));
  const int rules[8][3] = {{100, 13, 222}, {150, 198, 140}, {130, 255, 160}, {120, 312, 170},
                           {20, 230, 270}, {20, 287, 270},  {20, 349, 270},  {14, 24, 306}};
  const char* shapeNames[8] = {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5", "Shape6", "Shape7", "Shape9"};
  for (int i = 0; i < 8; ++i) {
    Shapes[i] = new vcl::TShape(this);
    Shapes[i]->SetName(shapeNames[i]);
    Shapes[i]->SetParent(this);
    Shapes[i]->SetBounds(rules[i][0], rules[i][1], rules[i][2], 1);
    Shapes[i]->Pen().SetColor(vcl::RGB(90, 130, 200));
    Shapes[i]->SetEnabled(false);
  }

  // The three texts, each over its relief.
  const char* strengthNames[3] = {"Label8", "Label9", "Label10"};
  const char* stockNames[3] = {"Label11", "Label12", "Label13"};
  const char* limitNames[3] = {"Label14", "Label15", "Label16"};
  const Relief strength = MakeRelief(this, strengthNames, 20, 212, 276, 16);
  Label4 = MakeLabel(this, "Label4", 20, 212, 276, 16, vcl::clWhite);
  const Relief stock = MakeRelief(this, stockNames, 20, 269, 276, 16);
  Label5 = MakeLabel(this, "Label5", 20, 269, 276, 16, vcl::clWhite);
  const Relief limits = MakeRelief(this, limitNames, 20, 322, 276, 32);
  Label6 = MakeLabel(this, "Label6", 20, 322, 276, 32, vcl::clWhite);
  Label8 = strength.up, Label9 = strength.down, Label10 = strength.deep;
  Label11 = stock.up, Label12 = stock.down, Label13 = stock.deep;
  Label14 = limits.up, Label15 = limits.down, Label16 = limits.deep;
  for (vcl::TLabel* l : {Label4, Label5, Label6, Label8, Label9, Label10, Label11, Label12, Label13, Label14,
                         Label15, Label16}) {
    l->SetAlignment(vcl::taCenter);
  }

  SetupButton1 = MakeImage(this, "SetupButton1", 301, 202, 25, 25, "Изменить интеллект партии");
  SetupButton2 = MakeImage(this, "SetupButton2", 301, 258, 25, 25, "Изменить словарь партии");
  SetupButton3 = MakeImage(this, "SetupButton3", 301, 315, 25, 25, "Изменить ограничения на партию");
  for (vcl::TImage* b : {SetupButton1, SetupButton2, SetupButton3}) {
    b->SetTransparent(true);
    b->SetCursor(vcl::crHandPoint);
  }

  V_Button = MakeGifButton(this, "V_Button", 247, 364, "Начать партию");
  X_Button = MakeGifButton(this, "X_Button", 286, 364, "Не надо начинать партию");

  Image1->OnClick = [this](vcl::TObject* s) { Image1Click(s); };
  Shadow1->OnClick = [this](vcl::TObject* s) { Image1Click(s); };
  Image2->OnClick = [this](vcl::TObject* s) { Image2Click(s); };
  Shadow2->OnClick = [this](vcl::TObject* s) { Image2Click(s); };
  Image2->OnMouseMove = [this](vcl::TObject* s, vcl::TShiftState sh, int x, int y) { Image2MouseMove(s, sh, x, y); };
  SetupButton1->OnClick = [this](vcl::TObject* s) { SetupButton1Click(s); };
  SetupButton2->OnClick = [this](vcl::TObject* s) { SetupButton2Click(s); };
  SetupButton3->OnClick = [this](vcl::TObject* s) { SetupButton3Click(s); };
  V_Button->OnClick = [this](vcl::TObject* s) { V_ButtonClick(s); };
  X_Button->OnClick = [this](vcl::TObject* s) { X_ButtonClick(s); };
  PlayerList1->OnChange = [this](vcl::TObject* s) { PlayerList1Change(s); };
  PlayerList2->OnChange = [this](vcl::TObject* s) { PlayerList2Change(s); };
  OnShow = [this](vcl::TObject* s) { FormShow(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnPaint = [this](vcl::TObject* s) { FormPaint(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  OnKeyPress = [this](vcl::TObject* s, char& k) { FormKeyPress(s, k); };
  DoCreate();
}

void TNewGameWindow::FormShow(vcl::TObject*) {
  showError_ = nullptr;
  try {
    delete newGameBitmap_;
    newGameBitmap_ = new vcl::TBitmap;
    newGameBitmap_->LoadFromFile("GRAFIX\\newgame.bmp");
    Invalidate();
    Image1->Picture().Assign(Player1Picture);
    Image2->Picture().Assign(Player2Picture);
    Shadow1->SetHint(Players[1].Portrait.str());
    Shadow2->SetHint(Players[2].Portrait.str());
    V_Button->LoadFromFile("GRAFIX\\ANIMATIO\\V_Button.gif");
    X_Button->LoadFromFile("GRAFIX\\ANIMATIO\\X_Button.gif");
  } catch (...) {
    // Half drawn, without its buttons, the window would still start a game:
    // it closes at once instead, and the error goes to the command.
    showError_ = std::current_exception();
    SetModalResult(vcl::mrCancel);
  }
}

void TNewGameWindow::FormActivate(vcl::TObject*) {
  if (showError_) return;  // closing at once
  if (PlayerList1->Item(0).empty()) {
    for (int k = 1; k <= kKnownPlayers && !KnownPlayers[k].Name.empty(); ++k)
      PlayerList1->AddItem(KnownPlayers[k].Name.str());
  }
  PlayerList1->SetText(Players[1].Name.str());
  PlayerList2->SetText(Players[2].Name.str());
  PlayerList2->SetItems(PlayerList1->Items());
  PlayerList1->SetItemIndex(PlayerList1->IndexOf(Players[1].Name.str()));
  PlayerList2->SetItemIndex(PlayerList2->IndexOf(Players[2].Name.str()));
  ShowOptions();
}

// What a player's profile may change, shown again once one is read: the
// names in the lists are the players' own and stay as typed.
void TNewGameWindow::ShowOptions() {
  PlayerList2->SetEnabled(GameMode != 0);
  ShowStrength();
  SetupButton1->SetVisible(GameMode != 1);
  ShowGameTerms();
  if (rtl::FileExists("MEDIA\\NewGame.mp3") && SoundEffects) PlaySample(SndNewGame);
}

void TNewGameWindow::ShowStrength() {
  SetCentredText(Label4, {Label8, Label9, Label10}, StrengthText(GameMode, Intellect));
}

void TNewGameWindow::FormPaint(vcl::TObject*) {
  if (newGameBitmap_) Canvas().Draw(0, 0, *newGameBitmap_);
}

void TNewGameWindow::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  delete newGameBitmap_;
  newGameBitmap_ = nullptr;
  // Cancelled, the window leaves the players as they are (the first one as
  // the last known name typed), each with the portrait a pick may have
  // given him in the known players' table; their pictures follow them, not
  // the faces of names typed and given up, which the next opening would
  // show over the portraits the game then starts with.
  if (ModalResult() != vcl::mrYes && !showError_) {
    for (int p = 1; p <= 2; ++p) {
      if (const int i = KnownEntry(PlayerList1, Players[p].Name.view()); i >= 0)
        Players[p].Portrait = KnownPlayers[i + 1].Portrait;
      ShowKnownPortrait(p, Players[p].Portrait.str());
    }
  }
}

void TNewGameWindow::FormKeyPress(vcl::TObject*, char& Key) {
  if (Key == 27) {
    Key = 0;
    X_ButtonClick(X_Button);
  } else if (Key == 13) {
    Key = 0;
    V_ButtonClick(V_Button);
  }
}

void TNewGameWindow::X_ButtonClick(vcl::TObject*) { SetModalResult(vcl::mrNo); }

// The name checks; a refused name is emptied and its list focused.
bool TNewGameWindow::NamesAccepted() {
  const std::string computerName = Ansi("НЕ СТОИТ НАЗЫВАТЬСЯ МОИМ ИМЕНЕМ. ЧТО У ВАС СВОЕГО НЕТ?");
  auto refuse = [this](vcl::TComboBox* list, const std::string& message, bool empty) {
    {
      const KeepTypedNames keep(*this);
      ShowMessageAt(240, 200, message);
    }
    if (empty) list->SetText(std::string());
    list->SetFocus();
    return false;
  };
  if (IsComputerName(PlayerList1->Text())) return refuse(PlayerList1, computerName, true);
  if (PlayerList2->Enabled() && IsComputerName(PlayerList2->Text())) return refuse(PlayerList2, computerName, true);
  if (rtl::AnsiSameText(PlayerList1->Text(), PlayerList2->Text()))
    return refuse(PlayerList2, Ansi("ХОТИТЕ ИГРАТЬ САМИ С СОБОЙ? СТРАННОЕ, ОДНАКО, ЖЕЛАНИЕ..."), true);
  // A full table of known players has no room for a new name: say so rather
  // than start the game under the previous player's name.
  const int wanted = (IsNewFirstName(*this) ? 1 : 0) + (IsNewSecondName(*this) ? 1 : 0);
  int free = 0;
  for (int k = 1; k <= kKnownPlayers; ++k)
    if (KnownPlayers[k].Name.empty()) ++free;
  if (wanted > free) {
    vcl::TComboBox* list = IsNewFirstName(*this) ? PlayerList1 : PlayerList2;
    return refuse(list, Ansi("СПИСОК ИГРОКОВ ЗАПОЛНЕН. ВЫБЕРИТЕ ИМЯ ИЗ СПИСКА."), false);
  }
  return true;
}

void TNewGameWindow::V_ButtonClick(vcl::TObject*) {
  if (!NamesAccepted()) return;
  RegisterNewPlayers();
  if (const int i = KnownEntry(PlayerList1, PlayerList1->Text()); i >= 0) Players[1] = KnownPlayers[i + 1];
  if (const int i = KnownEntry(PlayerList2, PlayerList2->Text()); i >= 0) Players[2] = KnownPlayers[i + 1];
  if (PlayerList1->Text().empty()) {
    Players[1].Name = Ansi("ИГРОК");
    Players[1].Id = 0;
  }
  if (PlayerList2->Text().empty()) {
    Players[2].Name = Ansi("ИГРОК 2");
    Players[2].Id = 1;
  }
  Players[1].Portrait = rtl::Cut(Shadow1->Hint(), kPortraitLength);
  Players[2].Portrait = rtl::Cut(Shadow2->Hint(), kPortraitLength);
  SetModalResult(vcl::mrYes);
}

void TNewGameWindow::PressSetupButton(vcl::TImage* button) {
  button->Picture().LoadFromFile("GRAFIX\\edit_op2.bmp");
  button->Repaint();
  DelayMs(300);
  button->Picture().LoadFromFile("GRAFIX\\edit_opt.bmp");
  button->Repaint();
}

void TNewGameWindow::SetupButton1Click(vcl::TObject*) {
  PressSetupButton(SetupButton1);
  Intellect = static_cast<std::uint8_t>(Intellect >= 3 ? 1 : Intellect + 1);
  SetCentredText(Label4, {Label8, Label9, Label10}, StrengthText(0, Intellect));
}

void TNewGameWindow::SetupButton2Click(vcl::TObject*) {
  PressSetupButton(SetupButton2);
  {
    const KeepTypedNames keep(*this);
    if (OpenSettingsPage) OpenSettingsPage(1);
  }
  ShowGameTerms();
}

void TNewGameWindow::SetupButton3Click(vcl::TObject*) {
  PressSetupButton(SetupButton3);
  {
    const KeepTypedNames keep(*this);
    if (OpenSettingsPage) OpenSettingsPage(3);
  }
  ShowGameTerms();
}

void TNewGameWindow::ShowPortrait(int player, const std::string& file) {
  vcl::TPicture*& picture = PlayerPicture(player);
  if (!picture) picture = new vcl::TPicture;
  picture->LoadFromFile(file);
  (player == 1 ? Image1 : Image2)->Picture().Assign(picture);
}

void TNewGameWindow::ShowKnownPortrait(int player, const std::string& portrait) {
  const std::string file = FindPortrait(portrait);
  try {
    if (file.empty()) throw vcl::EFOpenError(portrait);
    ShowPortrait(player, file);
  } catch (const vcl::Exception&) {
    // A known player of either side whose picture is gone shows the first default.
    ShowPortrait(player, kDefaultPicture1);
  }
}

void TNewGameWindow::ChoosePortrait(int player) {
  vcl::TImage* frame = player == 1 ? Shadow1 : Shadow2;
  frame->Hide();
  Repaint();
  DelayMs(200);
  frame->Show();
  Repaint();
  TImageScreen* chooser = ImageScreen;
  if (!chooser) return;
  chooser->SetBounds(player == 1 ? Left() - 220 : Left() + 100, Top() + 160, chooser->Width(), chooser->Height());
  int result = 0;
  {
    const KeepTypedNames keep(*this);
    result = chooser->ShowModal();
  }
  if (result != 1) return;
  const std::string name = chooser->Hint();
  frame->SetHint(name);
  // The entry of the name typed, none for a new name: the new player takes
  // the portrait from the frame when he is registered.
  vcl::TComboBox* list = player == 1 ? PlayerList1 : PlayerList2;
  const int index = KnownEntry(PlayerList1, list->Text());
  if (index >= 0) KnownPlayers[index + 1].Portrait = rtl::Cut(name, kPortraitLength);
  const std::string file = FindPortrait(name);
  // The chooser offers only pictures it found; one gone since is an error.
  ShowPortrait(player, file.empty() ? "GRAFIX\\PLAYERS\\" + name + ".bmp" : file);
  // The other list naming the same known player shows him with it too (the
  // confirmation refuses the two equal names, a change of either keeps it).
  const int other = 3 - player;
  vcl::TComboBox* otherList = other == 1 ? PlayerList1 : PlayerList2;
  if (index >= 0 && otherList->Enabled() && KnownEntry(PlayerList1, otherList->Text()) == index) {
    (other == 1 ? Shadow1 : Shadow2)->SetHint(name);
    ShowPortrait(other, file.empty() ? "GRAFIX\\PLAYERS\\" + name + ".bmp" : file);
  }
}

void TNewGameWindow::Image1Click(vcl::TObject*) { ChoosePortrait(1); }
void TNewGameWindow::Image2Click(vcl::TObject*) { ChoosePortrait(2); }

void TNewGameWindow::Image2MouseMove(vcl::TObject*, vcl::TShiftState, int, int) { Image2->SetShowHint(GameMode != 0); }

// The portrait of a name that a known player has; player 1 also takes that
// player's record and options.
void TNewGameWindow::KnownPlayerChanged(int player) {
  vcl::TComboBox* list = player == 1 ? PlayerList1 : PlayerList2;
  vcl::TImage* frame = player == 1 ? Shadow1 : Shadow2;
  const int match = KnownEntry(PlayerList1, list->Text());
  if (match < 0) {
    frame->SetHint(player == 1 ? kDefaultPortrait1 : kDefaultPortrait2);
    ShowPortrait(player, player == 1 ? kDefaultPicture1 : kDefaultPicture2);
    return;
  }
  const TPlayer known = KnownPlayers[match + 1];
  frame->SetHint(known.Portrait.str());
  ShowKnownPortrait(player, known.Portrait.str());
  if (player != 1) return;
  Players[1] = known;
  if (LoadPlayerProfile(known.Name.view())) ShowOptions();
}

// A list that loses the focus as the window closes may still complete its
// text to an entry's spelling: no player changed a name then.
void TNewGameWindow::PlayerList1Change(vcl::TObject*) {
  if (!Visible()) return;
  SavePlayerProfile(Players[1].Name.view());
  KnownPlayerChanged(1);
}

void TNewGameWindow::PlayerList2Change(vcl::TObject*) {
  if (Visible()) KnownPlayerChanged(2);
}
