#pragma once
// The headless platform with the real video player, for tools and tests that draw videos on
// a simulated clock: each frame waits for the picture that is due, so what is drawn at a
// given time does not depend on how fast the machine decodes.
#include <memory>

#include "runtime/headless/HeadlessPlatform.h"
#include "runtime/sdl/FfmpegVideoPlayback.h"

namespace rt::sdl {

class FilmPlatform : public HeadlessPlatform {
public:
    std::unique_ptr<IVideoPlayback> CreateVideoPlayback() override {
        auto p = std::make_unique<FfmpegVideoPlayback>();
        p->SetDecodeWait(2);
        return p;
    }
};

}  // namespace rt::sdl
