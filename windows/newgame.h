// TNewGameWindow: the window in which a new game is set up. It shows both
// players with their names and portraits, the computer's strength, word stock
// and the game's limits; it checks the names, registers new players (with a
// restore item in the main menu), copies the chosen players into Players and
// closes with 6; cancelled, it closes with 7.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class TNewGameWindow : public vcl::TForm {
 public:
  explicit TNewGameWindow(vcl::TComponent* owner);

  vcl::TComboBox* PlayerList1;
  vcl::TComboBox* PlayerList2;
  vcl::TImage* Shadow1;
  vcl::TImage* Shadow2;
  vcl::TImage* Image1;
  vcl::TImage* Image2;
  vcl::TImage* SetupButton1;
  vcl::TImage* SetupButton2;
  vcl::TImage* SetupButton3;
  // The texts and their relief: Label8/11/14 grey up-left, Label9/12/15 grey
  // down-right, Label10/13/16 navy three pixels down-right.
  vcl::TLabel* Label4;
  vcl::TLabel* Label5;
  vcl::TLabel* Label6;
  vcl::TLabel* Label8;
  vcl::TLabel* Label9;
  vcl::TLabel* Label10;
  vcl::TLabel* Label11;
  vcl::TLabel* Label12;
  vcl::TLabel* Label13;
  vcl::TLabel* Label14;
  vcl::TLabel* Label15;
  vcl::TLabel* Label16;
  vcl::TLabel* Label7;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TLabel* Label3;
  vcl::TShape* Shapes[8];  // Shape1..Shape7 and Shape9
  vcl::TRxGIFAnimator* V_Button;
  vcl::TRxGIFAnimator* X_Button;

  void FormShow(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void FormPaint(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void FormKeyPress(vcl::TObject* Sender, char& Key);
  void X_ButtonClick(vcl::TObject* Sender);
  void V_ButtonClick(vcl::TObject* Sender);
  void SetupButton1Click(vcl::TObject* Sender);
  void SetupButton2Click(vcl::TObject* Sender);
  void SetupButton3Click(vcl::TObject* Sender);
  void Image1Click(vcl::TObject* Sender);
  void Image2Click(vcl::TObject* Sender);
  void Image2MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
  void PlayerList1Change(vcl::TObject* Sender);
  void PlayerList2Change(vcl::TObject* Sender);

  // The background, alive from showing to closing.
  vcl::TBitmap* Background() const { return newGameBitmap_; }
  // The error that kept the window's own pictures from loading when it was
  // shown, once: the window then closed at once (null when none).
  std::exception_ptr TakeShowError() { return std::exchange(showError_, nullptr); }

 private:
  void ChoosePortrait(int player);
  void KnownPlayerChanged(int player);
  void ShowStrength();
  void ShowOptions();
  void PressSetupButton(vcl::TImage* button);
  void ShowPortrait(int player, const std::string& file);
  void ShowKnownPortrait(int player, const std::string& portrait);
  bool NamesAccepted();
  vcl::TBitmap* newGameBitmap_ = nullptr;
  std::exception_ptr showError_;
};

extern TNewGameWindow* NewGameWindow;

// The main window's main menu, set by the new-game command before the window
// is shown; the restore items of new players go under its item "N5".
extern vcl::TMainMenu* MainMenuRef;

// Opens the settings window on a page (1 the dictionary page with the word
// stock, 3 the limits page) with its Hint "FinishGame", modal. Set by the
// main window once the settings window exists; until then the buttons only
// show their press.
extern std::function<void(int Page)> OpenSettingsPage;

// Words of the window's texts, by the state they show.
std::string StrengthText(int GameModeValue, int IntellectValue);
std::string WordStockText(std::string_view Stock);
std::string GameLimitText(std::string_view Limit);

// Sets the word-stock and limits texts (and their relief) from the state.
void ShowGameTerms();

// Adds the names of the list texts that are new to KnownPlayers and their
// restore items to the main menu (see the source for the rules).
void RegisterNewPlayers();

// The caption of a known player's restore item: the first letter as stored,
// the rest in lower case, then "..."; "&" shows as itself.
std::string RestoreItemCaption(std::string_view Name);

// The main window's side of showing the window, for the new-game command: it
// moves the window by (231, 108) from where the command put it (the main
// window's corner), puts the veil behind it and the message window at that
// corner, loads the frame and button pictures, fills both player lists with
// the known players, and shows the window modal. Returns its modal result.
int ShowNewGameWindow();

// Waits ms without handling any message (the press effects of the buttons).
void DelayMs(int Ms);
