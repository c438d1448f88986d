/*
 * Queues screenshot paths and writes them later from the renderer's current frame, and passes
 * addresses and size queries on to SDL. The window and renderer are borrowed: nothing here
 * destroys them, and Detach nulls both, after which captures and addresses are refused and sizes
 * read 0.
 */
#include "runtime/sdl/SdlPlatform.h"

#include <filesystem>
#include <system_error>

#include "runtime/Log.h"
#include "runtime/sdl/FfmpegVideoPlayback.h"
#include "runtime/sdl/OffscreenRenderer.h"

namespace rt::sdl {

bool SdlPlatform::CaptureScreenshot(const std::string& path) {
    if (!renderer || path.empty()) return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent and means the current folder, so it skips this check.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        Log::Error("screenshot folder does not exist: " + parent.string());
        return false;
    }
    pending.push_back(path);
    return true;
}

void SdlPlatform::WritePendingCaptures() {
    for (const std::string& path : pending)
        if (SaveRendererPng(renderer, path)) Log::Info("screenshot written: " + path);
    // The queue is emptied even if a file could not be written; a failed capture is not tried
    // again.
    pending.clear();
}

bool SdlPlatform::OpenUrl(const std::string& url) {
    if (!window || url.empty()) return false;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

int SdlPlatform::ScreenWidth() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlPlatform::ScreenHeight() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

std::unique_ptr<IVideoPlayback> SdlPlatform::CreateVideoPlayback() {
    return std::make_unique<FfmpegVideoPlayback>(audio);
}

void SdlPlatform::Detach() {
    // Drops this object's share of the audio device; playbacks already created were handed their
    // own argument.
    audio.reset();
    window = nullptr;
    renderer = nullptr;
    pending.clear();
}

}  // namespace rt::sdl
