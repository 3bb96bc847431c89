/*
 * Paints a button from a caption, a font and a pressed flag. A left press sets the flag and a left
 * release clears it; both ask for a repaint first, then hand the event to the base class, as they
 * do with the other buttons' events.
 */
#include "platform/vcl/GraphicButton.h"

#include <QPainter>

#include "platform/vcl/QtBridge.h"

namespace vcl {

TGraphicButton::TGraphicButton(TComponent* owner) : TGraphicControl(owner) {
  // Font() hands out a plain reference, so this callback is how a font edit reaches the screen;
  // replacing it would leave the old look standing.
  font_.OnChange = [this] { Invalidate(); };
}

void TGraphicButton::SetCaption(const std::string& c) {
  caption_ = c;
  Invalidate();
}

void TGraphicButton::Paint(QPainter& painter) {
  const int w = Width(), h = Height();
  // Below two pixels the inner edges' lengths, w - 2 and h - 2, would turn negative.
  if (w < 2 || h < 2) return;
  painter.fillRect(QRect(0, 0, w, h), ToQColor(clBtnFace));
  // A raised button is light at its top and left edges and dark at the
  // others; a pressed one the other way round, its caption moved by a pixel.
  const QColor light = ToQColor(down_ ? clBtnShadow : clBtnHighlight);
  const QColor dark = ToQColor(down_ ? clBtnHighlight : clBtnShadow);
  painter.fillRect(QRect(0, 0, w, 1), light);
  painter.fillRect(QRect(0, 0, 1, h), light);
  painter.fillRect(QRect(0, h - 1, w, 1), ToQColor(clBlack));
  painter.fillRect(QRect(w - 1, 0, 1, h), ToQColor(clBlack));
  painter.fillRect(QRect(1, h - 2, w - 2, 1), dark);
  painter.fillRect(QRect(w - 2, 1, 1, h - 2), dark);
  const int shift = down_ ? 1 : 0;
  painter.setFont(ToQFont(font_));
  painter.setPen(ToQColor(Enabled() ? font_.Color() : clGray));
  painter.drawText(QRect(shift, shift, w, h), Qt::AlignCenter, ToQString(caption_));
}

void TGraphicButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && !down_) {
    down_ = true;
    Repaint();
  }
  TGraphicControl::MouseDown(button, shift, x, y);
}

void TGraphicButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && down_) {
    down_ = false;
    Repaint();
  }
  TGraphicControl::MouseUp(button, shift, x, y);
}

}  // namespace vcl
