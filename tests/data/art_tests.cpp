// Checks every picture the game reads under GRAFIX by reading the files
// themselves: BMP headers and pixels, GIF blocks. No Qt: what is tested is
// the bytes the game will load.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kGrafix = fs::path(LEXARO_PROGRAM_DIR) / "GRAFIX";

enum class Kind { Bmp, Gif };

struct Picture {
    std::string name;  // relative to GRAFIX
    int width;
    int height;
    Kind kind;
    bool magenta;  // needs magenta for a cut outline or transparent parts
};

void PrintTo(const Picture& p, std::ostream* os) { *os << p.name; }

// Every picture file the game loads, with the size of the window or
// control it fills.
std::vector<Picture> table() {
    std::vector<Picture> t = {
        // main window
        {"lexaro.bmp", 800, 600, Kind::Bmp, false},
        {"f-play.bmp", 447, 449, Kind::Bmp, false},
        {"f-choice.bmp", 420, 419, Kind::Bmp, false},  // the board's cells, to their last pixels
        {"Marker1.bmp", 11, 11, Kind::Bmp, true},
        {"ScrG1.bmp", 110, 36, Kind::Bmp, true},
        {"ScrG2.bmp", 110, 36, Kind::Bmp, true},
        {"ScrM1.bmp", 110, 36, Kind::Bmp, true},
        {"ScrM2.bmp", 110, 36, Kind::Bmp, true},
        {"slot7ch1.bmp", 160, 92, Kind::Bmp, true},
        {"slot7ch2.bmp", 160, 92, Kind::Bmp, true},
        {"menu.bmp", 200, 190, Kind::Bmp, true},
        {"menubutt.bmp", 160, 32, Kind::Bmp, true},
        {"i-button.bmp", 34, 30, Kind::Bmp, true},
        {"o-button.bmp", 34, 30, Kind::Bmp, true},
        {"s-button.bmp", 34, 30, Kind::Bmp, true},
        {"l-button.bmp", 34, 30, Kind::Bmp, true},
        {"HintBut1.bmp", 30, 30, Kind::Bmp, true},
        {"HintBut2.bmp", 30, 30, Kind::Bmp, true},
        {"PrevBut1.bmp", 30, 30, Kind::Bmp, true},
        {"PrevBut2.bmp", 30, 30, Kind::Bmp, true},
        {"PrevBut11.bmp", 30, 30, Kind::Bmp, true},
        {"PrevBut22.bmp", 30, 30, Kind::Bmp, true},
        {"TimeT1.bmp", 107, 54, Kind::Bmp, true},
        // windows
        {"ErrorWin.bmp", 317, 128, Kind::Bmp, false},
        {"QuestWin.bmp", 317, 128, Kind::Bmp, false},
        {"starwin.bmp", 205, 216, Kind::Bmp, false},
        {"savegame.bmp", 308, 199, Kind::Bmp, false},
        {"Gameover.bmp", 308, 222, Kind::Bmp, false},
        {"HallFame.bmp", 350, 467, Kind::Bmp, false},
        {"newgame.bmp", 335, 407, Kind::Bmp, false},
        {"Shadow1.bmp", 114, 115, Kind::Bmp, false},
        {"Shadow2.bmp", 114, 115, Kind::Bmp, false},
        {"edit_opt.bmp", 25, 25, Kind::Bmp, true},
        {"edit_op2.bmp", 25, 25, Kind::Bmp, true},
        {"bonuswin.bmp", 205, 339, Kind::Bmp, false},
        {"starflsh.bmp", 450, 3, Kind::Bmp, false},
        {"X-Logo.bmp", 300, 296, Kind::Bmp, true},
        {"About.bmp", 300, 296, Kind::Bmp, true},
        {"ANIMATIO/safe1.bmp", 206, 157, Kind::Bmp, false},
    };
    for (const char* player : {"1", "2"}) {
        const std::string p = player;
        for (const char* b : {"Go!_", "Cng!_"}) {
            t.push_back({std::string(b) + p + ".bmp", 56, 40, Kind::Bmp, true});
            t.push_back({std::string(b) + p + "p.bmp", 56, 40, Kind::Bmp, true});
        }
    }
    for (int k = 1; k <= 9; ++k) t.push_back({"ANIMATIO/safe1_" + std::to_string(k) + ".bmp", 206, 157, Kind::Bmp, false});
    for (int slot = 1; slot <= 3; ++slot)
        for (int f = 1; f <= 6; ++f)
            t.push_back({"ANIMATIO/slslot" + std::to_string(slot) + std::to_string(f) + ".bmp", 204, 26, Kind::Bmp, false});
    for (int k = 1; k <= 5; ++k) {
        t.push_back({"ANIMATIO/goblur" + std::to_string(k) + ".bmp", 282, 58, Kind::Bmp, false});
        t.push_back({"ANIMATIO/gowave" + std::to_string(k) + ".bmp", 282, 58, Kind::Bmp, false});
    }
    for (const char* b : {"E", "V", "X", "Z", "S", "G"})
        t.push_back({"ANIMATIO/" + std::string(b) + "_Button.gif", 33, 33, Kind::Gif, true});
    for (int k = 1; k <= 4; ++k) t.push_back({"ANIMATIO/explos" + std::to_string(k) + ".gif", 24, 24, Kind::Gif, true});
    // letter sets: movable, green, violet, uncoloured laid; star; face-down
    for (int n = 1; n <= 32; ++n)
        for (const char* set : {"", "G", "M", "D"})
            t.push_back({"LETTERS/" + std::string(set) + std::to_string(n) + ".bmp", 24, 24, Kind::Bmp, false});
    t.push_back({"LETTERS/33.bmp", 24, 24, Kind::Bmp, false});
    t.push_back({"LETTERS/unknown.bmp", 24, 24, Kind::Bmp, false});
    // portraits and their winner frames (portrait name without its last
    // character + "go"); "Yan" and "Miv" serve the fallback names Yant, Miva
    const std::vector<std::pair<std::string, std::string>> portraits = {
        {"Yant1", "Yant"}, {"Miva1", "Miva"}, {"pc1", "pc"}, {"Bory1", "Bory"},
        {"Lena1", "Lena"}, {"Dima1", "Dima"}, {"Tanya1", "Tanya"}, {"Zveri/Kotik1", "Kotik"},
        {"Zveri/Sova1", "Sova"}, {"Zveri/Lisa1", "Lisa"}};
    for (const auto& [file, frames] : portraits) {
        t.push_back({"PLAYERS/" + file + ".bmp", 110, 110, Kind::Bmp, false});
        for (int f = 1; f <= 6; ++f) t.push_back({"ANIMATIO/" + frames + "go" + std::to_string(f) + ".bmp", 110, 110, Kind::Bmp, false});
    }
    for (const char* fallback : {"Yan", "Miv"})
        for (int f = 1; f <= 6; ++f)
            t.push_back({"ANIMATIO/" + std::string(fallback) + "go" + std::to_string(f) + ".bmp", 110, 110, Kind::Bmp, false});
    return t;
}

std::vector<std::uint8_t> slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

unsigned le16(const std::vector<std::uint8_t>& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
unsigned le32(const std::vector<std::uint8_t>& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

using Rgb = std::uint32_t;  // 0xRRGGBB
constexpr Rgb kMagenta = 0xFF00FF;

// A 24-bit uncompressed bottom-up Windows BMP, as the game's loader reads it.
struct Bmp {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb at(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)); }
};

std::optional<Bmp> readBmp(const fs::path& path, std::string& why) {
    const auto b = slurp(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return why = "not a BMP", std::nullopt;
    Bmp bmp;
    bmp.width = static_cast<int>(le32(b, 18));
    bmp.height = static_cast<int>(le32(b, 22));
    const unsigned offset = le32(b, 10), header = le32(b, 14), planes = le16(b, 26), bpp = le16(b, 28),
                   compression = le32(b, 30);
    if (header != 40 || planes != 1 || bpp != 24 || compression != 0)
        return why = "not a 24-bit BI_RGB BMP with a 40-byte header", std::nullopt;
    if (bmp.width <= 0 || bmp.height <= 0) return why = "bad size or top-down rows", std::nullopt;
    const std::size_t stride = (static_cast<std::size_t>(bmp.width) * 3 + 3) & ~std::size_t{3};
    if (le32(b, 2) != b.size() || offset + stride * static_cast<std::size_t>(bmp.height) != b.size())
        return why = "file size does not match the header", std::nullopt;
    for (int y = 0; y < bmp.height; ++y) {
        const std::size_t row = offset + stride * static_cast<std::size_t>(bmp.height - 1 - y);
        for (int x = 0; x < bmp.width; ++x) {
            const std::size_t p = row + static_cast<std::size_t>(x) * 3;
            bmp.pixels.push_back(Rgb{b[p + 2]} << 16 | Rgb{b[p + 1]} << 8 | b[p]);
        }
    }
    return bmp;
}

struct Gif {
    int width = 0, height = 0, frames = 0;
    bool loops = false, transparent = false;
};

std::optional<Gif> readGif(const fs::path& path, std::string& why) {
    const auto b = slurp(path);
    if (b.size() < 13 || std::string(b.begin(), b.begin() + 6) != "GIF89a") return why = "not a GIF89a", std::nullopt;
    Gif g;
    g.width = static_cast<int>(le16(b, 6));
    g.height = static_cast<int>(le16(b, 8));
    std::size_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
    auto skipBlocks = [&] {
        while (at < b.size() && b[at] != 0) at += b[at] + 1u;
        ++at;
    };
    while (at < b.size()) {
        const std::uint8_t tag = b[at++];
        if (tag == 0x3B) return g;
        if (tag == 0x21) {
            const std::uint8_t label = b.at(at++);
            if (label == 0xF9 && (b.at(at + 1) & 1)) g.transparent = true;
            if (label == 0xFF && b.at(at) == 11 && std::string(b.begin() + at + 1, b.begin() + at + 12) == "NETSCAPE2.0")
                g.loops = true;
            skipBlocks();
        } else if (tag == 0x2C) {
            const std::uint8_t flags = b.at(at + 8);
            at += 9;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            ++at;  // LZW minimum code size
            skipBlocks();
            ++g.frames;
        } else {
            return why = "unknown block", std::nullopt;
        }
    }
    return why = "no trailer", std::nullopt;
}

int distance(Rgb a, Rgb b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(static_cast<int>(a >> s & 0xFF) - static_cast<int>(b >> s & 0xFF));
    return d;
}

// A pixel next to the magenta outside that is itself nearly magenta: what
// drawing anti-aliased onto magenta leaves behind, a pink seam on screen.
bool fringe(const std::vector<Rgb>& px, int w, int h, int x, int y) {
    const Rgb c = px[static_cast<std::size_t>(y * w + x)];
    if (c == kMagenta || distance(c, kMagenta) >= 120) return false;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && px[static_cast<std::size_t>(ny * w + nx)] == kMagenta) return true;
    }
    return false;
}

class EachPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(EachPicture, IsThereWithItsKindSizeAndMagenta) {
    const Picture& want = GetParam();
    const fs::path path = kGrafix / want.name;
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    std::string why;
    if (want.kind == Kind::Gif) {
        const auto gif = readGif(path, why);
        ASSERT_TRUE(gif) << why;
        EXPECT_EQ(gif->width, want.width);
        EXPECT_EQ(gif->height, want.height);
        EXPECT_TRUE(gif->transparent);
        if (want.name.find("_Button") != std::string::npos) {
            // animated buttons: a looping animation of 6 to 10 frames
            EXPECT_GE(gif->frames, 6);
            EXPECT_LE(gif->frames, 10);
            EXPECT_TRUE(gif->loops);
        } else {
            EXPECT_EQ(gif->frames, 1);
        }
        return;
    }
    const auto bmp = readBmp(path, why);
    ASSERT_TRUE(bmp) << why;
    EXPECT_EQ(bmp->width, want.width);
    EXPECT_EQ(bmp->height, want.height);
    const long magenta = std::count(bmp->pixels.begin(), bmp->pixels.end(), kMagenta);
    if (!want.magenta) {
        EXPECT_EQ(magenta, 0) << "an opaque picture would show magenta spots";
        return;
    }
    EXPECT_GT(magenta, 0);
    // the outline is cut exactly: no anti-aliased pink between magenta and the shape
    int seams = 0;
    for (int y = 0; y < bmp->height; ++y)
        for (int x = 0; x < bmp->width; ++x)
            if (fringe(bmp->pixels, bmp->width, bmp->height, x, y)) ++seams;
    EXPECT_EQ(seams, 0);
}

INSTANTIATE_TEST_SUITE_P(Grafix, EachPicture, ::testing::ValuesIn(table()),
                         [](const ::testing::TestParamInfo<Picture>& p) {
                             std::string n;
                             for (char c : p.param.name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST(Grafix, HoldsNoFileOutsideTheTable) {
    std::set<std::string> known;
    for (const Picture& p : table()) known.insert(p.name);
    for (const auto& entry : fs::recursive_directory_iterator(kGrafix)) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(known.count(fs::relative(entry.path(), kGrafix).generic_string()))
                << "unexpected " << entry.path();
        }
    }
}

// The portrait chooser offers every .bmp under PLAYERS and its sub-folders;
// each must be a 110 by 110 portrait named in at most 8 characters, whose
// winner frames the game-over window finds by that name minus its last
// character plus "go1".."go6".
TEST(Portraits, EveryOneIsChoosableAndHasWinnerFrames) {
    int count = 0, inSubFolder = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kGrafix / "PLAYERS")) {
        if (!entry.is_regular_file()) continue;
        const std::string stem = entry.path().stem().string();
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(entry.path().extension(), ".bmp");
        EXPECT_LE(stem.size(), 8u);
        const fs::path rel = fs::relative(entry.path(), kGrafix / "PLAYERS");
        EXPECT_LE(std::distance(rel.begin(), rel.end()), 2) << "sub-folders are searched one level deep";
        std::string why;
        const auto bmp = readBmp(entry.path(), why);
        ASSERT_TRUE(bmp) << why;
        EXPECT_EQ(bmp->width, 110);
        EXPECT_EQ(bmp->height, 110);
        for (int f = 1; f <= 6; ++f)
            EXPECT_TRUE(fs::exists(kGrafix / "ANIMATIO" / (stem.substr(0, stem.size() - 1) + "go" + std::to_string(f) + ".bmp")));
        ++count;
        if (entry.path().parent_path() != kGrafix / "PLAYERS") ++inSubFolder;
    }
    EXPECT_GE(count, 9);
    EXPECT_GE(inSubFolder, 1);
    for (const char* required : {"Yant1", "Miva1", "pc1"})
        EXPECT_TRUE(fs::exists(kGrafix / "PLAYERS" / (std::string(required) + ".bmp"))) << required;
    // the computer's own animation, and the frames for the fallback names
    for (int f = 1; f <= 4; ++f) EXPECT_TRUE(fs::exists(kGrafix / "ANIMATIO" / ("pcgo" + std::to_string(f) + ".bmp")));
    for (const char* fallback : {"Yant", "Miva"})
        for (int f = 1; f <= 6; ++f)
            EXPECT_TRUE(fs::exists(kGrafix / "ANIMATIO" /
                                   (std::string(fallback).substr(0, 3) + "go" + std::to_string(f) + ".bmp")));
}

Bmp load(const std::string& name) {
    std::string why;
    auto bmp = readBmp(kGrafix / name, why);
    if (!bmp) ADD_FAILURE() << name << ": " << why;
    return bmp.value_or(Bmp{});
}

// Tiles stand at (163 + 28x, 35 + 28y) and the board at (176, 47): every
// tile must cover one cell, grid lines just outside it, and the cell under
// it must show its premium by colour.
TEST(Board, TilesLandInCellsThatShowTheirPremium) {
    const char* layout[15] = {"511211151112115", "131114111411131", "113111212111311", "211311121113112",
                              "111131111131111", "141111111111141", "112111212111211", "511211161112115",
                              "112111212111211", "141111111111141", "111131111131111", "211311121113112",
                              "113111212111311", "131114111411131", "511211151112115"};
    const std::map<char, Rgb> colours = {{'1', 0xE8DDB5}, {'2', 0x7CC47C}, {'3', 0x4A7FD4},
                                         {'4', 0xF2C744}, {'5', 0xD44A4A}, {'6', 0x202020}};
    const Rgb gridLine = 0x8C7A4F;
    const Bmp board = load("f-play.bmp");
    ASSERT_EQ(board.width, 447);
    for (int y = 1; y <= 15; ++y)
        for (int x = 1; x <= 15; ++x) {
            SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
            const int left = 163 + 28 * x - 176, top = 35 + 28 * y - 47;
            ASSERT_GE(left, 2);
            ASSERT_LE(left + 26, board.width);
            ASSERT_LE(top + 26, board.height);
            // the cell's colour around the tile's corner, nearest of the palette
            const Rgb sample = board.at(left + 1, top + 1);
            char kind = '1';
            for (const auto& [k, c] : colours)
                if (distance(sample, c) < distance(sample, colours.at(kind))) kind = k;
            EXPECT_EQ(kind, layout[y - 1][x - 1]);
            EXPECT_EQ(board.at(left - 2, top + 12), gridLine);
            EXPECT_EQ(board.at(left + 12, top - 2), gridLine);
            EXPECT_EQ(board.at(left + 26, top + 12), gridLine);
            EXPECT_EQ(board.at(left + 12, top + 26), gridLine);
        }
}

// Each rack tile's home position (window coordinates) falls on a recess of
// its rack panel, which stands at (4, 317) or (637, 317).
TEST(Racks, SlotRecessesAreUnderTheTileHomes) {
    struct Rack {
        const char* file;
        int left, top;
        std::array<std::pair<int, int>, 7> homes;
    };
    const Rack racks[] = {
        {"slot7ch1.bmp", 4, 317, {{{35, 337}, {62, 337}, {90, 337}, {118, 337}, {48, 365}, {76, 365}, {104, 365}}}},
        {"slot7ch2.bmp", 637, 317, {{{662, 337}, {690, 337}, {717, 337}, {744, 337}, {676, 365}, {703, 365}, {731, 365}}}},
    };
    const Rgb recess = 0x2A1E10;
    for (const Rack& r : racks) {
        const Bmp panel = load(r.file);
        for (const auto& [hx, hy] : r.homes) {
            SCOPED_TRACE(std::string(r.file) + " home " + std::to_string(hx) + "," + std::to_string(hy));
            for (const auto& [dx, dy] : {std::pair{1, 3}, {22, 3}, {12, 22}, {12, 12}})
                EXPECT_EQ(panel.at(hx - r.left + dx, hy - r.top + dy), recess);
        }
    }
}

// The splash and About windows are cut to the picture's outline; every
// control the windows place on them must stand on the picture.
TEST(ShapedWindows, ControlsLieInsideTheOutline) {
    struct Area {
        const char* file;
        int x, y, w, h;
    };
    const Area areas[] = {
        {"X-Logo.bmp", 72, 112, 137, 16},  // progress bar, its frame and label
        {"About.bmp", 89, 116, 160, 53},   // credits
        {"About.bmp", 67, 171, 91, 18},    // "Спонсор:"
        {"About.bmp", 87, 187, 100, 17},   // sponsor logo
        {"About.bmp", 114, 235, 26, 19},   // Ok button
    };
    for (const Area& a : areas) {
        const Bmp bmp = load(a.file);
        EXPECT_EQ(bmp.at(0, 0), kMagenta) << a.file;
        EXPECT_EQ(bmp.at(bmp.width - 1, bmp.height - 1), kMagenta) << a.file;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                ASSERT_NE(bmp.at(x, y), kMagenta) << a.file << " at " << x << "," << y;
    }
}

// All 33 letters of a set are different pictures (a missing font gives
// blank, equal tiles), and the laid sets differ from the movable one.
TEST(Letters, EveryLetterAndSetIsDistinct) {
    for (const char* set : {"", "G", "M", "D"}) {
        std::set<std::vector<Rgb>> seen;
        for (int n = 1; n <= 32; ++n) seen.insert(load("LETTERS/" + std::string(set) + std::to_string(n) + ".bmp").pixels);
        EXPECT_EQ(seen.size(), 32u) << "set '" << set << "'";
    }
    for (const char* set : {"G", "M", "D"})
        EXPECT_NE(load("LETTERS/1.bmp").pixels, load("LETTERS/" + std::string(set) + "1.bmp").pixels) << set;
    EXPECT_NE(load("LETTERS/33.bmp").pixels, load("LETTERS/unknown.bmp").pixels);
}

// The generator draws the same bytes again: the data set is reproducible.
TEST(Generator, RedrawsTheSameFiles) {
    const fs::path again = fs::temp_directory_path() / ("lexaro-art-again-" + std::to_string(::getpid()));
    fs::remove_all(again);
    // Qt and fontconfig keep caches for the process lifetime: no leak report
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + LEXARO_ARTGEN + "\" \"" +
                            again.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kGrafix)) {
        if (!entry.is_regular_file()) continue;
        const fs::path twin = again / fs::relative(entry.path(), kGrafix);
        EXPECT_EQ(slurp(entry.path()), slurp(twin)) << twin;
        ++compared;
    }
    EXPECT_GT(compared, 0);
    fs::remove_all(again);
}

}  // namespace

int main(int argc, char** argv) {
    // the generator run by a test sets its own offscreen platform; the
    // runtime folder is given here so that no environment is needed
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!getenv("XDG_RUNTIME_DIR") || !fs::is_directory(getenv("XDG_RUNTIME_DIR"))) {
        const fs::path dir = fs::temp_directory_path() / "lexaro-art-tests-xdg";
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
