#pragma once
// Controls. Graphic controls (images, labels, shapes, bevels, GIF animators)
// have no window: their parent draws them in creation order, later ones over
// earlier ones, and hands them the mouse. Windowed controls (panels, forms)
// have a Qt widget of their own and lie over their parent's graphic controls.
//
// Mouse rules: the topmost enabled, visible control under the mouse gets the
// event; a disabled or hidden one lets it through to what lies below, down to
// the parent itself. X and Y are the receiver's own coordinates. The control
// pressed keeps the mouse until every button is up; a click is a left press
// and release on the same control (OnClick comes before OnMouseUp); a double
// click gives OnDblClick and no second OnClick. After a right-button release
// the control's pop-up menu (or its parent's) is shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

class QWidget;
class QPainter;
class QRegion;
class QMouseEvent;
class QMovie;

namespace vcl {

class TWinControl;
class TPopupMenu;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  TRect ClientRect() const { return Bounds(0, 0, width_, height_); }
  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool e);

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& h) { hint_ = h; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool s) { showHint_ = s; }
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int c) { helpContext_ = c; }
  const std::string& HelpKeyword() const { return helpKeyword_; }
  void SetHelpKeyword(const std::string& k) { helpKeyword_ = k; }
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* m) { popupMenu_ = m; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  void BringToFront();
  void SendToBack();
  // Repaint: at once; Invalidate: at the next paint.
  virtual void Repaint();
  virtual void Invalidate();
  void Refresh() { Repaint(); }
  void Update();

  // Screen and parent coordinates.
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  // The library's side.
  virtual bool IsWindowed() const { return false; }
  // Graphic controls draw themselves in their own coordinates.
  virtual void Paint(QPainter& painter);
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Whether the control lies under the mouse at (x, y) of its parent.
  bool HitTest(int x, int y) const;
  // The cursor to show: this control's, else its parent's.
  TCursor EffectiveCursor() const;

 protected:
  virtual void BoundsChanged(const TRect& old);
  virtual void VisibilityChanged() {}
  TColor ParentColor() const;
  // For constructors: the starting visibility, with no side effects.
  void InitVisible(bool v) { visible_ = v; }
  // For forms: position without the parent's repaint.
  void InitPosition(int left, int top) { left_ = left; top_ = top; }

 private:
  friend class TWinControl;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::string hint_;
  bool showHint_ = false;
  int helpContext_ = 0;
  std::string helpKeyword_;
  TCursor cursor_ = crDefault;
  TPopupMenu* popupMenu_ = nullptr;
  TWinControl* parent_ = nullptr;
};

class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};

// A control with a Qt widget; it draws its graphic children and dispatches
// the mouse among them.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(static_cast<std::size_t>(i)); }

  TColor Color() const { return color_; }
  virtual void SetColor(TColor c);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }

  bool Focused() const;
  void SetFocus();

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  void SetParent(TWinControl* parent) override;
  void SetVisible(bool v) override;
  void SetEnabled(bool e) override;
  void Repaint() override;
  void Invalidate() override;

  // The library's side.
  bool IsWindowed() const override { return true; }
  QWidget* Widget() const { return widget_; }
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  void MoveControl(TControl* c, bool toFront);
  // Marks an area of this control for painting (the next paint, or now).
  virtual void InvalidateArea(const TRect& r);
  virtual void RepaintArea(const TRect& r);
  // The topmost enabled, visible graphic child under (x, y), or null.
  TControl* GraphicControlAt(int x, int y) const;
  // Paints the control's own face, then the graphic children.
  virtual void PaintWindow(QPainter& painter, const QRegion& region);
  void PaintControls(QPainter& painter, const QRegion& region);
  // Qt's mouse events on the widget; the capture lives here.
  void HandleMouse(QMouseEvent* event);
  void ForgetControl(TControl* c);
  // The key handlers of this control; false when the key was swallowed.
  virtual bool KeyDown(std::uint16_t& key, TShiftState shift);
  virtual bool KeyPress(char& key);
  virtual bool KeyUp(std::uint16_t& key, TShiftState shift);
  // The hint text for a tool tip at (x, y), empty for none.
  std::string HintAt(int x, int y) const;
  TControl* ControlForCursor(int x, int y) const;
  // Keeps Align = alClient children filling the client area.
  void AlignControls();

 protected:
  void BoundsChanged(const TRect& old) override;
  void VisibilityChanged() override;
  // Qt widget placement of this control inside its parent.
  virtual void PlaceWidget();

 private:
  QWidget* widget_;
  std::vector<TControl*> controls_;
  TColor color_ = clBtnFace;
  TFont font_;
  TControl* capture_ = nullptr;  // the control that has the mouse, or this
  bool captured_ = false;
  bool clickPending_ = false;
};

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }
  // Drawing on it changes this image only; an empty picture becomes a
  // bitmap of the control's size.
  TCanvas& Canvas();
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool s);
  bool Center() const { return center_; }
  void SetCenter(bool c);

  void Paint(QPainter& painter) override;

 private:
  void PictureChanged();
  TPicture picture_;
  bool transparent_ = false;
  bool autoSize_ = false;
  bool stretch_ = false;
  bool center_ = false;
};

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  TFont& Font() { return font_; }
  // The parent's colour until a colour is set.
  TColor Color() const;
  void SetColor(TColor c);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w);

  void Paint(QPainter& painter) override;

 protected:
  void Changed();
  void AdjustSize();
  void DrawText(QPainter& painter, int dx, int dy, TColor color);

 private:
  std::string caption_;
  TFont font_;
  TColor color_ = clNone;
  bool transparent_ = false;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool autoSize_ = true;
  bool wordWrap_ = false;
};

// A label with a drop shadow.
class TRxLabel : public TLabel {
 public:
  explicit TRxLabel(TComponent* owner);
  TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor c);
  int ShadowSize() const { return shadowSize_; }
  void SetShadowSize(int s);
  TShadowPosition ShadowPos() const { return shadowPos_; }
  void SetShadowPos(TShadowPosition p);

  void Paint(QPainter& painter) override;

 private:
  TColor shadowColor_ = clBtnHighlight;
  int shadowSize_ = 1;
  TShadowPosition shadowPos_ = spLeftTop;
};

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* owner);
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType s);
  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }

  void Paint(QPainter& painter) override;

 private:
  TShapeType shape_ = stRectangle;
  TPen pen_;
  TBrush brush_;
};

class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* owner);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape s);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle s);

  void Paint(QPainter& painter) override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

// An animated GIF that can be clicked like an image. Its frames run on Qt's
// own real-time clock; nothing in the game may depend on them.
class TRxGIFAnimator : public TGraphicControl {
 public:
  explicit TRxGIFAnimator(TComponent* owner);
  ~TRxGIFAnimator() override;

  // Raises EFOpenError or EInvalidGraphic naming the file.
  void LoadFromFile(const std::string& gameName);
  void Clear();
  bool Empty() const;
  bool Animate() const { return animate_; }
  void SetAnimate(bool a);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t) { transparent_ = t; Invalidate(); }
  bool Center() const { return center_; }
  void SetCenter(bool c) { center_ = c; Invalidate(); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool s) { stretch_ = s; Invalidate(); }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  int FrameCount() const;

  void Paint(QPainter& painter) override;

 private:
  void Restart();
  struct Movie;
  std::unique_ptr<Movie> movie_;
  bool animate_ = true;
  bool transparent_ = true;
  bool center_ = false;
  bool stretch_ = false;
  bool autoSize_ = false;
};

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel b);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel b);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int w);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);

  void PaintWindow(QPainter& painter, const QRegion& region) override;

 private:
  std::string caption_;
  TPanelBevel bevelOuter_ = bvRaised;
  TPanelBevel bevelInner_ = bvNone;
  int bevelWidth_ = 1;
  TAlignment alignment_ = taCenter;
};

namespace detail {
// Runs an event handler; an exception that leaves it goes to the
// application's standard error box.
void Guarded(const std::function<void()>& handler);
// The cursor shown over the forms changed (screen cursor, hidden cursor).
void RefreshCursors();
// Qt mouse state to the library's shift state.
TShiftState ShiftFromQt(unsigned buttons, unsigned modifiers);
}  // namespace detail

}  // namespace vcl
