/*
 * Paints the backdrops of the game's dialog windows and the frames that move on them, and hands
 * each to Output under its file name. The safe, its drawers and the banner are animated by
 * painting or composing the whole scene for each state and cutting out one fixed rectangle, so a
 * frame brings its surroundings along. The scenes and the cutting rectangles therefore share
 * coordinates: whoever moves a shape must move its rectangle too. drawDialogs runs the groups one
 * after another; they share constants but no changing state.
 */
#include "data/art/Look.h"
#include "data/art/Pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace art {

namespace {

// The piece keeps the background of the place it was cut from, so it fits the scene only when laid
// at the corner of r.
QImage crop(const QImage& scene, const QRect& r) { return scene.copy(r); }

// ---- message and question window -------------------------------------------

QImage messageWindow(bool question) {
    QImage img = canvas(317, 128, colour::windowBottom);
    QPainter p(&img);
    // Both variants share one layout; the flag changes just the edge colour, the disc's colour and
    // the sign in it.
    windowBackground(p, img.rect(), {}, 0, question ? colour::windowEdge : QColor(0xF0, 0x80, 0x70));
    smooth(p);
    // the text lies at (7, 17)..(311, 105); the buttons at (238, 85) and (275, 85)
    panel(p, QRectF(5.5, 12.5, 306, 70), 6, QColor(0, 0, 0, 50), QColor(255, 255, 255, 30));
    const QPointF c(24, 105);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.setBrush(question ? QColor(0x3A, 0x7C, 0xD8) : QColor(0xD8, 0x44, 0x3A));
    p.drawEllipse(c, 13, 13);
    p.setFont(font(Face::Caption, 20));
    shadowText(p, QRectF(c.x() - 13, c.y() - 13, 26, 26), Qt::AlignCenter, question ? "?" : "!", Qt::white);
    return img;
}

// ---- star-letter window ------------------------------------------------------

QImage starWindow() {
    QImage img = canvas(205, 216, colour::windowBottom);
    QPainter p(&img);
    windowBackground(p, img.rect(), "Замена звездочки", 22);
    smooth(p);
    panel(p, QRectF(6.5, 28.5, 192, 144), 6, QColor(0xF7, 0xEF, 0xD8, 36), QColor(255, 255, 255, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(colour::letter3);
    p.drawPath(starPath(QPointF(22, 194), 11, 4.6));
    return img;
}

// ---- save window: a safe whose three drawers slide out to the right --------

constexpr int kRowTop[3] = {54, 83, 112};  // drawer pictures at (77, top), 204 by 26
constexpr double kDoorOpen = 2.0;          // radians: the door swung out to the left

// Paints the empty safe that the drawers and the door then cover. The body spans x 66 to 208 and y
// 42 to 156, the very rectangle of the closed door, so the two must change together.
void safeBody(QPainter& p) {
    const QRectF body(66, 42, 142, 114);
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0, QColor(0x9A, 0xA6, 0xB4));
    g.setColorAt(1, QColor(0x4A, 0x54, 0x64));
    p.setPen(QPen(QColor(0x18, 0x20, 0x2C), 1));
    p.setBrush(g);
    p.drawRoundedRect(body, 5, 5);
    p.setBrush(QColor(0x16, 0x1C, 0x26));
    p.drawRect(QRectF(73.5, 49.5, 127, 100));
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(0x40, 0x4A, 0x58), 1));
        p.setBrush(QColor(0x22, 0x2A, 0x36));
        p.drawRect(QRectF(75.5, kRowTop[i] + 0.5, 124, 26));
    }
    // feet
    p.setBrush(QColor(0x30, 0x36, 0x40));
    p.drawRect(QRectF(72, 156, 14, 4));
    p.drawRect(QRectF(188, 156, 14, 4));
}

// ext 0: in the safe; 1: pulled out through the right wall.
void drawer(QPainter& p, int row, double ext, bool lit) {
    // Only the outer end is computed and the box keeps its length of 124: it covers x 75 to 199 at
    // ext 0 and 155 to 279 at ext 1.
    const double right = 199 + ext * (279 - 199);
    const QRectF box(right - 124, kRowTop[row] + 2.5, 124, 21);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    const QColor wood = lit ? QColor(0xFF, 0xEE, 0xB8) : QColor(0xE6, 0xD2, 0x9C);
    g.setColorAt(0, wood.lighter(108));
    g.setColorAt(1, scaled(wood, 0.82));
    p.setPen(QPen(lit ? colour::gold : QColor(0x6A, 0x54, 0x2C), lit ? 2 : 1));
    p.setBrush(g);
    p.drawRoundedRect(box, 3, 3);
    // front plate and knob at the outer end
    const QRectF front(box.right() - 9, box.top(), 9, box.height());
    p.setPen(QPen(QColor(0x5A, 0x44, 0x20), 1));
    p.setBrush(QColor(0xB8, 0x90, 0x48));
    p.drawRoundedRect(front, 2, 2);
    p.setBrush(colour::gold);
    p.drawEllipse(QPointF(front.center().x(), front.center().y()), 2.5, 2.5);
    // the wall in front of a drawer that is still inside
    if (ext < 1) {
        // Painted after the box, so a half-open drawer seems to pass through the wall: at ext 0.5
        // the box reaches x 239 and this strip hides its part from 200.5 to 207.5.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4A, 0x54, 0x64));
        p.drawRect(QRectF(200.5, kRowTop[row], 7, 26));
    }
}

// angle 0 closed, kDoorOpen fully open to the left; locked turns the dial.
void door(QPainter& p, double angle, bool locked) {
    const double hinge = 66, width = 142, top = 42, bottom = 156;
    // The door is seen from the front, so its width shrinks with the cosine of the angle. The free
    // edge also grows taller by up to 6 pixels at top and bottom, which gives the look of depth;
    // at angle 0 both effects vanish and the door is a plain rectangle.
    const double freeX = hinge + width * std::cos(angle);
    const double grow = 6 * std::sin(angle);  // the free edge nears the viewer
    QPolygonF poly;
    poly << QPointF(hinge, top) << QPointF(freeX, top - grow) << QPointF(freeX, bottom + grow)
         << QPointF(hinge, bottom);
    // A positive cosine shows the outer face, otherwise the darker inside is seen. At 1.75 the
    // inside shows, at 1.5 the front.
    const bool front = std::cos(angle) > 0;
    // Past the quarter turn freeX is left of the hinge; taking the smaller x first keeps the
    // gradient running left to right in both cases.
    QLinearGradient g(QPointF(std::min(hinge, freeX), 0), QPointF(std::max(hinge, freeX), 0));
    g.setColorAt(0, front ? QColor(0xA8, 0xB4, 0xC2) : QColor(0x3A, 0x42, 0x50));
    g.setColorAt(1, front ? QColor(0x60, 0x6C, 0x7C) : QColor(0x26, 0x2C, 0x36));
    p.setPen(QPen(QColor(0x18, 0x20, 0x2C), 1));
    p.setBrush(g);
    p.drawPolygon(poly);
    // Below 0.3 the door is too narrow for its fittings. At 1.5 it is some 10 pixels wide and
    // stays bare; at 1.25 the cosine is 0.315 and dial and handle appear.
    if (front && std::cos(angle) > 0.3) {
        // Horizontal measures of dial and handle are multiplied by k and vertical ones are not, so
        // the round dial becomes an upright ellipse as the door turns.
        const double k = std::cos(angle);
        const QPointF dial(hinge + width * 0.62 * k, (top + bottom) / 2);
        p.setBrush(QColor(0xD8, 0xDC, 0xE4));
        p.drawEllipse(dial, 14 * k, 14);
        p.setBrush(QColor(0x50, 0x58, 0x68));
        p.drawEllipse(dial, 4 * k, 4);
        p.setPen(QPen(QColor(0x20, 0x28, 0x34), 2));
        // With y growing downwards, 0.9 points the dial's mark down to the right and -0.6 up to
        // the right.
        const double a = locked ? 0.9 : -0.6;
        p.drawLine(dial, dial + QPointF(11 * k * std::cos(a), 11 * std::sin(a)));
        p.setPen(QPen(QColor(0xE8, 0xC4, 0x4C), 3));
        p.drawLine(QPointF(hinge + width * 0.86 * k, 84), QPointF(hinge + width * 0.86 * k, 114));
    }
}

// Paints one complete state of the save window. At most one drawer is out or lit; row -1 matches
// none, so all three stay inside. The order matters: the door comes last because, when closed, it
// has to hide the drawers.
QImage saveScene(double doorAngle, int row, double ext, bool lit, bool locked = false) {
    QImage img = canvas(308, 199, colour::windowBottom);
    QPainter p(&img);
    windowBackground(p, img.rect());
    smooth(p);
    safeBody(p);
    for (int i = 0; i < 3; ++i) drawer(p, i, i == row ? ext : 0, i == row && lit);
    door(p, doorAngle, locked);
    return img;
}

void saveWindow(Output& out) {
    const QImage open = saveScene(kDoorOpen, -1, 0, false);
    out.bmp("savegame.bmp", open);
    out.bmp("ANIMATIO/safe1.bmp", crop(open, QRect(3, 3, 206, 157)));
    for (int k = 1; k <= 9; ++k) {
        // Eight steps of 0.25 close the door: k = 1 gives 1.75 and k = 8 gives 0. Frame 9 is held
        // at 0 too, since the formula would give -0.25 there; it differs from frame 8 only in the
        // turned dial.
        const double angle = k >= 8 ? 0 : kDoorOpen * (1 - k / 8.0);
        out.bmp(QString("ANIMATIO/safe1_%1.bmp").arg(k),
                crop(saveScene(angle, -1, 0, false, k == 9), QRect(3, 3, 206, 157)));
    }
    for (int row = 0; row < 3; ++row) {
        // All pictures of a row use this one rectangle, so they can replace each other in place.
        // It reaches x 281, just past the end of a drawer pulled out to 279.
        const QRect rect(77, kRowTop[row], 204, 26);
        const QString base = QString("ANIMATIO/slslot%1").arg(row + 1);
        // Pictures 1 and 2 show the drawer fully out, plain and lit. Frames 3 to 6 then have ext
        // 0.75, 0.5, 0.25 and 0, so the last one is the drawer at rest.
        out.bmp(base + "1.bmp", crop(saveScene(kDoorOpen, row, 1, false), rect));
        out.bmp(base + "2.bmp", crop(saveScene(kDoorOpen, row, 1, true), rect));
        // frames 3..6 slide the drawer back in; a restore plays them backwards
        for (int f = 3; f <= 6; ++f)
            out.bmp(base + QString::number(f) + ".bmp",
                    crop(saveScene(kDoorOpen, row, (6 - f) / 4.0, false), rect));
    }
}

// ---- new-game window ---------------------------------------------------------

QImage newGameScene() {
    QImage img = canvas(335, 407, colour::windowBottom);
    QPainter p(&img);
    // the heading "Оппоненты" is a label of the window; the strip lies behind it
    windowBackground(p, img.rect(), {}, 24);
    smooth(p);
    // portrait frames: portraits at (32, 37) and (196, 37), 110 by 110
    const QColor tint[2] = {colour::green, colour::violet};
    const double px[2] = {32, 196};
    for (int i = 0; i < 2; ++i) {
        QRectF shadow(px[i] - 4, 45, 112, 112);
        // Four clear black layers, the largest first, lie on each other: the rim gets one layer
        // and the middle all four, about half dark, which makes a soft edge. The frame painted
        // next covers most of it and leaves a shadow to the left and below.
        for (int s = 4; s >= 1; --s) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 40));
            p.drawRoundedRect(shadow.adjusted(-s + 1, -s + 1, s - 1, s - 1), 6 + s, 6 + s);
        }
        p.setPen(QPen(scaled(tint[i], 1.3), 2));
        p.setBrush(scaled(tint[i], 0.45));
        p.drawRoundedRect(QRectF(px[i] - 3, 34, 116, 116), 6, 6);
    }
    // the three settings rows, each with its change button at x 301
    const double rowTop[3] = {186, 243, 300};
    // The rows start 57 pixels apart and the first two panels are 51 high, which leaves gaps of 6;
    // the last one is 58 high.
    for (double top : rowTop)
        panel(p, QRectF(10.5, top + 0.5, 314, top == 300 ? 58 : 51), 7, QColor(0, 0, 0, 55),
              QColor(255, 255, 255, 35));
    return img;
}

QImage setupButton(bool pressed) {
    QImage img = canvas(25, 25, colour::windowBottom);
    {
        QPainter p(&img);
        smooth(p);
        // Pressing moves the light by 1.5 pixels but the disc and the pencil by half of that, so
        // the face seems to sink and not merely to shift.
        const double d = pressed ? 1.5 : 0;
        QRadialGradient g(QPointF(9 + d, 8 + d), 14);
        const QColor base = pressed ? QColor(0xB0, 0x88, 0x20) : colour::gold;
        g.setColorAt(0, base.lighter(140));
        g.setColorAt(1, scaled(base, 0.7));
        p.setPen(QPen(QColor(0x40, 0x30, 0x08), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(0.5 + d / 2, 0.5 + d / 2, 23, 23));
        // a pencil
        p.translate(12.5 + d / 2, 12.5 + d / 2);
        p.rotate(-45);
        p.setPen(QPen(QColor(0x20, 0x20, 0x30), 1));
        p.setBrush(QColor(0x30, 0x60, 0xB0));
        p.drawRect(QRectF(-6, -2.2, 10, 4.4));
        p.setBrush(QColor(0xF0, 0xD8, 0xA8));
        QPolygonF tip;
        tip << QPointF(4, -2.2) << QPointF(8, 0) << QPointF(4, 2.2);
        p.drawPolygon(tip);
    }
    // The painter must be finished before the image itself is changed, hence the inner block. The
    // same outline serves both states.
    keyOutside(img, ellipseShape(QRectF(0, 0, 25, 25)));
    return img;
}

void newGameWindow(Output& out) {
    const QImage scene = newGameScene();
    out.bmp("newgame.bmp", scene);
    // the window loads Shadow2.bmp behind player 1 at (28, 42) and Shadow1.bmp
    // behind player 2 at (193, 42)
    out.bmp("Shadow2.bmp", crop(scene, QRect(28, 42, 114, 115)));
    // The cuts are not interchangeable: this one starts 3 pixels left of its portrait at x 196,
    // the other 4 pixels left of the one at 32, and the frame colours differ.
    out.bmp("Shadow1.bmp", crop(scene, QRect(193, 42, 114, 115)));
    out.bmp("edit_opt.bmp", setupButton(false));
    out.bmp("edit_op2.bmp", setupButton(true));
}

// ---- game-over window and its banner -----------------------------------------

const QRect kBanner(13, 22, 282, 58);

QImage gameOverScene() {
    QImage img = canvas(308, 222, colour::windowBottom);
    QPainter p(&img);
    windowBackground(p, img.rect(), {}, 0, colour::gold);
    smooth(p);
    // Grown by 1.5 pixels on each side, so the panel's straight sides run just outside the
    // rectangle that the banner frames cover.
    panel(p, QRectF(kBanner).adjusted(-1.5, -1.5, 1.5, 1.5), 8, QColor(0, 0, 0, 70), QColor(0xE8, 0xC4, 0x4C, 90));
    // frame of the winner's animation at (14, 86), 110 by 110
    p.setPen(QPen(colour::gold, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(11, 83, 116, 116), 6, 6);
    panel(p, QRectF(130.5, 92.5, 170, 78), 8, QColor(0, 0, 0, 60), QColor(255, 255, 255, 30));
    return img;
}

// Blurs in two passes, rows from a to b and then columns from b back to a, so a pixel costs two
// runs of 2 * radius + 1 samples and not a whole square. A radius of 0 or less returns the picture
// unchanged. Averaging premultiplied values keeps clear pixels from darkening the edges of the
// letters.
QImage boxBlur(const QImage& src, int radius) {
    if (radius <= 0) return src;
    QImage a = src.convertToFormat(QImage::Format_ARGB32_Premultiplied), b = a;
    for (int pass = 0; pass < 2; ++pass) {
        const bool horizontal = pass == 0;
        const QImage& in = horizontal ? a : b;
        QImage& res = horizontal ? b : a;
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x) {
                int s[4] = {0, 0, 0, 0}, n = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int xx = horizontal ? x + k : x, yy = horizontal ? y : y + k;
                    // Samples outside the picture are left out and not counted: at x = 0 with
                    // radius 8 the sum is divided by 9, not 17. The pixel itself is always inside,
                    // so n is never 0.
                    if (xx < 0 || yy < 0 || xx >= in.width() || yy >= in.height()) continue;
                    const QRgb c = in.pixel(xx, yy);
                    s[0] += qRed(c), s[1] += qGreen(c), s[2] += qBlue(c), s[3] += qAlpha(c), ++n;
                }
                res.setPixel(x, y, qRgba(s[0] / n, s[1] / n, s[2] / n, s[3] / n));
            }
    }
    return a;
}

// The banner's words, each letter lifted by lift(i); drawn into a clear layer.
template <class Lift>
QImage bannerText(Lift lift) {
    QImage layer(kBanner.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    smooth(p);
    const QString text = "ПАРТИЯ ОКОНЧЕНА";
    const QFont f = font(Face::Caption, 26);
    p.setFont(f);
    const QFontMetricsF fm(f);
    // Positions are relative to the banner, not the window. The letters are drawn one at a time
    // because each has its own baseline; a positive lift raises it above y 38.
    double x = (kBanner.width() - fm.horizontalAdvance(text)) / 2;
    for (int i = 0; i < text.size(); ++i) {
        const QString ch = text.mid(i, 1);
        const QPointF at(x, 38 - lift(i));
        p.setPen(QColor(0x40, 0x20, 0x00, 200));
        p.drawText(at + QPointF(1.5, 1.5), ch);
        p.setPen(QColor(0xFF, 0xD8, 0x50));
        p.drawText(at, ch);
        x += fm.horizontalAdvance(ch);
    }
    return layer;
}

QImage bannerFrame(const QImage& scene, const QImage& text) {
    QImage frame = crop(scene, kBanner).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&frame);
    p.drawImage(0, 0, text);
    p.end();
    // Dropping the alpha channel makes an opaque picture; the scene's background is already
    // blended in.
    return frame.convertToFormat(QImage::Format_RGB32);
}

void gameOverWindow(Output& out) {
    const QImage scene = gameOverScene();
    out.bmp("Gameover.bmp", scene);
    const QImage still = bannerText([](int) { return 0.0; });
    for (int k = 1; k <= 5; ++k) {
        // the words come into focus while fading in
        QImage text = boxBlur(still, 2 * (5 - k));
        // The blur radius falls 8, 6, 4, 2, 0 while the opacity rises 0.55, 0.7, 0.85, 1; QPainter
        // limits the last value, 1.15, to 1. So frame 5 shows the words sharp and at full
        // strength.
        QImage faded(text.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(0.4 + 0.15 * k);
        p.drawImage(0, 0, text);
        p.end();
        out.bmp(QString("ANIMATIO/goblur%1.bmp").arg(k), bannerFrame(scene, faded));
    }
    for (int k = 1; k <= 5; ++k) {
        // Five phases 72 degrees apart, without repeating the first, let the wave loop.
        // Neighbouring letters differ by 0.55 radians, so a crest recurs about every 11 letters
        // and moves left by some 2.3 letters a frame.
        const double phase = 2 * M_PI * (k - 1) / 5;
        out.bmp(QString("ANIMATIO/gowave%1.bmp").arg(k),
                bannerFrame(scene, bannerText([phase](int i) { return 3.5 * std::sin(phase + 0.55 * i); })));
    }
}

// ---- hall of fame and its twinkling stars --------------------------------------

// Where the stars twinkle the sky is one flat colour, the dark of the star strip.
const QColor kSky(0x06, 0x10, 0x3A);

QImage hallOfFame() {
    QImage img = canvas(350, 467, kSky);
    QPainter p(&img);
    // The gradient begins with the sky colour at y 220, so no seam shows against the flat part
    // above.
    QLinearGradient lower(0, 220, 0, 467);
    lower.setColorAt(0, kSky);
    lower.setColorAt(1, colour::windowBottom);
    p.fillRect(QRect(0, 220, 350, 247), lower);
    smooth(p);
    // leader's portrait frame around (120, 27), laurels either side
    p.setPen(QPen(colour::gold, 3));
    p.setBrush(QColor(0x10, 0x1C, 0x50));
    p.drawRoundedRect(QRectF(116.5, 25.5, 117, 117), 6, 6);
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 6; ++i) {
            // The angle is counted from the top, so the leaves run from near the top down the
            // side, from 0.45 to 2.1 radians. The factor side mirrors both place and tilt about
            // the middle, x 175; 57.3 turns radians into degrees.
            const double a = 0.45 + i * 0.33;
            const QPointF c(175 + side * 72 * std::sin(a), 84 + 62 * -std::cos(a) * 0.95);
            p.save();
            p.translate(c);
            p.rotate(side * (a * 57.3 - 20));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x4C, 0xA0, 0x48));
            p.drawEllipse(QRectF(-3, -7, 6, 13));
            p.restore();
        }
    }
    // plate under the leader's name at (80, 153), 185 by 56
    panel(p, QRectF(76.5, 150.5, 192, 62), 8, QColor(0xF7, 0xEF, 0xD8), colour::gold);
    // the list of places 2..7: lines from y 237, 24 apart
    panel(p, QRectF(14.5, 230.5, 321, 154), 8, QColor(0, 0, 0, 70), QColor(255, 255, 255, 35));
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    // Five lines part the six places, from y 261.5 to 357.5.
    for (int i = 1; i < 6; ++i) p.drawLine(QPointF(22, 237.5 + 24 * i), QPointF(328, 237.5 + 24 * i));
    p.setFont(font(Face::Caption, 17));
    shadowText(p, QRectF(14, 420, 280, 40), Qt::AlignCenter, "Лучшие результаты", colour::gold);
    p.setPen(QPen(colour::gold, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 349, 466));
    return img;
}

// One strip, 450 by 3: cut into n frames of 450/n pixels, a 3 by 3 star sees
// the first three columns of each frame, so every cut twinkles in its own rhythm.
QImage starStrip() {
    QImage img = canvas(450, 3, kSky);
    for (int x = 0; x < 450; ++x) {
        double b = 0;
        for (double centre : {40.0, 125.0, 205.0, 300.0, 390.0})
            b = std::max(b, std::exp(-std::pow((x - centre) / 11.0, 2)));
        // The larger value wins, so the five peaks stand out at full brightness while a ripple
        // between 0.05 and 0.45 keeps the stretches between them faintly alive. The outer rows get
        // 0.55 of the middle row's strength.
        b = std::max(b, 0.25 + 0.2 * std::sin(x * 0.21));
        for (int y = 0; y < 3; ++y) {
            const double k = y == 1 ? b : b * 0.55;
            img.setPixelColor(x, y, mix(kSky, QColor(0xFF, 0xF8, 0xD0), k));
        }
    }
    return img;
}

// ---- letter and cell values ---------------------------------------------------

QImage valuesWindow() {
    QImage img = canvas(205, 339, colour::windowBottom);
    QPainter p(&img);
    windowBackground(p, img.rect(), "Ценность букв", 20);
    smooth(p);
    // the game's own tiles, six to a row
    for (int n = 1; n <= 33; ++n) {
        const int i = n - 1;
        p.drawImage(QPoint(12 + (i % 6) * 31, 28 + (i / 6) * 28), movableTile(n));
    }
    p.setFont(font(Face::Sans, 11));
    p.setPen(Qt::white);
    // Names the last tile: n = 33 falls in column 2 of row 5, at (74, 168), just left of this
    // text.
    p.drawText(QRectF(102, 168, 98, 24), Qt::AlignLeft | Qt::AlignVCenter, "— любая буква");
    p.fillRect(QRect(6, 197, 193, 1), QColor(255, 255, 255, 60));
    p.setFont(font(Face::Caption, 13));
    shadowText(p, QRectF(0, 200, 205, 20), Qt::AlignCenter, "Ценность ячеек", QColor(0xF4, 0xF0, 0xD8));
    struct Row {
        QColor colour;
        const char* mark;
        const char* text;
    };
    const Row rows[] = {
        {colour::letter2, "×2", "буква × 2"},
        {colour::letter3, "×3", "буква × 3"},
        {colour::wordBlue, "×2", "синяя премия: слово × 2"},
        {colour::wordRed, "×3", "красная премия: слово × 3"},
        {colour::centre, "", "центр: первый ход"},
    };
    // The tests below go by index, so the order of rows matters: the first two are letter cells
    // with dark marks, and the last is the centre, which gets a star in place of its empty mark.
    for (int i = 0; i < 5; ++i) {
        const QRectF cell(12, 225 + i * 22, 19, 19);
        p.setPen(QPen(colour::grid, 1));
        p.setBrush(rows[i].colour);
        p.drawRect(cell);
        if (i == 4) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF4, 0xE8, 0xB0));
            p.drawPath(starPath(cell.center(), 7.5, 3));
        }
        p.setFont(font(Face::Caption, 10));
        p.setPen(i < 2 ? QColor(0x20, 0x20, 0x20) : Qt::white);
        p.drawText(cell, Qt::AlignCenter, rows[i].mark);
        p.setFont(font(Face::Sans, 11));
        p.setPen(Qt::white);
        p.drawText(QRectF(37, cell.top() - 1, 165, 21), Qt::AlignLeft | Qt::AlignVCenter, rows[i].text);
    }
    return img;
}

}  // namespace

void drawDialogs(Output& out) {
    out.bmp("ErrorWin.bmp", messageWindow(false));
    out.bmp("QuestWin.bmp", messageWindow(true));
    out.bmp("starwin.bmp", starWindow());
    saveWindow(out);
    newGameWindow(out);
    gameOverWindow(out);
    out.bmp("HallFame.bmp", hallOfFame());
    out.bmp("starflsh.bmp", starStrip());
    out.bmp("bonuswin.bmp", valuesWindow());
}

}  // namespace art
