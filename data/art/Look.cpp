/*
 * Paints the shared motifs of the pictures with QPainter: window backgrounds, panels, button
 * faces, shadowed text and stars. loadFonts fills a table from Face to font family that font reads
 * later, so it must run before font and before a windowBackground that draws a title. A button
 * takes three steps: buttonFace paints the face and returns an offset, the caller draws its
 * content shifted by that offset, and finishButton cuts the outline.
 */
#include "data/art/Look.h"

#include "data/art/Output.h"

#include <QFontDatabase>
#include <QLinearGradient>

#include <cmath>
#include <map>
#include <stdexcept>

namespace art {

namespace {

const char* const kFontDir = "/usr/share/fonts/truetype/paratype/";

struct FontFile {
    Face face;
    const char* file;
};
const FontFile kFonts[] = {
    {Face::Sans, "PTS55F.ttf"},   {Face::SansBold, "PTS75F.ttf"}, {Face::Caption, "PTC75F.ttf"},
    {Face::Narrow, "PTN77F.ttf"}, {Face::Mono, "PTM55F.ttf"},
};

std::map<Face, QString>& families() {
    static std::map<Face, QString> f;
    return f;
}

}  // namespace

void loadFonts() {
    for (const FontFile& ff : kFonts) {
        const QString path = QString::fromLatin1(kFontDir) + QString::fromLatin1(ff.file);
        const int id = QFontDatabase::addApplicationFont(path);
        // addApplicationFont reports failure as -1; throwing here keeps a missing file from ending
        // up as text in a substitute font.
        if (id < 0) throw std::runtime_error("cannot load font " + path.toStdString());
        families()[ff.face] = QFontDatabase::applicationFontFamilies(id).value(0);
    }
}

QFont font(Face face, int pixelSize) {
    // at() throws std::out_of_range for a face that loadFonts has not registered.
    QFont f(families().at(face));
    f.setPixelSize(pixelSize);
    const bool bold = face == Face::SansBold || face == Face::Caption || face == Face::Narrow;
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QImage canvas(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

QPainter& smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    return p;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

QColor scaled(const QColor& c, double factor) {
    // Brightening can pass 255, so the result is clamped: 200 * 1.35 = 270 becomes 255.
    auto s = [factor](int v) { return std::clamp(static_cast<int>(std::lround(v * factor)), 0, 255); };
    return QColor(s(c.red()), s(c.green()), s(c.blue()));
}

void windowBackground(QPainter& p, const QRect& r, const QString& title, int strip,
                      const QColor& edge) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour::windowTop);
    g.setColorAt(1, colour::windowBottom);
    p.fillRect(r, g);
    // faint diagonal weave, so large areas do not look flat
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(QColor(255, 255, 255, 10), 1));
    // A line climbs r.height() while moving the same distance right, so starting at -r.height()
    // lets the weave reach the top left corner; the clip cuts what sticks out.
    for (int d = -r.height(); d < r.width(); d += 6)
        p.drawLine(r.left() + d, r.bottom(), r.left() + d + r.height(), r.top());
    p.restore();
    if (strip > 0) {
        QRect s(r.left() + 1, r.top() + 1, r.width() - 2, strip);
        QLinearGradient sg(s.topLeft(), s.bottomLeft());
        sg.setColorAt(0, QColor(0x3A, 0x78, 0xC8));
        sg.setColorAt(1, QColor(0x14, 0x48, 0x90));
        p.fillRect(s, sg);
        p.fillRect(QRect(s.left(), s.bottom() + 1, s.width(), 1), QColor(0x06, 0x18, 0x38));
        p.fillRect(QRect(s.left(), s.top(), s.width(), 1), QColor(0x8C, 0xB8, 0xF0));
        if (!title.isEmpty()) {
            // The title shrinks with a low strip: strip 30 gives 15 px, strip 18 gives 13 px.
            p.setFont(font(Face::Caption, std::min(15, strip - 5)));
            shadowText(p, QRectF(s), Qt::AlignCenter, title, QColor(0xF4, 0xF0, 0xD8));
        }
    }
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::NoBrush);
    // drawRect with a 1 px pen covers one pixel more than the given width and height, hence the
    // -1. The borders come last so that weave and strip do not cover them.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(0x01, 0x10, 0x2C), 1));
    p.drawRect(r.adjusted(1, 1, -2, -2));
}

void panel(QPainter& p, const QRectF& r, double radius, const QColor& fill, const QColor& edge) {
    p.save();
    smooth(p);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    p.restore();
}

void shadowText(QPainter& p, const QRectF& r, int flags, const QString& text, const QColor& ink,
                const QColor& shade) {
    // The shade goes first so that the ink covers it where they overlap; p keeps ink as its pen
    // afterwards.
    p.setPen(shade);
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(ink);
    p.drawText(r, flags, text);
}

QPointF buttonFace(QImage& img, const ButtonStyle& style, int state) {
    img.fill(style.ground);
    QPainter p(&img);
    smooth(p);
    const QRectF r(0.5, 0.5, img.width() - 1.0, img.height() - 1.0);
    const double factor = state == 1 ? 1.25 : state == 2 ? 0.72 : 1.0;
    const QColor base = scaled(style.base, factor);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // A pressed face turns the light round: darker at the top, lighter at the bottom. A base
    // channel of 100 becomes 72 and runs from 58 to 79, while in state 0 it runs from 135 through
    // 100 to 70.
    if (state == 2) {
        g.setColorAt(0, scaled(base, 0.8));
        g.setColorAt(1, scaled(base, 1.1));
    } else {
        g.setColorAt(0, scaled(base, 1.35));
        g.setColorAt(0.5, base);
        g.setColorAt(1, scaled(base, 0.7));
    }
    p.setPen(QPen(scaled(base, 0.45), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, style.radius, style.radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(state == 2 ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 90), 1));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), style.radius - 1, style.radius - 1);
    return state == 2 ? QPointF(2, 2) : QPointF(0, 0);
}

void finishButton(QImage& img, const ButtonStyle& style) {
    keyOutside(img, roundedShape(QRectF(0, 0, img.width(), img.height()), style.radius));
}

QPainterPath starPath(QPointF c, double outer, double inner, int points, double turn) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate, so five points give ten corners 36 degrees apart. y
        // grows downwards, so -M_PI / 2 puts the first tip at the top; turn is in radians and
        // rotates clockwise.
        const double a = -M_PI / 2 + turn + i * M_PI / points;
        const double rad = i % 2 == 0 ? outer : inner;
        const QPointF pt(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

}  // namespace art
