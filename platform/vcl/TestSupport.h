#pragma once
// Test helpers: real Qt mouse and key events delivered to a form at client
// coordinates, through the same dispatch a player's input takes (the topmost
// widget at that point receives it, so a modal window's blocking layer
// blocks it too).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/vcl/Forms.h"

class QImage;

namespace vcl::test {

// What the screen shows of the form's client area now: the pixels its window
// last put on the screen, not a fresh paint.
QImage ScreenImage(const TForm& form);

void MouseDown(TForm& form, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
// buttons: the buttons held during the move (ssLeft, ssRight...).
void MouseMove(TForm& form, int x, int y, TShiftState buttons = {});
void MouseUp(TForm& form, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
// Press and release at one point.
void Click(TForm& form, int x, int y, TMouseButton button = mbLeft);
// Press, release, double-click press, release, as the system sends them.
void DblClick(TForm& form, int x, int y);
// A character key (Windows-1251 byte) with its virtual key where it has one.
void KeyPress(TForm& form, char key);
void KeyDown(TForm& form, std::uint16_t vk, TShiftState shift = {});
void KeyUp(TForm& form, std::uint16_t vk, TShiftState shift = {});
// A key typed on the keyboard, pressed and released: it goes wherever the
// keyboard focus is now (an open pop-up, or the focused widget of whichever
// window), not to a form of the caller's choice.
void TypeKey(std::uint16_t vk, TShiftState shift = {});
// Whether the keyboard focus is on the form or one of its controls.
bool FocusInside(const TForm& form);
// Types Tab (Shift+Tab with ssShift) the given number of times, each press
// followed by a pump and by afterEach when given: whether the focus was
// inside the form after every press.
bool TabsStayInside(const TForm& form, int presses, TShiftState shift,
                    const std::function<void()>& afterEach = {});

// The standard message box as it is drawn inside the main window: whether
// the form is one, its text, and the player's click on its OK button.
bool IsMessageBox(const TForm& form);
std::string MessageBoxText(const TForm& box);
void ClickMessageBoxOk(TForm& box);

// Sets the offscreen platform, the dummy audio driver and a private runtime
// folder, and makes the Qt application through Application->Initialize().
void InitHeadless();

}  // namespace vcl::test
