// The limits page of the settings window: how a game ends (no limit, a
// score, a playing time) and the time per move, shown from GameLimit and
// rebuilt into it.
#include <string>

#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"
#include "windows/Optns.h"

using namespace vcl;
using optns_detail::Lines;
using optns_detail::Put;
using rtl::Ansi;

namespace {

// Keeps the radio buttons, the per-move box and one limit string in step. ShowGameLimit parses
// GameLimit into the controls, the click handlers hold the choices to combinations the string can
// carry, and RebuildGameLimit composes the string again from what is checked. The table that pairs
// buttons with pieces of text serves both directions, so a piece changed there changes reading and
// writing together. A score may be joined with a time per move, but a playing time may not. When
// the page is unlocked, LockLimits has to run before ShowGameLimit, which settles the state of the
// minutes box.
struct LimitButton {
  TRadioButton* TOptions::*button;
  const char* limit;
};
// In the order the opening tests them.
constexpr LimitButton kLimitButtons[] = {
    {&TOptions::RadioButton5, "Score-100 "}, {&TOptions::RadioButton7, "Score-500 "},
    {&TOptions::RadioButton9, "Score-300 "}, {&TOptions::RadioButton14, "Time-10 "},
    {&TOptions::RadioButton13, "Time-20 "},  {&TOptions::RadioButton12, "Time-30 "},
    {&TOptions::RadioButton6, "Time-45 "},   {&TOptions::RadioButton11, "Time-60 "}};

}  // namespace

void TOptions::CreateLimitsPage() {
  TTabSheet* p = TabSheet3;
  auto radio = [this](TWinControl* parent, int left, int top, int width, const char* caption, const std::string& hint) {
    auto* r = Put<TRadioButton>(this, parent, left, top, width, 17);
    r->SetCaption(Ansi(caption));
    r->SetHint(hint);
    r->SetShowHint(true);
    return r;
  };
  RadioButton4 = radio(p, 8, 10, 300, "  Без ограничений", Ansi("На партию не накладывается никаких ограничений."));
  RadioButton4->OnClick = [this](TObject* s) { RadioButton4Click(s); };
  // RadioButton4 sits on the page itself and the other nine radio buttons on this panel. Radio
  // buttons exclude each other only among siblings, so the click handlers have to clear across
  // that border by hand.
  Panel1 = Put<TPanel>(this, p, 8, 34, 345, 140);
  Panel1->SetBevelOuter(bvLowered);
  RadioButton5 = radio(Panel1, 10, 10, 150, "  до 100 очков",
                       Ansi("Партия продолжается, пока один из оппонентов не наберет 100 очков."));
  RadioButton9 = radio(Panel1, 10, 34, 150, "  до 300 очков",
                       Ansi("Партия продолжается, пока один из оппонентов не наберет 300 очков."));
  RadioButton7 = radio(Panel1, 10, 58, 150, "  до 500 очков",
                       Ansi("Партия продолжается, пока один из оппонентов не наберет 500 очков."));
  // The score field sits in the gap of the caption.
  RadioButton8 = radio(Panel1, 10, 82, 150, "  до                   очков",
                       Lines({"Партия продолжается, пока один из оппонентов не наберет", "указанное количество очков."}));
  Edit3 = Put<TEdit>(this, Panel1, 56, 80, 40, 21);
  Edit3->SetCharCase(ecUpperCase);
  Edit3->OnEnter = [this](TObject* s) { Edit3Enter(s); };
  RadioButton14 = radio(Panel1, 180, 10, 150, "  до 10 минут", Ansi("Партия продолжается только 10 минут."));
  RadioButton13 = radio(Panel1, 180, 34, 150, "  до 20 минут", Ansi("Партия продолжается только 20 минут."));
  RadioButton12 = radio(Panel1, 180, 58, 150, "  до 30 минут", Ansi("Партия продолжается  30 минут."));
  RadioButton6 = radio(Panel1, 180, 82, 150, "  до 45 минут", Ansi("Партия продолжается 45 минут."));
  RadioButton11 = radio(Panel1, 180, 106, 150, "  до 1 часа", Ansi("Партия продолжается 1 час."));
  // The four score buttons share a handler that leaves the time per move alone; the five playing
  // times below share one that drops it.
  for (TRadioButton* r : {RadioButton5, RadioButton7, RadioButton8, RadioButton9})
    r->OnClick = [this](TObject* s) { RadioButton5Click(s); };
  for (TRadioButton* r : {RadioButton11, RadioButton12, RadioButton13, RadioButton14, RadioButton6})
    r->OnClick = [this](TObject* s) { RadioButton14Click(s); };

  CheckBox18 = Put<TCheckBox>(this, p, 8, 188, 160, 17);
  CheckBox18->SetCaption(Ansi("Ограничение на ход"));
  CheckBox18->SetHint(Lines({"Время на обдумывание хода.", "Может использоваться как", "самостоятельное ограничение, или",
                             "как дополнение к ограничению по счету."}));
  CheckBox18->SetShowHint(true);
  CheckBox18->OnClick = [this](TObject* s) { CheckBox18Click(s); };
  ComboBox1 = Put<TComboBox>(this, p, 180, 185, 120, 22);
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->SetDropDownCount(5);
  // The position and the text both carry meaning: ShowGameLimit selects entry n - 1 for n minutes,
  // and RebuildGameLimit takes the first two characters of the text. New entries must keep the
  // order and start with the number.
  for (const char* m : {"1 минута", "2 минуты", "3 минуты", "4 минуты", "5 минут", "6 минут", "7 минут", "8 минут",
                        "9 минут", "10 минут"})
    ComboBox1->AddItem(Ansi(m));
  ComboBox1->SetItemIndex(0);
}

// True enables the controls and false greys them. Unlocking enables ComboBox1 even while
// CheckBox18 is off; ShowGameLimit corrects that afterwards.
void TOptions::LockLimits(bool unlocked) {
  for (TControl* c : {static_cast<TControl*>(RadioButton4), static_cast<TControl*>(Panel1),
                      static_cast<TControl*>(RadioButton5), static_cast<TControl*>(RadioButton9),
                      static_cast<TControl*>(RadioButton7), static_cast<TControl*>(RadioButton8),
                      static_cast<TControl*>(Edit3), static_cast<TControl*>(RadioButton14),
                      static_cast<TControl*>(RadioButton13), static_cast<TControl*>(RadioButton12),
                      static_cast<TControl*>(RadioButton6), static_cast<TControl*>(RadioButton11),
                      static_cast<TControl*>(CheckBox18), static_cast<TControl*>(ComboBox1)})
    c->SetEnabled(unlocked);
}

void TOptions::ShowGameLimit() {
  const std::string limit = GameLimit.str();
  ComboBox1->SetItemIndex(0);

  // The per-move minutes: one or two digits after "Move-", 1 to 10. A limit
  // whose minutes were lost shows no per-move limit rather than a wrong one.
  bool perMove = false;
  if (limit.find(" Move") != std::string::npos) {
    const std::size_t at = limit.find("Move-");
    int n = 0;
    std::size_t i = at == std::string::npos ? limit.size() : at + 5;
    const std::size_t start = i;
    while (i < limit.size() && i < start + 2 && limit[i] >= '0' && limit[i] <= '9') n = n * 10 + (limit[i++] - '0');
    // For " Move-3 " the digits start at position 6, the blank after them stops the reading, and
    // entry 2 is selected. Without a digit n stays 0 and the box stays off.
    if (n >= 1 && n <= 10) {
      perMove = true;
      ComboBox1->SetItemIndex(n - 1);
    }
  }
  CheckBox18->SetChecked(perMove);

  TRadioButton* selected = nullptr;
  if (limit.empty()) {
    selected = RadioButton4;
  } else {
    // Each piece ends in a blank, which keeps "Score-100 " from matching inside "Score-1000 ".
    // That limit falls through to the custom score below.
    for (const LimitButton& b : kLimitButtons) {
      if (limit.find(b.limit) != std::string::npos) {
        selected = this->*b.button;
        break;
      }
    }
    // Reached only when no fixed piece matched, so a custom score of 100 comes back as the 100
    // button and not as the custom one.
    if (!selected && limit.rfind("Score-", 0) == 0) {
      selected = RadioButton8;
      // The number as the game reads it: a one-digit score is followed by
      // the blanks and letters of a per-move limit within its four characters.
      Edit3->SetText(ScoreLimitText(limit));
    }
  }
  // Every button is set, not just the chosen one: a limit with only a time per move selects none,
  // and the choice of an earlier opening must go.
  for (TRadioButton* r : {RadioButton4, RadioButton5, RadioButton9, RadioButton7, RadioButton8, RadioButton14,
                          RadioButton13, RadioButton12, RadioButton6, RadioButton11})
    r->SetChecked(r == selected);
  // RadioButton4 stands for the lock state here. On a locked page the minutes box must stay
  // disabled even when a time per move is shown.
  if (RadioButton4->Enabled()) ComboBox1->SetEnabled(CheckBox18->Checked());
}

// No limit excludes everything else, the time per move included, so the whole page is reset around
// this button.
void TOptions::RadioButton4Click(TObject*) {
  for (TRadioButton* r : {RadioButton5, RadioButton9, RadioButton7, RadioButton8, RadioButton14, RadioButton13,
                          RadioButton12, RadioButton6, RadioButton11})
    r->SetChecked(false);
  CheckBox18->SetChecked(false);
  ComboBox1->SetEnabled(false);
  RadioButton4->SetChecked(true);
}

// A score can be combined with a time per move, so CheckBox18 is not touched; only the button
// outside the panel needs clearing.
void TOptions::RadioButton5Click(TObject*) { RadioButton4->SetChecked(false); }

// A playing time cannot be combined with a time per move, so choosing one switches the other off.
void TOptions::RadioButton14Click(TObject*) {
  RadioButton4->SetChecked(false);
  CheckBox18->SetChecked(false);
  ComboBox1->SetEnabled(false);
}

// Turning the time per move on drops no limit and the playing times but keeps a chosen score.
// Turning it off selects nothing in its place; if no button is checked then, RebuildGameLimit
// yields an empty string, which is shown as no limit at the next opening.
void TOptions::CheckBox18Click(TObject*) {
  const bool on = CheckBox18->Checked();
  ComboBox1->SetEnabled(on);
  if (!on) return;
  for (TRadioButton* r : {RadioButton4, RadioButton14, RadioButton13, RadioButton12, RadioButton6, RadioButton11})
    r->SetChecked(false);
}

// Entering the score field chooses the custom button. The shared score handler is called directly
// so that RadioButton4 is cleared as well.
void TOptions::Edit3Enter(TObject*) {
  RadioButton8->SetChecked(true);
  RadioButton5Click(RadioButton8);
}

// Has to pass before RebuildGameLimit, which puts the text of the field into the limit without
// checking it.
bool TOptions::CustomScoreAccepted() {
  // A refused score is only an error when the custom button is chosen.
  if (Edit3->Text() == "0") Edit3->SetText("O");
  return !RadioButton8->Checked() || ValidCustomScore(Edit3->Text());
}

// With 300 points and 5 minutes checked the result is "Score-300  Move-5 ", with two blanks in the
// middle: one ends the score piece, the other begins the move piece. With nothing checked the
// limit becomes empty.
void TOptions::RebuildGameLimit() {
  std::string limit;
  for (const LimitButton& b : kLimitButtons)
    if ((this->*b.button)->Checked()) limit = b.limit;
  if (RadioButton8->Checked()) limit = "Score-" + Edit3->Text() + " ";
  // Two characters cover both lengths of number: "10" for ten minutes, "5 " with its blank for
  // five. ShowGameLimit stops at that blank.
  if (CheckBox18->Checked()) limit += " Move-" + ComboBox1->Text().substr(0, 2);
  GameLimit = limit;
}
