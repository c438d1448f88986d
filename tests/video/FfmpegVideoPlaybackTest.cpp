// The FFmpeg player on the built video: every picture shown in time to the end, pause and
// resume where it paused, replay from the start, a file cut short, and files that are no video.
#include <cmath>
#include <memory>

#include "runtime/sdl/FfmpegVideoPlayback.h"
#include "tests/support/LoggedErrors.h"
#include "tests/video/VideoFixture.h"

namespace videotest {
namespace {

using rt::sdl::FfmpegVideoPlayback;
// The film runs at 30 pictures a second (kFrames over kSeconds), so a step is half a picture, 60
// steps make a second and 120 make two.
constexpr float kFrame = 1.0f / 60;

/// Advances until the end is reported (or a limit); returns the number of end reports seen.
int PlayToEnd(FfmpegVideoPlayback& p, double limitSeconds = kSeconds + 5) {
    int ends = 0;
    // Each true from Advance adds one. The default limit of 40 seconds is about 2400 steps, so a
    // player that never ends fails its test instead of hanging it.
    for (double t = 0; t < limitSeconds && p.IsPlaying(); t += kFrame) ends += p.Advance(kFrame);
    // A repeated end would lift the count to 2 and fail the callers, which expect exactly 1.
    for (int i = 0; i < 30; ++i) ends += p.Advance(kFrame);  // nothing more once ended
    return ends;
}

class FfmpegPlaybackTest : public VideoFixture {};

TEST_F(FfmpegPlaybackTest, PlaysEveryPictureOfTheBuiltVideoToItsEnd) {
    FfmpegVideoPlayback p;
    p.SetDecodeWait(2);
    ASSERT_TRUE(p.Prepare(kVideo));
    EXPECT_EQ(p.CurrentFrame(), nullptr) << "nothing is decoded before it plays";
    EXPECT_NEAR(p.Duration(), kSeconds, 0.1);
    EXPECT_EQ(p.Width(), kWidth);
    EXPECT_EQ(p.Height(), kHeight);
    p.Play();
    ASSERT_EQ(PlayToEnd(p), 1);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.FramesShown(), kFrames);
    EXPECT_NEAR(p.Position(), kSeconds, 0.05);
    ASSERT_NE(p.CurrentFrame(), nullptr) << "the last picture stays up";
    // The last of the 1050 pictures starts one picture before the end: 35 - 1/30 = 34.967.
    EXPECT_NEAR(p.CurrentFrame()->time, kSeconds - 1.0 / 30, 0.002);
    EXPECT_EQ(LinesWith("video"), 0) << "a whole video logs nothing";

    p.Play();  // from the end: again from the start
    EXPECT_TRUE(p.IsPlaying());
    for (int i = 0; i < 60; ++i) p.Advance(kFrame);
    EXPECT_NEAR(p.Position(), 1.0, 0.05);
    // Without the rewind the picture would still be the one at 34.967.
    EXPECT_LT(p.CurrentFrame()->time, 1.01);
}

TEST_F(FfmpegPlaybackTest, PauseHoldsThePictureAndPlayResumesWhereItPaused) {
    FfmpegVideoPlayback p;
    p.SetDecodeWait(2);
    ASSERT_TRUE(p.Prepare(kVideo));
    p.Play();
    for (int i = 0; i < 120; ++i) p.Advance(kFrame);
    p.Pause();
    EXPECT_FALSE(p.IsPlaying());
    // Copied out as values, because CurrentFrame() may point to a different picture after later
    // steps.
    const uint64_t serial = p.CurrentFrame()->serial;
    const double time = p.CurrentFrame()->time, position = p.Position();
    EXPECT_NEAR(time, 2.0, 0.05);
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(p.Advance(kFrame));
    EXPECT_EQ(p.CurrentFrame()->serial, serial) << "paused: the same picture";
    // Compared exactly: a paused player must not add even a fraction of a step.
    EXPECT_EQ(p.Position(), position);

    p.Play();
    // Four steps are 0.067 seconds, so the picture due is near 2.07; a restart from the beginning
    // would show one near 0.07.
    for (int i = 0; i < 4; ++i) p.Advance(kFrame);
    EXPECT_GT(p.CurrentFrame()->time, time);
    EXPECT_NEAR(p.CurrentFrame()->time, time + 4 * kFrame, 0.05) << "resumed, not restarted";
    EXPECT_EQ(PlayToEnd(p), 1);
    EXPECT_EQ(p.FramesShown(), kFrames) << "no picture lost or repeated across the pause";

    // Stop drops the picture and goes back to 0, whereas running to the end keeps the last picture
    // up.
    p.Stop();
    EXPECT_EQ(p.CurrentFrame(), nullptr);
    EXPECT_EQ(p.Position(), 0);
}

TEST_F(FfmpegPlaybackTest, AVideoCutShortPlaysWhatItHoldsAndEnds) {
    const std::string whole = VideoBytes();
    // VideoBytes gives an empty string when the file can't be opened; this stops the test before
    // it cuts nothing.
    ASSERT_GT(whole.size(), 10000u);
    const std::string path = Write("cut.webm", whole.substr(0, whole.size() * 2 / 5));
    FfmpegVideoPlayback p;
    p.SetDecodeWait(2);
    ASSERT_TRUE(p.Prepare(path));
    p.Play();
    EXPECT_EQ(PlayToEnd(p), 1);
    // Bytes and seconds don't line up exactly, so two fifths of the file is held to loose bounds:
    // more than 210 pictures, fewer than 1050, and a position under 28 seconds.
    EXPECT_GT(p.FramesShown(), kFrames / 5);
    EXPECT_LT(p.FramesShown(), kFrames);
    EXPECT_LT(p.Position(), kSeconds * 0.8);
}

TEST_F(FfmpegPlaybackTest, AFileThatIsNoVideoIsOneLogLineAndAnEnd) {
    veltrane::testlog::ExpectLoggedError("video could not be opened");
    const std::string whole = VideoBytes();
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"text", Write("notes.webm", "these are not the pictures you are looking for\n")},
        {"empty", Write("empty.webm", "")},
        {"header only", Write("head.webm", whole.substr(0, 60))},
        {"missing", (dir / "nowhere.webm").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        FfmpegVideoPlayback p;
        EXPECT_FALSE(p.Prepare(c.path));
        EXPECT_EQ(LinesWith("video could not be opened"), 1);
        p.Play();
        EXPECT_TRUE(p.Advance(kFrame)) << "the end comes at once, so no screen waits for it";
        EXPECT_FALSE(p.IsPlaying());
        EXPECT_EQ(p.CurrentFrame(), nullptr);
        EXPECT_EQ(lines.size(), 1u);
    }
}

/// An audio device whose one stream the test pulls by hand.
class PulledAudio : public rt::IAudioDevice {
public:
    // The stream keeps a plain pointer to its device and writes through it even in its destructor,
    // so the device must outlive it.
    struct Stream : rt::IAudioStream {
        PulledAudio* owner;
        explicit Stream(PulledAudio* o) : owner(o) {}
        ~Stream() override { owner->pull = nullptr; }
        void SetVolume(float v) override { owner->volume = v; }
        void SetPaused(bool p) override { owner->paused = p; }
    };
    // The format is set to 44100 and two channels whatever the caller put there, and the pull
    // function is kept for the test to call.
    std::unique_ptr<rt::IAudioStream> OpenStream(rt::AudioPull p, rt::AudioStreamFormat& format) override {
        pull = std::move(p);
        format = {44100, 2};
        return std::make_unique<Stream>(this);
    }
    int OpenChannel() override { return 1; }
    void CloseChannel(int) override {}
    void Play(int, const rt::AudioClip&, bool, float) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    bool IsPlaying(int) const override { return false; }
    void PlayOneShot(int, const rt::AudioClip&, float) override {}

    rt::AudioPull pull;
    // Starts at a value the test never sets, so the 0.4 check passes only once SetVolume has been
    // called.
    float volume = -1;
    bool paused = true;
};

TEST_F(FfmpegPlaybackTest, TheSoundGoesToTheAudioDeviceAndFollowsPlayAndPause) {
    // Held outside the block, so the device is still there to inspect after the player is gone.
    auto audio = std::make_shared<PulledAudio>();
    {
        FfmpegVideoPlayback p(audio);
        p.SetDecodeWait(2);
        p.SetVolume(0.4f);
        ASSERT_TRUE(p.Prepare(kVideo));
        ASSERT_TRUE(audio->pull);
        EXPECT_FLOAT_EQ(audio->volume, 0.4f);
        EXPECT_TRUE(audio->paused);
        p.Play();
        EXPECT_FALSE(audio->paused);
        // Two seconds of film with the device pulling as it plays; the drop sound of the
        // first drag is in there.
        std::vector<int16_t> buffer(735 * 2);
        double loudest = 0;
        for (int i = 0; i < 60 * 8; ++i) {
            p.Advance(kFrame);
            // 735 sample pairs at 44100 a second last exactly 1/60 second, so sound is drawn at
            // the pace of the picture; 480 rounds make 8 seconds.
            audio->pull(buffer.data(), 735);
            for (int16_t s : buffer) loudest = std::max(loudest, std::fabs(static_cast<double>(s)));
        }
        EXPECT_GT(loudest, 1000) << "the film's sound came through";
        EXPECT_NEAR(p.Position(), 8.0, 0.15);
        p.Pause();
        EXPECT_TRUE(audio->paused);
    }
    // Destroying the player destroys the stream, whose destructor clears pull.
    EXPECT_FALSE(audio->pull) << "the stream is closed with the player";
}

}  // namespace
}  // namespace videotest
