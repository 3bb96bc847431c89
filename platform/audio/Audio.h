#pragma once
// Sound effects, music streams and MIDI songs on SDL2_mixer.
//
// All calls belong to the main thread. Names are game names ("MEDIA\error.mp3",
// Windows-1251 bytes, backslashes, any letter case) and are resolved against
// the file system as the rest of the layer does.
//
// A mixer call that fails is reported on stderr with the mixer's reason.
//
// Without an output device (no sound card, or Init never called or failed)
// nothing sounds and nothing fails: the calls return what they return when
// all is well, except that StreamCreateFile gives 0 (so the play list, which
// polls only a non-zero stream, simply stays silent) and a MIDI song never
// starts (Mode() stays mpStopped and no end notification comes). Samples of
// existing files still get handles, and their plays still reach PlayLog().
//
// SDL_mixer has one music slot. Streams and MIDI songs share it: the one
// started last takes the slot, and the one it displaces counts as stopped
// (ChannelIsActive 0, or Mode() mpStopped with its end notification).
//
// Volumes: SetVolume is the sound-effects master (0..100) and also scales the
// music streams, as the effects library's output volume did; a stream's own
// volume (ChannelSetAttributes) multiplies with it. MIDI songs follow the MIDI
// output volume only. SDL_mixer cannot pan its music, so a MIDI song plays at
// the mean of the two channels; MidiOutGetVolume returns both as they were set.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

using Handle = std::uint32_t;  // 0: none

// Opens the output: device -1 is the default device, freq the mixing rate;
// flags are accepted and ignored. False when no output device could be opened
// (the layer then runs silently). Calling it again while open does nothing.
bool Init(int device, int freq, int flags);
// Resumes output after Stop (output starts running with Init already).
bool Start();
// Stops every sample playback, stream and MIDI song.
void Stop();
// Stops everything and releases every sample and stream; handles become invalid.
void Free();

// The master volume of the sound effects and streams, 0..100 (100 at start).
int GetVolume();
// False (and no change) outside 0..100.
bool SetVolume(int volume);

// Loads a whole sample file (MP3, OGG, WAV). 0 when the file is missing or
// cannot be decoded. At most maxPlaybacks (at least 1) playbacks of it sound
// at the same time.
Handle SampleLoad(std::string_view gameName, int maxPlaybacks);
// Starts a playback; false for an invalid handle and when maxPlaybacks of this
// sample are still sounding (the new one is refused, nothing is cut off).
bool SamplePlay(Handle sample);
// Stops every playback of the sample.
bool SampleStop(Handle sample);

// Opens a music file (MP3, OGG, WAV, MIDI) for streaming; 0 when it cannot be
// opened, and always 0 without an output device.
Handle StreamCreateFile(std::string_view gameName);
// Plays the stream in the music slot. Without flush a stream that is already
// playing goes on; otherwise it starts from the beginning. flags & 4 loops.
bool StreamPlay(Handle stream, bool flush, int flags);
// Stops the stream if it plays and releases it.
bool StreamFree(Handle stream);
// 1 while the stream plays, 0 otherwise (also for 0 and unknown handles).
int ChannelIsActive(Handle stream);
// freq: ignored (a stream plays at its own rate; 0 means "unchanged" anyway);
// volume: 0..100, -1 leaves it; pan: -100..100 or -101 to leave it (recorded,
// not audible: the music slot has no panning). False for an unknown handle.
bool ChannelSetAttributes(Handle stream, int freq, int volume, int pan);

// The number of audio output devices: 0 when none can be opened. SDL's dummy
// driver counts as one device: it consumes sound in real time like a card, so
// with it the game runs its sound paths as on a machine with sound.
int WaveOutDeviceCount();

// MIDI output volume: low 16 bits the left channel, high 16 bits the right,
// 0..0xFFFF each.
void MidiOutSetVolume(std::uint32_t volume);
std::uint32_t MidiOutGetVolume();

// The game names of the samples whose playback started, in order, whether or
// not a device exists. Refused plays are not listed.
const std::vector<std::string>& PlayLog();
void ClearPlayLog();

// The error a media player raises when it cannot open its file. The message is
// game text (Windows-1251).
class EMCIDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// OnNotify runs from Qt's event queue, where an exception must not escape.
// The window layer installs its event-handler guard here, so that an error
// raised by the handler (a song that cannot be opened) reaches the
// application's standard error box. Without a guard an exception is written
// to stderr and dropped.
void SetNotifyGuard(std::function<void(const std::function<void()>&)> guard);

enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

// The invisible media player that plays MIDI songs (and anything else
// SDL_mixer's music can play) in the music slot.
//
// End notification: when a playback started by Play ends, naturally or
// because it was stopped, closed or displaced from the music slot, and Notify
// is set at that moment, OnNotify runs later on the main thread from Qt's
// event queue (never inside the call that stopped it). Clearing Notify before
// Stop therefore gives no notification.
class TMediaPlayer {
public:
    TMediaPlayer();
    ~TMediaPlayer();
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    std::string FileName;  // game name
    bool Notify = false;
    int Tag = 0;
    std::function<void()> OnNotify;

    // Opens FileName (closing what was open). Throws EMCIDeviceError when the
    // file is missing or cannot be played.
    void Open();
    // Plays from the beginning; nothing when already playing. Throws
    // EMCIDeviceError when not open or when the mixer refuses to start it.
    void Play();
    // Stops the song; harmless when nothing is open or playing.
    void Stop();
    // Stops and closes; harmless when not open.
    void Close();
    // mpNotReady when not open, mpPlaying while the song sounds, else mpStopped.
    TMPModes Mode() const;

private:
    friend struct Engine;
    int id_;
};

}  // namespace audio
