#include "data/art/Look.h"
#include "data/art/Pictures.h"

#include <array>

namespace art {

namespace {

// Points per letter А..Я (no Ё), as the rules score them.
constexpr std::array<int, 32> kValues = {1, 3, 2, 3, 2, 1, 5, 5, 1, 2, 2, 2, 2, 1, 1, 2,
                                         2, 2, 2, 3, 10, 5, 10, 5, 10, 10, 10, 5, 5, 10, 10, 3};

QChar letterOf(int n) { return QChar(0x0410 + n - 1); }

// The tile body: a rounded rim on a dark outline, the face inside.
void tileBody(QPainter& p, const QColor& face, const QColor& rim) {
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawRoundedRect(QRectF(0, 0, 24, 24), 4, 4);
    QLinearGradient g(0, 1.5, 0, 22.5);
    g.setColorAt(0, face.lighter(104));
    g.setColorAt(1, scaled(face, 0.93));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 20.5), 3, 3);
    // light top edge, shaded lower edge: the tile reads as raised
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawLine(QPointF(3.5, 2.0), QPointF(20.5, 2.0));
    p.setPen(QPen(scaled(rim, 0.7), 1));
    p.drawLine(QPointF(2.5, 23.0), QPointF(21.5, 23.0));
}

QImage letterTile(const QColor& face, int n) {
    QImage img = canvas(24, 24, scaled(colour::grid, 0.8));
    QPainter p(&img);
    tileBody(p, face, colour::tileRim);
    // a narrow bold letter leaves the lower right corner to the value, so the
    // tails of Щ, Ц and Д stay clear of it
    p.setFont(font(Face::Narrow, 17));
    p.setPen(colour::tileInk);
    p.drawText(QRectF(0.5, -0.5, 17.5, 21), Qt::AlignCenter, QString(letterOf(n)));
    p.setFont(font(Face::Narrow, 8));
    p.setPen(colour::tileValue);
    p.drawText(QRectF(12, 14, 10.8, 9), Qt::AlignRight | Qt::AlignBottom,
               QString::number(kValues[static_cast<std::size_t>(n - 1)]));
    return img;
}

QImage starTile() {
    QImage img = canvas(24, 24, scaled(colour::grid, 0.8));
    QPainter p(&img);
    tileBody(p, colour::tileFace, colour::tileRim);
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x08), 1));
    p.setBrush(colour::letter3);
    p.drawPath(starPath(QPointF(12, 12), 9, 3.8));
    return img;
}

QImage faceDownTile() {
    QImage img = canvas(24, 24, scaled(colour::faceDown, 0.6));
    QPainter p(&img);
    tileBody(p, colour::faceDown, scaled(colour::faceDown, 0.75));
    // light lattice of small diamonds
    p.setPen(QPen(QColor(0xC8, 0xB8, 0x8C, 120), 1));
    for (int k = -24; k < 48; k += 6) {
        p.drawLine(QPointF(k, 2), QPointF(k + 20, 22));
        p.drawLine(QPointF(k + 20, 2), QPointF(k, 22));
    }
    p.setPen(QPen(QColor(0xE8, 0xD8, 0xA8, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.5, 4.5, 15, 14), 2, 2);
    return img;
}

}  // namespace

QImage movableTile(int n) { return n == 33 ? starTile() : letterTile(colour::tileFace, n); }

void drawTiles(Output& out) {
    const QColor grey(0xE2, 0xDF, 0xD6);
    for (int n = 1; n <= 32; ++n) {
        const QString num = QString::number(n);
        out.bmp("LETTERS/" + num + ".bmp", letterTile(colour::tileFace, n));
        out.bmp("LETTERS/G" + num + ".bmp", letterTile(colour::greenTint, n));
        out.bmp("LETTERS/M" + num + ".bmp", letterTile(colour::violetTint, n));
        out.bmp("LETTERS/D" + num + ".bmp", letterTile(grey, n));
    }
    out.bmp("LETTERS/33.bmp", starTile());
    out.bmp("LETTERS/unknown.bmp", faceDownTile());
}

}  // namespace art
