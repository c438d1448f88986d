// The built how-to-play film shows each chapter on the board, with nothing over it: at the
// start, middle and end of every chapter the screen's margins keep the colour of the film's
// first second (a panel's veil darkens them), the chapters that play on a clear board show
// mostly free cells, and the last one the full board of its game over.
#include <cmath>

#include "presentation/howto/HowToCaptions.h"
#include "runtime/sdl/FfmpegVideoPlayback.h"
#include "tests/video/VideoFixture.h"

namespace videotest {
namespace {

struct Rgb {
    int r, g, b;
    int Distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

/// The colour of a pixel of a decoded 4:2:0 picture.
Rgb At(const rt::VideoFrame& f, int x, int y) {
    const int cw = (f.width + 1) / 2;
    const double Y = f.y[static_cast<size_t>(y * f.width + x)];
    const double U = f.u[static_cast<size_t>((y / 2) * cw + x / 2)] - 128.0;
    const double V = f.v[static_cast<size_t>((y / 2) * cw + x / 2)] - 128.0;
    auto clamp = [](double c) { return static_cast<int>(std::lround(std::fmin(255, std::fmax(0, c)))); };
    return {clamp(Y + 1.402 * V), clamp(Y - 0.344 * U - 0.714 * V), clamp(Y + 1.772 * U)};
}

// Places in the film's 432 x 768 picture: two margins beside the board, and the centre of
// the Easy board's cell (x, y), 0, 0 at the top left.
constexpr int kMargins[][2] = {{8, 110}, {424, 480}};
int CellX(int x) { return static_cast<int>(97 + 33.8 * x); }
int CellY(int y) { return static_cast<int>(233 + 33.8 * y); }

class HowToFilmTest : public VideoFixture {};

TEST_F(HowToFilmTest, EveryChapterShowsItsBoardWithNoPanelOverIt) {
    using veltrane::howto::kChapters;
    rt::sdl::FfmpegVideoPlayback p;
    p.SetDecodeWait(2);
    ASSERT_TRUE(p.Prepare(kVideo));
    p.Play();
    double clock = 0;
    auto frameAt = [&](double t) -> const rt::VideoFrame& {
        while (clock < t && p.IsPlaying()) {
            p.Advance(1.0f / 30);
            clock += 1.0 / 30;
        }
        return *p.CurrentFrame();
    };

    const rt::VideoFrame& first = frameAt(1.0);
    const Rgb margin[] = {At(first, kMargins[0][0], kMargins[0][1]), At(first, kMargins[1][0], kMargins[1][1])};
    const Rgb freeCell = At(first, CellX(0), CellY(0));
    for (size_t c = 0; c < kChapters.size(); ++c) {
        const auto& chapter = kChapters[c];
        for (const double t : {chapter.start + 1.0, (chapter.start + chapter.end) / 2, chapter.end - 0.4}) {
            SCOPED_TRACE(std::string(chapter.captionKey) + " at " + std::to_string(t) + " s");
            const rt::VideoFrame& f = frameAt(t);
            for (int m = 0; m < 2; ++m)
                EXPECT_LT(At(f, kMargins[m][0], kMargins[m][1]).Distance(margin[m]), 24) << "nothing over the screen";
            int free = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) free += At(f, CellX(x), CellY(y)).Distance(freeCell) < 24;
            if (c + 1 < kChapters.size())
                EXPECT_GE(free, 44) << "the chapter plays on a board with room";
            else
                EXPECT_LE(free, 3) << "the game over's board is full";
        }
    }
}

}  // namespace
}  // namespace videotest
