#pragma once
// Streaming textures for the pictures of playing videos: one YUV texture per video, written
// only when the player hands out a new picture, and given back when its video is no longer
// drawn.
#include <SDL.h>

#include <unordered_map>

#include "runtime/Platform.h"

namespace rt::sdl {

class VideoTextures {
public:
    explicit VideoTextures(SDL_Renderer* r) : renderer(r) {}
    ~VideoTextures() { Clear(); }
    VideoTextures(const VideoTextures&) = delete;
    VideoTextures& operator=(const VideoTextures&) = delete;

    /// The texture showing `frame` for the video `owner`; null when it cannot be made.
    SDL_Texture* Get(const void* owner, const VideoFrame& frame);
    /// Textures of videos not drawn this frame are given back.
    void EndFrame();
    void Clear();
    /// Pictures written into textures so far (diagnostics and benchmarks).
    int Uploads() const { return uploads; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t serial = 0;
        bool used = false;
    };
    SDL_Renderer* renderer;
    std::unordered_map<const void*, Entry> entries;
    int uploads = 0;
};

}  // namespace rt::sdl
