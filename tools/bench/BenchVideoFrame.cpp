// CPU of the how-to-play video per picture at its own size: decoding on the player's thread
// and the upload into the streaming texture on the main thread, measured over the whole
// process (both threads). And one frame of the instructions screen while the video plays,
// as players see it: the frame step and the drawing of the screen around the picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/screens/HowToScreen.h"
#include "app/screens/Screens.h"
#include "presentation/panels/SettingsWiring.h"
#include "runtime/Log.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/sdl/FfmpegVideoPlayback.h"
#include "runtime/sdl/FilmPlatform.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/sdl/VideoTextures.h"
#include "runtime/ui/Button.h"

namespace {

using namespace veltrane;
constexpr float kPicture = 1.0f / 30;  // the film's rate

std::unique_ptr<rt::sdl::FfmpegVideoPlayback> OpenFilm() {
    auto p = std::make_unique<rt::sdl::FfmpegVideoPlayback>();
    p->SetDecodeWait(1);
    if (!p->Prepare(VELTRANE_HOWTO_VIDEO)) return nullptr;
    p->Play();
    return p;
}

void BM_VideoDecodeAndUpload(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    rt::Log::SetQuiet(true);
    rt::sdl::OffscreenRenderer out(432, 768);
    auto film = OpenFilm();
    if (!film || !out.Ok()) {
        state.SkipWithError("no video or no renderer");
        return;
    }
    rt::sdl::VideoTextures& upload = out.Scene().Videos();
    for (auto _ : state) {
        if (film->Advance(kPicture)) film->Play();  // at the end, round again
        if (const rt::VideoFrame* f = film->CurrentFrame()) benchmark::DoNotOptimize(upload.Get(film.get(), *f));
    }
    // The file's times are whole milliseconds, so now and then one step takes two pictures.
    state.counters["pictures"] = benchmark::Counter(upload.Uploads(), benchmark::Counter::kAvgIterations);
    state.SetLabel("1/30 s of 432x768 VP9");
}
// Both threads (process CPU), and the main thread alone (the upload and the player's step).
BENCHMARK(BM_VideoDecodeAndUpload)
    ->Name("BM_VideoDecodeAndUpload/both_threads")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK(BM_VideoDecodeAndUpload)
    ->Name("BM_VideoDecodeAndUpload/main_thread")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

void BM_InstructionsScreenFrameWithVideo(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    rt::Log::SetQuiet(true);
    rt::TestWorld tw;
    tw->SetPlatform(std::make_shared<rt::sdl::FilmPlatform>());
    screens::RegisterScreens(tw.world());
    CreateSettingsManagers(tw.world());
    tw->LoadScreenNow(screens::kHowToScreen);
    tw.Step(2);
    rt::sdl::OffscreenRenderer out(720, 1280);
    rt::GameObject* watch = tw->FindByName("WatchVideo");
    if (!watch || !out.Ok()) {
        state.SkipWithError("no screen or no renderer");
        return;
    }
    watch->GetComponent<rt::Button>()->Click();
    tw.Step(2);
    for (auto _ : state) {
        tw.Step();  // 1/60 s: a new picture every other frame, as on a 60 Hz display
        out.Render(tw.world());
    }
}
BENCHMARK(BM_InstructionsScreenFrameWithVideo)
    ->Name("BM_InstructionsScreenFrameWithVideo/720x1280/both_threads")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK(BM_InstructionsScreenFrameWithVideo)
    ->Name("BM_InstructionsScreenFrameWithVideo/720x1280/main_thread")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace
