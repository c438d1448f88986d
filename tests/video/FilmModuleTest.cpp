// FFmpeg comes into the process with the first video, not before: a player that is made and
// left unplayed maps none of it. A program outside the build folder with no module beside it
// plays every video as an empty one.
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/sdl/FfmpegVideoPlayback.h"
#include "tests/support/LoggedErrors.h"
#include "tests/video/VideoFixture.h"

namespace videotest {
namespace {

bool FfmpegMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libavcodec.so") != std::string::npos || line.find("/libavformat.so") != std::string::npos)
            return true;
    return false;
}

class FilmModuleTest : public VideoFixture {};

TEST_F(FilmModuleTest, FfmpegIsMappedOnlyOnceAVideoIsPrepared) {
    // Each test runs in a process of its own under CTest; run together, an earlier one may have
    // opened the module already.
    if (FfmpegMapped()) GTEST_SKIP() << "another test in this process played a video";
    rt::sdl::FfmpegVideoPlayback idle;
    EXPECT_EQ(idle.Duration(), 0);
    EXPECT_FALSE(idle.Advance(0.1f)) << "a player never prepared does nothing";
    EXPECT_FALSE(FfmpegMapped()) << "a player alone does not open the film module";

    rt::sdl::FfmpegVideoPlayback p;
    ASSERT_TRUE(p.Prepare(kVideo));
    EXPECT_TRUE(FfmpegMapped());
    EXPECT_EQ(p.Width(), kWidth);
}

// Run by video.AProgramOutsideTheBuildDoesNotLoadItsModule from a copy of this program in a
// temporary folder, where no module lies beside it.
TEST_F(FilmModuleTest, WithoutTheModuleAVideoIsOneLogLineAndAnEnd) {
    veltrane::testlog::ExpectLoggedError("the film module");
    if (!std::getenv("VELTRANE_TEST_OUTSIDE_BUILD")) GTEST_SKIP() << "run from a copy outside the build";
    rt::sdl::FfmpegVideoPlayback p;
    EXPECT_FALSE(p.Prepare(kVideo));
    EXPECT_EQ(LinesWith("video could not be opened: " + kVideo + ": the film module veltrane-film.so is not installed"),
              1);
    p.Play();
    EXPECT_TRUE(p.Advance(1.0f / 60)) << "the end comes at once, so no screen waits for it";
    EXPECT_EQ(p.CurrentFrame(), nullptr);
    EXPECT_FALSE(FfmpegMapped());
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace videotest
