#include "runtime/sdl/TextCache.h"

#include <algorithm>
#include <cmath>

#include "runtime/sdl/MixedLine.h"

namespace rt::sdl {

// Large sizes are rounded to coarser steps so that a growing text does not need a new texture for
// each pixel. 101.3 becomes 101, then 103 / 4 * 4 = 100; 300 becomes 308 / 16 * 16 = 304. The
// result stays within 4 to 640.
int TextCache::BucketPixelSize(float px) {
    const int s = std::max(4, static_cast<int>(std::lround(px)));
    if (s <= 96) return s;
    if (s <= 256) return (s + 2) / 4 * 4;
    return std::min((s + 8) / 16 * 16, 640);
}

const TextTexture& TextCache::Get(FontStyle style, int px, std::string_view text, int wrap, int align) {
    const KeyView view{static_cast<uint32_t>(style), static_cast<uint32_t>(px),
                       static_cast<uint32_t>(std::max(wrap, 0)), static_cast<uint32_t>(align), text};
    auto it = entries.find(view);
    if (it == entries.end()) {
        // A result without a texture is stored as well, so a failed render is not repeated on each
        // draw.
        it = entries
                 .emplace(Key{view.style, view.size, view.wrap, view.align, std::string(text)},
                          Entry{Render(style, px, text, wrap, align), 0})
                 .first;
        bytes += BytesOf(it->second.tex);
    }
    // The reference returned below stays valid while other entries come and go, until EndFrame or
    // Clear removes this one.
    it->second.lastUsed = frame;
    return it->second.tex;
}

TextTexture TextCache::Render(FontStyle style, int px, std::string_view text, int wrap, int align) {
    TextTexture out;
    out.pixelSize = px;
    if (text.empty()) return out;
    out.face = fonts.Choose(style, text);
    const bool oneLine = wrap <= 0 && text.find('\n') == std::string_view::npos;
    // Arabic with numbers or Latin words is set run by run, wrapped text line by line: as a
    // single right-to-left run its numbers would come out reversed.
    if (NeedsBidiLayout(text))
        return Upload(out, oneLine ? RenderMixedLine(fonts, style, px, text)
                                   : RenderMixedText(fonts, style, px, text, wrap, align));

    TTF_Font* font = fonts.Get(out.face, px);
    if (!font) return out;
    FontLibrary::PrepareForScript(font, FontLibrary::ScriptOf(text));
    const std::string s(text);  // SDL_ttf wants a terminated string; only on a cache miss
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrap > 0 || s.find('\n') != std::string::npos) {
        // The alignment is state kept in the font, so it is set before each wrapped render.
        TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(std::max(wrap, 0)));
    } else {
        surface = TTF_RenderUTF8_Blended(font, s.c_str(), white);
    }
    return Upload(out, surface);
}

void TextCache::KeepCoverageOf(TextTexture& out, SDL_Surface* s) {
    // Only a white picture is a coverage; any other (a colour glyph) stays a texture.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s) || !s->pixels) return;
    out.coverage.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        uint8_t* cover = out.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t p = row[x];
            if ((p >> 24) != 0 && (p & 0xFFFFFFu) != 0xFFFFFFu) {
                out.coverage = {};
                return;
            }
            cover[x] = static_cast<uint8_t>(p >> 24);
        }
    }
}

TextTexture TextCache::Upload(TextTexture out, SDL_Surface* surface) {
    if (!surface) return out;
    out.width = surface->w;
    out.height = surface->h;
    if (keepCoverage) KeepCoverageOf(out, surface);
    out.texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    }
    return out;
}

void TextCache::EndFrame() {
    ++frame;
    if (entries.size() <= kMaxEntries && bytes <= kMaxBytes) return;
    // Over the bound: the least recently drawn go first; what this frame drew stays.
    std::vector<std::pair<uint64_t, const Key*>> old;
    // The counter has already moved on: when frame 7 ends it is 8, so a stamp of 7 stays (8 < 8
    // fails) and a stamp of 6 may go.
    for (const auto& [key, e] : entries)
        if (e.lastUsed + 1 < frame) old.emplace_back(e.lastUsed, &key);
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, key] : old) {
        // Both totals must fall to 450 entries and 18 MiB; the gap below the bound keeps eviction
        // from running every frame.
        if (entries.size() <= kMaxEntries * 3 / 4 && bytes <= kMaxBytes * 3 / 4) break;
        auto it = entries.find(static_cast<KeyView>(*key));
        if (it == entries.end()) continue;
        bytes -= BytesOf(it->second.tex);
        if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
        entries.erase(it);
    }
}

void TextCache::Clear() {
    for (auto& [k, e] : entries)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    entries.clear();
    bytes = 0;
}

}  // namespace rt::sdl
