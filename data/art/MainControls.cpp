/*
 * Draws the command buttons, rack panels, number plates and menu pictures and hands them to
 * Output::bmp under their file names. button joins a face from buttonFace with a Glyph, a callable
 * that paints the content into a given rectangle with a given ink, so one routine serves text and
 * icons alike. The pictures share one order: paint on a formBlue ground, end the painter, then key
 * the outside, so that soft edge pixels blend into the window colour. drawMainControls needs
 * loadFonts to have run, because the captions and the menu title use font.
 */
#include "data/art/Look.h"
#include "data/art/Pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <functional>

namespace art {

namespace {

using Glyph = std::function<void(QPainter&, const QRectF&, const QColor&)>;

// A command button in three looks: normal, lit and pressed (darker, its
// content 2 px lower right), cut to its rounded outline on magenta.
QImage button(int w, int h, const QColor& base, int state, const Glyph& glyph, double radius = 6) {
    QImage img(w, h, QImage::Format_RGB32);
    // ground keeps its default, formBlue, so the button's edge blends into the main window's
    // colour.
    const ButtonStyle style{base, radius};
    // The offset is (2, 2) when pressed and (0, 0) otherwise; moving the glyph's rectangle by it
    // makes the content sink with the face.
    const QPointF shift = buttonFace(img, style, state);
    {
        // The inner block ends this painter before finishButton, which reassigns img and rewrites
        // its pixels.
        QPainter p(&img);
        smooth(p);
        const QColor ink = state == 2 ? QColor(0xE0, 0xE0, 0xD0) : QColor(0xFF, 0xFF, 0xF4);
        glyph(p, QRectF(0, 0, w, h).translated(shift), ink);
    }
    finishButton(img, style);
    return img;
}

Glyph caption(const QString& text, int px) {
    // text and px are captured by value because the returned Glyph outlives this call.
    return [text, px](QPainter& p, const QRectF& r, const QColor& ink) {
        p.setFont(font(Face::Caption, px));
        // The text sits one pixel above centre. A line break in text splits the caption into two
        // centred lines.
        shadowText(p, r.adjusted(0, -1, 0, -1), Qt::AlignCenter, text, ink, QColor(0, 0, 0, 150));
    };
}

void eye(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF c = r.center();
    QPainterPath lid;
    lid.moveTo(c.x() - 10, c.y());
    // A quadratic curve reaches half the height of its control point, so the 9 px offsets give a
    // lid 4.5 px high on either side of the centre, just enough for the iris of radius 3.8.
    lid.quadTo(c.x(), c.y() - 9, c.x() + 10, c.y());
    lid.quadTo(c.x(), c.y() + 9, c.x() - 10, c.y());
    p.setPen(QPen(QColor(0, 0, 0, 140), 1.2));
    p.setBrush(ink);
    p.drawPath(lid);
    p.setBrush(QColor(0x20, 0x40, 0x80));
    p.drawEllipse(c, 3.8, 3.8);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(-1.2, -1.2), 1.1, 1.1);
}

void question(QPainter& p, const QRectF& r, const QColor& ink) {
    p.setFont(font(Face::Caption, 20));
    shadowText(p, r, Qt::AlignCenter, "?", ink, QColor(0x60, 0x30, 0x00, 200));
}

void info(QPainter& p, const QRectF& r, const QColor& ink) {
    p.setFont(font(Face::Caption, 19));
    shadowText(p, r, Qt::AlignCenter, "i", ink, QColor(0, 0, 0, 150));
}

void gear(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF c = r.center();
    QPainterPath g;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        // Corners go in pairs of equal radius: i = 0 and 1 lie at 9.0, i = 2 and 3 at 6.5. The 16
        // corners thus make four teeth and four gaps with flat ends.
        const double rad = (i / 2) % 2 == 0 ? 9.0 : 6.5;
        const QPointF pt(c.x() + rad * std::cos(a + M_PI / 16), c.y() + rad * std::sin(a + M_PI / 16));
        i == 0 ? g.moveTo(pt) : g.lineTo(pt);
    }
    g.closeSubpath();
    // QPainterPath fills by the odd-even rule by default, so a circle inside the outline becomes a
    // hole.
    g.addEllipse(c, 3, 3);
    p.setPen(QPen(QColor(0, 0, 0, 140), 1));
    p.setBrush(ink);
    p.drawPath(g);
}

// A chest with an arrow going in (save) or coming out (load).
Glyph chest(bool saving) {
    return [saving](QPainter& p, const QRectF& r, const QColor& ink) {
        const QPointF c = r.center();
        p.setPen(QPen(QColor(0, 0, 0, 150), 1));
        p.setBrush(ink);
        p.drawRect(QRectF(c.x() - 8, c.y() + 1, 16, 8));
        p.setBrush(QColor(0xF2, 0xC7, 0x44));
        QPainterPath arrow;
        const double dir = saving ? 1 : -1;
        // The arrow is built backwards from its tip, with dir choosing the side. Saving puts the
        // tip at c.y() + 4, 3 px below the chest's top edge; loading puts it at c.y() - 11, so the
        // tail ends at c.y() + 1, exactly on that edge.
        const double tip = saving ? c.y() + 4 : c.y() - 11;
        arrow.moveTo(c.x(), tip);
        arrow.lineTo(c.x() - 6, tip - 6 * dir);
        arrow.lineTo(c.x() - 2.5, tip - 6 * dir);
        arrow.lineTo(c.x() - 2.5, tip - 12 * dir);
        arrow.lineTo(c.x() + 2.5, tip - 12 * dir);
        arrow.lineTo(c.x() + 2.5, tip - 6 * dir);
        arrow.lineTo(c.x() + 6, tip - 6 * dir);
        arrow.closeSubpath();
        p.drawPath(arrow);
    };
}

// The rack panel: one recess per slot, at the tiles' home positions
// relative to the panel's own place on the window.
QImage rack(const QColor& player, const std::array<QPoint, 7>& homes) {
    QImage img = canvas(160, 92, colour::formBlue);
    {
        QPainter p(&img);
        smooth(p);
        QLinearGradient g(0, 0, 0, 92);
        g.setColorAt(0, QColor(0x6E, 0x58, 0x36));
        g.setColorAt(1, QColor(0x42, 0x32, 0x1C));
        p.setPen(QPen(scaled(player, 1.2), 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, 158, 90), 10, 10);
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3.5, 3.5, 153, 85), 8, 8);
        for (const QPoint& s : homes) {
            // A recess starts 2 px up and left of the slot's home. Homes 27 px apart share a frame
            // line: with x = 31 the inset frame runs from 29.5 to 56.5, and with x = 58 the next
            // one starts at 56.5.
            const QRectF hole(s.x() - 2, s.y() - 2, 28, 28);
            p.setPen(QPen(QColor(0xA0, 0x88, 0x58), 1));
            p.setBrush(QColor(0x2A, 0x1E, 0x10));
            p.drawRoundedRect(hole.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            p.setPen(QPen(QColor(0, 0, 0, 120), 1));
            p.drawLine(hole.topLeft() + QPointF(3, 1.5), hole.topRight() + QPointF(-3, 1.5));
        }
    }
    // The 2 px border is centred on a rectangle inset by 1 with radius 10, so its outer edge has
    // radius 11, the radius used for the cut.
    keyOutside(img, roundedShape(QRectF(0, 0, 160, 92), 11));
    return img;
}

// Dark display plate behind a number label (scores, clocks); lit while a
// score counts.
QImage plate(int w, int h, const QColor& accent, bool lit) {
    QImage img = canvas(w, h, colour::formBlue);
    {
        QPainter p(&img);
        smooth(p);
        QLinearGradient bezel(0, 0, 0, h);
        bezel.setColorAt(0, QColor(0xC8, 0xCC, 0xD8));
        bezel.setColorAt(1, QColor(0x50, 0x58, 0x6C));
        p.setPen(QPen(QColor(0x10, 0x18, 0x28), 1));
        p.setBrush(bezel);
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 7, 7);
        const QRectF screen(5, 5, w - 10, h - 10);
        QLinearGradient g(screen.topLeft(), screen.bottomLeft());
        // Lit glass takes 45% of the accent: colour::green gives about (22, 84, 44). The unlit
        // glass ignores the accent, which then shows only in the dimmed frame.
        const QColor glass = lit ? mix(QColor(0x10, 0x18, 0x20), accent, 0.45) : QColor(0x08, 0x10, 0x14);
        g.setColorAt(0, glass.lighter(140));
        g.setColorAt(1, glass);
        p.setPen(QPen(scaled(accent, lit ? 1.3 : 0.6), lit ? 2 : 1));
        p.setBrush(g);
        p.drawRoundedRect(screen, 4, 4);
        p.setPen(QPen(QColor(255, 255, 255, 30), 1));
        p.drawLine(QPointF(screen.left() + 4, screen.top() + 2.5), QPointF(screen.right() - 4, screen.top() + 2.5));
    }
    keyOutside(img, roundedShape(QRectF(0, 0, w, h), 7));
    return img;
}

QImage menuPanel() {
    QImage img = canvas(200, 190, colour::formBlue);
    {
        QPainter p(&img);
        windowBackground(p, img.rect(), "LEXARO", 30, colour::gold);
        // Smoothing is switched on after windowBackground, whose straight one-pixel borders are
        // drawn without it.
        smooth(p);
        // the outline is rounded: redraw the border along it
        p.setBrush(Qt::NoBrush);
        // The wide dark stroke covers the square border near the edge before the gold line is
        // drawn over it.
        p.setPen(QPen(colour::windowBottom, 3));
        p.drawRoundedRect(QRectF(0.5, 0.5, 199, 189), 12, 12);
        p.setPen(QPen(colour::gold, 1.5));
        p.drawRoundedRect(QRectF(1, 1, 198, 188), 11.5, 11.5);
        for (int i = 0; i < 3; ++i) {
            // The slots start at y = 48, 90 and 132 and end at 168, leaving room for the stars at
            // y = 179. They are 4 px wider and higher than menubutt.bmp, which leaves a 2 px rim
            // round a centred button.
            const QRectF slot(18, 48 + 42 * i, 164, 36);
            p.setPen(QPen(QColor(0, 0, 0, 110), 1));
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawRoundedRect(slot, 9, 9);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(colour::gold);
        for (int i = 0; i < 5; ++i) p.drawPath(starPath(QPointF(60 + 20 * i, 179), 3.5, 1.5));
    }
    keyOutside(img, roundedShape(QRectF(0, 0, 200, 190), 12));
    return img;
}

}  // namespace

void drawMainControls(Output& out) {
    const QColor p1 = colour::green, p2 = colour::violet;
    for (int player = 1; player <= 2; ++player) {
        const QColor base = player == 1 ? p1 : p2;
        const QString n = QString::number(player);
        // The plain name holds state 0 and the name with a p holds state 2; both must keep the
        // same size and caption so that swapping them looks like a press.
        out.bmp("Go!_" + n + ".bmp", button(56, 40, base, 0, caption("Хожу!", 14)));
        out.bmp("Go!_" + n + "p.bmp", button(56, 40, base, 2, caption("Хожу!", 14)));
        out.bmp("Cng!_" + n + ".bmp", button(56, 40, scaled(base, 0.85), 0, caption("Меняю\nбуквы", 11)));
        out.bmp("Cng!_" + n + "p.bmp", button(56, 40, scaled(base, 0.85), 2, caption("Меняю\nбуквы", 11)));
    }
    const QColor amber(0xD8, 0x9A, 0x1C);
    // A radius of 15 on a 30 px square makes the button a full circle.
    out.bmp("HintBut1.bmp", button(30, 30, amber, 0, question, 15));
    out.bmp("HintBut2.bmp", button(30, 30, amber, 2, question, 15));
    out.bmp("PrevBut1.bmp", button(30, 30, p1, 0, eye, 15));
    out.bmp("PrevBut2.bmp", button(30, 30, p1, 2, eye, 15));
    out.bmp("PrevBut11.bmp", button(30, 30, p2, 0, eye, 15));
    out.bmp("PrevBut22.bmp", button(30, 30, p2, 2, eye, 15));

    const QColor steel(0x3C, 0x6C, 0xA8);
    out.bmp("i-button.bmp", button(34, 30, steel, 0, info));
    out.bmp("o-button.bmp", button(34, 30, steel, 0, gear));
    out.bmp("s-button.bmp", button(34, 30, steel, 0, chest(true)));
    out.bmp("l-button.bmp", button(34, 30, steel, 0, chest(false)));

    // rack slots: home positions (35, 337).. minus the panel at (4, 317), and
    // (662, 337).. minus the panel at (637, 317)
    out.bmp("slot7ch1.bmp", rack(p1, {QPoint(31, 20), QPoint(58, 20), QPoint(86, 20), QPoint(114, 20),
                                      QPoint(44, 48), QPoint(72, 48), QPoint(100, 48)}));
    out.bmp("slot7ch2.bmp", rack(p2, {QPoint(25, 20), QPoint(53, 20), QPoint(80, 20), QPoint(107, 20),
                                      QPoint(39, 48), QPoint(66, 48), QPoint(94, 48)}));

    // For these plates the number 1 is the unlit picture and 2 the lit one, while G and M select
    // the player's colour.
    out.bmp("ScrG1.bmp", plate(110, 36, p1, false));
    out.bmp("ScrG2.bmp", plate(110, 36, p1, true));
    out.bmp("ScrM1.bmp", plate(110, 36, p2, false));
    out.bmp("ScrM2.bmp", plate(110, 36, p2, true));
    out.bmp("TimeT1.bmp", plate(107, 54, QColor(0x00, 0x80, 0x80), false));

    out.bmp("menu.bmp", menuPanel());
    // The button carries no caption of its own. The empty lambda is still needed, because button
    // calls its glyph unconditionally and an empty std::function would throw.
    out.bmp("menubutt.bmp", button(160, 32, QColor(0x2A, 0x62, 0xB4), 0, [](QPainter&, const QRectF&, const QColor&) {}, 9));
}

}  // namespace art
