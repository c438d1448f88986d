/*
 * Keeps a streaming texture for each owner pointer and writes a picture into it only when its
 * serial differs from the last one written. Get marks the entry as used; EndFrame destroys the
 * unmarked ones and clears the marks, so it must run once after each frame's drawing.
 */
#include "runtime/sdl/VideoTextures.h"

#include <string>

#include "runtime/Log.h"

namespace rt::sdl {

SDL_Texture* VideoTextures::Get(const void* owner, const VideoFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return nullptr;
    Entry& e = entries[owner];
    e.used = true;
    // An SDL texture cannot change its size, so a new picture size needs a new texture.
    if (e.texture && (e.width != frame.width || e.height != frame.height)) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
        if (!e.texture) {
            Log::Error(std::string("video texture could not be made: ") + SDL_GetError());
            // Without the entry, the next Get tries again.
            entries.erase(owner);
            return nullptr;
        }
        e.width = frame.width;
        e.height = frame.height;
        // Decoder serials start at 1, so 0 forces the first upload.
        e.serial = 0;
    }
    if (e.serial != frame.serial) {
        const int cw = (frame.width + 1) / 2;
        SDL_UpdateYUVTexture(e.texture, nullptr, frame.y.data(), frame.width, frame.u.data(), cw, frame.v.data(), cw);
        e.serial = frame.serial;
        ++uploads;
    }
    return e.texture;
}

void VideoTextures::EndFrame() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (!it->second.used) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void VideoTextures::Clear() {
    for (auto& [owner, e] : entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries.clear();
}

}  // namespace rt::sdl
