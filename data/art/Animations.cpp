/*
 * Paints looping round buttons, one GIF for each, and a four-step explosion with a GIF for each
 * step. drawAnimations gives roundButton a base colour and a glyph function; roundButton calls the
 * glyph in each frame with the same pulse that brightens the face, so sign and face swell
 * together. No frame depends on an earlier one.
 */
#include "data/art/Look.h"
#include "data/art/Pictures.h"

#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace art {

namespace {

using Glyph = std::function<void(QPainter&, double pulse)>;

// Glyphs draw in the button's own 33 by 33 coordinates; the stroke grows from 3.6 to 4.2 as pulse
// goes from 0 to 1.
void cross(QPainter& p, double pulse) {
    p.setPen(QPen(Qt::white, 3.6 + pulse * 0.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(22, 22));
    p.drawLine(QPointF(22, 11), QPointF(11, 22));
}

void tick(QPainter& p, double pulse) {
    p.setPen(QPen(Qt::white, 3.6 + pulse * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath t;
    t.moveTo(9.5, 17);
    t.lineTo(14.5, 22);
    t.lineTo(23.5, 11);
    p.drawPath(t);
}

// A round animated button, 33 by 33: the face pulses gently and a light
// glint turns once around the rim over the loop.
std::vector<QImage> roundButton(const QColor& base, const Glyph& glyph, int frames = 8) {
    std::vector<QImage> out;
    for (int f = 0; f < frames; ++f) {
        // Dividing by frames, not frames - 1, leaves out a repeat of frame 0: with 8 frames the
        // last stands at 315 degrees, one step before the start. pulse is 0.5 at f = 0, 1 at f = 2
        // and 0 at f = 6.
        const double phase = 2 * M_PI * f / frames;
        const double pulse = 0.5 + 0.5 * std::sin(phase);
        QImage img(33, 33, QImage::Format_ARGB32);
        img.fill(colour::windowBottom);
        {
            QPainter p(&img);
            smooth(p);
            const QColor face = scaled(base, 0.9 + 0.2 * pulse);
            QRadialGradient g(QPointF(12, 11), 22);
            g.setColorAt(0, face.lighter(150));
            g.setColorAt(0.6, face);
            g.setColorAt(1, scaled(face, 0.6));
            p.setPen(QPen(scaled(base, 0.4), 1.2));
            p.setBrush(g);
            p.drawEllipse(QRectF(1, 1, 31, 31));
            // The quarter turn taken off starts the glint at the top; y grows downwards, so it
            // runs clockwise.
            const double a = phase - M_PI / 2;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 120));
            p.drawEllipse(QPointF(16.5 + 12 * std::cos(a), 16.5 + 12 * std::sin(a)), 2.2, 2.2);
            glyph(p, pulse);
        }
        // The smoothed rim has blended with the window colour; this mask then cuts a hard edge and
        // makes the pixels outside the disc fully clear.
        QImage mask = blankMask(img);
        QPainter m(&mask);
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        m.drawEllipse(QRectF(0.5, 0.5, 32, 32));
        m.end();
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 33; ++x)
                if (qAlpha(mask.pixel(x, y)) < 128) img.setPixel(x, y, 0x00000000);
        out.push_back(img);
    }
    return out;
}

// Explosion frame k of 4 over a 24 by 24 tile: sparks fly out and thin away.
QImage explosion(int k) {
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);  // no anti-aliasing: the edge meets the transparent colour
    // From k = 1 to 4 the sparks move from 4.2 to 10.8 pixels off the centre, while their side
    // shrinks from 2.7 to 1.2 and the core's radius from 6.5 to 2.
    const double r = 2 + 2.2 * k;
    p.setPen(Qt::NoPen);
    p.setBrush(k < 4 ? QColor(0xFF, 0xF0, 0x90) : QColor(0xF0, 0x90, 0x30));
    p.drawEllipse(QPointF(12, 12), 8.0 - 1.5 * k, 8.0 - 1.5 * k);
    for (int i = 0; i < 10; ++i) {
        const double a = i * M_PI / 5 + k * 0.3;
        const QPointF c(12 + r * std::cos(a), 12 + r * std::sin(a));
        p.setBrush(i % 2 ? QColor(0xFF, 0xB0, 0x30) : QColor(0xFF, 0x60, 0x20));
        const double s = 3.2 - 0.5 * k;
        p.drawRect(QRectF(c.x() - s / 2, c.y() - s / 2, s, s));
    }
    return img;
}

}  // namespace

void drawAnimations(Output& out) {
    const int delay = 10;  // 1/100 s per frame
    out.gif("ANIMATIO/V_Button.gif", roundButton(QColor(0x2E, 0xA8, 0x48), tick), delay, true);
    out.gif("ANIMATIO/X_Button.gif", roundButton(QColor(0xC8, 0x3A, 0x3A), cross), delay, true);
    out.gif("ANIMATIO/E_Button.gif", roundButton(QColor(0xE0, 0x70, 0x20), cross), delay, true);
    out.gif("ANIMATIO/Z_Button.gif", roundButton(QColor(0x8A, 0x3C, 0xC4), cross), delay, true);
    out.gif("ANIMATIO/S_Button.gif", roundButton(QColor(0x3A, 0x78, 0xD0), cross), delay, true);
    out.gif("ANIMATIO/G_Button.gif", roundButton(QColor(0xD8, 0xA8, 0x20), tick), delay, true);
    for (int k = 1; k <= 4; ++k)
        out.gif(QString("ANIMATIO/explos%1.gif").arg(k), {explosion(k)}, 0, true, false);
}

}  // namespace art
