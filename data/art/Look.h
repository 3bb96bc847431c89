// The shared look of the data set: palette, fonts and the few drawing
// motifs (window backgrounds, buttons, panels, text) every picture uses.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace art {

namespace colour {
inline const QColor formBlue{0x00, 0x40, 0x80};  // the main window's own colour
inline const QColor paper{0xE8, 0xDD, 0xB5};
inline const QColor grid{0x8C, 0x7A, 0x4F};
inline const QColor letter2{0x7C, 0xC4, 0x7C};
inline const QColor letter3{0xF2, 0xC7, 0x44};
inline const QColor wordBlue{0x4A, 0x7F, 0xD4};
inline const QColor wordRed{0xD4, 0x4A, 0x4A};
inline const QColor centre{0x20, 0x20, 0x20};
inline const QColor tileFace{0xF7, 0xEF, 0xD8};
inline const QColor tileRim{0xB8, 0xA8, 0x78};
inline const QColor tileInk{0x20, 0x20, 0x20};
inline const QColor tileValue{0x50, 0x50, 0x50};
inline const QColor green{0x1E, 0x9E, 0x3A};
inline const QColor greenTint{0xD8, 0xF0, 0xD8};
inline const QColor violet{0x8A, 0x3C, 0xC4};
inline const QColor violetTint{0xE8, 0xD8, 0xF4};
inline const QColor faceDown{0x6A, 0x5A, 0x3A};
inline const QColor navy{0x00, 0x00, 0x80};
inline const QColor windowTop{0x0C, 0x4A, 0x92};
inline const QColor windowBottom{0x02, 0x1C, 0x44};
inline const QColor windowEdge{0x9C, 0xC4, 0xF0};
inline const QColor gold{0xE8, 0xC4, 0x4C};
}  // namespace colour

enum class Face { Sans, SansBold, Caption, Narrow, Mono };

// Loads the shipped font files once; throws when one is missing.
void loadFonts();
QFont font(Face face, int pixelSize);

QImage canvas(int w, int h, const QColor& fill);
QPainter& smooth(QPainter& p);

QColor mix(const QColor& a, const QColor& b, double t);
QColor scaled(const QColor& c, double factor);

// A dialog background: vertical gradient of the palette's blue, a thin light
// border and, when title is not empty, a title strip of the given height.
void windowBackground(QPainter& p, const QRect& r, const QString& title = {}, int strip = 0,
                      const QColor& edge = colour::windowEdge);
// A sunken panel on a window background.
void panel(QPainter& p, const QRectF& r, double radius, const QColor& fill, const QColor& edge);
// Text with a one-pixel dark shadow.
void shadowText(QPainter& p, const QRectF& r, int flags, const QString& text, const QColor& ink,
                const QColor& shade = QColor(0, 0, 0, 170));

// A raised rounded button face of the given colour. state 0 normal, 1 lit
// (brighter), 2 pressed (darker, content shifted by 2 px right and down).
// Draws onto img and keys the outside of the rounded shape to magenta.
struct ButtonStyle {
    QColor base;
    double radius = 6;
    QColor ground = colour::formBlue;  // what the anti-aliased edge blends into
};
QPointF buttonFace(QImage& img, const ButtonStyle& style, int state);
void finishButton(QImage& img, const ButtonStyle& style);

QPainterPath starPath(QPointF centre, double outer, double inner, int points = 5, double turn = 0);

}  // namespace art
