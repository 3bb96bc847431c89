#include "data/art/Look.h"
#include "data/art/Pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cstdint>

namespace art {

namespace {

// The premium layout of the board, rows top to bottom: 1 plain, 2 letter x2,
// 3 blue word premium, 4 letter x3, 5 red word premium, 6 the centre.
constexpr std::array<const char*, 15> kLayout = {
    "511211151112115", "131114111411131", "113111212111311",
    "211311121113112", "111131111131111", "141111111111141", "112111212111211",
    "511211161112115", "112111212111211", "141111111111141", "111131111131111",
    "211311121113112", "113111212111311", "131114111411131", "511211151112115"};

// The board picture is drawn at (176, 47) of the window and cell (x, y)
// holds its 24 by 24 tile at (163 + 28x, 35 + 28y): in board coordinates the
// tile of cell (1, 1) is at (15, 16), and the cells are on a 28-pixel pitch.
constexpr int kBoardW = 447;
constexpr int kBoardH = 449;
constexpr int kGridX = 13;  // first vertical grid line; tiles start 2 px right of a line
constexpr int kGridY = 14;  // first horizontal grid line
constexpr int kPitch = 28;

struct Noise {
    std::uint32_t state = 12345;
    int next(int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    }
};

void frame(QPainter& p, const QRect& r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0x7A, 0x60, 0x3A));
    g.setColorAt(1, QColor(0x4A, 0x38, 0x1E));
    p.fillRect(r, g);
    Noise n;
    for (int i = 0; i < 2400; ++i) {
        const int x = n.next(r.width()), y = n.next(r.height());
        p.fillRect(QRect(r.left() + x, r.top() + y, 1 + n.next(3), 1), QColor(0, 0, 0, 18 + n.next(20)));
    }
    p.setPen(QColor(0xB8, 0x98, 0x60));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(0x2A, 0x1E, 0x0E));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void premiumCell(QPainter& p, const QRect& cell, char kind) {
    const QRectF c(cell);
    switch (kind) {
    case '2':
    case '4': {
        const QColor base = kind == '2' ? colour::letter2 : colour::letter3;
        p.fillRect(cell, base);
        p.setPen(QPen(scaled(base, 0.7), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(c.adjusted(2.5, 2.5, -3.5, -3.5));
        p.setFont(font(Face::Caption, 12));
        p.setPen(QColor(0x20, 0x20, 0x20));
        p.drawText(c.adjusted(0, 0, -1, -1), Qt::AlignCenter, kind == '2' ? "×2" : "×3");
        break;
    }
    case '3':
    case '5': {
        const QColor base = kind == '3' ? colour::wordBlue : colour::wordRed;
        QLinearGradient g(c.topLeft(), c.bottomLeft());
        g.setColorAt(0, base.lighter(115));
        g.setColorAt(1, scaled(base, 0.88));
        p.fillRect(cell, g);
        p.setFont(font(Face::Caption, 12));
        shadowText(p, c.adjusted(0, 0, -1, -1), Qt::AlignCenter, kind == '3' ? "×2" : "×3",
                   Qt::white, QColor(0, 0, 0, 120));
        break;
    }
    case '6':
        p.fillRect(cell, colour::centre);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF4, 0xE8, 0xB0));
        p.drawPath(starPath(c.center() - QPointF(0.5, 0.5), 11, 4.5));
        break;
    default:
        p.fillRect(cell, colour::paper);
    }
}

QImage board() {
    QImage img = canvas(kBoardW, kBoardH, colour::paper);
    QPainter p(&img);
    frame(p, QRect(0, 0, kBoardW, kBoardH));
    smooth(p);
    for (int y = 1; y <= 15; ++y)
        for (int x = 1; x <= 15; ++x) {
            const QRect cell(kGridX + 1 + kPitch * (x - 1), kGridY + 1 + kPitch * (y - 1), kPitch - 1,
                             kPitch - 1);
            premiumCell(p, cell, kLayout[static_cast<std::size_t>(y - 1)][x - 1]);
        }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(colour::grid);
    for (int k = 0; k <= 15; ++k) {
        p.drawLine(kGridX + kPitch * k, kGridY, kGridX + kPitch * k, kGridY + kPitch * 15);
        p.drawLine(kGridX, kGridY + kPitch * k, kGridX + kPitch * 15, kGridY + kPitch * k);
    }
    // a second, dark line just outside the grid separates the field from the frame
    p.setPen(QColor(0x2A, 0x1E, 0x0E));
    p.setBrush(Qt::NoBrush);
    p.drawRect(kGridX - 1, kGridY - 1, kPitch * 15 + 2, kPitch * 15 + 2);
    return img;
}

// The backdrop of the face-down tiles, laid over the cells from the left
// grid line to the last cell's right and bottom pixels, so that no premium
// colour shows beside it; the tile of cell (x, y) stands at
// (2 + 28(x-1), 1 + 28(y-1)) of it.
QImage choiceField() {
    constexpr int w = kPitch * 15, h = kPitch * 15 - 1;
    QImage img = canvas(w, h, QColor(0x1C, 0x4A, 0x42));
    QPainter p(&img);
    QRadialGradient g(QPointF(w / 2.0, h / 2.0), 300);
    g.setColorAt(0, QColor(0x2A, 0x66, 0x5A));
    g.setColorAt(1, QColor(0x12, 0x36, 0x30));
    p.fillRect(img.rect(), g);
    Noise n;
    for (int i = 0; i < 9000; ++i)
        p.fillRect(QRect(n.next(w), n.next(h), 1, 1), QColor(255, 255, 255, 6 + n.next(10)));
    smooth(p);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(QColor(0, 0, 0, 28));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            p.drawRoundedRect(QRectF(1.5 + kPitch * x, 0.5 + kPitch * y, 25, 25), 4, 4);
    p.setPen(QPen(QColor(0xE8, 0xDD, 0xB5, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return img;
}

QImage marker() {
    QImage img = canvas(11, 11, QColor(0x6A, 0x52, 0x30));
    {
        QPainter p(&img);
        smooth(p);
        QRadialGradient g(QPointF(4.5, 4.0), 6);
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xC0));
        g.setColorAt(0.5, QColor(0xFF, 0xC8, 0x30));
        g.setColorAt(1, QColor(0xD0, 0x60, 0x10));
        p.setPen(QPen(QColor(0x40, 0x20, 0x00), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(0.5, 0.5, 10, 10));
    }
    keyOutside(img, ellipseShape(QRectF(0, 0, 11, 11)));
    return img;
}

QImage background() {
    QImage img = canvas(800, 600, colour::formBlue);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0, QColor(0x0C, 0x52, 0x9A));
    g.setColorAt(0.55, colour::formBlue);
    g.setColorAt(1, QColor(0x00, 0x2A, 0x58));
    p.fillRect(img.rect(), g);
    QRadialGradient glow(QPointF(400, 270), 420);
    glow.setColorAt(0, QColor(255, 255, 255, 26));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);
    // a faint scatter of tile outlines in the side columns
    smooth(p);
    Noise n;
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 70; ++i) {
        const int side = i % 2;
        const double x = side == 0 ? 6 + n.next(150) : 640 + n.next(150);
        const double y = 200 + n.next(110);
        const double s = 14 + n.next(14);
        p.setPen(QPen(QColor(255, 255, 255, 10 + n.next(10)), 1));
        p.drawRoundedRect(QRectF(x + 0.5, y + 0.5 + (i % 7) * 40 - 120, s, s), 3, 3);
    }
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int d = -600; d < 800; d += 8) p.drawLine(d, 600, d + 600, 0);
    return img;
}

}  // namespace

void drawBoard(Output& out) {
    out.bmp("f-play.bmp", board());
    out.bmp("f-choice.bmp", choiceField());
    out.bmp("Marker1.bmp", marker());
    out.bmp("lexaro.bmp", background());
}

}  // namespace art
