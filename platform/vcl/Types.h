/*
 * Defines constants and small value types that can be used in constant expressions and hold no
 * shared state. Colours, shift states and shortcuts are packed into integers, with functions here
 * to build them or take them apart. Each "using enum" brings the enumerators into vcl, so callers
 * write mbLeft without the type's name while the enum still does not convert to int by itself.
 */
#pragma once
// Basic value types of the window library: colours, mouse and key state,
// cursors, rectangles and the small enumerations the controls use.

#include <cstdint>

namespace vcl {

// A colour as 0xBBGGRR: red in the low byte, blue in the high byte.
using TColor = std::uint32_t;

// Each part keeps its low 8 bits, so 256 wraps to 0 and -1 to 255. RGB(255, 128, 0) gives
// 0x0080FF.
inline constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The three getters ignore the bits above the colour. clNone therefore reads as 255, 255, 255, the
// same as white, and clDefault as black, so test for those two before splitting a colour.
inline constexpr int GetRValue(TColor c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GetGValue(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int GetBValue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
// Blue sits in the high byte, so this is dark blue, though the same digits in a web colour would
// be dark red.
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// The grey of buttons and dialogs, and the colours drawn on it.
inline constexpr TColor clBtnFace = 0xC0C0C0;
// These share their values with clGray, clWhite and clBlack, so a stored colour does not tell
// which name it was set from.
inline constexpr TColor clBtnShadow = 0x808080;
inline constexpr TColor clBtnHighlight = 0xFFFFFF;
inline constexpr TColor clWindowText = 0x000000;
inline constexpr TColor clInfoBk = 0xE1FFFF;
// No colour: nothing is drawn, or the default applies.
inline constexpr TColor clNone = 0x1FFFFFFF;
// Like clNone, this has bits above the low 24, so RGB can never produce it by accident.
inline constexpr TColor clDefault = 0x20000000;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

// A set of shift keys and mouse buttons, as the mouse and key events pass it.
enum TShiftFlag : unsigned {
  // Each flag has its own bit, so a set is the sum of its members: Shift with the left button is 1
  // + 8 = 9.
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
class TShiftState {
 public:
  constexpr TShiftState() = default;
  // The conversion is implicit on purpose of use: ssShift | ssCtrl is a plain unsigned 5, and it
  // can be passed straight to a TShiftState parameter. The operator| below also returns its bits
  // through this constructor.
  constexpr TShiftState(unsigned bits) : bits_(bits) {}  // NOLINT: a flag is a set
  // True when the flag is present, whatever else is set.
  constexpr bool Contains(TShiftFlag f) const { return (bits_ & f) != 0; }
  constexpr unsigned Bits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TShiftState& operator|=(TShiftState o) {
    bits_ |= o.bits_;
    return *this;
  }
  friend constexpr TShiftState operator|(TShiftState a, TShiftState b) { return a.bits_ | b.bits_; }
  // Compares the whole set: Shift with the left button held (9) is not equal to ssShift (1). To
  // ask about one key, use Contains.
  friend constexpr bool operator==(TShiftState a, TShiftState b) { return a.bits_ == b.bits_; }

 private:
  unsigned bits_ = 0;
};

// Mouse cursors, numbered as the game names them.
using TCursor = int;
// The default is zero, so a value-initialised cursor means crDefault; the specific shapes are
// negative.
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNo = -13;
inline constexpr TCursor crHandPoint = -21;

// Virtual-key codes of the key events.
inline constexpr std::uint16_t VK_BACK = 0x08;
inline constexpr std::uint16_t VK_TAB = 0x09;
inline constexpr std::uint16_t VK_RETURN = 0x0D;
inline constexpr std::uint16_t VK_SHIFT = 0x10;
inline constexpr std::uint16_t VK_CONTROL = 0x11;
// VK_MENU is the Alt key.
inline constexpr std::uint16_t VK_MENU = 0x12;
inline constexpr std::uint16_t VK_PAUSE = 0x13;
inline constexpr std::uint16_t VK_ESCAPE = 0x1B;
inline constexpr std::uint16_t VK_SPACE = 0x20;
inline constexpr std::uint16_t VK_PRIOR = 0x21;
inline constexpr std::uint16_t VK_NEXT = 0x22;
inline constexpr std::uint16_t VK_END = 0x23;
inline constexpr std::uint16_t VK_HOME = 0x24;
// The arrows run left, up, right, down. These codes overlap ASCII punctuation: 0x25 is also the
// percent sign, so a character must not be passed where a virtual key is expected.
inline constexpr std::uint16_t VK_LEFT = 0x25;
inline constexpr std::uint16_t VK_UP = 0x26;
inline constexpr std::uint16_t VK_RIGHT = 0x27;
inline constexpr std::uint16_t VK_DOWN = 0x28;
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
inline constexpr std::uint16_t VK_F1 = 0x70;
// The function keys are consecutive, F5 being 0x70 + 4. The range overlaps the small letters, so
// 'p' taken as a key code would be F1; letter keys use the capital's code.
inline constexpr std::uint16_t VK_F2 = 0x71;
inline constexpr std::uint16_t VK_F3 = 0x72;
inline constexpr std::uint16_t VK_F4 = 0x73;
inline constexpr std::uint16_t VK_F5 = 0x74;
inline constexpr std::uint16_t VK_F6 = 0x75;
inline constexpr std::uint16_t VK_F7 = 0x76;
inline constexpr std::uint16_t VK_F8 = 0x77;
inline constexpr std::uint16_t VK_F9 = 0x78;
inline constexpr std::uint16_t VK_F10 = 0x79;
inline constexpr std::uint16_t VK_F11 = 0x7A;
inline constexpr std::uint16_t VK_F12 = 0x7B;

// A menu shortcut: a virtual key plus these modifier bits.
using TShortCut = std::uint16_t;
// The modifiers occupy the top three bits, clear of the key in the low byte.
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut ShortCut(std::uint16_t key, TShiftState shift) {
  // Ctrl+S becomes 0x4000 + 0x53 = 0x4053. Mouse buttons in shift are dropped, and a key code
  // above 0xFF loses its upper bits.
  return static_cast<TShortCut>((key & 0xFF) | (shift.Contains(ssShift) ? scShift : 0) |
                                (shift.Contains(ssCtrl) ? scCtrl : 0) |
                                (shift.Contains(ssAlt) ? scAlt : 0));
}

struct TPoint {
  int X = 0, Y = 0;
  friend constexpr bool operator==(TPoint, TPoint) = default;
};

// Right and Bottom are exclusive.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  // Nothing orders the edges: a Right smaller than Left gives a negative width, and Contains is
  // then false for every point.
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  // With edges 10 and 20, x 19 is inside and 20 is not, so rectangles that touch share no point.
  // An empty one contains nothing.
  constexpr bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  friend constexpr bool operator==(TRect, TRect) = default;
};
inline constexpr TRect Rect(int l, int t, int r, int b) { return {l, t, r, b}; }
// Takes a size where Rect takes the far edges: Bounds(10, 20, 30, 40) equals Rect(10, 20, 40, 60).
inline constexpr TRect Bounds(int l, int t, int w, int h) { return {l, t, l + w, t + h}; }

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;
// The centre is the middle value here but the last one in TAlignment, so the two must not be
// converted into each other by number.
enum class TTextLayout { tlTop, tlCenter, tlBottom };
using enum TTextLayout;
enum class TAlign { alNone, alClient };
using enum TAlign;

// Bits to be combined with |, giving a TFontStyles: bold and underline make 5, and 0 is plain
// text.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
using enum TPenStyle;
// Several enums here use the bs prefix, and all their names land in vcl. A new enumerator must
// differ from those of the other enums or the header no longer compiles.
enum class TBrushStyle { bsSolid, bsClear };
using enum TBrushStyle;

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
using enum TShapeType;

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
using enum TBevelShape;
enum class TBevelStyle { bsLowered, bsRaised };
using enum TBevelStyle;
enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
using enum TPanelBevel;

// The corners run anticlockwise from the top left, not row by row.
enum class TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };
using enum TShadowPosition;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TFormBorderStyle;
// The buttons of a window's caption bar: the close box and the system menu,
// minimise, maximise.
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;
enum class TFormStyle { fsNormal, fsStayOnTop };
using enum TFormStyle;
enum class TPosition { poDesigned, poScreenCenter, poMainFormCenter };
using enum TPosition;

// Modal results.
using TModalResult = int;
// Results are plain ints, so zero, the value of a cleared variable, reads as no result.
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

}  // namespace vcl
