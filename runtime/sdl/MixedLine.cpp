#include "runtime/sdl/MixedLine.h"

#include <algorithm>
#include <string>

namespace rt::sdl {
namespace {

bool HasHebrew(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const char32_t c = NextCodePoint(s, i);
        if (c >= 0x0590 && c <= 0x05FF) return true;
    }
    return false;
}

void PrepareForRun(TTF_Font* font, RunKind kind, std::string_view text) {
    if (!IsRightToLeft(kind)) {
        FontLibrary::PrepareForScript(font, kind == RunKind::Digits ? Script::Latin : FontLibrary::ScriptOf(text));
        return;
    }
    TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(font, HasHebrew(text) ? "Hebr" : "Arab");
}

struct SetRun {
    PlacedRun placed;
    SDL_Surface* surface = nullptr;  // null for a run of nothing visible
};

}  // namespace

SDL_Surface* RenderMixedLine(FontLibrary& fonts, FontStyle style, int px, std::string_view text,
                             std::vector<PlacedRun>* placed) {
    const std::vector<DirectionalRun> runs = SplitDirectionalRuns(text);
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SetRun> set;
    int x = 0, ascent = 0, descent = 0;
    for (size_t index : VisualOrder(runs, ParagraphIsRightToLeft(text))) {
        const DirectionalRun& run = runs[index];
        const std::string part(text.substr(run.begin, run.end - run.begin));
        SetRun r;
        r.placed.run = run;
        r.placed.face = fonts.Choose(style, part);
        TTF_Font* font = fonts.Get(r.placed.face, px);
        if (!font) continue;
        PrepareForRun(font, run.kind, part);
        r.surface = TTF_RenderUTF8_Blended(font, part.c_str(), white);
        int w = 0, h = 0;
        if (r.surface) w = r.surface->w, h = r.surface->h;
        else TTF_SizeUTF8(font, part.c_str(), &w, &h);
        r.placed.x = x;
        r.placed.width = w;
        r.placed.baseline = TTF_FontAscent(font);
        x += w;
        ascent = std::max(ascent, r.placed.baseline);
        descent = std::max(descent, h - r.placed.baseline);
        set.push_back(r);
    }
    SDL_Surface* line = x > 0 && ascent + descent > 0
                            ? SDL_CreateRGBSurfaceWithFormat(0, x, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888)
                            : nullptr;
    if (line) SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 255, 255, 255, 0));
    for (SetRun& r : set) {
        // Every run on the line's baseline: the faces differ in their ascent.
        r.placed.baseline = ascent;
        if (line && r.surface) {
            SDL_Rect to{r.placed.x, ascent - TTF_FontAscent(fonts.Get(r.placed.face, px)), r.surface->w, r.surface->h};
            SDL_SetSurfaceBlendMode(r.surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(r.surface, nullptr, line, &to);
        }
        if (r.surface) SDL_FreeSurface(r.surface);
        if (placed) placed->push_back(r.placed);
    }
    return line;
}

}  // namespace rt::sdl
