#pragma once
// Random gestures of a player over the controls of a real window, for the
// walks that check after every step that what a handler shows belongs to
// the row or entry the player sees chosen. Each gesture is real Qt input
// (mouse press, drag, release, double click, wheel, keys) through the
// layer's widgets; the generator's seed makes a walk repeatable.
#include <random>
#include <string>

class QPoint;
class QWidget;

namespace vcl {
class TForm;
class TListBox;
class TComboBox;
}  // namespace vcl

namespace testcommon {

// A left click on a Qt widget at a point of it, press and release sent to it
// (a mouse move there first when asked), for widgets of the layer that are
// no form: a menu bar, a pop-up, a dropped list.
void ClickWidget(QWidget* w, const QPoint& at, bool moveFirst = false);

// How many steps a walk takes: fewer under the sanitizer build, which runs
// several times slower.
int WalkSteps(int full);

// One gesture over a list of the form: a click, a drag from row to row or
// off the rows, a press below the rows, a double click (when allowed), a
// wheel turn, a Shift or Ctrl click, or a key that moves (the list gets the
// focus first, as a click into it would). Returns its name for the trace.
std::string ListGesture(vcl::TForm& form, vcl::TListBox& list, std::mt19937& random, bool doubleClicks);
// Drops the combo box's list by a click on its arrow and clicks entry i in
// it; false when no list dropped.
bool ChooseComboEntry(vcl::TForm& form, vcl::TComboBox& combo, int i);
// One gesture over a combo box: the list dropped by its arrow and an entry
// clicked, or dropped and left with Esc, an arrow key, the wheel, or (for a
// name field) a typed letter or a Backspace.
std::string ComboGesture(vcl::TForm& form, vcl::TComboBox& combo, std::mt19937& random);

}  // namespace testcommon
