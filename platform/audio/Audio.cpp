/*
 * Plays sampled effects on SDL_mixer's channels and longer music in its single music slot, with
 * one process-wide Engine holding the handle tables, the volumes and the slot's occupant. Streams
 * and media players both enter the slot through startInSlot, which evicts the previous occupant
 * and stamps the new one with a fresh token. When a song ends, the mixer's hook reads that token
 * and queues it to a QObject, so the state change itself happens on the main thread in
 * slotFinished, which drops a token that no longer matches. Init has to succeed before anything
 * sounds, and Free releases the mixer's objects before it closes the mixer.
 */
#include "platform/audio/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"

namespace audio {

namespace {

constexpr int kLoopFlag = 4;  // the stream loops
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct Sample {
    std::string name;
    Mix_Chunk* chunk = nullptr;  // null without a device: silent, but logged
    int maxPlaybacks = 1;
    // The mixer reuses channel numbers, so an entry may be stale: SamplePlay prunes the list and
    // SampleStop checks an entry before halting it.
    std::vector<int> channels;   // channels this sample was started on
};

struct Stream {
    Mix_Music* music = nullptr;
    int volume = 100;
    int pan = 0;
};

// The engine's record of one TMediaPlayer, keyed by id, so that a queued notification can find out
// whether the player still exists.
struct PlayerState {
    TMediaPlayer* self = nullptr;
    Mix_Music* music = nullptr;
    // Kept apart from music: without a device Open succeeds with music null, and Mode then gives
    // mpStopped rather than mpNotReady.
    bool open = false;
};

enum class Owner { None, Stream, Player };

// The token of the music slot's occupant, read by SDL_mixer's finished hook
// on the audio thread; 0 while the slot is empty or being changed.
std::atomic<std::uint64_t> g_slotToken{0};
// Where the hook posts its news; created and deleted on the main thread, and
// never deleted while the hook can run.
std::atomic<QObject*> g_dispatcher{nullptr};

void MusicFinishedHook();

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool FileIsThere(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// SDL would take SIGINT and SIGTERM for a quit event that nothing here
// reads; the program ends on them itself.
bool StartSdlAudio() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL counts these initialisations, so each success needs its own SDL_QuitSubSystem later.
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// Maps 0..100 to the mixer's 0..128 with integer division: 50 gives 64, and 33 gives 42.
int MixVolume(int percent) { return percent * MIX_MAX_VOLUME / 100; }

// Every mixer call that fails says so on stderr, with the mixer's reason: a
// sound that does not come must leave a trace.
void LogFailure(const char* call, const std::string& what = {}) {
    const char* reason = Mix_GetError();
    std::fprintf(stderr, "audio: %s%s%s failed: %s\n", call, what.empty() ? "" : " ", what.c_str(),
                 reason && *reason ? reason : "no reason given");
}

}  // namespace

struct Engine {
    bool open = false;     // the mixer is open: there is an output device
    int master = 100;
    std::uint32_t midiVolume = 0xFFFFFFFFu;
    // Samples and streams draw from one counter, so a sample's handle is not mistaken for a
    // stream's. Free does not reset it, which keeps old handles unknown afterwards.
    Handle nextHandle = 1;
    std::map<Handle, Sample> samples;
    std::map<Handle, Stream> streams;
    int nextPlayer = 1;
    std::map<int, PlayerState> players;
    std::vector<std::string> log;
    std::function<void(const std::function<void()>&)> guard;

    // The owner fields and g_slotToken change together: between calls a non-zero token goes with
    // an owner other than None. They belong to the main thread; the hook reads just the atomics.
    Owner owner = Owner::None;
    Handle ownerStream = 0;
    int ownerPlayer = 0;
    // Grows with each start and is not reset, so a late report of an earlier playback cannot match
    // the current one, even when the same stream was restarted.
    std::uint64_t tokenCounter = 0;

    Sample* sample(Handle h) {
        auto it = samples.find(h);
        return it == samples.end() ? nullptr : &it->second;
    }
    Stream* stream(Handle h) {
        auto it = streams.find(h);
        return it == streams.end() ? nullptr : &it->second;
    }

    // Never destroyed: a player that outlives static destruction still finds it.
    static Engine& get() {
        static Engine* e = new Engine;
        return *e;
    }

    // Queued calls run in the thread that created the QObject, so this has to be called on the
    // main thread.
    void ensureDispatcher() {
        if (!g_dispatcher.load()) g_dispatcher.store(new QObject);
    }

    // Asks for 8 spare channels plus the playback limits of the loaded samples, so that they can
    // all reach their limits at once: limits of 3 and 2 ask for 13. The pool is not shrunk, since
    // that would cut off the channels above the new count.
    void allocateChannels() {
        int wanted = 8;
        for (const auto& [h, s] : samples) wanted += s.maxPlaybacks;
        // An argument of -1 just returns the present count.
        if (Mix_AllocateChannels(-1) < wanted && Mix_AllocateChannels(wanted) < wanted)
            LogFailure("Mix_AllocateChannels");
    }

    int musicVolumeFor(Owner o, Handle stream) const {
        if (o == Owner::Stream) {
            auto it = streams.find(stream);
            int v = it == streams.end() ? 100 : it->second.volume;
            // Two percentages are multiplied, hence the 10000: master 50 and stream 80 give 50 *
            // 80 * 128 / 10000 = 51.
            return master * v * MIX_MAX_VOLUME / 10000;
        }
        // The mean of both halves is scaled to the mixer's range: 0xFFFF on both sides gives 128,
        // and 0xFFFF on one side with 0 on the other gives 64. The largest product is 131070 *
        // 128, which fits in 32 bits.
        std::uint32_t left = midiVolume & 0xFFFFu, right = midiVolume >> 16;
        return static_cast<int>((left + right) * MIX_MAX_VOLUME / (2u * 0xFFFFu));
    }

    void applyMusicVolume() {
        if (open && owner != Owner::None) Mix_VolumeMusic(musicVolumeFor(owner, ownerStream));
    }

    // The mixer is asked as well as the owner fields, because between a song's natural end and
    // slotFinished the fields still name the finished song.
    bool slotPlaying(Owner o, Handle stream, int player) const {
        if (!open || owner != o) return false;
        if (o == Owner::Stream && ownerStream != stream) return false;
        if (o == Owner::Player && ownerPlayer != player) return false;
        return Mix_PlayingMusic() != 0;
    }

    // The occupant is stopped (by a call, not by its own end): it becomes
    // stopped at once, and a player with Notify set hears of it later.
    void displaceOccupant() {
        if (owner == Owner::None) return;
        Owner was = owner;
        int player = ownerPlayer;
        // Cleared before Mix_HaltMusic, which calls the finished hook from inside: the hook sees 0
        // and queues no second report.
        g_slotToken.store(0);
        owner = Owner::None;
        ownerStream = 0;
        ownerPlayer = 0;
        Mix_HaltMusic();
        // Also when the song had just ended: its own news was dropped with the token.
        if (was == Owner::Player) {
            auto it = players.find(player);
            if (it != players.end() && it->second.self->Notify) postNotify(player);
        }
    }

    // Just the id travels through the queue, so a player destroyed before delivery is simply not
    // found.
    void postNotify(int player) {
        QObject* d = g_dispatcher.load();
        if (!d) return;
        QMetaObject::invokeMethod(d, [player] { Engine::get().deliverNotify(player); },
                                  Qt::QueuedConnection);
    }

    // Notify is not tested again here: its value when the playback ended decides, and clearing it
    // after Stop does not recall a queued notification.
    void deliverNotify(int player) {
        auto it = players.find(player);
        if (it == players.end() || !it->second.self->OnNotify) return;
        auto handler = it->second.self->OnNotify;  // the handler may reassign it
        if (guard) {
            guard(handler);
            return;
        }
        try {
            handler();
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "media player notification: %s\n", ex.what());
        }
    }

    // Runs on the main thread for every end that SDL_mixer reports.
    void slotFinished(std::uint64_t token) {
        // A token that differs belongs to a playback displaced after the hook had queued its
        // report; acting on it would mark the new occupant as ended.
        if (token == 0 || token != g_slotToken.load()) return;  // already handled
        Owner was = owner;
        int player = ownerPlayer;
        // The slot is emptied before the handler runs, because the handler may start the next song
        // at once, and clearing the fields afterwards would wipe out that new occupant.
        g_slotToken.store(0);
        owner = Owner::None;
        ownerStream = 0;
        ownerPlayer = 0;
        if (was == Owner::Player) {
            auto it = players.find(player);
            // This already runs from the event queue, so the handler is called directly.
            if (it != players.end() && it->second.self->Notify) deliverNotify(player);
        }
    }

    // A loops value of -1 repeats without end and 0 plays once. Restarting the same client
    // displaces it too, so a player restarted this way would count as stopped first.
    bool startInSlot(Owner o, Handle stream, int player, Mix_Music* music, int loops) {
        displaceOccupant();
        owner = o;
        ownerStream = stream;
        ownerPlayer = player;
        // Published before Mix_PlayMusic, since a very short song may end on the audio thread
        // before that call returns; the hook would then read 0 and its end would go unreported.
        g_slotToken.store(++tokenCounter);
        Mix_VolumeMusic(musicVolumeFor(o, stream));
        if (Mix_PlayMusic(music, loops) != 0) {
            LogFailure("Mix_PlayMusic");
            // The slot is left empty after a failed start: the previous occupant has already been
            // displaced and is not brought back.
            g_slotToken.store(0);
            owner = Owner::None;
            ownerStream = 0;
            ownerPlayer = 0;
            return false;
        }
        return true;
    }

    // The slot is given up before the music is freed, so the mixer is not left playing a released
    // song. Repeated calls do nothing further.
    void closePlayer(PlayerState& p, int id) {
        if (owner == Owner::Player && ownerPlayer == id) displaceOccupant();
        if (p.music) Mix_FreeMusic(p.music);
        p.music = nullptr;
        p.open = false;
    }
};

namespace {

void MusicFinishedHook() {
    // Audio thread (or inside Mix_HaltMusic): no mixer calls here, only news.
    std::uint64_t token = g_slotToken.load();
    QObject* d = g_dispatcher.load();
    if (token == 0 || !d) return;
    QMetaObject::invokeMethod(d, [token] { Engine::get().slotFinished(token); },
                              Qt::QueuedConnection);
}

}  // namespace

bool Init(int device, int freq, int flags) {
    Engine& e = Engine::get();
    if (e.open) return true;
    if (!StartSdlAudio()) {
        std::fprintf(stderr, "audio: SDL_InitSubSystem failed: %s\n", SDL_GetError());
        return false;
    }
    constexpr int kDecoders = MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MID;
    // A missing decoder is only logged, because the other formats can still play.
    if ((Mix_Init(kDecoders) & kDecoders) != kDecoders) LogFailure("Mix_Init");
    // FluidSynth needs a General MIDI sound font: the small one of the
    // timgm6mb-soundfont package, which the game installs.
    if (!std::getenv("SDL_SOUNDFONTS") && !Mix_GetSoundFonts() && FileIsThere(kSoundFont) &&
        !Mix_SetSoundFonts(kSoundFont))
        LogFailure("Mix_SetSoundFonts", kSoundFont);
    // A null name means the default device; SDL also gives null for an index it does not know, so
    // such an index ends up there too.
    const char* name = device >= 0 ? SDL_GetAudioDeviceName(device, 0) : nullptr;
    // Only the frequency may differ from the request; SDL converts format and channel count where
    // the device needs something else.
    if (Mix_OpenAudioDevice(freq > 0 ? freq : MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048,
                            name, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        LogFailure("Mix_OpenAudioDevice");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    e.open = true;
    // Must precede the hook's registration, because the hook drops its news when there is no
    // dispatcher.
    e.ensureDispatcher();
    Mix_HookMusicFinished(MusicFinishedHook);
    e.allocateChannels();
    // Sets the channels that exist now; SamplePlay sets the volume again on the channel it gets,
    // which covers channels allocated later.
    Mix_Volume(-1, MixVolume(e.master));
    return true;
}

bool Start() {
    Engine& e = Engine::get();
    if (e.open) {
        // Resuming affects paused output; playbacks that Stop halted do not come back.
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
    return true;
}

void Stop() {
    Engine& e = Engine::get();
    if (!e.open) return;
    Mix_HaltChannel(-1);
    e.displaceOccupant();
}

void Free() {
    Engine& e = Engine::get();
    if (e.open) {
        Mix_HookMusicFinished(nullptr);  // takes the audio lock: no hook runs after it
        Mix_HaltChannel(-1);
        // Clearing the token and the owner by hand means that, unlike in Stop, a playing media
        // player gets no notification.
        g_slotToken.store(0);
        e.owner = Owner::None;
        Mix_HaltMusic();
    }
    // Chunks and music have to be freed while the mixer is still open, so this comes before
    // Mix_CloseAudio.
    for (auto& [h, s] : e.samples)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    for (auto& [h, s] : e.streams)
        if (s.music) Mix_FreeMusic(s.music);
    // The entries stay, because living TMediaPlayer objects look themselves up by id; they are
    // merely closed and can be opened again.
    for (auto& [id, p] : e.players) {
        if (p.music) Mix_FreeMusic(p.music);
        p.music = nullptr;
        p.open = false;
    }
    e.samples.clear();
    e.streams.clear();
    if (e.open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        e.open = false;
    }
    if (QObject* d = g_dispatcher.exchange(nullptr)) delete d;  // drops its queued news
}

int GetVolume() { return Engine::get().master; }

bool SetVolume(int volume) {
    if (volume < 0 || volume > 100) return false;
    Engine& e = Engine::get();
    e.master = volume;
    if (e.open) {
        Mix_Volume(-1, MixVolume(volume));
        if (e.owner == Owner::Stream) e.applyMusicVolume();
    }
    return true;
}

Handle SampleLoad(std::string_view gameName, int maxPlaybacks) {
    Engine& e = Engine::get();
    std::string path = rtl::ResolveName(gameName);
    if (!FileIsThere(path)) return 0;
    Sample s;
    s.name = std::string(gameName);
    s.maxPlaybacks = std::max(1, maxPlaybacks);
    // A sample loaded without a device keeps a null chunk even if Init succeeds later, so load it
    // after Init if it is to be heard.
    if (e.open) {
        s.chunk = Mix_LoadWAV(path.c_str());
        if (!s.chunk) {
            LogFailure("Mix_LoadWAV", path);
            return 0;
        }
    }
    Handle h = e.nextHandle++;
    e.samples.emplace(h, std::move(s));
    if (e.open) e.allocateChannels();
    return h;
}

bool SamplePlay(Handle sample) {
    Engine& e = Engine::get();
    Sample* found = e.sample(sample);
    if (!found) return false;
    Sample& s = *found;
    if (s.chunk) {
        // A channel still counts for this sample while it sounds this chunk.
        std::erase_if(s.channels, [&](int ch) {
            return !Mix_Playing(ch) || Mix_GetChunk(ch) != s.chunk;
        });
        // With a limit of 2, a third play is refused while two channels still sound; once one
        // ends, the pruning above frees its place.
        if (static_cast<int>(s.channels.size()) >= s.maxPlaybacks) return false;
        int ch = Mix_PlayChannel(-1, s.chunk, 0);
        if (ch < 0) {
            LogFailure("Mix_PlayChannel", s.name);
            return false;
        }
        Mix_Volume(ch, MixVolume(e.master));
        s.channels.push_back(ch);
    }
    e.log.push_back(s.name);
    return true;
}

bool SampleStop(Handle sample) {
    Sample* found = Engine::get().sample(sample);
    if (!found) return false;
    Sample& s = *found;
    // Another sample may have taken over a recorded channel, and comparing chunks keeps that one
    // playing. Without a chunk the list is empty and the mixer is not called.
    for (int ch : s.channels)
        if (Mix_GetChunk(ch) == s.chunk) Mix_HaltChannel(ch);
    s.channels.clear();
    return true;
}

Handle StreamCreateFile(std::string_view gameName) {
    Engine& e = Engine::get();
    if (!e.open) return 0;
    std::string path = rtl::ResolveName(gameName);
    if (!FileIsThere(path)) return 0;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        LogFailure("Mix_LoadMUS", path);
        return 0;
    }
    Handle h = e.nextHandle++;
    e.streams.emplace(h, Stream{music, 100, 0});
    return h;
}

bool StreamPlay(Handle stream, bool flush, int flags) {
    Engine& e = Engine::get();
    Stream* s = e.stream(stream);
    if (!s) return false;
    if (!flush && e.slotPlaying(Owner::Stream, stream, 0)) return true;
    return e.startInSlot(Owner::Stream, stream, 0, s->music, (flags & kLoopFlag) ? -1 : 0);
}

bool StreamFree(Handle stream) {
    Engine& e = Engine::get();
    auto it = e.streams.find(stream);
    if (it == e.streams.end()) return false;
    if (e.owner == Owner::Stream && e.ownerStream == stream) e.displaceOccupant();
    Mix_FreeMusic(it->second.music);
    e.streams.erase(it);
    return true;
}

int ChannelIsActive(Handle stream) {
    return Engine::get().slotPlaying(Owner::Stream, stream, 0) ? 1 : 0;
}

bool ChannelSetAttributes(Handle stream, int freq, int volume, int pan) {
    Engine& e = Engine::get();
    Stream* s = e.stream(stream);
    if (!s) return false;
    // Values out of range are clamped rather than refused: 150 becomes 100 and -5 becomes 0.
    if (volume != -1) s->volume = std::clamp(volume, 0, 100);
    if (pan != -101) s->pan = std::clamp(pan, -100, 100);
    if (e.owner == Owner::Stream && e.ownerStream == stream) e.applyMusicVolume();
    return true;
}

int WaveOutDeviceCount() {
    Engine& e = Engine::get();
    // SDL may return 0 or -1 when it cannot list devices, yet an open mixer proves that there is
    // one.
    if (e.open) return std::max(1, SDL_GetNumAudioDevices(0));
    if (!StartSdlAudio()) return 0;
    SDL_AudioSpec want{}, have{};
    want.freq = MIX_DEFAULT_FREQUENCY;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    // A listed device may still refuse to open, so the default one is opened as a trial. Any
    // format will do, as nothing is played on it.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    int count = 0;
    if (dev != 0) {
        SDL_CloseAudioDevice(dev);
        count = std::max(1, SDL_GetNumAudioDevices(0));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return count;
}

void MidiOutSetVolume(std::uint32_t volume) {
    Engine& e = Engine::get();
    e.midiVolume = volume;
    if (e.owner == Owner::Player) e.applyMusicVolume();
}

std::uint32_t MidiOutGetVolume() { return Engine::get().midiVolume; }

void SetNotifyGuard(std::function<void(const std::function<void()>&)> guard) {
    Engine::get().guard = std::move(guard);
}

const std::vector<std::string>& PlayLog() { return Engine::get().log; }

void ClearPlayLog() { Engine::get().log.clear(); }

// ---- TMediaPlayer ---------------------------------------------------------

TMediaPlayer::TMediaPlayer() {
    Engine& e = Engine::get();
    id_ = e.nextPlayer++;
    // The engine keeps this address, which holds because the class cannot be copied and the
    // destructor removes the entry.
    e.players[id_].self = this;
}

TMediaPlayer::~TMediaPlayer() {
    Engine& e = Engine::get();
    auto it = e.players.find(id_);
    if (it == e.players.end()) return;
    Notify = false;  // no news for a player that is gone
    e.closePlayer(it->second, id_);
    // A notification still queued for this id now finds nothing, and since ids are not reused it
    // cannot reach a later player.
    e.players.erase(it);
}

void TMediaPlayer::Open() {
    Engine& e = Engine::get();
    PlayerState& p = e.players.at(id_);
    // The old song is closed before the new file is looked for, so a failed Open leaves the player
    // closed.
    e.closePlayer(p, id_);
    std::string path = rtl::ResolveName(FileName);
    if (!FileIsThere(path))
        throw EMCIDeviceError(rtl::Ansi("Не удается найти файл ") + FileName +
                              rtl::Ansi(". Проверьте правильность пути и имени файла."));
    if (e.open) {
        p.music = Mix_LoadMUS(path.c_str());
        if (!p.music) LogFailure("Mix_LoadMUS", path);
        if (!p.music)
            throw EMCIDeviceError(rtl::DamagedFileText("воспроизвести", FileName));
    }
    p.open = true;
}

void TMediaPlayer::Play() {
    Engine& e = Engine::get();
    PlayerState& p = e.players.at(id_);
    if (!p.open) throw EMCIDeviceError(rtl::Ansi("Устройство воспроизведения не открыто."));
    // Null music on an open player means that Open ran without a device, so Play stays silent
    // instead of raising an error.
    if (!p.music || e.slotPlaying(Owner::Player, 0, id_)) return;
    e.ensureDispatcher();
    // A song that does not start would end nothing and send no news, and the
    // play list would stand still without a word.
    if (!e.startInSlot(Owner::Player, 0, id_, p.music, 0))
        throw EMCIDeviceError(rtl::Ansi("Не удается воспроизвести файл ") + FileName + ".");
}

void TMediaPlayer::Stop() {
    Engine& e = Engine::get();
    // A player that does not hold the slot must not cut off another player's song or a stream.
    if (e.owner == Owner::Player && e.ownerPlayer == id_) e.displaceOccupant();
}

void TMediaPlayer::Close() {
    Engine& e = Engine::get();
    e.closePlayer(e.players.at(id_), id_);
}

TMPModes TMediaPlayer::Mode() const {
    const Engine& e = Engine::get();
    const PlayerState& p = e.players.at(id_);
    if (!p.open) return mpNotReady;
    return e.slotPlaying(Owner::Player, 0, id_) ? mpPlaying : mpStopped;
}

}  // namespace audio
