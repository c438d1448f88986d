/*
 * Keeps one entry per file path and loads its texture when Get first asks for it. Get checks the
 * file on disk at each call, while EndFrame advances the frame counter that dates the entries and
 * frees idle textures. Entries outlive their textures, which keeps the log to one line per path.
 * The renderer must still exist when the textures are destroyed.
 */
#include "runtime/sdl/FileSprites.h"

#include <SDL_image.h>

#include "runtime/Log.h"

namespace rt::sdl {

const FileSprites::Picture* FileSprites::Get(std::string_view name) {
    if (!IsFileSprite(name)) return nullptr;
    const std::string_view path = name.substr(kPrefix.size());
    if (path.empty()) return nullptr;
    auto it = entries.find(path);
    if (it == entries.end()) {
        it = entries.emplace(std::string(path), Entry{}).first;
        it->second.path = std::filesystem::path(std::string(path));
    }
    Entry& e = it->second;
    e.lastUsed = frame;
    // One look at the file a frame: a new screenshot under the same name shows at once.
    std::error_code ec1, ec2;
    const auto modified = std::filesystem::last_write_time(e.path, ec1);
    const uintmax_t size = std::filesystem::file_size(e.path, ec2);
    if (ec1 || ec2) {
        if (!e.reported) Log::Error("picture not found: " + e.path.string());
        e.reported = true;
        Drop(e);
        // Makes Get load the file once it appears, even with the same time and size as before.
        e.tried = false;
        return nullptr;
    }
    if (!e.tried || modified != e.modified || size != e.size) {
        e.modified = modified;
        e.size = size;
        // Set before the result is known: a file that cannot be decoded is not tried again until
        // it changes.
        e.tried = true;
        Load(e);
    }
    return e.picture.texture ? &e.picture : nullptr;
}

void FileSprites::Load(Entry& e) {
    Drop(e);
    SDL_Surface* s = IMG_Load(e.path.c_str());
    if (s) {
        e.picture.texture = SDL_CreateTextureFromSurface(renderer, s);
        e.picture.width = s->w;
        e.picture.height = s->h;
        SDL_FreeSurface(s);
    }
    if (!e.picture.texture) {
        if (!e.reported) Log::Error("picture " + e.path.string() + " could not be loaded: " + IMG_GetError());
        e.reported = true;
        Drop(e);
        return;
    }
    SDL_SetTextureBlendMode(e.picture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.picture.texture, SDL_ScaleModeLinear);
}

void FileSprites::Drop(Entry& e) {
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
    e.picture = {};
}

bool FileSprites::AnyChanged() const {
    for (const auto& [p, e] : entries) {
        // EndFrame has already moved the counter on, so at frame 5 an entry last used in 4 is
        // checked and one from 3 is skipped.
        if (!e.tried || e.lastUsed + 1 < frame) continue;
        std::error_code ec1, ec2;
        const auto modified = std::filesystem::last_write_time(e.path, ec1);
        const uintmax_t size = std::filesystem::file_size(e.path, ec2);
        if (ec1 || ec2 || modified != e.modified || size != e.size) return true;
    }
    return false;
}

void FileSprites::EndFrame() {
    ++frame;
    constexpr uint64_t kKeepFrames = 600;
    // A texture last used in frame 10 goes when the counter reaches 611.
    for (auto& [p, e] : entries)
        if (e.picture.texture && e.lastUsed + kKeepFrames < frame) {
            Drop(e);
            e.tried = false;  // loaded again when shown again
        }
}

void FileSprites::Clear() {
    // What was reported stays reported; everything is loaded again when next shown.
    for (auto& [p, e] : entries) {
        Drop(e);
        e.tried = false;
    }
}

size_t FileSprites::TextureCount() const {
    size_t n = 0;
    for (auto& [p, e] : entries) n += e.picture.texture != nullptr;
    return n;
}

}  // namespace rt::sdl
