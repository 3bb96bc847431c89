// The audio layer against SDL's dummy driver, which consumes sound in real
// time like a card: playbacks last as long as their sound. Sounds are made
// here (silent WAV files, a one-note MIDI song) so that their length is known.

#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace fs = std::filesystem;

namespace {

// Set before anything starts SDL or Qt.
const bool kEnvironmentSet = [] {
    // This lambda runs while the program's static objects are built, ahead of main and so ahead of
    // QtEnvironment::SetUp. The last argument of 1 replaces a value already set in the caller's
    // shell.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // mkdtemp writes the folder's name over the six X in place, so the template has to be a
        // writable array and not a string literal. On failure it returns null and the variable
        // stays unset.
        char dir[] = "/tmp/lexaro-xdg-XXXXXX";
        if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 1);
    }
    return true;
}();

// Keeps one Qt application alive from before the first test to after the last, because the tests
// pump its events and ask it for the main thread. The audio layer is shut down first, while the
// application still exists.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = new QCoreApplication(argc_, argv_); }
    void TearDown() override {
        audio::Free();
        delete app_;
    }

private:
    // QCoreApplication takes argc by reference and goes on using argv, so both are members that
    // live as long as the application. The argument list ends in a null pointer.
    int argc_ = 1;
    char name_[16] = "audio_test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication* app_ = nullptr;
};
// Registering from an initialiser needs no main of our own. GoogleTest owns the environment from
// here on and deletes it.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Low byte first, as WAV wants its numbers: 22050 is 0x5622 and goes out as 22 56.
void Put16(std::string& s, unsigned v) { s += char(v & 0xFF); s += char((v >> 8) & 0xFF); }
void Put32(std::string& s, unsigned v) { Put16(s, v & 0xFFFF); Put16(s, v >> 16); }

// A mono 16-bit PCM WAV of silence.
void WriteSilentWav(const fs::path& p, int milliseconds) {
    // 200 ms gives 22050 * 200 / 1000 = 4410 samples, or 8820 bytes of data. Multiplying before
    // dividing keeps the result exact, and the product fits 32 bits up to about 194 seconds.
    const unsigned rate = 22050, samples = rate * unsigned(milliseconds) / 1000;
    std::string w = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and
    // 8 of the data chunk's header make 36, plus the samples. For 200 ms that is 8856.
    Put32(w, 36 + samples * 2);
    w += "WAVEfmt ";
    // In order: the length of the format chunk, 1 for PCM, 1 channel, samples per second and bytes
    // per second. The next line adds 2 bytes per sample frame and 16 bits per sample.
    Put32(w, 16); Put16(w, 1); Put16(w, 1); Put32(w, rate); Put32(w, rate * 2);
    Put16(w, 2); Put16(w, 16);
    w += "data";
    Put32(w, samples * 2);
    w.append(samples * 2, '\0');
    std::ofstream(p, std::ios::binary) << w;
}

// A format-0 MIDI file with one short piano note.
void WriteOneNoteMidi(const fs::path& p) {
    // The explicit lengths are needed because the events contain zero bytes, where a plain C
    // string would end. Each event starts with its delay in ticks: 0x18 is 24, a quarter of the 96
    // ticks per beat set in the header.
    const std::string track = std::string("\x00\x90\x3C\x60", 4) +  // note on
                              std::string("\x18\x80\x3C\x40", 4) +  // off 24 ticks later
                              std::string("\x00\xFF\x2F\x00", 4);   // end of track
    // The header holds its own length of 6, format 0, one track and 0x60 = 96 ticks per beat, all
    // high byte first.
    std::string m = std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + "MTrk";
    // The track length is a 32-bit number, high byte first. Only its last byte is filled in, which
    // is enough for the 12 bytes here but would not hold 256 or more.
    m += char(0); m += char(0); m += char(0); m += char(track.size());
    m += track;
    std::ofstream(p, std::ios::binary) << m;
}

// Pumps Qt events until done() holds or the time is up; true when it held.
template <class Pred>
bool PumpUntil(Pred done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds succeeds even with no
    // time left.
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        // Player notifications arrive inside this call, on the test's own thread, so a condition
        // may read plain counters without a lock. The short sleep below keeps the loop from
        // spinning when no events wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Each test works in a fresh folder holding MEDIA/ with its sounds.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts with the device closed and opens it itself if it needs one. The log and
        // both volumes are shared by the whole process and changed by some tests, so they are put
        // back here.
        audio::Free();
        audio::ClearPlayLog();
        audio::SetVolume(100);
        audio::MidiOutSetVolume(0xFFFFFFFFu);
        old_ = fs::current_path();
        // The process id and the test's name keep runs at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("lexaro-audio-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "MEDIA");
        fs::current_path(dir_);
        // The tests rely on these lengths: the long sound is still playing after the short one has
        // ended. They also ask for the files in other letter case and with backslashes, which the
        // audio layer has to resolve.
        WriteSilentWav(dir_ / "MEDIA" / "Long.wav", 3000);
        WriteSilentWav(dir_ / "MEDIA" / "short.wav", 200);
        WriteOneNoteMidi(dir_ / "MEDIA" / "tune.mid");
        std::ofstream(dir_ / "MEDIA" / "broken.mp3") << "this is not a sound";
    }
    void TearDown() override {
        // Audio is released before its files are deleted, and the folder is left before it is
        // removed.
        audio::Free();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void Open() { ASSERT_TRUE(audio::Init(-1, 44100, 32)); }
    // Opens the one-note song in a player that counts its notifications.
    static void OpenSong(audio::TMediaPlayer& player, int& notified) {
        // The handler keeps a reference, so the caller's counter must outlive every delivery.
        // Notify is left alone here; a test that wants notifications sets it itself.
        player.OnNotify = [&notified] { ++notified; };
        player.FileName = "MEDIA\\tune.mid";
        player.Open();
    }

    fs::path old_, dir_;
};

TEST_F(AudioTest, DummyDriverCountsAsOneDevice) {
    EXPECT_EQ(audio::WaveOutDeviceCount(), 1);  // asked before the library starts, as at start-up
    Open();
    EXPECT_EQ(audio::WaveOutDeviceCount(), 1);
    EXPECT_TRUE(audio::Start());
}

// A machine without sound: nothing fails, nothing sounds, plays are still logged.
TEST_F(AudioTest, WithoutAnOutputDeviceEveryCallIsQuiet) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const int devices = audio::WaveOutDeviceCount();
    const bool opened = audio::Init(-1, 44100, 32);
    // Put back at once, ahead of the ASSERT below that can leave the test early, so that later
    // tests get the dummy driver again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(devices, 0);
    EXPECT_FALSE(opened);

    EXPECT_TRUE(audio::Start());
    EXPECT_TRUE(audio::SetVolume(40));
    EXPECT_EQ(audio::GetVolume(), 40);
    audio::Handle h = audio::SampleLoad("MEDIA\\long.WAV", 1);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(audio::SamplePlay(h));
    EXPECT_TRUE(audio::SamplePlay(h));  // nothing sounds, so no cap applies
    EXPECT_TRUE(audio::SampleStop(h));
    EXPECT_EQ(audio::PlayLog(), (std::vector<std::string>{"MEDIA\\long.WAV", "MEDIA\\long.WAV"}));
    // Without a device a sample still gets a handle, but a stream does not.
    EXPECT_EQ(audio::StreamCreateFile("MEDIA\\Long.wav"), 0u);

    audio::TMediaPlayer player;
    int notified = 0;
    player.OnNotify = [&] { ++notified; };
    player.Notify = true;
    player.FileName = "MEDIA\\TUNE.mid";
    player.Open();
    player.Play();
    EXPECT_EQ(player.Mode(), audio::mpStopped);
    player.Stop();
    player.Close();
    // Gives a wrongly queued notification the chance to arrive; without this the zero below would
    // prove little.
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 0);
    audio::Stop();
    audio::Free();
}

TEST_F(AudioTest, MissingOrBrokenFilesGiveHandleZeroAndZeroIsHarmless) {
    Open();
    // Three ways to fail: no such file, a file that is not a sound, and a folder.
    for (const char* name : {"MEDIA\\absent.mp3", "MEDIA\\broken.mp3", "MEDIA"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(audio::SampleLoad(name, 2), 0u);
        EXPECT_EQ(audio::StreamCreateFile(name), 0u);
    }
    EXPECT_FALSE(audio::SamplePlay(0));
    EXPECT_FALSE(audio::SampleStop(0));
    EXPECT_FALSE(audio::StreamPlay(0, false, 0));
    EXPECT_FALSE(audio::StreamFree(0));
    EXPECT_EQ(audio::ChannelIsActive(0), 0);
    EXPECT_FALSE(audio::ChannelSetAttributes(0, 0, 50, -101));
    EXPECT_TRUE(audio::PlayLog().empty());
}

TEST_F(AudioTest, AtMostMaxPlaybacksSoundAtOnce) {
    Open();
    audio::Handle twice = audio::SampleLoad("media\\LONG.wav", 2);
    audio::Handle other = audio::SampleLoad("MEDIA\\short.wav", 2);
    ASSERT_NE(twice, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_NE(twice, other);

    EXPECT_TRUE(audio::SamplePlay(twice));
    EXPECT_TRUE(audio::SamplePlay(twice));
    EXPECT_FALSE(audio::SamplePlay(twice)) << "a third playback while two still sound";
    EXPECT_TRUE(audio::SamplePlay(other)) << "the cap is per sample";

    EXPECT_TRUE(audio::SampleStop(twice));
    EXPECT_TRUE(audio::SamplePlay(twice)) << "stopped playbacks free their places";

    // A finished playback frees its place too.
    ASSERT_TRUE(PumpUntil([] { return Mix_Playing(-1) == 1; }, 2000));
    // Only the three-second sample sounds now, so both places of the short one are free: two plays
    // pass and the third is refused.
    EXPECT_TRUE(audio::SamplePlay(other));
    EXPECT_TRUE(audio::SamplePlay(other));
    EXPECT_FALSE(audio::SamplePlay(other));
    // The count falls from three to one when both short sounds end, long before the long one does.
    ASSERT_TRUE(PumpUntil([] { return Mix_Playing(-1) == 1; }, 2000));
    EXPECT_TRUE(audio::SamplePlay(other));

    // Seven plays succeeded and seven are listed; the two refused ones are missing. Names appear
    // as they were given to SampleLoad, not as they are spelled on disk.
    EXPECT_EQ(audio::PlayLog(),
              (std::vector<std::string>{"media\\LONG.wav", "media\\LONG.wav", "MEDIA\\short.wav",
                                        "media\\LONG.wav", "MEDIA\\short.wav", "MEDIA\\short.wav",
                                        "MEDIA\\short.wav"}));
    audio::ClearPlayLog();
    EXPECT_TRUE(audio::PlayLog().empty());
}

TEST_F(AudioTest, StreamPlaysToItsEndAndIsFreedOnce) {
    Open();
    audio::Handle s = audio::StreamCreateFile("MEDIA\\SHORT.WAV");
    ASSERT_NE(s, 0u);
    EXPECT_EQ(audio::ChannelIsActive(s), 0) << "created, not yet playing";
    EXPECT_TRUE(audio::ChannelSetAttributes(s, 0, 50, -101));
    ASSERT_TRUE(audio::StreamPlay(s, false, 0));
    EXPECT_EQ(audio::ChannelIsActive(s), 1);
    EXPECT_TRUE(audio::StreamPlay(s, false, 0)) << "playing on";
    EXPECT_TRUE(PumpUntil([&] { return audio::ChannelIsActive(s) == 0; }, 3000));
    EXPECT_TRUE(audio::PlayLog().empty()) << "only samples are logged";

    ASSERT_TRUE(audio::StreamPlay(s, true, 0)) << "an ended stream plays again";
    EXPECT_EQ(audio::ChannelIsActive(s), 1);
    EXPECT_TRUE(audio::StreamFree(s));
    EXPECT_FALSE(audio::StreamFree(s));
    EXPECT_EQ(audio::ChannelIsActive(s), 0);
    EXPECT_FALSE(audio::StreamPlay(s, false, 0));
    // Asks the mixer itself, since a freed handle counts as inactive whether or not the music
    // still sounds.
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "freeing a playing stream silences it";
}

TEST_F(AudioTest, StopSilencesSamplesAndMusic) {
    Open();
    // With a cap of 1, the play at the end of the test can succeed only if Stop gave the single
    // place back.
    audio::Handle h = audio::SampleLoad("MEDIA\\Long.wav", 1);
    audio::Handle s = audio::StreamCreateFile("MEDIA\\Long.wav");
    ASSERT_TRUE(audio::SamplePlay(h));
    ASSERT_TRUE(audio::StreamPlay(s, false, 0));
    audio::Stop();
    EXPECT_EQ(audio::ChannelIsActive(s), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(audio::SamplePlay(h)) << "its place is free again";
}

// The music slot's loudness: a stream follows the master volume times its
// own; a MIDI song the mean of the two MIDI channels.
TEST_F(AudioTest, MusicVolumeFollowsItsSources) {
    Open();
    audio::Handle s = audio::StreamCreateFile("MEDIA\\Long.wav");
    ASSERT_TRUE(audio::StreamPlay(s, false, 0));
    ASSERT_TRUE(audio::SetVolume(50));
    ASSERT_TRUE(audio::ChannelSetAttributes(s, 0, 40, -101));
    // Half of 40 percent is 20 percent, and 128 * 20 / 100 cuts down to 25 on the mixer's scale.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME * 20 / 100);
    EXPECT_TRUE(audio::ChannelSetAttributes(s, 0, -1, 30)) << "-1 leaves the volume";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME * 20 / 100);
    // Values outside 0 to 100 are refused and the old volume stays.
    EXPECT_FALSE(audio::SetVolume(101));
    EXPECT_FALSE(audio::SetVolume(-1));
    EXPECT_EQ(audio::GetVolume(), 50);

    audio::MidiOutSetVolume(0xFFFFu);  // a MIDI setting leaves a stream alone
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME * 20 / 100);

    audio::TMediaPlayer player;
    player.FileName = "MEDIA\\tune.mid";
    player.Open();
    // The song takes the music slot from the stream, and the MIDI volume set earlier, which the
    // stream ignored, now applies.
    player.Play();
    ASSERT_EQ(player.Mode(), audio::mpPlaying);
    // Expects 64. Cutting the mean of 65535 and 0 to 32767 before scaling would give 63 in whole
    // numbers.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2) << "left full, right silent";
    // Both halves hold 26200, about 40 percent, so the mean is the same number and the mixer gets
    // 26200 * 128 / 65535 = 51.
    audio::MidiOutSetVolume(655u * 40 | (655u * 40) << 16);
    EXPECT_EQ(Mix_VolumeMusic(-1), 655 * 40 * MIX_MAX_VOLUME / 0xFFFF);
}

TEST_F(AudioTest, MidiVolumeKeepsBothChannels) {
    struct Case { std::uint32_t set; unsigned left, right; };
    for (const Case& c : {Case{0x00000000u, 0, 0}, Case{0xFFFFFFFFu, 0xFFFF, 0xFFFF},
                          Case{(655u * 33) | (655u * 33) << 16, 21615, 21615},
                          Case{0x1234ABCDu, 0xABCD, 0x1234}}) {
        // The device is not opened in this test: the setting is kept without one. The last case
        // has unequal halves, so swapped or averaged channels would show.
        audio::MidiOutSetVolume(c.set);
        std::uint32_t got = audio::MidiOutGetVolume();
        EXPECT_EQ(got & 0xFFFFu, c.left) << std::hex << c.set;
        EXPECT_EQ(got >> 16, c.right) << std::hex << c.set;
    }
}

TEST_F(AudioTest, MediaPlayerOpenErrors) {
    Open();
    audio::TMediaPlayer player;
    EXPECT_EQ(player.Mode(), audio::mpNotReady);
    EXPECT_THROW(player.Play(), audio::EMCIDeviceError);
    EXPECT_NO_THROW(player.Stop());
    EXPECT_NO_THROW(player.Close());
    for (const char* name : {"MEDIA\\gone.mid", "MEDIA\\broken.mp3"}) {
        player.FileName = name;
        try {
            player.Open();
            ADD_FAILURE() << name << " opened";
        } catch (const audio::EMCIDeviceError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        // A failed Open leaves the player as if never opened, so the second name starts from the
        // same state.
        EXPECT_EQ(player.Mode(), audio::mpNotReady);
    }
}

TEST_F(AudioTest, MidiSongEndIsNotifiedOnTheMainThread) {
    Open();
    audio::TMediaPlayer player;
    int notified = 0;
    bool onMainThread = false;
    player.OnNotify = [&] {
        ++notified;
        // SDL mixes on a thread of its own, so the handler records which thread it was called on.
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    player.FileName = "media\\Tune.MID";
    player.Open();
    EXPECT_EQ(player.Mode(), audio::mpStopped);
    player.Notify = true;
    player.Play();
    EXPECT_EQ(player.Mode(), audio::mpPlaying);
    // The synthesiser lets the note ring out for a few seconds.
    ASSERT_TRUE(PumpUntil([&] { return notified > 0; }, 10000));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(player.Mode(), audio::mpStopped);
    // One more round of events, so that a second notification for the same ending would be
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 1);

    player.Play();  // the same song again, from its start
    EXPECT_EQ(player.Mode(), audio::mpPlaying);
    player.Close();
    EXPECT_EQ(player.Mode(), audio::mpNotReady);
}

// A stop notifies later, never inside the call; with Notify cleared first it
// does not notify at all.
TEST_F(AudioTest, StoppingNotifiesOnlyWhileNotifyIsSet) {
    Open();
    audio::TMediaPlayer player;
    int notified = 0;
    OpenSong(player, notified);

    player.Notify = true;
    player.Play();
    player.Stop();
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(player.Mode(), audio::mpStopped);
    EXPECT_TRUE(PumpUntil([&] { return notified == 1; }, 1000));

    player.Play();
    // Notify was set when Play began and is cleared before Stop, so its value at the stop is what
    // counts.
    player.Notify = false;
    player.Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 1);
}

// One music slot: whatever starts last plays; the other counts as stopped.
TEST_F(AudioTest, StreamAndMidiSongShareTheMusicSlot) {
    Open();
    audio::TMediaPlayer player;
    int notified = 0;
    OpenSong(player, notified);
    audio::Handle s = audio::StreamCreateFile("MEDIA\\Long.wav");
    ASSERT_TRUE(audio::StreamPlay(s, false, 0));

    player.Notify = true;
    player.Play();
    EXPECT_EQ(player.Mode(), audio::mpPlaying);
    EXPECT_EQ(audio::ChannelIsActive(s), 0);

    // The displaced stream kept its handle and can take the slot back. The song's mode changes at
    // once, while its notification has to wait for the events pumped below.
    ASSERT_TRUE(audio::StreamPlay(s, false, 0));
    EXPECT_EQ(audio::ChannelIsActive(s), 1);
    EXPECT_EQ(player.Mode(), audio::mpStopped);
    EXPECT_TRUE(PumpUntil([&] { return notified == 1; }, 1000)) << "the displaced song ended";
    EXPECT_TRUE(audio::StreamFree(s));
}

// The handler's error reaches the installed guard and never Qt's event loop.
TEST_F(AudioTest, NotificationErrorsGoThroughTheGuard) {
    Open();
    audio::TMediaPlayer player;
    player.OnNotify = [] { throw audio::EMCIDeviceError("no such song"); };
    player.FileName = "MEDIA\\tune.mid";
    player.Open();
    player.Notify = true;

    player.Play();
    player.Stop();
    QCoreApplication::processEvents();  // no guard: written to stderr, dropped

    std::vector<std::string> caught;
    // The guard receives the handler as a function and has to call it itself. It holds a reference
    // to the local list, so it is removed before the test ends.
    audio::SetNotifyGuard([&](const std::function<void()>& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            caught.push_back(e.what());
        }
    });
    // Notify was set once and still holds for this second round. The list ends with one entry, so
    // the error dropped before the guard was installed does not turn up later.
    player.Play();
    player.Stop();
    EXPECT_TRUE(PumpUntil([&] { return !caught.empty(); }, 1000));
    EXPECT_EQ(caught, std::vector<std::string>{"no such song"});
    audio::SetNotifyGuard(nullptr);
}

TEST_F(AudioTest, PlayerDestroyedWithNewsPendingIsLeftAlone) {
    Open();
    // Declared outside the block so that the handler's reference stays valid after the player is
    // gone.
    int notified = 0;
    {
        audio::TMediaPlayer player;
        OpenSong(player, notified);
        player.Notify = true;
        player.Play();
        player.Stop();  // news queued
    }
    // The player was destroyed with its news still queued; delivering it now must not reach the
    // dead object's handler.
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
