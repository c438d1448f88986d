#pragma once
// Device services of the windowed game: screen capture of the presented frame, opening an
// address with the desktop's handler, and the drawable size.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Audio.h"
#include "runtime/Platform.h"

namespace rt::sdl {

class SdlPlatform : public IPlatform {
public:
    SdlPlatform(SDL_Window* w, SDL_Renderer* r) : window(w), renderer(r) {}

    /// Queued: the file is written from the next frame, at the drawable's full resolution.
    /// False at once when the folder of `path` does not exist.
    bool CaptureScreenshot(const std::string& path) override;
    bool OpenUrl(const std::string& url) override;
    /// Videos through FFmpeg, their sound through the audio device given with SetAudio.
    std::unique_ptr<IVideoPlayback> CreateVideoPlayback() override;
    void SetAudio(std::shared_ptr<IAudioDevice> device) { audio = std::move(device); }
    int ScreenWidth() const override;
    int ScreenHeight() const override;

    /// Writes the queued captures from the frame just drawn (call before presenting it).
    void WritePendingCaptures();
    bool HasPendingCaptures() const { return !pending.empty(); }
    /// The window is going away: every service turns into a no-op.
    void Detach();

private:
    SDL_Window* window;
    SDL_Renderer* renderer;
    std::vector<std::string> pending;
    std::shared_ptr<IAudioDevice> audio;
};

}  // namespace rt::sdl
