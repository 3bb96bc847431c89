#pragma once
// A push button without a window of its own: drawn by its form like the
// other graphic controls, raised with its caption centred, sunk while the
// left button holds it down. Having no window it never takes the keyboard
// focus, so Tab passes it by and no key presses it: only a click does.

#include <string>

#include "platform/vcl/Controls.h"

namespace vcl {

class TGraphicButton : public TGraphicControl {
 public:
  explicit TGraphicButton(TComponent* owner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  TFont& Font() { return font_; }
  // Whether the left button holds it down now.
  bool Down() const { return down_; }

  void Paint(QPainter& painter) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  std::string caption_;
  TFont font_;
  bool down_ = false;
};

}  // namespace vcl
