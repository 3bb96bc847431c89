// TSaveGameWindow: the safe with three drawers in which the first player
// picks one of his three save slots, to save the running game into it (Tag 1)
// or to restore the game saved in it (Tag 2). It closes with 6 once a slot
// was written or read, with 7 otherwise, and hands back no slot number.
// SaveGameToSlot and LoadGameFromSlot write and read the slot files; the
// screen-side part of a restore is the main window's.
#pragma once

#include <string>

#include "formats/SaveRecord.h"
#include "platform/vcl/Forms.h"

class TSaveGameWindow : public vcl::TForm {
 public:
  explicit TSaveGameWindow(vcl::TComponent* owner);

  vcl::TImage* Safe;  // disabled: the mouse over it reaches the form
  vcl::TImage* Slot1;
  vcl::TImage* Slot2;
  vcl::TImage* Slot3;
  // Caption: date and time of the slot's game; hint: its description.
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TLabel* Label3;
  vcl::TRxGIFAnimator* X_Button;
  vcl::TRxLabel* TitleText;

  void FormCreate(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void FormPaint(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void FormKeyPress(vcl::TObject* Sender, char& Key);
  void FormMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
  void X_ButtonClick(vcl::TObject* Sender);
  void Slot1Click(vcl::TObject* Sender);
  void Slot2Click(vcl::TObject* Sender);
  void Slot3Click(vcl::TObject* Sender);

  // The animations of the current mode (Tag); they wait without handling
  // messages, so nothing else of the game runs meanwhile.
  void PlaySafeAnimation();
  void PlaySlotAnimation(int Slot);

  // Drawer and label of slot 1..3.
  vcl::TImage* Drawer(int Slot) const;
  vcl::TLabel* SlotLabel(int Slot) const;

 private:
  void SlotClick(int Slot);
  void PreviewSlot(int Slot);
  void LoadDrawerPicture(int Slot, bool Hovered);
  void HideDrawersAndLabels();
};

extern TSaveGameWindow* SaveGameWindow;

// The part of the window the drawer pictures show as hovered:
// "SaveGameWindow" (none), "Slot1", "Slot2" or "Slot3".
extern std::string SlotHoverName;
// The buffer the slot files are read into for their captions; the live
// record is never touched by a preview.
extern formats::TSaveRecord SlotPreviewRecord;

// The live save record of the running game. The main window fills its
// ControlVisible before a save and rebuilds its screen from it after a
// restore.
extern formats::TSaveRecord SaveRecord;

// The main window's information lines, set by the caller before showing the
// window; a saved game's description takes their captions (null: empty).
extern vcl::TLabel* Comment1Ref;
extern vcl::TLabel* Comment2Ref;
extern vcl::TLabel* Comment3Ref;

// Writes the running game into slot 1..3 of the first player: the board tiles
// are shown first, then the live record is filled and written whole. Throws
// rtl::EInOutError when the file cannot be written; the slot's old game is
// then kept.
void SaveGameToSlot(int Slot);
// Reads slot 1..3 of the first player into the live record and restores the
// game state from it, with the laid-word lists in the two portraits' hints.
// Returns false, changing nothing, when the slot file does not exist. Throws
// rtl::EInOutError (unreadable or short file) or formats::ESaveRecordError
// (a value no saved game holds) before any state has changed.
bool LoadGameFromSlot(int Slot);

// The caption of the window for the first player: "Сохраните свою партию, "
// (Mode 1) or "Загрузите свою партию, " (Mode 2), the name's first character
// as it is, the rest in lower case, and "!".
std::string SaveWindowCaption(int Mode, std::string_view Name);

// The window-side steps of the main window's save (Mode 1) and restore
// (Mode 2) commands: loads the safe and drawer pictures, places the window at
// (249, 200) of the main window with the veil 7 pixels right and below it,
// sets caption and Tag, shows the arrow and the mouse cursor, shows the
// window modally with the veil and returns its result (6 or 7). The caller
// sets Comment1Ref..Comment3Ref, ControlVisible, the first player and the
// move clock itself.
int ShowSaveGameWindow(int Mode);
