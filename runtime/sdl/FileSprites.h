#pragma once
// Pictures from PNG files, for Images whose sprite is "file:<absolute path>" (the game-over
// panel shows the result screenshot the game saved this way). A texture per path, loaded
// again when the file's modification time or size changes. A file that is missing or cannot
// be decoded gives one log line per path and no picture (the Image draws its plain box).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rt::sdl {

class FileSprites {
public:
    static constexpr std::string_view kPrefix = "file:";
    static bool IsFileSprite(std::string_view name) { return name.starts_with(kPrefix); }

    explicit FileSprites(SDL_Renderer* r) : renderer(r) {}
    ~FileSprites() { Clear(); }
    FileSprites(const FileSprites&) = delete;
    FileSprites& operator=(const FileSprites&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    /// The picture for a sprite name "file:<path>"; null when there is none to show.
    const Picture* Get(std::string_view spriteName);
    /// Marks a frame; pictures not drawn for a while give back their textures.
    void EndFrame();
    /// Whether a file drawn in the last frame changed on disk since (a new screenshot under
    /// the same name): what was drawn from it is out of date.
    bool AnyChanged() const;
    void Clear();
    size_t TextureCount() const;

private:
    struct Entry {
        std::filesystem::path path;
        Picture picture;
        std::filesystem::file_time_type modified{};
        uintmax_t size = 0;
        bool tried = false;  // loaded (or failed) for this modified / size
        bool reported = false;
        uint64_t lastUsed = 0;
    };
    void Load(Entry& e);
    static void Drop(Entry& e);

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    SDL_Renderer* renderer;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries;  // by path; looked up by view
    uint64_t frame = 0;
};

}  // namespace rt::sdl
