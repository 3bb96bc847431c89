// The sounds, songs, fonts and help file of the default data set, as the
// build leaves them in the program folder: each is of the kind the game's
// loaders expect and plays, shows or reads back sensibly.

#include <SDL.h>
#include <SDL_mixer.h>

#include <QApplication>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/help/Help.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramDir = LEXARO_PROGRAM_DIR;

enum class Kind { Sample, Song, Font, Licence, Help };

struct MediaFile {
    const char* path;     // relative to the program folder
    Kind kind;
    const char* detail;   // a font's family, a text a licence must hold
    double maxSeconds;    // a sample's longest sensible playing time
};

// Every sound, song, font and the help file the game reads.
const MediaFile kMedia[] = {
    {"MEDIA/NewGame.mp3", Kind::Sample, "", 3.0},
    {"MEDIA/HallFame.mp3", Kind::Sample, "", 4.0},
    {"MEDIA/GameOver.mp3", Kind::Sample, "", 4.0},
    {"MEDIA/SCLimit.mp3", Kind::Sample, "", 3.0},
    {"MEDIA/Bonus1.mp3", Kind::Sample, "", 2.0},
    {"MEDIA/Bonus2.mp3", Kind::Sample, "", 2.5},
    {"MEDIA/change1.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/change2.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/CHMove.mp3", Kind::Sample, "", 2.5},
    {"MEDIA/error.mp3", Kind::Sample, "", 1.0},
    {"MEDIA/goodsc1.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/goodsc2.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/goodsc3.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/hint1.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/hint2.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/hint3.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/isword1.mp3", Kind::Sample, "", 1.0},
    {"MEDIA/isword2.mp3", Kind::Sample, "", 1.0},
    {"MEDIA/isword3.mp3", Kind::Sample, "", 1.0},
    {"MEDIA/notavail.mp3", Kind::Sample, "", 1.0},
    {"MEDIA/nowords.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/save.mp3", Kind::Sample, "", 1.0},
    {"MEDIA/score1.mp3", Kind::Sample, "", 1.5},
    {"MEDIA/score2.mp3", Kind::Sample, "", 1.5},
    // Ticks once a second in the last ten seconds: it must end well within one.
    {"MEDIA/timeout.mp3", Kind::Sample, "", 0.4},
    {"MEDIA/Yourmov1.mp3", Kind::Sample, "", 2.0},
    {"MEDIA/Yourmov2.mp3", Kind::Sample, "", 2.0},
    {"MEDIA/Yourmov3.mp3", Kind::Sample, "", 2.0},
    {"MEDIA/OdeToJoy.mid", Kind::Song, "", 0},
    {"MEDIA/Minuet.mid", Kind::Song, "", 0},
    {"MEDIA/Korobeiniki.mid", Kind::Song, "", 0},
    {"MEDIA/Waltz.mid", Kind::Song, "", 0},
    {"FONTS/PTS55F.ttf", Kind::Font, "PT Sans", 0},
    {"FONTS/PTS56F.ttf", Kind::Font, "PT Sans", 0},
    {"FONTS/PTS75F.ttf", Kind::Font, "PT Sans", 0},
    {"FONTS/PTS76F.ttf", Kind::Font, "PT Sans", 0},
    {"FONTS/PTC55F.ttf", Kind::Font, "PT Sans Caption", 0},
    {"FONTS/PTC75F.ttf", Kind::Font, "PT Sans Caption", 0},
    {"FONTS/PTN57F.ttf", Kind::Font, "PT Sans Narrow", 0},
    {"FONTS/PTN77F.ttf", Kind::Font, "PT Sans Narrow", 0},
    {"FONTS/LiberationMono-Regular.ttf", Kind::Font, "Liberation Mono", 0},
    {"FONTS/LiberationMono-Bold.ttf", Kind::Font, "Liberation Mono", 0},
    {"FONTS/LiberationMono-Italic.ttf", Kind::Font, "Liberation Mono", 0},
    {"FONTS/LiberationMono-BoldItalic.ttf", Kind::Font, "Liberation Mono", 0},
    {"FONTS/PT-Sans-License.txt", Kind::Licence, "ParaType", 0},
    {"FONTS/Liberation-Mono-License.txt", Kind::Licence, "SIL Open Font License", 0},
    {"lexaro.chm", Kind::Help, "", 0},
};

std::vector<std::uint8_t> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t big(const std::vector<std::uint8_t>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// --- MP3 -------------------------------------------------------------------

// True when the bytes at `at` are a valid MPEG audio frame header.
bool isFrameHeader(const std::vector<std::uint8_t>& b, std::size_t at)
{
    if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0)
        return false;
    const int version = (b[at + 1] >> 3) & 3;  // 1 is reserved
    const int layer = (b[at + 1] >> 1) & 3;    // 0 is reserved
    const int bitrate = b[at + 2] >> 4;        // 0 free, 15 bad
    const int rate = (b[at + 2] >> 2) & 3;     // 3 reserved
    return version != 1 && layer != 0 && bitrate != 0 && bitrate != 15 && rate != 3;
}

std::size_t firstFrame(const std::vector<std::uint8_t>& b)
{
    std::size_t at = 0;
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
        // An ID3v2 tag: a ten-byte header and a size in seven-bit groups.
        at = 10 + (std::size_t{b[6]} << 21 | std::size_t{b[7]} << 14 |
                   std::size_t{b[8]} << 7 | b[9]);
    }
    return at;
}

struct Decoded {
    double seconds = 0;
    int peak = 0;             // largest absolute sample value
    double clippedShare = 0;  // share of samples at full scale
};

// Decodes a sample through SDL_mixer, the library the game plays it with.
Decoded decodeSample(const fs::path& path)
{
    Decoded d;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        return d;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t count = chunk->alen / sizeof(std::int16_t);
    std::size_t clipped = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int v = std::abs(int{samples[i]});
        d.peak = std::max(d.peak, v);
        clipped += v >= 32767;
    }
    d.seconds = double(count) / channels / frequency;
    d.clippedShare = count ? double(clipped) / double(count) : 0;
    Mix_FreeChunk(chunk);
    return d;
}

// --- MIDI ------------------------------------------------------------------

struct Song {
    std::string error;  // empty when the file is well formed
    int format = -1;
    int declaredTracks = 0;
    int tracks = 0;
    int notes = 0;
    double seconds = 0;
};

std::uint32_t varLen(const std::vector<std::uint8_t>& b, std::size_t& at, std::size_t end)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && at < end; ++i) {
        const std::uint8_t byte = b[at++];
        v = v << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return v;
    }
    throw std::runtime_error("bad variable-length number");
}

// Reads a Standard MIDI File the way a player walks it: every chunk and
// event, with running status; notes must be switched off again.
Song readSong(const std::vector<std::uint8_t>& b)
{
    Song s;
    try {
        if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" ||
            big(b, 4, 4) != 6)
            throw std::runtime_error("no MThd header");
        s.format = int(big(b, 8, 2));
        s.declaredTracks = int(big(b, 10, 2));
        const std::uint32_t division = big(b, 12, 2);
        if (division == 0 || (division & 0x8000))
            throw std::runtime_error("division is not in ticks per quarter");
        std::map<std::uint32_t, std::uint32_t> tempo{{0, 500000}};
        std::uint32_t lastTick = 0;
        std::size_t at = 14;
        while (at < b.size()) {
            if (at + 8 > b.size() || std::string(b.begin() + long(at), b.begin() + long(at) + 4) != "MTrk")
                throw std::runtime_error("a chunk that is not MTrk");
            const std::size_t end = at + 8 + big(b, at + 4, 4);
            if (end > b.size())
                throw std::runtime_error("a track runs past the end of the file");
            at += 8;
            ++s.tracks;
            std::uint32_t tick = 0;
            std::uint8_t status = 0;
            bool ended = false;
            std::map<int, int> sounding;  // channel * 128 + key -> count
            while (at < end) {
                if (ended)
                    throw std::runtime_error("events after the end of a track");
                tick += varLen(b, at, end);
                if (at >= end)
                    throw std::runtime_error("a delta time without an event");
                if (b[at] & 0x80)
                    status = b[at++];
                if (status == 0xFF) {
                    const std::uint8_t type = b.at(at++);
                    const std::uint32_t length = varLen(b, at, end);
                    if (at + length > end)
                        throw std::runtime_error("a meta event runs past its track");
                    if (type == 0x51 && length == 3)
                        tempo[tick] = big(b, at, 3);
                    if (type == 0x2F)
                        ended = true;
                    at += length;
                    status = 0;
                } else if (status == 0xF0 || status == 0xF7) {
                    at += varLen(b, at, end);
                    status = 0;
                } else if (status >= 0x80) {
                    const int kind = status & 0xF0;
                    const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                    if (at + std::size_t(dataBytes) > end)
                        throw std::runtime_error("a channel event runs past its track");
                    const int key = (status & 0x0F) * 128 + b[at];
                    const bool on = kind == 0x90 && b[at + 1] != 0;
                    if (on) {
                        ++sounding[key];
                        ++s.notes;
                    } else if (kind == 0x80 || kind == 0x90) {
                        if (sounding[key]-- <= 0)
                            throw std::runtime_error("a note switched off that was not on");
                    }
                    at += std::size_t(dataBytes);
                } else {
                    throw std::runtime_error("running status without a status");
                }
            }
            if (!ended)
                throw std::runtime_error("a track without an end-of-track event");
            for (const auto& [key, count] : sounding)
                if (count != 0)
                    throw std::runtime_error("a note is never switched off");
            lastTick = std::max(lastTick, tick);
        }
        // Playing time through the tempo map.
        auto it = tempo.begin();
        std::uint32_t from = 0, usPerQuarter = it->second;
        for (++it; it != tempo.end() && it->first < lastTick; ++it) {
            s.seconds += double(it->first - from) * usPerQuarter / division / 1e6;
            from = it->first;
            usPerQuarter = it->second;
        }
        s.seconds += double(lastTick - from) * usPerQuarter / division / 1e6;
    } catch (const std::exception& e) {
        s.error = e.what();
    }
    return s;
}

// --- CHM -------------------------------------------------------------------

// The help file through the viewer's own reader.
class Chm {
public:
    explicit Chm(const fs::path& path) : file_(path.string()) {}

    bool isOpen() const { return file_.IsOpen(); }
    bool has(const std::string& object) const { return file_.Read(object).has_value(); }

    std::vector<std::uint8_t> read(const std::string& object) const
    {
        const std::optional<std::string> bytes = file_.Read(object);
        return bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end()) : std::vector<std::uint8_t>();
    }

    // The names of all ordinary files (topics, contents, index).
    std::set<std::string> files() const
    {
        const std::vector<std::string> names = file_.Objects();
        return std::set<std::string>(names.begin(), names.end());
    }

private:
    help::THelpFile file_;
};

// A page's bytes as text, decoded by the charset its meta tag names, as a
// text browser that gets the page from the help file decodes it.
QString decodeHtml(const std::vector<std::uint8_t>& bytes)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    const auto encoding = QStringConverter::encodingForHtml(data);
    if (!encoding)
        return {};
    QStringDecoder decoder(*encoding);
    return decoder.decode(data);
}

const fs::path kChmPath = kProgramDir / "lexaro.chm";

// --- Tests -----------------------------------------------------------------

void PrintTo(const MediaFile& m, std::ostream* os)
{
    *os << m.path;
}

class MediaFileTest : public ::testing::TestWithParam<MediaFile> {};

TEST_P(MediaFileTest, IsOfItsKindAndSensible)
{
    const MediaFile& m = GetParam();
    const fs::path path = kProgramDir / m.path;
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    const std::vector<std::uint8_t> b = readAll(path);

    switch (m.kind) {
    case Kind::Sample: {
        ASSERT_TRUE(isFrameHeader(b, firstFrame(b))) << "no MPEG audio frame at the start";
        EXPECT_LT(b.size(), 200'000u);
        const Decoded d = decodeSample(path);
        ASSERT_GT(d.seconds, 0.0) << Mix_GetError();
        EXPECT_GE(d.seconds, 0.05);
        EXPECT_LE(d.seconds, m.maxSeconds);
        EXPECT_GT(d.peak, 32767 / 8) << "nearly silent";
        // Samples are levelled 3 dB below full scale; a peak within 1 dB of it
        // means a sample that clips or nearly does.
        EXPECT_LT(d.peak, 29200) << "within 1 dB of full scale";
        EXPECT_EQ(d.clippedShare, 0.0);
        break;
    }
    case Kind::Song: {
        const Song s = readSong(b);
        ASSERT_EQ(s.error, "");
        EXPECT_EQ(s.format, 1);
        EXPECT_EQ(s.declaredTracks, s.tracks);
        EXPECT_GE(s.tracks, 2);
        EXPECT_GE(s.notes, 100);
        EXPECT_GE(s.seconds, 20.0);
        EXPECT_LE(s.seconds, 240.0);
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        EXPECT_NE(music, nullptr) << Mix_GetError();
        if (music) {
            EXPECT_EQ(Mix_GetMusicType(music), MUS_MID);
            Mix_FreeMusic(music);
        }
        break;
    }
    case Kind::Font: {
        ASSERT_GE(b.size(), 12u);
        const std::uint32_t version = big(b, 0, 4);
        EXPECT_TRUE(version == 0x00010000 || version == 0x4F54544F /* OTTO */) << std::hex << version;
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path.string()));
        ASSERT_GE(id, 0);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        ASSERT_TRUE(families.contains(QString::fromUtf8(m.detail))) << families.join(", ").toStdString();
        EXPECT_TRUE(QFontDatabase::writingSystems(QString::fromUtf8(m.detail))
                        .contains(QFontDatabase::Cyrillic));
        break;
    }
    case Kind::Licence: {
        const std::string text(b.begin(), b.end());
        EXPECT_NE(text.find(m.detail), std::string::npos);
        break;
    }
    case Kind::Help: {
        ASSERT_GE(b.size(), 4u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "ITSF");
        EXPECT_TRUE(Chm(path).isOpen());
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, MediaFileTest, ::testing::ValuesIn(kMedia),
                         [](const ::testing::TestParamInfo<MediaFile>& param) {
                             std::string name = param.param.path;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(Media, EverySampleSoundsDifferent)
{
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const MediaFile& m : kMedia) {
        if (m.kind != Kind::Sample)
            continue;
        const auto [it, fresh] = seen.emplace(readAll(kProgramDir / m.path), m.path);
        EXPECT_TRUE(fresh) << m.path << " is the same file as " << it->second;
    }
}

// The game builds its play list from MEDIA/*.mid and plays a name as MIDI only
// when it contains ".mid" in lower case: every song must be one the table knows
// and be named so.
TEST(Media, SongFolderHoldsExactlyTheListedSongs)
{
    std::set<std::string> listed, found;
    for (const MediaFile& m : kMedia)
        if (m.kind == Kind::Song)
            listed.insert(fs::path(m.path).filename().string());
    for (const auto& entry : fs::directory_iterator(kProgramDir / "MEDIA")) {
        std::string name = entry.path().filename().string();
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (lower.size() > 4 && lower.ends_with(".mid")) {
            EXPECT_TRUE(name.ends_with(".mid")) << name;
            found.insert(name);
        }
    }
    EXPECT_EQ(found, listed);
    // The build ships no play list; the game writes one when the player
    // runs it in this folder, and then it holds whole song records.
    const fs::path songList = kProgramDir / "MEDIA" / "songs.lst";
    if (fs::exists(songList)) {
        EXPECT_EQ(fs::file_size(songList) % 502, 0u) << "not a play list the game wrote";
    }
}

TEST(MediaSongReader, RejectsBrokenFiles)
{
    // A minimal valid file: one track with one note of half a second and its end.
    const std::vector<std::uint8_t> complete{
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xE0,
        'M', 'T', 'r', 'k', 0, 0, 0, 13,
        0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 64, 0x00, 0xFF, 0x2F, 0x00};
    ASSERT_EQ(readSong(complete).error, "");
    EXPECT_EQ(readSong(complete).notes, 1);
    EXPECT_NEAR(readSong(complete).seconds, 0.5, 1e-9);

    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"note never switched off", 28, 0x90},  // the off becomes another on
        {"track length past the end", 21, 40},
        {"not a header", 0, 'X'},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> broken = complete;
        broken[c.at] = c.value;
        EXPECT_NE(readSong(broken).error, "") << c.what;
    }
    const std::vector<std::uint8_t> cut(complete.begin(), complete.end() - 1);
    EXPECT_NE(readSong(cut).error, "") << "end-of-track cut short";
}

struct Topic {
    const char* name;
    const char* heading;  // text the player must see on the page
};

const Topic kTopics[] = {
    {"/index.htm", "Разделы справки"},
    {"/rules.htm", "Правила игры"},
    {"/play.htm", "Как начать новую партию?"},
    {"/dic.htm", "Толковый словарь"},
};

TEST(MediaHelp, TopicsReadBackAsRussianText)
{
    Chm chm(kChmPath);
    ASSERT_TRUE(chm.isOpen());
    for (const Topic& t : kTopics) {
        SCOPED_TRACE(t.name);
        const std::vector<std::uint8_t> bytes = chm.read(t.name);
        ASSERT_FALSE(bytes.empty());
        // The page must say its charset itself: a browser guesses otherwise.
        EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("charset=utf-8"), std::string::npos);
        const QString html = decodeHtml(bytes);
        ASSERT_FALSE(html.isEmpty()) << "the page names no charset a browser knows";
        QTextDocument document;
        document.setHtml(html);
        const QString text = document.toPlainText();
        EXPECT_TRUE(text.contains(QString::fromUtf8(t.heading)));
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
        // Mis-decoded UTF-8 shows up as Latin-1 letters such as "Ð".
        EXPECT_FALSE(text.contains(QChar(0x00D0)) || text.contains(QChar(0x00D1)));
    }
}

TEST(MediaHelp, RulesStateTheLetterValuesAndPremiums)
{
    Chm chm(kChmPath);
    QTextDocument document;
    document.setHtml(decodeHtml(chm.read("/rules.htm")));
    const QString text = document.toPlainText().simplified();
    // The value table, one row per value, as the game scores the letters.
    for (const char* row : {"1 А, Е, И, Н, О", "2 В, Д, Й, К, Л, М, П, Р, С, Т",
                            "3 Б, Г, У, Я", "5 Ж, З, Х, Ч, Ы, Ь",
                            "10 Ф, Ц, Ш, Щ, Ъ, Э, Ю"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(row))) << row;
    for (const char* fact : {"15 очков", "СДЕЛАНО СЛИШКОМ МНОГО ЗАМЕН ПОДРЯД",
                             "Замена звездочки", "больше семи букв"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(fact))) << fact;
}

// Every link of the pages, the contents and the keyword index leads to a page
// of the help file, and to an anchor that page has.
TEST(MediaHelp, LinksAndIndexEntriesResolve)
{
    Chm chm(kChmPath);
    ASSERT_TRUE(chm.isOpen());
    const std::set<std::string> files = chm.files();
    ASSERT_TRUE(files.count("/lexaro.hhk")) << "no keyword index";
    ASSERT_TRUE(files.count("/lexaro.hhc")) << "no contents";

    const QRegularExpression href(R"(href="([^"]+)\")");
    const QRegularExpression local(R"(name="Local" value="([^"]+)\")");
    int links = 0;
    for (const std::string& file : files) {
        if (!file.ends_with(".htm") && !file.ends_with(".hhk") && !file.ends_with(".hhc"))
            continue;
        const QString page = decodeHtml(chm.read(file));
        ASSERT_FALSE(page.isEmpty()) << file;
        for (const auto& re : {href, local}) {
            for (auto it = re.globalMatch(page); it.hasNext();) {
                const QString target = it.next().captured(1);
                // "#anchor" alone points into the page itself.
                const std::string name = target.startsWith('#')
                                             ? file
                                             : "/" + target.section('#', 0, 0).toStdString();
                const QString anchor = target.section('#', 1);
                SCOPED_TRACE(file + " -> " + target.toStdString());
                ASSERT_TRUE(name.size() > 1 && chm.has(name));
                if (!anchor.isEmpty()) {
                    const QString linked = decodeHtml(chm.read(name));
                    EXPECT_TRUE(linked.contains("name=\"" + anchor + "\""));
                }
                ++links;
            }
        }
    }
    EXPECT_GT(links, 30);
}

// The help command shows the file's start page: the contents page.
TEST(MediaHelp, StartPageIsTheContentsPage)
{
    Chm chm(kChmPath);
    const std::vector<std::uint8_t> system = chm.read("/#SYSTEM");
    ASSERT_GE(system.size(), 4u);
    std::string defaultTopic;
    // A version word, then records of a 16-bit code, a 16-bit length and data.
    for (std::size_t at = 4; at + 4 <= system.size();) {
        const int code = system[at] | system[at + 1] << 8;
        const std::size_t length = system[at + 2] | std::size_t(system[at + 3]) << 8;
        at += 4;
        if (at + length > system.size())
            break;
        if (code == 2)
            defaultTopic.assign(system.begin() + long(at), system.begin() + long(at + length));
        at += length;
    }
    EXPECT_EQ(defaultTopic.c_str(), std::string("index.htm"));
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path runtime = fs::temp_directory_path() / "lexaro-media-tests-xdg";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Environment);
    return RUN_ALL_TESTS();
}
