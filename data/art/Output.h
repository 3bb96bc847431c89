// Writing the generated pictures: Windows BMP (24 bits, bottom-up, no alpha)
// and GIF (animated, looping, optional transparent index).
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QString>

#include <filesystem>
#include <vector>

namespace art {

inline constexpr QRgb kMagenta = 0xFFFF00FF;

class Output {
public:
    explicit Output(std::filesystem::path root);

    // name is relative to GRAFIX, with '/' between folders ("LETTERS/G1.bmp").
    void bmp(const QString& name, const QImage& image);
    // Frames share one palette; pixels whose alpha is below 128 become the
    // transparent index when transparent is set. delayCs: frame time in 1/100 s.
    void gif(const QString& name, const std::vector<QImage>& frames, int delayCs,
             bool transparent, bool loop = true);

    int written() const { return written_; }

private:
    std::filesystem::path prepare(const QString& name);
    std::filesystem::path root_;
    int written_ = 0;
};

// Encodes a 24-bit BMP: 14-byte file header, 40-byte info header, rows
// bottom-up padded to 4 bytes. Alpha is dropped.
std::vector<unsigned char> encodeBmp(const QImage& image);

// Sets every pixel outside the shape to magenta exactly. The shape is the set
// of pixels where mask has alpha >= 128 (draw it without anti-aliasing).
// Pixels inside that happen to be magenta are nudged so that they stay
// opaque when the picture is cut to its outline.
void keyOutside(QImage& image, const QImage& mask);

// A blank ARGB mask of the picture's size, for drawing a shape into.
QImage blankMask(const QImage& like);

// keyOutside with the shape given as a path, filled without anti-aliasing.
void keyOutside(QImage& image, const QPainterPath& shape);
QPainterPath roundedShape(const QRectF& r, double radius);
QPainterPath ellipseShape(const QRectF& r);

}  // namespace art
