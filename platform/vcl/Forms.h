#pragma once
// Forms, the application and the screen.
//
// The application's main form is a real top-level window of exactly its
// client size (plus its menu bar). A form shown while no main form is on the
// screen (the splash) is a top-level window too. Every other form is drawn
// inside the main window, raised above everything; a modal one has a
// transparent layer under it that takes the mouse from the windows below.
// Left and Top of such a form are client coordinates of the main window (of
// its outer edge), and the main form itself reports Left = Top = 0. A form
// drawn inside the main window that has a border and a caption gets a caption
// bar drawn by the library, by which the player drags it inside the main
// window, and a close box where its border icons have one.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class QImage;
class QRegion;
class QWidget;
class QMenuBar;

namespace vcl {

class TMainMenu;
class TApplication;

// A window region: the union of rectangles (empty: no region).
class TRegion {
 public:
  TRegion();
  TRegion(const TRegion& other);
  TRegion& operator=(const TRegion& other);
  ~TRegion();
  void Add(const TRect& r);
  bool Empty() const;
  // Pixels covered.
  std::int64_t Area() const;
  bool Contains(int x, int y) const;
  TRect BoundingRect() const;
  QRegion& Qt();
  const QRegion& Qt() const;

 private:
  std::unique_ptr<QRegion> region_;
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int w) { SetWidth(w); }
  void SetClientHeight(int h) { SetHeight(h); }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle s);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle s);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool k) { keyPreview_ = k; }
  bool AlphaBlend() const { return alphaBlend_; }
  void SetAlphaBlend(bool a);
  int AlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(int v);

  void SetVisible(bool v) override;
  void Show();
  void Hide();
  // Asks OnCloseQuery and OnClose; the main form's close ends the application.
  void Close();
  // Shows the form and runs a nested event loop until ModalResult is set
  // non-zero; returns it and gives the focus back.
  int ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult r) { modalResult_ = r; }
  bool Modal() const { return modal_; }
  bool Active() const;

  // Draws on the form's surface, behind its controls. What is drawn stays
  // until drawn over; OnPaint draws on it whenever part of the form is
  // repainted (clipped to that part).
  TCanvas& Canvas();
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);
  // The window's outline: only pixels inside the region belong to the window
  // (null: the whole rectangle). The form keeps a copy.
  void SetWindowRegion(const TRegion* region);
  const TRegion* WindowRegion() const { return region_.get(); }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

  // Runs OnCreate; a creation handler that throws is reported in the error
  // box and the rest of it is skipped. A form's constructor calls it last.
  void DoCreate();

  // The library's side.
  void SetBounds(int left, int top, int width, int height) override;
  void InvalidateArea(const TRect& r) override;
  void RepaintArea(const TRect& r) override;
  // The whole client area is painted afresh at once, OnPaint first.
  void Repaint() override;
  void PaintWindow(QPainter& painter, const QRegion& region) override;
  // Puts what the canvas drew outside OnPaint on the screen now, leaving the
  // invalid parts for their paint (a busy wait handles no messages).
  void ShowDrawing();
  bool KeyDown(std::uint16_t& key, TShiftState shift) override;
  bool KeyPress(char& key) override;
  bool KeyUp(std::uint16_t& key, TShiftState shift) override;
  // The outer window: the menu bar and the client surface.
  QWidget* Frame() const { return frame_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  bool IsOverlay() const;
  // Drawn inside the main window with a caption bar and a border.
  bool Decorated() const;
  // The outer size: the client area with the menu bar, caption bar and border.
  int OuterWidth() const;
  int OuterHeight() const;
  // Full-screen mode of a top-level window: the client area covers the
  // screen and the menu bar lies above it, off the screen (its keys still
  // work). Leaving it puts the window back where it was.
  void SetFullScreen(bool on);
  bool InFullScreen() const { return fullScreen_; }
  // The caption bar and its close box, in client coordinates (above the
  // client area); empty when the window has none.
  TRect CaptionBarRect() const;
  TRect CloseBoxRect() const;
  // Moves a window drawn inside the main window; its caption bar stays
  // within reach.
  void MoveInside(int left, int top);
  void Activate();
  void Deactivate();
  // Gives the focus back to the control of the form that had it last (the
  // active control), when there is one still able to take it.
  void GiveFocusBack();

 protected:
  void PlaceWidget() override;

 private:
  friend class TApplication;
  void PlaceFrame();
  void RebuildMenu();
  void ApplyCursor();
  bool CloseQuery();
  void ShowFrame();
  void FocusFirstControl();
  void HideFrame();
  TCloseAction DoClose();

  QWidget* frame_;
  QMenuBar* menuBar_ = nullptr;
  QWidget* blocker_ = nullptr;
  QWidget* captionBar_ = nullptr;
  std::unique_ptr<QImage> surface_;
  std::unique_ptr<QRegion> pending_;
  std::unique_ptr<QRegion> drawn_;  // canvas drawing not yet on the screen
  bool showingOnly_ = false;
  bool painting_ = false;
  std::unique_ptr<TCanvas> canvas_;
  std::unique_ptr<TRegion> region_;
  TMainMenu* menu_ = nullptr;
  std::string caption_;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  bool keyPreview_ = false;
  bool alphaBlend_ = false;
  int alphaBlendValue_ = 255;
  bool modal_ = false;
  bool menuRebuildQueued_ = false;
  bool placedOnce_ = false;
  bool fullScreen_ = false;
  int windowedX_ = 0, windowedY_ = 0;  // the window's inside before full screen
  TModalResult modalResult_ = mrNone;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Makes the Qt application when there is none yet.
  void Initialize();
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& t);

  // Makes a form owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& ref) {
    ref = new T(this);
    FormCreated(ref);
  }
  TForm* MainForm() const { return mainForm_; }
  // Shows the main form and runs the message loop until Terminate; then frees
  // the forms.
  void Run();
  // Handles every pending message; in virtual time also fires due timers.
  void ProcessMessages();
  // Handles pending messages, waiting for one when there is none.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The standard error box: the text of the exception, ended with a full stop.
  void ShowException(const std::exception& e);
  void ShowException(const std::string& text);

  // The library's side.
  void FormCreated(TForm* form);
  void FormDestroyed(TForm* form);
  TForm* ActiveForm() const;
  // The modal window on top, which alone takes the player's input; null
  // when none is open.
  TForm* ModalForm() const;
  // The modal window that covers form: the modal one on top, when form is
  // neither it nor a window shown after it opened. Null when nothing covers it.
  TForm* ModalOver(const TForm* form) const;
  void FormShown(TForm* form);
  void FormHidden(TForm* form);

 private:
  std::string title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::vector<TForm*> activeStack_;  // visible forms, the active one last
  struct Qt;
  std::unique_ptr<Qt> qt_;
};

extern TApplication* Application;

class TScreen : public TComponent {
 public:
  TScreen();
  // Plain state: shown over every form while not crDefault.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  int Width() const;
  int Height() const;

 private:
  TCursor cursor_ = crDefault;
};

extern TScreen* Screen;

// The standard message box (one OK button); returns mrOk.
int MessageBox(const std::string& text, const std::string& caption);
// The message box of input errors, captioned "Замечание".
void ShowNotice(const std::string& text);

// Hides (show = false) or shows the mouse cursor over the game's windows, as a
// counter: returns the count after the call; the cursor shows while it is >= 0.
int ShowSystemCursor(bool show);

// Waits ms while handling messages, stopping early once stopEarly() is true
// (checked after every pump). Real time: pumps and sleeps briefly until the
// time has passed. Virtual time: advances the clock (firing due timers, each
// of which may pump), then pumps once.
void PumpWait(int ms, const std::function<bool()>& stopEarly = {});
// Waits ms without handling any message. Virtual time: moves the clock
// without firing timers; they fire at the next pump.
void BusyWait(int ms);

// Tests: the error box, the message box and modal windows.
void SetErrorBoxHook(std::function<void(const std::string& text)> hook);
void SetMessageBoxHook(std::function<void(const std::string& text, const std::string& caption)> hook);
// Called once a modal window is shown and its loop runs; the hook may click
// the window's buttons, advance virtual time or set the modal result.
void SetModalHook(std::function<void(TForm& form)> hook);
// Called at the start of every busy wait, once the drawing is on the screen.
void SetBusyWaitHook(std::function<void(int ms)> hook);

}  // namespace vcl
