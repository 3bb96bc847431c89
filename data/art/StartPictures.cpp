/*
 * Paints the splash and About pictures, each 300 by 296 with a shaped edge. Both build one outline
 * from a rounded panel and a circle, then pass it to shaped with a function that paints the
 * inside. That function may fill the whole canvas, because shaped clips it to the outline, adds
 * the border and keys the rest to magenta.
 */
#include "data/art/Look.h"
#include "data/art/Pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <functional>

namespace art {

namespace {

const QColor kOutline(0x0A, 0x18, 0x34);

// Draws the outline's fill anti-aliased onto the outline colour and keys
// everything outside the same outline, filled without anti-aliasing, to magenta.
QImage shaped(const QPainterPath& outline, const std::function<void(QPainter&)>& paint) {
    // Starting from the border's colour makes smoothed edge pixels blend into the border; on
    // magenta they would turn into pink shades that are not the key colour.
    QImage img = canvas(300, 296, kOutline);
    {
        // The inner block ends the painter before keyOutside changes the image.
        QPainter p(&img);
        smooth(p);
        p.setClipPath(outline);
        paint(p);
        p.setClipping(false);
        // Half of the 2.5 width falls outside the outline and is overwritten by the key, so about
        // 1.25 stays visible.
        p.setPen(QPen(kOutline, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
    }
    keyOutside(img, outline);
    return img;
}

// at is the tile's centre and turn is in degrees, clockwise. Save and restore keep the shift,
// rotation, font and pen from reaching the caller's next drawing.
void tile(QPainter& p, const QPointF& at, double size, const QString& letter, double turn = 0) {
    p.save();
    p.translate(at);
    p.rotate(turn);
    const QRectF r(-size / 2, -size / 2, size, size);
    p.setPen(QPen(colour::tileRim.darker(140), 1.2));
    p.setBrush(colour::tileRim);
    p.drawRoundedRect(r, size / 6, size / 6);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour::tileFace.lighter(104));
    g.setColorAt(1, scaled(colour::tileFace, 0.9));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // The inset is larger at the bottom, 1/12 against 1/16 of the size, so more rim shows there
    // and the tile looks raised.
    p.drawRoundedRect(r.adjusted(size / 16, size / 16, -size / 16, -size / 12), size / 8, size / 8);
    p.setFont(font(Face::Caption, static_cast<int>(size * 0.62)));
    p.setPen(colour::tileInk);
    p.drawText(r.adjusted(0, 0, -size / 12, -size / 14), Qt::AlignCenter, letter);
    p.restore();
}

QImage splash() {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(8, 30, 264, 240), 26, 26);
    QPainterPath corner;
    corner.addEllipse(QPointF(250, 44), 42, 42);
    // Merging gives a single contour; otherwise the border would also be drawn where panel and
    // circle overlap.
    outline = outline.united(corner);
    return shaped(outline, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 296);
        g.setColorAt(0, QColor(0x1A, 0x62, 0xB8));
        g.setColorAt(1, QColor(0x04, 0x20, 0x50));
        p.fillRect(QRect(0, 0, 300, 296), g);
        QRadialGradient glow(QPointF(140, 80), 170);
        glow.setColorAt(0, QColor(255, 255, 255, 50));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRect(0, 0, 300, 296), glow);
        p.setBrush(colour::gold);
        p.setPen(QPen(QColor(0x80, 0x58, 0x10), 1.5));
        p.drawPath(starPath(QPointF(250, 44), 32, 13, 5, 0.2));
        p.setFont(font(Face::Caption, 46));
        shadowText(p, QRectF(8, 46, 264, 56), Qt::AlignCenter, "LEXARO", QColor(0xFF, 0xF4, 0xD0),
                   QColor(0, 0, 0, 160));
        // the progress bar lies at (72, 112)..(209, 128): a dark well behind it
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.setBrush(QColor(0, 0, 0, 90));
        // Leaves at least 5 pixels around the bar. The half-pixel offsets put the thin line on
        // whole pixels.
        p.drawRoundedRect(QRectF(66.5, 106.5, 148, 28), 6, 6);
        const QString word = "ЛЕКСАРО";
        // Seven tiles of 26 in steps of 28 have centres from 56 to 224, so the row is centred on
        // 140, the panel's middle. A word of another length needs a new start. Odd and even tiles
        // tilt and shift in opposite directions.
        for (int i = 0; i < word.size(); ++i)
            tile(p, QPointF(56 + 28 * i, 166 + (i % 2 ? 3 : -3)), 26, word.mid(i, 1), i % 2 ? 4 : -4);
        p.setFont(font(Face::SansBold, 16));
        shadowText(p, QRectF(8, 192, 264, 26), Qt::AlignCenter, "игра в слова", QColor(0xE8, 0xF0, 0xFF));
        p.setFont(font(Face::Sans, 12));
        shadowText(p, QRectF(8, 236, 264, 20), Qt::AlignCenter, "РС 1.4.2", QColor(0xB8, 0xCC, 0xF0));
    });
}

QImage about() {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(22, 58, 256, 230), 18, 18);
    QPainterPath medal;
    medal.addEllipse(QPointF(150, 48), 44, 44);
    outline = outline.united(medal);
    return shaped(outline, [](QPainter& p) {
        p.fillRect(QRect(0, 0, 300, 296), QColor(0xF4, 0xEA, 0xD0));
        // blue band with the title, above the credits at (89, 116)
        QLinearGradient band(0, 60, 0, 110);
        band.setColorAt(0, QColor(0x1A, 0x62, 0xB8));
        band.setColorAt(1, QColor(0x06, 0x2C, 0x68));
        // The gradient begins at y = 60, so the medal's part above that has the plain first
        // colour.
        p.fillRect(QRect(0, 0, 300, 108), band);
        p.setPen(QPen(colour::gold, 2));
        p.drawLine(QPointF(0, 108), QPointF(300, 108));
        p.setBrush(QColor(0x0C, 0x3A, 0x80));
        // The gold pen of the line above is still set and gives the medal its ring.
        p.drawEllipse(QPointF(150, 48), 38, 38);
        tile(p, QPointF(150, 46), 44, "Л", -6);
        p.setFont(font(Face::Caption, 22));
        shadowText(p, QRectF(22, 82, 256, 26), Qt::AlignCenter, "LEXARO", QColor(0xFF, 0xF4, 0xD0));
        // a soft frame around the credits, the sponsor line and the button
        p.setPen(QPen(QColor(0xB8, 0xA8, 0x78), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(34.5, 114.5, 231, 110), 8, 8);
        p.setBrush(colour::tileRim);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 7; ++i) p.drawRoundedRect(QRectF(52 + 28 * i, 262, 22, 14), 3, 3);
    });
}

}  // namespace

void drawStartPictures(Output& out) {
    out.bmp("X-Logo.bmp", splash());
    out.bmp("About.bmp", about());
}

}  // namespace art
