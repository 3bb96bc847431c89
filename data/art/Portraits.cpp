/*
 * Paints the round 110 by 110 player portraits and the winner animation frames, and writes them as
 * bitmaps. drawPortraits takes the figures from personas() and passes each with a Pose to draw,
 * which paints the disc, sets a round clip and hands over to person, robot or animal. The helpers
 * eyes, mouth and hand work on the same painter and leave its pen and brush changed, so the order
 * of the calls decides both what covers what and which colours are in force.
 */
#include "data/art/Look.h"
#include "data/art/Pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {

// draw has a painter of its own for Person and for Robot; any other value goes to animal. There a
// value that is neither Owl nor Fox gets the cat's ears and muzzle, but the whiskers need Cat
// itself.
enum class Kind { Person, Robot, Cat, Owl, Fox };
// Read by person alone. Long and Ponytail add a shape behind the head and share the top of Short,
// while Cap and Curly replace that top.
enum class Hair { Short, Long, Ponytail, Cap, Curly };

// make fills the first four fields; the others start as a plain person. The two names are bare
// pointers, so the text must outlive the Persona, as string literals do.
struct Persona {
    const char* file;    // path under PLAYERS, without ".bmp"
    const char* frames;  // winner frames: ANIMATIO/<frames>go1..6.bmp
    Kind kind;
    QColor disc;
    // For the cat, the owl and the fox this is the fur colour.
    QColor skin = QColor(0xF4, 0xC8, 0xA0);
    // Also the colour of the beard and, with Hair::Cap, of the cap.
    QColor hairColour = QColor(0x5A, 0x38, 0x1E);
    Hair hair = Hair::Short;
    QColor shirt = QColor(0x30, 0x60, 0xB0);
    bool glasses = false;
    bool beard = false;
};

// One pose of a figure: how high it jumps, how far its hand waves, whether
// the mouth is open in a cheer and whether the eyes are shut for a blink.
struct Pose {
    // Pixels upwards. The figure painters turn it into a negative dy, because y grows downwards.
    double lift = 0;
    double wave = -1;  // hand angle in radians; negative: no hand
    bool cheer = false;
    bool blink = false;
};

// The light centre (44, 40) lies up and left of the disc's middle (55, 55), which makes the disc
// look domed. The rim is 2 wide on a radius of 52, so its inner edge has radius 51, the same as
// the clip in draw.
void disc(QPainter& p, const QColor& c) {
    p.fillRect(QRect(0, 0, 110, 110), colour::formBlue);
    QRadialGradient g(QPointF(44, 40), 70);
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, scaled(c, 0.8));
    p.setPen(QPen(scaled(c, 0.55), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 104, 104));
}

// size is half the eye's width. An open eye ends with no pen and a white brush, a shut one with
// the iris pen still set, so callers must set what they need afterwards.
void eyes(QPainter& p, QPointF l, QPointF r, double size, const Pose& pose, const QColor& iris = QColor(0x20, 0x20, 0x28)) {
    for (QPointF e : {l, r}) {
        if (pose.blink) {
            p.setPen(QPen(iris, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(e - QPointF(size, 0), e + QPointF(size, 0));
            continue;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(iris);
        p.drawEllipse(e, size, size * 1.15);
        p.setBrush(Qt::white);
        p.drawEllipse(e + QPointF(-size * 0.35, -size * 0.4), size * 0.38, size * 0.38);
    }
}

// w is half the width. A quadratic curve reaches half the way to its control point, so the closed
// smile with w = 8 has its control 6.4 below c and dips 3.2.
void mouth(QPainter& p, QPointF c, double w, const Pose& pose) {
    if (pose.cheer) {
        QPainterPath m;
        m.moveTo(c.x() - w, c.y() - 1);
        m.quadTo(c.x(), c.y() + w * 1.4, c.x() + w, c.y() - 1);
        m.closeSubpath();
        p.setPen(QPen(QColor(0x60, 0x18, 0x18), 1.2));
        p.setBrush(QColor(0xA8, 0x28, 0x30));
        p.drawPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF0, 0x80, 0x88));
        p.drawEllipse(QPointF(c.x(), c.y() + w * 0.5), w * 0.45, w * 0.22);
    } else {
        p.setPen(QPen(QColor(0x60, 0x20, 0x18), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath m;
        m.moveTo(c.x() - w, c.y());
        m.quadTo(c.x(), c.y() + w * 0.8, c.x() + w, c.y());
        p.drawPath(m);
    }
}

void hand(QPainter& p, QPointF shoulder, double angle, const QColor& skin, const QColor& sleeve) {
    const QPointF tip = shoulder + QPointF(18 * std::sin(angle), -22 * std::cos(angle));
    p.setPen(QPen(sleeve, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, tip);
    p.setPen(QPen(scaled(skin, 0.7), 1));
    p.setBrush(skin);
    p.drawEllipse(tip, 5.5, 5.5);
}

// Paints from back to front: body, arm, back hair, neck, head, top hair, face. The body reaches
// down to y = 132 when standing, past the picture, so that a jump of 10 still leaves no gap below
// it.
void person(QPainter& p, const Persona& s, const Pose& pose) {
    const double dy = -pose.lift;
    const QPointF head(55, 50 + dy);
    // body
    p.setPen(QPen(scaled(s.shirt, 0.6), 1.5));
    p.setBrush(s.shirt);
    p.drawEllipse(QRectF(22, 78 + dy, 66, 54));
    if (pose.wave >= 0) hand(p, QPointF(80, 88 + dy), pose.wave, s.skin, s.shirt);
    // long hair falls behind the head
    p.setPen(Qt::NoPen);
    p.setBrush(s.hairColour);
    // Reaches 30 to each side while the head drawn over it reaches 26, so a strip shows on both
    // sides and the rest hangs down to 38 below the head's centre.
    if (s.hair == Hair::Long) p.drawRoundedRect(QRectF(head.x() - 30, head.y() - 20, 60, 58), 20, 20);
    if (s.hair == Hair::Ponytail) p.drawEllipse(QPointF(head.x() + 30, head.y() + 6), 10, 18);
    // neck and head
    p.setBrush(scaled(s.skin, 0.9));
    p.drawRect(QRectF(48, head.y() + 20, 14, 12));
    p.setPen(QPen(scaled(s.skin, 0.7), 1.2));
    p.setBrush(s.skin);
    p.drawEllipse(head, 26, 28);
    p.drawEllipse(head + QPointF(-26, 2), 5, 7);
    p.drawEllipse(head + QPointF(26, 2), 5, 7);
    // hair on top
    p.setPen(Qt::NoPen);
    p.setBrush(s.hairColour);
    QPainterPath top;
    switch (s.hair) {
    case Hair::Curly:
        // The curls follow an arc: the middle one (i = 3) sits 22 above the head's centre, the
        // first and last 14.5 above it.
        for (int i = 0; i < 7; ++i)
            top.addEllipse(QPointF(head.x() - 22 + i * 7.5, head.y() - 22 + std::abs(i - 3) * 2.5), 8, 8);
        break;
    case Hair::Cap:
        // The crown peaks 30 above the centre, 2 more than the head itself. The points at +42 and
        // +40 form a peak on the right side.
        top.moveTo(head.x() - 27, head.y() - 6);
        top.cubicTo(head.x() - 26, head.y() - 38, head.x() + 26, head.y() - 38, head.x() + 27, head.y() - 6);
        top.lineTo(head.x() + 42, head.y() - 4);
        top.lineTo(head.x() + 40, head.y() + 1);
        top.lineTo(head.x() - 27, head.y() - 2);
        top.closeSubpath();
        break;
    default:
        // The first curve is the outer edge of the hair, the second runs back as a slanted fringe
        // about 12 above the centre at its middle, clear of the eyes.
        top.moveTo(head.x() - 27, head.y() + 2);
        top.cubicTo(head.x() - 30, head.y() - 36, head.x() + 30, head.y() - 36, head.x() + 27, head.y() + 2);
        top.cubicTo(head.x() + 18, head.y() - 14, head.x() - 6, head.y() - 20, head.x() - 27, head.y() + 2);
        top.closeSubpath();
    }
    p.drawPath(top);
    // Relies on the pen and brush set for the top hair. The beard's upper edge sags to 13.5 below
    // the centre, about where the mouth is painted over it later.
    if (s.beard) {
        QPainterPath b;
        b.moveTo(head.x() - 24, head.y() + 6);
        b.cubicTo(head.x() - 22, head.y() + 38, head.x() + 22, head.y() + 38, head.x() + 24, head.y() + 6);
        b.cubicTo(head.x() + 14, head.y() + 16, head.x() - 14, head.y() + 16, head.x() - 24, head.y() + 6);
        p.drawPath(b);
    }
    // cheeks, eyes, mouth
    p.setBrush(QColor(0xF0, 0x80, 0x70, 80));
    p.drawEllipse(head + QPointF(-15, 10), 5, 3.5);
    p.drawEllipse(head + QPointF(15, 10), 5, 3.5);
    eyes(p, head + QPointF(-10, 0), head + QPointF(10, 0), 3.4, pose);
    // Comes after the eyes because the lenses are a thin white tint that has to lie over them.
    if (s.glasses) {
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.6));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(head + QPointF(-10, 0), 8, 7);
        p.drawEllipse(head + QPointF(10, 0), 8, 7);
        p.drawLine(head + QPointF(-2, -1), head + QPointF(2, -1));
    }
    mouth(p, head + QPointF(0, 13), 8, pose);
}

// Takes its colours from constants, so of a Persona only the disc, the names and the kind matter
// for a robot.
void robot(QPainter& p, const Persona& s, const Pose& pose) {
    const double dy = -pose.lift;
    p.setPen(QPen(QColor(0x30, 0x38, 0x48), 1.5));
    p.setBrush(QColor(0x8C, 0x9C, 0xB4));
    p.drawRoundedRect(QRectF(26, 82 + dy, 58, 40), 10, 10);
    p.setBrush(QColor(0xF2, 0xC7, 0x44));
    p.drawEllipse(QPointF(55, 96 + dy), 5, 5);
    if (pose.wave >= 0) hand(p, QPointF(80, 90 + dy), pose.wave, QColor(0xB8, 0xC4, 0xD4), QColor(0x6C, 0x7C, 0x94));
    // antenna, its light on or off
    p.setPen(QPen(QColor(0x30, 0x38, 0x48), 2));
    // The stem runs down to y = 24 but the head starts at 22 and is drawn later, which hides the
    // joint.
    p.drawLine(QPointF(55, 24 + dy), QPointF(55, 12 + dy));
    p.setPen(QPen(QColor(0x60, 0x10, 0x10), 1));
    p.setBrush(pose.blink ? QColor(0x80, 0x30, 0x30) : QColor(0xFF, 0x50, 0x40));
    p.drawEllipse(QPointF(55, 10 + dy), 5, 5);
    // head with ear bolts and a screen face
    QLinearGradient g(0, 22 + dy, 0, 80 + dy);
    g.setColorAt(0, QColor(0xD0, 0xDC, 0xEC));
    g.setColorAt(1, QColor(0x8C, 0x9C, 0xB4));
    p.setPen(QPen(QColor(0x30, 0x38, 0x48), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(22, 22 + dy, 66, 58), 14, 14);
    p.setBrush(QColor(0x6C, 0x7C, 0x94));
    p.drawRoundedRect(QRectF(14, 42 + dy, 9, 18), 3, 3);
    p.drawRoundedRect(QRectF(87, 42 + dy, 9, 18), 3, 3);
    p.setBrush(QColor(0x12, 0x2A, 0x3A));
    p.drawRoundedRect(QRectF(30, 31 + dy, 50, 40), 9, 9);
    eyes(p, QPointF(44, 46 + dy), QPointF(66, 46 + dy), 5, pose, QColor(0x40, 0xE8, 0xF0));
    p.setPen(QPen(QColor(0x40, 0xE8, 0xF0), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(pose.cheer ? QColor(0x40, 0xE8, 0xF0) : Qt::NoBrush);
    QPainterPath m;
    m.moveTo(45, 58 + dy);
    // The curve falls half the way to its control point: from 58 to 64 in a cheer, otherwise to
    // 62. Closing the path gives the cheering mouth a straight upper edge.
    m.quadTo(55, pose.cheer ? 70 + dy : 66 + dy, 65, 58 + dy);
    if (pose.cheer) m.closeSubpath();
    p.drawPath(m);
    (void)s;
}

// Uses the kind and the skin colour and ignores hair, shirt, glasses and beard. The head sits 6
// lower than a person's to leave room for the ears.
void animal(QPainter& p, const Persona& s, const Pose& pose) {
    const double dy = -pose.lift;
    const QPointF head(55, 56 + dy);
    const QColor fur = s.skin;
    p.setPen(QPen(scaled(fur, 0.6), 1.5));
    p.setBrush(scaled(fur, 0.92));
    p.drawEllipse(QRectF(26, 80 + dy, 58, 48));
    if (pose.wave >= 0) hand(p, QPointF(78, 90 + dy), pose.wave, fur, scaled(fur, 0.92));
    p.setBrush(fur);
    // The owl is finished inside this branch: it has no muzzle and no mouth(), and a cheer shows
    // as a beak 3 longer.
    if (s.kind == Kind::Owl) {
        QPolygonF tuft1, tuft2;
        tuft1 << head + QPointF(-26, -14) << head + QPointF(-30, -36) << head + QPointF(-10, -24);
        tuft2 << head + QPointF(26, -14) << head + QPointF(30, -36) << head + QPointF(10, -24);
        p.drawPolygon(tuft1);
        p.drawPolygon(tuft2);
        p.drawEllipse(head, 30, 28);
        p.setBrush(QColor(0xF8, 0xF0, 0xD8));
        p.drawEllipse(head + QPointF(-12, -2), 11, 11);
        p.drawEllipse(head + QPointF(12, -2), 11, 11);
        eyes(p, head + QPointF(-12, -2), head + QPointF(12, -2), 5, pose);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF2, 0xA0, 0x30));
        QPolygonF beak;
        beak << head + QPointF(-5, 9) << head + QPointF(5, 9) << head + QPointF(0, pose.cheer ? 20 : 17);
        p.drawPolygon(beak);
        return;
    }
    // cat and fox: pointed ears, a head, a muzzle
    const double earH = s.kind == Kind::Fox ? 38 : 32;
    QPolygonF ear1, ear2;
    // The ears are drawn before the head so that the head covers their lower corners.
    ear1 << head + QPointF(-27, -6) << head + QPointF(-22, -earH) << head + QPointF(-4, -22);
    ear2 << head + QPointF(27, -6) << head + QPointF(22, -earH) << head + QPointF(4, -22);
    p.drawPolygon(ear1);
    p.drawPolygon(ear2);
    p.drawEllipse(head, 28, 25);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFA, 0xF4, 0xE8));
    if (s.kind == Kind::Fox) {
        // A crescent between two curves with the same ends: at the middle it spans from 8 to 20
        // below the head's centre, which leaves room for the mouth at 12.
        QPainterPath muzzle;
        muzzle.moveTo(head + QPointF(-26, 4));
        muzzle.quadTo(head + QPointF(0, 36), head + QPointF(26, 4));
        muzzle.quadTo(head + QPointF(0, 12), head + QPointF(-26, 4));
        p.drawPath(muzzle);
    } else {
        p.drawEllipse(head + QPointF(0, 11), 13, 9);
    }
    eyes(p, head + QPointF(-11, -3), head + QPointF(11, -3), 3.8, pose, QColor(0x20, 0x30, 0x10));
    // The nose sets no pen and takes over what eyes() left, which is none while the eyes are open.
    // winnerPose gives a blink just to figures with four frames, so the animals keep theirs open.
    p.setBrush(QColor(0x40, 0x20, 0x20));
    p.drawEllipse(head + QPointF(0, 6), 3.5, 2.5);
    mouth(p, head + QPointF(0, 12), 5, pose);
    if (s.kind == Kind::Cat) {
        p.setPen(QPen(QColor(0x40, 0x30, 0x30, 160), 1));
        // Three whiskers a side, fanned out: they start at 7, 9 and 11 below the centre and end at
        // 1, 6 and 11.
        for (int side = -1; side <= 1; side += 2)
            for (int k = -1; k <= 1; ++k)
                p.drawLine(head + QPointF(side * 8, 9 + k * 2), head + QPointF(side * 26, 6 + k * 5));
    }
}

QImage draw(const Persona& s, const Pose& pose) {
    QImage img = canvas(110, 110, colour::formBlue);
    QPainter p(&img);
    smooth(p);
    disc(p, s.disc);
    // Set after the disc is painted, so the rim stays whole while bodies and raised hands are cut
    // at its inner edge.
    QPainterPath clip;
    clip.addEllipse(QRectF(4, 4, 102, 102));
    p.setClipPath(clip);
    switch (s.kind) {
    case Kind::Person: person(p, s, pose); break;
    case Kind::Robot: robot(p, s, pose); break;
    default: animal(p, s, pose);
    }
    return img;
}

// Start from here when adding a figure: file, frames and kind have no default value.
Persona make(const char* file, const char* frames, Kind kind, QColor disc) {
    Persona s;
    s.file = file;
    s.frames = frames;
    s.kind = kind;
    s.disc = disc;
    return s;
}

// For a new figure, the portrait name should be the frames name plus one character, since the game
// derives one from the other.
std::vector<Persona> personas() {
    std::vector<Persona> v;
    Persona yant = make("Yant1", "Yant", Kind::Person, QColor(0xF0, 0x8A, 0x24));
    yant.shirt = QColor(0x2A, 0x70, 0xC8);
    v.push_back(yant);
    Persona miva = make("Miva1", "Miva", Kind::Person, QColor(0xE8, 0x5A, 0x9A));
    miva.hair = Hair::Long;
    miva.hairColour = QColor(0x8A, 0x2A, 0x18);
    miva.shirt = QColor(0x7A, 0xC0, 0x48);
    v.push_back(miva);
    v.push_back(make("pc1", "pc", Kind::Robot, QColor(0x2A, 0xA6, 0xA0)));
    Persona bory = make("Bory1", "Bory", Kind::Person, QColor(0x8A, 0xA8, 0x30));
    bory.beard = true;
    bory.hairColour = QColor(0x3A, 0x2A, 0x1A);
    bory.shirt = QColor(0xA8, 0x38, 0x30);
    v.push_back(bory);
    Persona lena = make("Lena1", "Lena", Kind::Person, QColor(0x4A, 0xA8, 0xE8));
    lena.hair = Hair::Ponytail;
    lena.hairColour = QColor(0xE8, 0xC0, 0x58);
    lena.shirt = QColor(0xD8, 0x5A, 0x8A);
    v.push_back(lena);
    Persona dima = make("Dima1", "Dima", Kind::Person, QColor(0xD8, 0x4A, 0x3A));
    dima.hair = Hair::Cap;
    dima.hairColour = QColor(0x20, 0x48, 0x90);
    dima.glasses = true;
    dima.shirt = QColor(0x40, 0x40, 0x48);
    v.push_back(dima);
    Persona tanya = make("Tanya1", "Tanya", Kind::Person, QColor(0xF2, 0xC7, 0x44));
    tanya.hair = Hair::Curly;
    tanya.hairColour = QColor(0x2A, 0x1A, 0x10);
    tanya.skin = QColor(0xC8, 0x90, 0x68);
    tanya.shirt = QColor(0x30, 0x90, 0x80);
    v.push_back(tanya);
    Persona cat = make("Zveri/Kotik1", "Kotik", Kind::Cat, QColor(0x9A, 0x5A, 0xD0));
    cat.skin = QColor(0xB0, 0xB4, 0xBC);
    v.push_back(cat);
    Persona owl = make("Zveri/Sova1", "Sova", Kind::Owl, QColor(0x5A, 0xC8, 0xC0));
    owl.skin = QColor(0xA0, 0x70, 0x40);
    v.push_back(owl);
    Persona fox = make("Zveri/Lisa1", "Lisa", Kind::Fox, QColor(0x3A, 0xAE, 0x5A));
    fox.skin = QColor(0xE8, 0x7A, 0x28);
    v.push_back(fox);
    return v;
}

// Pose of winner frame f of n: one jump per loop with a waving hand; the
// computer's four frames blink its antenna.
Pose winnerPose(int f, int n) {
    // Frame 1 has phase 0 and stands on the ground. With n = 6 the lifts are 0, 2.5, 7.5, 10, 7.5
    // and 2.5, so frame 6 leads back to frame 1 without a jerk.
    const double phase = 2 * M_PI * (f - 1) / n;
    Pose pose;
    pose.lift = 5 * (1 - std::cos(phase));
    // Stays between 0.1 and 1.3. It must not go below zero, which would mean no hand.
    pose.wave = 0.7 + 0.6 * std::sin(phase);
    pose.cheer = f % 2 == 1;
    // n == 4 stands for the robot here; another figure given four frames would blink too.
    pose.blink = f % 2 == 0 && n == 4;
    return pose;
}

}  // namespace

void drawPortraits(Output& out) {
    for (const Persona& s : personas()) {
        // The default pose stands still with a closed smile, open eyes and no hand.
        out.bmp(QString("PLAYERS/%1.bmp").arg(s.file), draw(s, Pose{}));
        // The game-over window names the frames after the portrait without
        // its last character; the computer's own four are pcgo1..4. The
        // fallback names "Yant" and "Miva" (without the digit) lose their
        // last letter instead, so those two figures get a second set.
        const int n = s.kind == Kind::Robot ? 4 : 6;
        QStringList names{QString(s.frames)};
        if (QString(s.frames) == "Yant") names << "Yan";
        if (QString(s.frames) == "Miva") names << "Miv";
        // Six files are written for every name. With n = 4 the files 5 and 6 repeat frames 1 and
        // 2.
        for (const QString& name : names)
            for (int f = 1; f <= 6; ++f)
                out.bmp(QString("ANIMATIO/%1go%2.bmp").arg(name).arg(f), draw(s, winnerPose(f > n ? f - n : f, n)));
    }
}

}  // namespace art
