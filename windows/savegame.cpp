/*
 * Lets the first player pick one of three save slots and moves the running game between the global
 * state and that slot's file. ShowSaveGameWindow puts the mode into Tag and runs the form modally;
 * FormActivate previews the slots, and a click goes through SlotClick to SaveGameToSlot or
 * LoadGameFromSlot. Both work through the shared SaveRecord, while previews use a record of their
 * own. A label's caption doubles as a flag: while it is empty, the slot cannot be restored. The
 * animations block message handling, so the code around them repaints by hand.
 */
#include "windows/savegame.h"

#include <array>

#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "mainwindow/MainState.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "windows/newgame.h"

TSaveGameWindow* SaveGameWindow = nullptr;
std::string SlotHoverName = "SaveGameWindow";
formats::TSaveRecord SlotPreviewRecord;
formats::TSaveRecord SaveRecord;
vcl::TLabel* Comment1Ref = nullptr;
vcl::TLabel* Comment2Ref = nullptr;
vcl::TLabel* Comment3Ref = nullptr;

namespace {

// Must equal the initial value of SlotHoverName above: FormMouseMove compares the two to know
// whether a highlight has to be cleared.
constexpr const char* kNoHover = "SaveGameWindow";
constexpr int kSlotLeft = 77;
// Indexed by slot - 1. The drawers are 26 high and 29 apart, which leaves 3 pixels between them;
// each label starts 9 or 10 pixels below the top of its drawer.
constexpr std::array<int, 3> kSlotTops{54, 83, 112};
constexpr std::array<int, 3> kLabelTops{64, 93, 121};

std::string EmptySlotHint() { return rtl::Ansi("Пустой слот"); }

// "GRAFIX\ANIMATIO\slslot" + slot + picture: 1 normal, 2 hovered.
std::string DrawerFile(int slot, int picture) {
  // Slot 2 with picture 1 gives "slslot21.bmp", the same slot hovered "slslot22.bmp".
  return "GRAFIX\\ANIMATIO\\slslot" + std::to_string(slot) + std::to_string(picture) + ".bmp";
}

std::string CaptionOf(const vcl::TLabel* label) { return label ? label->Caption() : std::string(); }

// Serves both as the drawer's component name and as the value SlotHoverName takes while that slot
// is highlighted.
std::string SlotName(int slot) { return "Slot" + std::to_string(slot); }

}  // namespace

TSaveGameWindow::TSaveGameWindow(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("SaveGameWindow");
  SetBorderStyle(vcl::bsNone);
  SetKeyPreview(true);
  SetColor(vcl::clNavy);
  SetClientWidth(308);
  SetClientHeight(199);

  // Created before the drawers so that it lies beneath them: it reaches from (3, 3) to (209, 160),
  // and the drawers start at (77, 54).
  Safe = new vcl::TImage(this);
  Safe->SetName("Safe");
  Safe->SetParent(this);
  Safe->SetBounds(3, 3, 206, 157);
  Safe->SetAutoSize(true);
  Safe->SetEnabled(false);

  auto mouseMove = [this](vcl::TObject* s, vcl::TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
  // Addresses of the fields, so that the two loops below can fill Slot1..Slot3 and Label1..Label3
  // by index.
  vcl::TImage** drawers[3] = {&Slot1, &Slot2, &Slot3};
  vcl::TLabel** labels[3] = {&Label1, &Label2, &Label3};
  for (int k = 1; k <= 3; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    auto click = [this, k](vcl::TObject*) { SlotClick(k); };
    auto* d = new vcl::TImage(this);
    d->SetName(SlotName(k));
    d->SetParent(this);
    d->SetBounds(kSlotLeft, kSlotTops[i], 204, 26);
    d->SetAutoSize(true);
    d->SetVisible(false);
    d->SetHint(EmptySlotHint());
    // The drawer's own hint stays off; the label over it shows one, and PreviewSlot changes only
    // the label's.
    d->SetShowHint(false);
    d->OnClick = click;
    d->OnMouseMove = mouseMove;
    *drawers[i] = d;
  }
  // A second loop, so that the labels are created after the drawers and lie above them. The mouse
  // then often meets the label instead of the drawer, which is why both carry the same click and
  // move handling.
  for (int k = 1; k <= 3; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    auto* l = new vcl::TLabel(this);
    l->SetName("Label" + std::to_string(k));
    l->SetParent(this);
    l->SetAutoSize(false);
    l->SetAlignment(vcl::taCenter);
    l->SetTransparent(true);
    l->SetBounds(147, kLabelTops[i], 137, 17);
    l->Font().SetName("TagirCTT");
    l->Font().SetHeight(-12);
    l->Font().SetStyle(vcl::fsBold | vcl::fsItalic);
    l->Font().SetColor(vcl::clBlack);
    l->SetHint(EmptySlotHint());
    l->SetShowHint(true);
    l->OnClick = [this, k](vcl::TObject*) { SlotClick(k); };
    l->OnMouseMove = mouseMove;
    *labels[i] = l;
  }

  X_Button = new vcl::TRxGIFAnimator(this);
  X_Button->SetName("X_Button");
  X_Button->SetParent(this);
  X_Button->SetBounds(258, 152, 33, 33);
  X_Button->SetHint(rtl::Ansi("Пожалуй, нет!"));
  X_Button->SetShowHint(true);
  X_Button->SetAnimate(true);
  X_Button->OnClick = [this](vcl::TObject* s) { X_ButtonClick(s); };

  TitleText = new vcl::TRxLabel(this);
  TitleText->SetName("TitleText");
  TitleText->SetParent(this);
  TitleText->SetAutoSize(false);
  TitleText->SetAlignment(vcl::taRightJustify);
  TitleText->SetTransparent(true);
  TitleText->SetBounds(74, 12, 217, 23);
  TitleText->Font().SetName("TagirCTT");
  TitleText->Font().SetHeight(-16);
  TitleText->Font().SetColor(vcl::clAqua);
  TitleText->SetShadowColor(vcl::clBlack);
  TitleText->SetShadowPos(vcl::spRightBottom);

  OnMouseMove = mouseMove;
  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnPaint = [this](vcl::TObject* s) { FormPaint(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  OnKeyPress = [this](vcl::TObject* s, char& k) { FormKeyPress(s, k); };
  // Has to come last: it fires OnCreate, and FormCreate loads a picture into X_Button, which must
  // exist by then.
  DoCreate();
}

vcl::TImage* TSaveGameWindow::Drawer(int Slot) const {
  switch (Slot) {
    case 1: return Slot1;
    case 2: return Slot2;
    case 3: return Slot3;
    default: return nullptr;
  }
}

vcl::TLabel* TSaveGameWindow::SlotLabel(int Slot) const {
  switch (Slot) {
    case 1: return Label1;
    case 2: return Label2;
    case 3: return Label3;
    default: return nullptr;
  }
}

void TSaveGameWindow::FormCreate(vcl::TObject*) { X_Button->LoadFromFile("GRAFIX\\ANIMATIO\\S_Button.gif"); }

void TSaveGameWindow::FormPaint(vcl::TObject*) {
  if (SaveGameBitmap) Canvas().Draw(0, 0, *SaveGameBitmap);
}

// When saving, the still picture is hidden and the frames are drawn straight on the form at its
// place, (3, 3), 40 ms apart, with a longer hold on the last. In the other mode there is only the
// picture safe1.bmp and one short wait. A null frame is not drawn but still takes its 40 ms.
void TSaveGameWindow::PlaySafeAnimation() {
  SetScreenCursor(vcl::crHourGlass);
  if (Tag() == 1) {
    for (vcl::TBitmap* frame : SafeFrames) {
      Safe->SetVisible(false);
      if (frame) Canvas().Draw(3, 3, *frame);
      Safe->Repaint();
      DelayMs(40);
    }
    DelayMs(200);
    Safe->SetVisible(true);
  } else {
    Safe->Picture().LoadFromFile("GRAFIX\\ANIMATIO\\safe1.bmp");
    Safe->Repaint();
    DelayMs(40);
  }
  SetScreenCursor(vcl::crArrow);
}

// Saving plays the frames forwards, 1 to 4, with a sound. Restoring plays them backwards, 4 to 1,
// flashes the hovered picture, uncovers the label and ends on the normal picture, so the drawer is
// left unhighlighted. A slot outside 1..3 does nothing.
void TSaveGameWindow::PlaySlotAnimation(int Slot) {
  vcl::TImage* drawer = Drawer(Slot);
  if (!drawer) return;
  SetScreenCursor(vcl::crHourGlass);
  auto drawFrame = [&](int j, int ms) {
    if (vcl::TBitmap* frame = SlotFrames[Slot][j]) drawer->Canvas().Draw(0, 0, *frame);
    drawer->Repaint();
    DelayMs(ms);
  };
  if (Tag() == 1) {
    PlaySample(SndSave);
    for (int j = 1; j <= 4; ++j) drawFrame(j, 10);
  } else {
    for (int j = 4; j >= 1; --j) drawFrame(j, 1);
    LoadDrawerPicture(Slot, true);
    drawer->Repaint();
    DelayMs(1);
    SlotLabel(Slot)->SetVisible(true);
    LoadDrawerPicture(Slot, false);
    drawer->Repaint();
    DelayMs(1);
  }
  SetScreenCursor(vcl::crArrow);
}

// Slot must be 1..3, since Drawer returns null for anything else and the result is used unchecked.
// The file is read anew at each call.
void TSaveGameWindow::LoadDrawerPicture(int Slot, bool Hovered) {
  Drawer(Slot)->Picture().LoadFromFile(DrawerFile(Slot, Hovered ? 2 : 1));
}

// Sets the caption only after the file was read. For a missing or unreadable file it leaves the
// caption alone and relies on FormClose having emptied it, because SlotClick takes an empty
// caption as "nothing to restore".
void TSaveGameWindow::PreviewSlot(int Slot) {
  vcl::TLabel* label = SlotLabel(Slot);
  const std::string name = formats::SaveFileName(Players[1].Id, Slot);
  if (!rtl::FileExists(name)) {
    label->SetHint(EmptySlotHint());
    return;
  }
  try {
    SlotPreviewRecord = formats::ReadSaveFile(name);
    label->SetCaption(SlotPreviewRecord.SaveDate.str() + "  " + SlotPreviewRecord.SaveTime.str());
    label->SetHint(SlotPreviewRecord.Description.str());
  } catch (const std::exception&) {
    // An unreadable slot (an earlier layout, a damaged file) shows no date
    // and so cannot be restored; its hint must not keep the description of
    // a slot shown before, perhaps another player's.
    label->SetHint(std::string());
  }
}

void TSaveGameWindow::FormActivate(vcl::TObject*) {
  const std::string name = Players[1].Name.str();
  if (Tag() == 1) {
    TitleText->SetCaption(rtl::Ansi("Сохранение • ") + name);
    for (int k = 1; k <= 3; ++k) {
      Drawer(k)->SetVisible(true);
      SlotLabel(k)->SetVisible(true);
    }
    for (int k = 1; k <= 3; ++k) PreviewSlot(k);
  } else if (Tag() == 2) {
    TitleText->SetCaption(rtl::Ansi("Загрузка • ") + name);
    // The animations below handle no messages, so the background and the safe are painted here
    // directly instead of waiting for a paint message.
    FormPaint(this);
    Safe->Repaint();
    for (int k = 1; k <= 3; ++k) Drawer(k)->SetVisible(false);
    PlaySafeAnimation();
    for (int k = 1; k <= 3; ++k) Drawer(k)->SetVisible(true);
    for (int k = 1; k <= 3; ++k) {
      // The animation makes the label visible, and the preview then fills in its text, so the
      // slots appear one after the other.
      PlaySlotAnimation(k);
      PreviewSlot(k);
    }
    // Painted by hand for the same reason as the background: no paint message was handled during
    // the animations.
    X_Button->Repaint();
  }
  // Agrees with the pictures, as ShowSaveGameWindow loaded the normal one into each drawer before
  // showing the window.
  SlotHoverName = kNoHover;
}

// Shared by the form, the drawers and the labels; Sender tells which slot the mouse is over.
// Pictures are reloaded only when the highlight changes: going from slot 1 to slot 3 loads
// slslot11, slslot21 and slslot32, while further moves within slot 3 return early.
void TSaveGameWindow::FormMouseMove(vcl::TObject* Sender, vcl::TShiftState, int, int) {
  int over = 0;
  for (int k = 1; k <= 3; ++k)
    if (Sender == Drawer(k) || Sender == SlotLabel(k)) over = k;
  if (over == 0) {
    // Only a move over the bare form clears the highlight, and only if there is one.
    if (Sender != this || SlotHoverName == kNoHover) return;
    for (int k = 1; k <= 3; ++k) LoadDrawerPicture(k, false);
    SlotHoverName = kNoHover;
    return;
  }
  if (SlotHoverName == SlotName(over)) return;
  for (int k = 1; k <= 3; ++k) LoadDrawerPicture(k, k == over);
  SlotHoverName = SlotName(over);
}

void TSaveGameWindow::HideDrawersAndLabels() {
  for (int k = 1; k <= 3; ++k) {
    SlotLabel(k)->SetVisible(false);
    Drawer(k)->SetVisible(false);
  }
}

// Setting the modal result ends ShowModal. The drawers and labels stay hidden until FormActivate
// or its animations show them again.
void TSaveGameWindow::X_ButtonClick(vcl::TObject*) {
  HideDrawersAndLabels();
  SetModalResult(vcl::mrNo);
}

void TSaveGameWindow::FormKeyPress(vcl::TObject* Sender, char& Key) {
  // 27 is the Escape key; it reaches the form first because KeyPreview is on.
  if (Key == 27) X_ButtonClick(Sender);
}

void TSaveGameWindow::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  // Needed for the next showing: PreviewSlot does not touch the caption of a slot it cannot read,
  // so an old date left here would make that slot look restorable.
  for (int k = 1; k <= 3; ++k) SlotLabel(k)->SetCaption(std::string());
}

void TSaveGameWindow::Slot1Click(vcl::TObject*) { SlotClick(1); }
void TSaveGameWindow::Slot2Click(vcl::TObject*) { SlotClick(2); }
void TSaveGameWindow::Slot3Click(vcl::TObject*) { SlotClick(3); }

// Leaves the chosen drawer alone on the screen, then saves or restores. When saving, the
// animations run before the file is written. The modal result is set last, so an exception from
// either path leaves the window open.
void TSaveGameWindow::SlotClick(int Slot) {
  // No readable game in the slot: nothing to restore, the window stays open.
  if (Tag() == 2 && SlotLabel(Slot)->Caption().empty()) return;
  for (int k = 1; k <= 3; ++k) {
    if (k != Slot) {
      Drawer(k)->SetVisible(false);
      // Repaints at once; the animation that follows a save click would otherwise hold the paint
      // message back.
      Drawer(k)->Update();
    }
  }
  for (int k = 1; k <= 3; ++k) SlotLabel(k)->SetVisible(false);
  if (Tag() == 1) {
    PlaySlotAnimation(Slot);
    Drawer(Slot)->SetVisible(false);
    PlaySafeAnimation();
    SaveGameToSlot(Slot);
  } else {
    // A failed restore leaves the window as a failed save does, with nothing
    // left to choose until it is closed.
    bool loaded = false;
    try {
      loaded = LoadGameFromSlot(Slot);
    } catch (...) {
      Drawer(Slot)->SetVisible(false);
      // Passes the original exception on with its type intact, after the drawer has been hidden.
      throw;
    }
    if (!loaded) {
      Drawer(Slot)->SetVisible(false);
      // The file went away after the preview. Closing with 6 would make the
      // main window rebuild a game from a record that was never read.
      throw rtl::EInOutError(rtl::ioFileNotFound, formats::SaveFileName(Players[1].Id, Slot));
    }
  }
  SetModalResult(vcl::mrYes);
}

// ---- the slot files ----

void SaveGameToSlot(int Slot) {
  // Tiles hidden under a per-move limit are stored as visible.
  ShowBoardTiles();
  const std::string name = formats::SaveFileName(Players[1].Id, Slot);
  // A reference to the live record, not a fresh one: fields not assigned below, such as
  // ControlVisible, keep what the caller put there and go into the file with the rest.
  formats::TSaveRecord& r = SaveRecord;
  // The clock is read once, so date and time belong to the same moment even around midnight.
  const rtl::DateTime now = rtl::Now();
  r.SaveDate = formats::SaveDateText(now.Day, now.Month, now.Year);
  r.SaveTime = formats::SaveTimeText(now.Hour, now.Minute);
  r.Description = formats::SaveDescription(Players[1], Players[2], CaptionOf(Comment1Ref), CaptionOf(Comment2Ref),
                                           CaptionOf(Comment3Ref));
  r.GameMode = GameMode;
  r.Intellect = Intellect;
  r.GameLimit = GameLimit;
  r.WordStock = WordStock;
  r.Clock1Caption = formats::ClockCaptionText(CaptionOf(Clock1Label));
  r.Clock2Caption = formats::ClockCaptionText(CaptionOf(Clock2Label));
  r.ClockHours = ClockHours;
  r.ClockMinutes = ClockMinutes;
  r.ClockSeconds = ClockSeconds;
  for (std::size_t k = 0; k < r.TileStates.size(); ++k) {
    formats::TImageState& s = r.TileStates[k];
    // Cleared first, so that an entry without a tile, or beyond the end of TileImages, does not
    // keep values from an earlier save or restore.
    s = formats::TImageState{};
    const vcl::TImage* t = k < TileImages.size() ? TileImages[k] : nullptr;
    if (!t) continue;
    s.Left = t->Left();
    s.Top = t->Top();
    s.Hint = t->Hint();
    s.Tag = t->Tag();
    s.Visible = t->Visible();
  }
  for (int x = 0; x < formats::kBoardSide; ++x)
    for (int y = 0; y < formats::kBoardSide; ++y)
      r.Board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = Board[x][y];
  // The game's arrays count players, rows and rack places from 1, the record's from 0: Racks[2][3]
  // goes to r.Racks[1][2]. The board counts from 0 on both sides.
  for (int p = 1; p <= formats::kPlayerSlots; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    r.Players[pi] = Players[p];
    for (int row = 1; row <= formats::kLaidWordRows; ++row)
      r.LaidWords[static_cast<std::size_t>(row - 1)][pi] = LaidWords[row][p];
    for (int s = 1; s <= formats::kRackSlots; ++s) r.Racks[pi][static_cast<std::size_t>(s - 1)] = Racks[p][s];
  }
  r.CurrentPlayer = CurrentPlayer;
  r.HintUsed = HintUsed;
  // The record holds a single byte, so only the low eight bits are kept: 258 would be stored as 2.
  r.GamePhase = static_cast<std::uint8_t>(GamePhase & 0xFF);
  r.HintShowDelay = HintShowDelay;
  r.HintsLeft = HintsLeft;
  r.HintAllowance = HintAllowance;
  formats::WriteSaveFile(name, r);
}

bool LoadGameFromSlot(int Slot) {
  // Built before Players is overwritten below, since the slot file belongs to the player who is
  // first at this moment.
  const std::string name = formats::SaveFileName(Players[1].Id, Slot);
  if (!rtl::FileExists(name)) return false;
  // Read and checked whole before anything of the running game changes.
  SaveRecord = formats::ReadSaveFile(name);
  // Clock captions and tile states are not applied here; they stay in SaveRecord for the code that
  // rebuilds the screen.
  const formats::TSaveRecord& r = SaveRecord;
  GameMode = r.GameMode;
  Intellect = r.Intellect;
  GameLimit = r.GameLimit;
  WordStock = r.WordStock;
  ClockHours = r.ClockHours;
  ClockMinutes = r.ClockMinutes;
  ClockSeconds = r.ClockSeconds;
  for (int x = 0; x < formats::kBoardSide; ++x)
    for (int y = 0; y < formats::kBoardSide; ++y)
      Board[x][y] = r.Board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
  for (int p = 1; p <= formats::kPlayerSlots; ++p) Players[p] = r.Players[static_cast<std::size_t>(p - 1)];
  for (int row = 1; row <= formats::kLaidWordRows; ++row)
    for (int p = 1; p <= formats::kPlayerSlots; ++p)
      LaidWords[row][p] = r.LaidWords[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(p - 1)];

  vcl::TImage* portraits[2] = {Player1ImageRef, Player2ImageRef};
  // Rebuilds each portrait's hint from the restored lists: the header, then one line per word,
  // ending for a score of 12 in "  (+12)". A portrait that is not set is skipped.
  for (int p = 1; p <= 2; ++p) {
    vcl::TImage* portrait = portraits[p - 1];
    if (!portrait) continue;
    std::string hint = LaidWordsHeader();
    for (int row = 1; row <= formats::kLaidWordRows; ++row) {
      const TLaidWord& w = LaidWords[row][p];
      // The list counts as ended at its first empty word; rows after a gap would not be shown.
      if (w.Word.empty()) break;
      hint += "\r" + ConvertWordCoding(w.Word.view(), 1) + "  (+" + std::to_string(w.Score) + ")";
    }
    portrait->SetHint(hint);
  }

  for (int p = 1; p <= formats::kPlayerSlots; ++p)
    for (int s = 1; s <= formats::kRackSlots; ++s)
      Racks[p][s] = r.Racks[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(s - 1)];
  CurrentPlayer = r.CurrentPlayer;
  HintUsed = r.HintUsed;
  GamePhase = r.GamePhase;
  HintShowDelay = r.HintShowDelay;
  HintsLeft = r.HintsLeft;
  HintAllowance = r.HintAllowance;
  return true;
}

// ---- the main window's side ----

std::string SaveWindowCaption(int Mode, std::string_view Name) {
  std::string text = rtl::Ansi(Mode == 2 ? "Загрузите свою партию, " : "Сохраните свою партию, ");
  // "PLAYER" becomes "Player". The check matters because an empty name has no first character to
  // take; the caption then goes straight from the comma and space to "!".
  if (!Name.empty()) text += std::string(1, Name.front()) + rtl::AnsiLowerCase(Name.substr(1));
  return text + "!";
}

// Without a window it answers mrNo, just as if the player had cancelled.
int ShowSaveGameWindow(int Mode) {
  TSaveGameWindow* w = SaveGameWindow;
  if (!w) return vcl::mrNo;
  w->Safe->Picture().LoadFromFile("GRAFIX\\ANIMATIO\\safe1.bmp");
  // Replaces whatever the last showing left in the drawers, such as a hovered picture or an
  // animation frame.
  for (int k = 1; k <= 3; ++k) w->Drawer(k)->Picture().LoadFromFile(DrawerFile(k, 1));
  SetScreenCursor(vcl::crArrow);
  CursorShowCount = vcl::ShowSystemCursor(true);
  w->SetBounds(249, 200, w->Width(), w->Height());
  // With the window at (249, 200) the veil lands at (256, 207), in the same size.
  if (ShadowForm) ShadowForm->SetBounds(w->Left() + 7, w->Top() + 7, w->Width(), w->Height());
  w->SetCaption(SaveWindowCaption(Mode, Players[1].Name.view()));
  // Must be set before ShowModal, because FormActivate, the animations and SlotClick all choose
  // their branch by Tag.
  w->SetTag(Mode);
  // Shown ahead of the window so that the window comes up in front of it.
  if (ShadowForm) ShadowForm->Show();
  const int result = w->ShowModal();
  if (ShadowForm) ShadowForm->Hide();
  // Takes back the call with true above, so the two must stay paired on the way through.
  CursorShowCount = vcl::ShowSystemCursor(false);
  return result;
}
