/*
 * Writes pictures below a root folder as 24-bit BMP or animated GIF, and paints the area outside a
 * shape in the key colour. bmp encodes the file in memory and then writes it; gif gathers the
 * colours of the frames, reduces them to one shared palette and passes lines of palette indices to
 * giflib. Both get their path from prepare, which creates missing folders and counts the file. The
 * keyOutside overload for paths draws a mask and leaves the recolouring to the overload for masks.
 */
#include "data/art/Output.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace art {

namespace {

// BMP numbers are stored low byte first: 0x1234 is written as 0x34, 0x12.
void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<unsigned char>& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A group of colours that ends up as one palette entry.
struct Box {
    std::vector<QRgb> colours;
};

// Median cut over the distinct colours of all frames: keeps the GIF's one
// palette close to what was drawn even when the frames hold many shades.
std::vector<QRgb> palette(const std::vector<QRgb>& distinct, std::size_t limit) {
    // When the colours fit, they are returned unchanged and the picture loses nothing.
    if (distinct.size() <= limit) return distinct;
    std::vector<Box> boxes{Box{distinct}};
    // A pass splits one box in two, choosing the box and channel with the largest spread; on a tie
    // the first one found stays.
    while (boxes.size() < limit) {
        std::size_t widest = 0;
        int widestRange = -1;
        int widestChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 255, hi = 0;
                for (QRgb c : boxes[i].colours) {
                    int v = ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                if (hi - lo > widestRange) {
                    widestRange = hi - lo;
                    widest = i;
                    widestChannel = ch;
                }
            }
        }
        // The range is still -1 when no box holds two colours, so nothing is left to split.
        if (widestRange <= 0) break;
        auto& cs = boxes[widest].colours;
        auto key = [widestChannel](QRgb c) {
            return widestChannel == 0 ? qRed(c) : widestChannel == 1 ? qGreen(c) : qBlue(c);
        };
        std::sort(cs.begin(), cs.end(), [&](QRgb a, QRgb b) { return key(a) < key(b); });
        // The cut is by count, not by value: five colours leave two below and three above. A box
        // with at least two colours gives two non-empty halves, so the division by n below cannot
        // be by zero. cs must be shortened before push_back, which may move the boxes and leave
        // the reference dangling.
        Box upper{std::vector<QRgb>(cs.begin() + cs.size() / 2, cs.end())};
        cs.resize(cs.size() / 2);
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> result;
    for (const Box& b : boxes) {
        long r = 0, g = 0, bl = 0;
        for (QRgb c : b.colours) {
            r += qRed(c);
            g += qGreen(c);
            bl += qBlue(c);
        }
        long n = static_cast<long>(b.colours.size());
        result.push_back(qRgb(static_cast<int>(r / n), static_cast<int>(g / n),
                              static_cast<int>(bl / n)));
    }
    return result;
}

// Compares squared RGB distances; bestD = -1 marks that nothing has been measured yet. On a tie
// the lower index wins.
int nearest(const std::vector<QRgb>& pal, QRgb c) {
    int best = 0;
    long bestD = -1;
    for (std::size_t i = 0; i < pal.size(); ++i) {
        long dr = qRed(pal[i]) - qRed(c), dg = qGreen(pal[i]) - qGreen(c),
             db = qBlue(pal[i]) - qBlue(c);
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void check(int status, int error, const std::string& what) {
    if (status == GIF_ERROR)
        throw std::runtime_error(what + ": " + GifErrorString(error));
}

}  // namespace

Output::Output(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Output::prepare(const QString& name) {
    std::filesystem::path path = root_ / name.toStdString();
    std::filesystem::create_directories(path.parent_path());
    // Counted when the path is handed out, before the file is opened.
    ++written_;
    return path;
}

std::vector<unsigned char> encodeBmp(const QImage& source) {
    // The conversion guarantees four bytes per pixel, which the cast to QRgb below relies on.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const unsigned w = static_cast<unsigned>(image.width());
    const unsigned h = static_cast<unsigned>(image.height());
    // BMP rows are padded to a multiple of four bytes: w = 30 needs 90 bytes and takes 92.
    const unsigned stride = (w * 3 + 3) & ~3u;
    const unsigned dataSize = stride * h;
    std::vector<unsigned char> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes in total.
    put32(out, 54 + dataSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, w);
    put32(out, h);  // positive: rows stored bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // BI_RGB
    put32(out, dataSize);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Testing before the decrement lets the unsigned y run from h - 1 down to 0 without wrapping,
    // and skips the loop when h is 0.
    for (unsigned y = h; y-- > 0;) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
        for (unsigned x = 0; x < w; ++x) {
            out.push_back(static_cast<unsigned char>(qBlue(row[x])));
            out.push_back(static_cast<unsigned char>(qGreen(row[x])));
            out.push_back(static_cast<unsigned char>(qRed(row[x])));
        }
        for (unsigned pad = w * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

void Output::bmp(const QString& name, const QImage& image) {
    const auto bytes = encodeBmp(image);
    std::ofstream file(prepare(name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + name.toStdString());
}

void Output::gif(const QString& name, const std::vector<QImage>& source, int delayCs,
                 bool transparent, bool loop) {
    if (source.empty()) throw std::runtime_error("no frames for " + name.toStdString());
    std::vector<QImage> frames;
    for (const QImage& f : source) frames.push_back(f.convertToFormat(QImage::Format_ARGB32));
    // The first frame sets the size for the whole animation, so the other frames must be at least
    // as large.
    const int w = frames[0].width(), h = frames[0].height();

    // The map serves as a sorted set of the visible colours. Alpha is forced to opaque so that
    // shades differing only in alpha count once.
    std::map<QRgb, int> seen;
    for (const QImage& f : frames)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                QRgb c = f.pixel(x, y);
                if (transparent && qAlpha(c) < 128) continue;
                seen.emplace(c | 0xFF000000u, 0);
            }
    std::vector<QRgb> distinct;
    for (const auto& [c, unused] : seen) distinct.push_back(c);
    // GIF allows 256 entries; with transparency one is held back for the transparent index.
    std::vector<QRgb> pal = palette(distinct, transparent ? 255 : 256);
    // Happens when the frames hold no visible pixel.
    if (pal.empty()) pal.push_back(qRgb(0, 0, 0));
    const int transparentIndex = transparent ? static_cast<int>(pal.size()) : -1;
    // The transparent entry follows the drawn colours. Colour tables come in powers of two, so
    // black fills the rest: five colours and the transparent one make six, padded to eight.
    if (transparent) pal.push_back(qRgb(0, 0, 0));
    while (pal.size() < 2 || (pal.size() & (pal.size() - 1)) != 0) pal.push_back(qRgb(0, 0, 0));

    std::vector<GifColorType> map(pal.size());
    for (std::size_t i = 0; i < pal.size(); ++i)
        map[i] = GifColorType{static_cast<GifByteType>(qRed(pal[i])),
                              static_cast<GifByteType>(qGreen(pal[i])),
                              static_cast<GifByteType>(qBlue(pal[i]))};
    ColorMapObject* colourMap = GifMakeMapObject(static_cast<int>(map.size()), map.data());

    const std::string path = prepare(name).string();
    int error = 0;
    // Opened here rather than by giflib, which creates its files 0600: the
    // pictures are read by every account that plays from the folder.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    // On success gif takes over fd and EGifCloseFile closes it; on failure it is closed here.
    GifFileType* gif = EGifOpenFileHandle(fd, &error);
    if (!gif) {
        ::close(fd);
        throw std::runtime_error(path + ": " + GifErrorString(error));
    }
    // Extensions need the GIF89 format, and the version must be chosen before the screen
    // descriptor, which writes the file's signature.
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, w, h, 8, 0, colourMap), gif->Error, path);
    if (loop) {
        // NETSCAPE2.0 application block: loop for ever.
        static const unsigned char app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const unsigned char count[] = {1, 0, 0};
        check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif->Error, path);
        check(EGifPutExtensionBlock(gif, sizeof app, app), gif->Error, path);
        check(EGifPutExtensionBlock(gif, sizeof count, count), gif->Error, path);
        check(EGifPutExtensionTrailer(gif), gif->Error, path);
    }
    // With transparency the search stops before transparentIndex. Its entry is black, so a dark
    // drawn pixel could otherwise match it and vanish.
    const std::size_t solidCount = transparentIndex >= 0 ? static_cast<std::size_t>(transparentIndex) : pal.size();
    const std::vector<QRgb> solid(pal.begin(), pal.begin() + static_cast<std::ptrdiff_t>(solidCount));
    // Remembers the index found for a colour across the frames, so nearest scans the palette once
    // per distinct colour.
    std::map<QRgb, int> lookup;
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    for (const QImage& f : frames) {
        GraphicsControlBlock gcb{};
        // Clears the frame before the next one is shown; otherwise old pixels would remain visible
        // through the transparent parts.
        gcb.DisposalMode = DISPOSE_BACKGROUND;
        gcb.UserInputFlag = false;
        // GIF counts delays in hundredths of a second, so 10 means a tenth of a second.
        gcb.DelayTime = delayCs;
        gcb.TransparentColor = transparentIndex >= 0 ? transparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const std::size_t len = EGifGCBToExtension(&gcb, ext);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext), gif->Error, path);
        check(EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr), gif->Error, path);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                QRgb c = f.pixel(x, y);
                // Uses the same threshold as the colour collection above, so a pixel skipped there
                // gets the transparent index here.
                if (transparentIndex >= 0 && qAlpha(c) < 128) {
                    line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(transparentIndex);
                    continue;
                }
                c |= 0xFF000000u;
                auto it = lookup.find(c);
                if (it == lookup.end())
                    it = lookup.emplace(c, nearest(solid, c)).first;
                line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(it->second);
            }
            check(EGifPutLine(gif, line.data(), w), gif->Error, path);
        }
    }
    GifFreeMapObject(colourMap);
    // Closing also writes the GIF's end marker, so its result has to be checked too.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        throw std::runtime_error(path + ": " + GifErrorString(error));
}

QImage blankMask(const QImage& like) {
    QImage mask(like.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    return mask;
}

void keyOutside(QImage& image, const QPainterPath& shape) {
    QImage mask = blankMask(image);
    // Without antialiasing a mask pixel is either opaque or transparent, which gives a hard cut.
    // Only the alpha counts later, not the black. The painter ends before the mask is read.
    QPainter m(&mask);
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::black);
    m.drawPath(shape);
    m.end();
    keyOutside(image, mask);
}

QPainterPath roundedShape(const QRectF& r, double radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QPainterPath ellipseShape(const QRectF& r) {
    QPainterPath p;
    p.addEllipse(r);
    return p;
}

// The mask must have four bytes per pixel with alpha, as blankMask creates it, and be at least as
// large as image, because both are read with the same x and y.
void keyOutside(QImage& image, const QImage& mask) {
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha 127 counts as outside and 128 as inside. A pixel inside that happens to equal
            // kMagenta is moved to the neighbouring shade 0xFFFE00FE, so that it is not mistaken
            // for the key colour.
            if (qAlpha(m[x]) < 128)
                row[x] = kMagenta;
            else if ((row[x] | 0xFF000000u) == kMagenta)
                row[x] = 0xFFFE00FE;
        }
    }
}

}  // namespace art
