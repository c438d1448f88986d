#pragma once
// Rendered lines and blocks of text as textures, kept while they are drawn. Text is rendered
// white and tinted when drawn, so a colour animation reuses one texture; the key is the
// style, the pixel size, the wrap width, the alignment of wrapped lines and the text.
// Lookups do not allocate (the key is looked up by view).
// A single line of Arabic mixed with numbers or Latin words is set run by run (MixedLine).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/sdl/FontLibrary.h"

namespace rt::sdl {

struct TextTexture {
    SDL_Texture* texture = nullptr;  // null for empty text or when no font is there
    int width = 0, height = 0;       // pixels at the rendered size
    int pixelSize = 0;
    Face face = Face::NotoSans;
    /// The white text's coverage, width x height bytes, when the cache keeps it (for drawing
    /// straight into the software renderer's pixels); empty otherwise.
    std::vector<uint8_t> coverage;
};

class TextCache {
public:
    TextCache(SDL_Renderer* r, FontLibrary& f) : renderer(r), fonts(f) {}
    ~TextCache() { Clear(); }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// wrapPixels 0: one line per line break. align: 0 left, 1 centre, 2 right (wrapped lines).
    const TextTexture& Get(FontStyle style, int pixelSize, std::string_view text, int wrapPixels = 0, int align = 1);
    /// Marks a frame; once the cache holds more than its bound (count or bytes), the textures
    /// drawn least recently go, down to three quarters of it.
    void EndFrame();
    void Clear();
    size_t Size() const { return entries.size(); }
    size_t Bytes() const { return bytes; }
    /// Keeps each new text's coverage beside its texture (TextTexture::coverage).
    void KeepCoverage(bool on) { keepCoverage = on; }

    static int BucketPixelSize(float px);

private:
    struct KeyView {
        uint32_t style, size, wrap, align;
        std::string_view text;
    };
    struct Key {
        uint32_t style, size, wrap, align;
        std::string text;
        operator KeyView() const { return {style, size, wrap, align, text}; }
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const {
            size_t h = std::hash<std::string_view>{}(k.text);
            h ^= (static_cast<size_t>(k.style) << 48) ^ (static_cast<size_t>(k.size) << 24) ^
                 (static_cast<size_t>(k.wrap) << 4) ^ k.align;
            return h;
        }
        size_t operator()(const Key& k) const { return (*this)(static_cast<KeyView>(k)); }
    };
    struct Eq {
        using is_transparent = void;
        static bool Same(const KeyView& a, const KeyView& b) {
            return a.style == b.style && a.size == b.size && a.wrap == b.wrap && a.align == b.align && a.text == b.text;
        }
        bool operator()(const KeyView& a, const KeyView& b) const { return Same(a, b); }
        bool operator()(const Key& a, const KeyView& b) const { return Same(a, b); }
        bool operator()(const KeyView& a, const Key& b) const { return Same(a, b); }
        bool operator()(const Key& a, const Key& b) const { return Same(a, b); }
    };
    /// Bounds of the cache: textures of 4 bytes a pixel.
    static constexpr size_t kMaxEntries = 600;
    static constexpr size_t kMaxBytes = size_t{24} << 20;
    static size_t BytesOf(const TextTexture& t) {
        return static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4 + t.coverage.size();
    }
    struct Entry {
        TextTexture tex;
        uint64_t lastUsed = 0;
    };
    TextTexture Render(FontStyle style, int px, std::string_view text, int wrap, int align);
    static void KeepCoverageOf(TextTexture& out, SDL_Surface* surface);
    /// The surface as the text's texture; frees the surface.
    TextTexture Upload(TextTexture out, SDL_Surface* surface);

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    std::unordered_map<Key, Entry, Hash, Eq> entries;
    uint64_t frame = 0;
    size_t bytes = 0;  // of every texture held
    bool keepCoverage = false;
};

}  // namespace rt::sdl
