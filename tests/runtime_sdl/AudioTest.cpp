#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/Log.h"
#include "runtime/sdl/SdlAudioDevice.h"
#include "runtime/sdl/SoundHold.h"
#include "tests/support/LoggedErrors.h"

namespace {

namespace fs = std::filesystem;

// A short mono 16-bit tone.
void WriteWav(const fs::path& path, float seconds) {
    // Two bytes per sample: 0.05 s gives 1102 samples, the fraction cut off, and 2204 bytes.
    const uint32_t rate = 22050, n = static_cast<uint32_t>(rate * seconds), bytes = n * 2;
    std::ofstream f(path, std::ios::binary);
    // Numbers are written in the host's byte order, while WAV is little-endian, so this relies on
    // a little-endian host.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data header make 36, plus the samples.
    f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2),
        u16(2), u16(16), f.write("data", 4), u32(bytes);
    for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

struct SdlAudioTest : ::testing::Test {
    std::vector<std::string> lines;
    rt::Log::Sink old;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("veltrane-audio-test-" + std::to_string(::getpid()));
    void SetUp() override {
        old = rt::Log::SetSink([this](bool, std::string_view l) { lines.emplace_back(l); });
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The sink captures this fixture, so the old one has to be back before the fixture is
        // destroyed.
        rt::Log::SetSink(old);
        fs::remove_all(dir);
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(SdlAudioTest, NoAudioDeviceMeansSilenceAndOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto device = rt::sdl::CreateAudioDevice(dir.string());
    ASSERT_NE(device, nullptr);
    // Creation never returns null here: the fallback is a device that accepts calls and stays
    // silent.
    EXPECT_NE(dynamic_cast<rt::SilentAudioDevice*>(device.get()), nullptr);
    EXPECT_EQ(lines.size(), 1u);
    // Whatever the game asks of it works and plays nothing.
    const int ch = device->OpenChannel();
    device->Play(ch, rt::AudioClip{"music_menu"}, true, 1);
    EXPECT_FALSE(device->IsPlaying(ch));
}

TEST_F(SdlAudioTest, ClipsPlayLoopStopAndMissingOnesAreReportedOnce) {
    veltrane::testlog::ExpectLoggedError("sound clip not found or unreadable");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WriteWav(dir / "tick.wav", 0.05f);
    auto device = rt::sdl::CreateAudioDevice(dir.string());
    auto* sdl = dynamic_cast<rt::sdl::SdlAudioDevice*>(device.get());
    ASSERT_NE(sdl, nullptr) << (lines.empty() ? "" : lines.front());
    const int music = device->OpenChannel(), effects = device->OpenChannel();
    EXPECT_NE(music, effects);

    device->Play(music, rt::AudioClip{"tick"}, true, 0.5f);
    EXPECT_TRUE(device->IsPlaying(music));
    EXPECT_FALSE(device->IsPlaying(effects));
    SDL_Delay(150);  // several lengths of the clip: a loop keeps playing
    EXPECT_TRUE(device->IsPlaying(music));
    device->Stop(music);
    EXPECT_FALSE(device->IsPlaying(music));

    for (int i = 0; i < 40; ++i) device->PlayOneShot(effects, rt::AudioClip{"tick"}, 1);  // more than the pool
    lines.clear();
    device->Play(effects, rt::AudioClip{"no_such_clip"}, false, 1);
    device->PlayOneShot(effects, rt::AudioClip{"no_such_clip"}, 1);
    device->Play(effects, rt::AudioClip{"../escape"}, false, 1);
    EXPECT_FALSE(device->IsPlaying(effects));
    EXPECT_EQ(lines.size(), 2u);  // one per missing name
    device->CloseChannel(music);
    device->CloseChannel(music);
    EXPECT_FALSE(device->IsPlaying(music));
}

TEST_F(SdlAudioTest, TwoLoopsAtOnceOneStreamedEachStopsAlone) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WriteWav(dir / "menu.wav", 0.05f);
    WriteWav(dir / "game.wav", 0.05f);
    auto device = rt::sdl::CreateAudioDevice(dir.string());
    ASSERT_NE(dynamic_cast<rt::sdl::SdlAudioDevice*>(device.get()), nullptr);
    const int first = device->OpenChannel(), second = device->OpenChannel();
    device->Play(first, rt::AudioClip{"menu"}, true, 1);   // the stream
    device->Play(second, rt::AudioClip{"game"}, true, 1);  // a decoded clip beside it
    SDL_Delay(120);
    EXPECT_TRUE(device->IsPlaying(first));
    EXPECT_TRUE(device->IsPlaying(second));
    device->Stop(first);
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_TRUE(device->IsPlaying(second));
    device->Play(first, rt::AudioClip{"game"}, false, 1);  // once, not looped: off the stream
    EXPECT_TRUE(device->IsPlaying(first));
    device->Play(second, rt::AudioClip{"menu"}, true, 1);  // the stream is free again
    device->Stop(second);
    EXPECT_FALSE(device->IsPlaying(second));
    // The message is evaluated only on failure, when lines has an entry for front() to return.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SdlAudioTest, AStreamIsPulledWhilePlayingAndNeverAfterItCloses) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = rt::sdl::CreateAudioDevice(dir.string());
    ASSERT_NE(dynamic_cast<rt::sdl::SdlAudioDevice*>(device.get()), nullptr);
    // Atomic because SDL calls for audio on its own thread while the test reads the count.
    // Declared before the stream, as is format, so both outlive the callback that refers to them.
    std::atomic<int> pulls{0};
    rt::AudioStreamFormat format;
    auto stream = device->OpenStream(
        [&](int16_t* out, int frames) {
            ++pulls;
            // Samples are interleaved, so the buffer holds frames times channels values: 2 per
            // frame here.
            std::fill(out, out + frames * format.channels, int16_t{1000});
        },
        format);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(format.rate, 44100);
    EXPECT_EQ(format.channels, 2);
    SDL_Delay(100);
    EXPECT_EQ(pulls, 0) << "opened paused";
    stream->SetVolume(0.5f);
    stream->SetPaused(false);
    // Waits up to a second for the first pull instead of trusting one fixed delay.
    for (int i = 0; i < 100 && pulls == 0; ++i) SDL_Delay(10);
    EXPECT_GT(pulls, 0);
    stream->SetPaused(true);
    // Leaves time for a pull already under way to finish before the count is taken.
    SDL_Delay(60);
    const int paused = pulls;
    SDL_Delay(100);
    EXPECT_EQ(pulls, paused);
    // Resumed first, so that the stream is closed while playing and not while paused.
    stream->SetPaused(false);
    stream.reset();
    const int closed = pulls;
    SDL_Delay(100);
    EXPECT_EQ(pulls, closed);
    // The stream's channel is free again for the game's sounds.
    const int ch = device->OpenChannel();
    // Written after the device was created: clips are looked up when played, not listed at the
    // start. At 0.2 s it is still sounding when checked, though it does not loop.
    WriteWav(dir / "tick.wav", 0.2f);
    device->Play(ch, rt::AudioClip{"tick"}, false, 1);
    EXPECT_TRUE(device->IsPlaying(ch));
}

// Context switches of the process's threads other than this one: what they woke for.
long OtherThreadsWakes() {
    long sum = 0;
    const std::string self = std::to_string(::gettid());
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                sum += std::stol(line.substr(line.find(':') + 1));
    }
    return sum;
}

size_t ThreadCount() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// Quiet for a moment at rest, the output lets go: no thread of the process wakes until the
// next sound, which opens it again and plays.
TEST_F(SdlAudioTest, AtRestTheOutputRestsAndTheNextSoundWakesIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WriteWav(dir / "tick.wav", 0.05f);
    WriteWav(dir / "menu.wav", 0.05f);
    auto device = rt::sdl::CreateAudioDevice(dir.string());
    auto* sdl = dynamic_cast<rt::sdl::SdlAudioDevice*>(device.get());
    ASSERT_NE(sdl, nullptr) << (lines.empty() ? "" : lines.front());
    sdl->SetRestDelay(100);
    const size_t threadsAwake = ThreadCount();
    const int music = device->OpenChannel(), effects = device->OpenChannel();
    device->Play(music, rt::AudioClip{"menu"}, true, 1);
    device->PlayOneShot(effects, rt::AudioClip{"tick"}, 1);
    SDL_Delay(150);
    EXPECT_EQ(device->RestWhenQuiet(), -1) << "music plays: no rest";
    EXPECT_TRUE(sdl->Awake());
    device->Stop(music);
    SDL_Delay(60);  // the one-shot has ended too
    const int again = device->RestWhenQuiet();
    EXPECT_GT(again, 0) << "quiet only a moment: ask again later";
    EXPECT_LE(again, 100);
    SDL_Delay(static_cast<Uint32>(again) + 10);
    EXPECT_EQ(device->RestWhenQuiet(), -1);
    EXPECT_FALSE(sdl->Awake());
    EXPECT_LT(ThreadCount(), threadsAwake) << "the output's thread is gone";
    const long before = OtherThreadsWakes();
    SDL_Delay(500);
    EXPECT_EQ(OtherThreadsWakes(), before) << "nothing wakes at rest";
    EXPECT_FALSE(device->IsPlaying(music));
    device->SetVolume(music, 0.3f);  // nothing to do while resting

    device->Play(music, rt::AudioClip{"menu"}, true, 0.5f);
    EXPECT_TRUE(sdl->Awake());
    EXPECT_TRUE(device->IsPlaying(music));
    const int late = device->OpenChannel();  // a channel opened since still plays
    device->Play(late, rt::AudioClip{"tick"}, false, 1);
    EXPECT_TRUE(device->IsPlaying(late));
    for (int i = 0; i < 40; ++i) device->PlayOneShot(effects, rt::AudioClip{"tick"}, 1);
    EXPECT_TRUE(lines.empty()) << lines.front();

    // Music turned all the way down is quiet: the output rests, the music goes on as far as
    // the game knows, and turning it up plays it again.
    device->Stop(late);
    device->SetVolume(music, 0);
    SDL_Delay(120);
    device->RestWhenQuiet();
    SDL_Delay(110);
    EXPECT_EQ(device->RestWhenQuiet(), -1);
    EXPECT_FALSE(sdl->Awake());
    EXPECT_TRUE(device->IsPlaying(music));
    device->SetVolume(music, 0.6f);
    EXPECT_TRUE(sdl->Awake());
    EXPECT_TRUE(device->IsPlaying(music));
    EXPECT_EQ(device->RestWhenQuiet(), -1) << "audible music: no rest";
}

// Held (the window lost the focus, or M), what plays pauses where it is and the game still
// counts it as playing; a one-shot asked for meanwhile is dropped; let go, all goes on.
TEST_F(SdlAudioTest, HeldSoundPausesInPlaceAndGoesOnWhenLetGo) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WriteWav(dir / "menu.wav", 0.05f);
    WriteWav(dir / "tick.wav", 0.05f);
    auto device = rt::sdl::CreateAudioDevice(dir.string());
    ASSERT_NE(dynamic_cast<rt::sdl::SdlAudioDevice*>(device.get()), nullptr);
    const int music = device->OpenChannel(), loop = device->OpenChannel(), effects = device->OpenChannel();
    device->Play(music, rt::AudioClip{"menu"}, true, 1);  // the stream
    device->Play(loop, rt::AudioClip{"tick"}, true, 1);   // a decoded loop
    ASSERT_FALSE(Mix_PausedMusic());
    SDL_Delay(5);  // the mixer marks a pause with the clock, which reads 0 in the first millisecond

    device->SetHeld(true);
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_EQ(Mix_Paused(-1), Mix_Playing(-1));
    const int playing = Mix_Playing(-1);
    device->PlayOneShot(effects, rt::AudioClip{"tick"}, 1);
    EXPECT_EQ(Mix_Playing(-1), playing) << "a one-shot sounded while held";
    const int late = device->OpenChannel();
    device->Play(late, rt::AudioClip{"tick"}, true, 1);  // a loop started now starts held
    EXPECT_EQ(Mix_Paused(-1), Mix_Playing(-1));
    SDL_Delay(120);
    EXPECT_TRUE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(loop));

    device->SetHeld(false);
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(device->IsPlaying(late));
    EXPECT_TRUE(lines.empty()) << lines.front();
}

struct HoldRecorder : rt::SilentAudioDevice {
    std::vector<bool> calls;
    void SetHeld(bool on) override { calls.push_back(on); }
};

// Focus and mute together: sound comes back only when both allow it; with the setting off,
// the focus does not matter.
TEST(SoundHoldTest, FocusAndMuteHoldTheSoundTogether) {
    HoldRecorder device;
    rt::sdl::SoundHold hold(device, true);
    hold.SetFocused(false);
    hold.ToggleMute();  // muted while away: still held, no second call
    hold.SetFocused(true);
    EXPECT_TRUE(hold.Held()) << "coming back does not undo the player's mute";
    hold.ToggleMute();
    EXPECT_EQ(device.calls, (std::vector<bool>{true, false}));

    HoldRecorder plays;
    rt::sdl::SoundHold on(plays, false);
    on.SetFocused(false);
    EXPECT_FALSE(on.Held());
    on.ToggleMute();
    on.SetFocused(true);
    on.ToggleMute();
    EXPECT_EQ(plays.calls, (std::vector<bool>{true, false}));
}

}  // namespace
