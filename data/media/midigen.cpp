// midigen: writes a Standard MIDI File (format 1) from a small text score.
//
//   midigen <score.txt> <out.mid>
//
// The score is line based; "#" starts a comment.
//   tempo <quarter notes per minute>
//   meter <beats> <beat note 2, 4 or 8>  the time signature (4 4 when absent)
//   repeat <n>                       play the whole score n times
//   track <channel 1-16> <GM program 0-127> <velocity 1-127>
//   <notes...>                       notes of the last track, any number of lines
// A note is a pitch, "/" and a length: "E4/4" a quarter E above middle C,
// "F#5/8" an eighth, "Bb3/2." a dotted half, "R/4" a quarter rest and
// "C3+E3+G3/1" a whole-note chord.  Lengths are 1, 2, 4, 8 or 16, optionally
// dotted.  Every mistake names its line and ends the program with status 1,
// so that a broken score stops the build instead of writing a broken song.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTicksPerQuarter = 480;

struct Event {
    std::uint32_t tick;
    int order;  // note-offs sort before note-ons of the same tick
    std::vector<std::uint8_t> bytes;
};

struct Track {
    int channel = 0;
    int program = 0;
    int velocity = 80;
    // Each step is a chord (empty for a rest) and its length in ticks.
    std::vector<std::pair<std::vector<int>, std::uint32_t>> steps;
};

struct Score {
    int tempo = 120;
    int beats = 4;
    int beatNoteLog2 = 2;  // the time signature's denominator as a power of two
    int repeat = 1;
    std::vector<Track> tracks;
};

[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    std::cerr << "midigen: " << where << ": " << what << '\n';
    std::exit(1);
}

std::optional<int> parsePitch(const std::string& text)
{
    static constexpr std::array<int, 7> kSemitone{9, 11, 0, 2, 4, 5, 7};  // A..G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return std::nullopt;
    int semitone = kSemitone[static_cast<std::size_t>(text[0] - 'A')];
    std::size_t pos = 1;
    if (text[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (text[pos] == 'b') {
        --semitone;
        ++pos;
    }
    if (pos + 1 != text.size() || text[pos] < '0' || text[pos] > '8')
        return std::nullopt;
    const int note = (text[pos] - '0' + 1) * 12 + semitone;  // C4 = 60
    if (note < 0 || note > 127)
        return std::nullopt;
    return note;
}

std::optional<std::uint32_t> parseLength(std::string text)
{
    bool dotted = false;
    if (!text.empty() && text.back() == '.') {
        dotted = true;
        text.pop_back();
    }
    std::uint32_t ticks = 0;
    if (text == "1") ticks = 4 * kTicksPerQuarter;
    else if (text == "2") ticks = 2 * kTicksPerQuarter;
    else if (text == "4") ticks = kTicksPerQuarter;
    else if (text == "8") ticks = kTicksPerQuarter / 2;
    else if (text == "16") ticks = kTicksPerQuarter / 4;
    else return std::nullopt;
    return dotted ? ticks + ticks / 2 : ticks;
}

int parseNumber(const std::string& where, std::istringstream& in, int low, int high,
                const char* what)
{
    int value = 0;
    if (!(in >> value) || value < low || value > high)
        fail(where, std::string(what) + " must be a number from " + std::to_string(low) +
                        " to " + std::to_string(high));
    return value;
}

Score readScore(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        fail(path, "cannot open the score");
    Score score;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string where = path + ":" + std::to_string(number);
        // A comment starts at a "#" that begins a word; inside a word "#" is a sharp.
        for (std::size_t hash = line.find('#'); hash != std::string::npos;
             hash = line.find('#', hash + 1)) {
            if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
                line.erase(hash);
                break;
            }
        }
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        if (word == "tempo") {
            score.tempo = parseNumber(where, in, 20, 300, "the tempo");
        } else if (word == "meter") {
            score.beats = parseNumber(where, in, 1, 12, "the number of beats");
            const int note = parseNumber(where, in, 2, 8, "the beat note");
            if (note != 2 && note != 4 && note != 8)
                fail(where, "the beat note must be 2, 4 or 8");
            score.beatNoteLog2 = note == 2 ? 1 : note == 4 ? 2 : 3;
        } else if (word == "repeat") {
            score.repeat = parseNumber(where, in, 1, 16, "the repeat count");
        } else if (word == "track") {
            Track track;
            track.channel = parseNumber(where, in, 1, 16, "the channel") - 1;
            track.program = parseNumber(where, in, 0, 127, "the program");
            track.velocity = parseNumber(where, in, 1, 127, "the velocity");
            score.tracks.push_back(std::move(track));
        } else {
            if (score.tracks.empty())
                fail(where, "notes before the first track line");
            do {
                const auto slash = word.find('/');
                if (slash == std::string::npos)
                    fail(where, "\"" + word + "\" has no length");
                const auto length = parseLength(word.substr(slash + 1));
                if (!length)
                    fail(where, "\"" + word + "\" has a bad length");
                std::vector<int> chord;
                const std::string pitches = word.substr(0, slash);
                if (pitches != "R") {
                    std::size_t start = 0;
                    while (start <= pitches.size()) {
                        const auto plus = pitches.find('+', start);
                        const auto pitch = parsePitch(pitches.substr(start, plus - start));
                        if (!pitch)
                            fail(where, "\"" + word + "\" has a bad pitch");
                        chord.push_back(*pitch);
                        if (plus == std::string::npos)
                            break;
                        start = plus + 1;
                    }
                }
                score.tracks.back().steps.emplace_back(std::move(chord), *length);
            } while (in >> word);
        }
    }
    if (score.tracks.empty())
        fail(path, "the score has no track");
    // Parts of unequal length would drift apart from the second repeat on.
    const auto length = [](const Track& track) {
        std::uint32_t ticks = 0;
        for (const auto& step : track.steps)
            ticks += step.second;
        return ticks;
    };
    for (std::size_t i = 1; i < score.tracks.size(); ++i) {
        if (length(score.tracks[i]) != length(score.tracks[0]))
            fail(path, "track " + std::to_string(i + 1) + " lasts " +
                           std::to_string(length(score.tracks[i])) + " ticks, track 1 " +
                           std::to_string(length(score.tracks[0])));
    }
    return score;
}

void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void putBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& file, const char* id,
              const std::vector<std::uint8_t>& body)
{
    file.insert(file.end(), id, id + 4);
    putBig(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
}

// Events in tick order as one track chunk's body, ending with end-of-track.
std::vector<std::uint8_t> trackBody(std::vector<Event> events)
{
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const Event& e : events) {
        putVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return body;
}

std::vector<std::uint8_t> buildFile(const Score& score, const std::string& title)
{
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> header;
    putBig(header, 1, 2);  // format 1: a tempo track, then one track per part
    putBig(header, static_cast<std::uint32_t>(score.tracks.size() + 1), 2);
    putBig(header, kTicksPerQuarter, 2);
    putChunk(file, "MThd", header);

    std::vector<Event> tempo;
    std::vector<std::uint8_t> name{0xFF, 0x03};
    putVarLen(name, static_cast<std::uint32_t>(title.size()));
    name.insert(name.end(), title.begin(), title.end());
    tempo.push_back({0, 0, name});
    const std::uint32_t microseconds = 60000000u / static_cast<std::uint32_t>(score.tempo);
    std::vector<std::uint8_t> setTempo{0xFF, 0x51, 0x03};
    putBig(setTempo, microseconds, 3);
    tempo.push_back({0, 1, setTempo});
    tempo.push_back({0, 2, {0xFF, 0x58, 0x04, static_cast<std::uint8_t>(score.beats),
                            static_cast<std::uint8_t>(score.beatNoteLog2), 0x18, 0x08}});
    putChunk(file, "MTrk", trackBody(std::move(tempo)));

    for (const Track& track : score.tracks) {
        const auto status = [&](int kind) {
            return static_cast<std::uint8_t>(kind | track.channel);
        };
        std::vector<Event> events;
        events.push_back({0, 0, {status(0xC0), static_cast<std::uint8_t>(track.program)}});
        std::uint32_t tick = 0;
        for (int pass = 0; pass < score.repeat; ++pass) {
            for (const auto& [chord, length] : track.steps) {
                // A note sounds a little shorter than its step, so that
                // repeated notes are heard as separate notes.
                const std::uint32_t sounding = length - length / 8;
                for (int note : chord) {
                    const auto key = static_cast<std::uint8_t>(note);
                    events.push_back({tick, 2, {status(0x90), key,
                                                static_cast<std::uint8_t>(track.velocity)}});
                    events.push_back({tick + sounding, 1, {status(0x80), key, 0x40}});
                }
                tick += length;
            }
        }
        putChunk(file, "MTrk", trackBody(std::move(events)));
    }
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: midigen <score.txt> <out.mid>\n";
        return 1;
    }
    const Score score = readScore(argv[1]);
    std::string title = argv[2];
    if (const auto slash = title.find_last_of('/'); slash != std::string::npos)
        title.erase(0, slash + 1);
    if (const auto dot = title.rfind('.'); dot != std::string::npos)
        title.erase(dot);
    const std::vector<std::uint8_t> bytes = buildFile(score, title);

    // Write beside the target and rename, so that a failed run leaves no
    // half-written song for the build to take as up to date.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            fail(temporary, "cannot write the song");
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0)
        fail(argv[2], "cannot replace the song");
    return 0;
}
