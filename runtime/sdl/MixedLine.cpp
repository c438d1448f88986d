#include "runtime/sdl/MixedLine.h"

#include <algorithm>
#include <string>

namespace rt::sdl {
namespace {

// NextCodePoint moves i forward itself, which is why the loop has no step of its own.
bool HasHebrew(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const char32_t c = NextCodePoint(s, i);
        if (c >= 0x0590 && c <= 0x05FF) return true;
    }
    return false;
}

// Direction and script are settings of the font object, which the library keeps and hands out
// again for other runs. They must therefore be set before each measuring or rendering, or a run
// would be shaped with the settings of the one before.
void PrepareForRun(TTF_Font* font, RunKind kind, std::string_view text) {
    if (!IsRightToLeft(kind)) {
        // Digits are shaped as Latin whatever script surrounds them; other left-to-right runs take
        // the script found in their own text.
        FontLibrary::PrepareForScript(font, kind == RunKind::Digits ? Script::Latin : FontLibrary::ScriptOf(text));
        return;
    }
    TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    // One Hebrew character is enough to choose the Hebrew tag; a right-to-left run without any is
    // shaped as Arabic.
    TTF_SetFontScriptName(font, HasHebrew(text) ? "Hebr" : "Arab");
}

struct SetRun {
    PlacedRun placed;
    SDL_Surface* surface = nullptr;  // null for a run of nothing visible
};

// The runs of one line, shaped (render) or only measured, placed from the left.
std::vector<SetRun> SetLine(FontLibrary& fonts, FontStyle style, int px, const BidiParagraph& paragraph, size_t begin,
                            size_t end, bool render, int& width, int& ascent, int& descent) {
    // The line is reordered from its own byte range but with the paragraph's levels, so a wrapped
    // line keeps the direction it had in the whole paragraph.
    const LineLayout layout = paragraph.Line(begin, end);
    const std::string_view text = paragraph.Text();
    std::vector<SetRun> set;
    width = ascent = descent = 0;
    const SDL_Color white{255, 255, 255, 255};
    // Here layout.visual gives the order on screen as indices into layout.runs, so adding up
    // widths in this order gives the x positions from the left.
    for (size_t index : layout.visual) {
        const DirectionalRun& run = layout.runs[index];
        // SDL_ttf reads up to a terminating zero, which a view into the paragraph does not have;
        // hence the copy.
        const std::string part(text.substr(run.begin, run.end - run.begin));
        SetRun r;
        r.placed.run = run;
        r.placed.face = fonts.Choose(style, part);
        TTF_Font* font = fonts.Get(r.placed.face, px);
        // A run whose face is missing is dropped and takes no width, so the runs after it close
        // up.
        if (!font) continue;
        PrepareForRun(font, run.kind, part);
        int w = 0, h = 0;
        if (render) r.surface = TTF_RenderUTF8_Blended(font, part.c_str(), white);
        // Without a surface, when measuring or when rendering gave none, the size comes from
        // TTF_SizeUTF8, so the run still takes its room on the line.
        if (r.surface)
            w = r.surface->w, h = r.surface->h;
        else
            TTF_SizeUTF8(font, part.c_str(), &w, &h);
        r.placed.x = width;
        r.placed.width = w;
        r.placed.baseline = TTF_FontAscent(font);
        width += w;
        ascent = std::max(ascent, r.placed.baseline);
        // The part of the run's height below its baseline: a run 30 high with an ascent of 22 has
        // a descent of 8.
        descent = std::max(descent, h - r.placed.baseline);
        set.push_back(r);
    }
    return set;
}

// Draws the set runs onto `into` with the line's top at y and its left at x; frees the runs.
void Blit(FontLibrary& fonts, int px, std::vector<SetRun>& set, int ascent, SDL_Surface* into, int x, int y,
          std::vector<PlacedRun>* placed) {
    for (SetRun& r : set) {
        // Every run on the line's baseline: the faces differ in their ascent.
        r.placed.baseline = ascent;
        if (into && r.surface) {
            // Lowers a run by the difference between the line's ascent and its face's: with 24 for
            // the line and 20 for the face it starts 4 pixels below the line's top.
            SDL_Rect to{x + r.placed.x, y + ascent - TTF_FontAscent(fonts.Get(r.placed.face, px)), r.surface->w,
                        r.surface->h};
            // Copies the glyphs' alpha as it is; blending onto the clear surface would not carry
            // it over unchanged.
            SDL_SetSurfaceBlendMode(r.surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(r.surface, nullptr, into, &to);
        }
        // Freed even when `into` is null, so a failed target surface does not leak the runs.
        if (r.surface) SDL_FreeSurface(r.surface);
        r.surface = nullptr;
        if (placed) placed->push_back(r.placed);
    }
}

// Null for an empty size, which is also what a text with no settable run comes to. The caller owns
// the surface.
SDL_Surface* BlankSurface(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Clear but still white, so filtering the texture later does not pull dark colour into the
    // glyph edges.
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    return s;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The end of the line's visible text: trailing spaces do not count for its width.
size_t TrimEnd(std::string_view text, size_t begin, size_t end) {
    while (end > begin && IsSpace(text[end - 1])) --end;
    return end;
}

}  // namespace

SDL_Surface* RenderMixedLine(FontLibrary& fonts, FontStyle style, int px, std::string_view text,
                             std::vector<PlacedRun>* placed) {
    const BidiParagraph paragraph(text);
    int width = 0, ascent = 0, descent = 0;
    std::vector<SetRun> set = SetLine(fonts, style, px, paragraph, 0, text.size(), true, width, ascent, descent);
    SDL_Surface* line = BlankSurface(width, ascent + descent);
    Blit(fonts, px, set, ascent, line, 0, 0, placed);
    return line;
}

SDL_Surface* RenderMixedText(FontLibrary& fonts, FontStyle style, int px, std::string_view text, int wrap, int align,
                             std::vector<std::string_view>* linesOut) {
    struct Line {
        size_t paragraph, begin, end;
    };
    std::vector<BidiParagraph> paragraphs;
    std::vector<Line> lines;
    for (size_t start = 0;;) {
        const size_t stop = std::min(text.find('\n', start), text.size());
        paragraphs.emplace_back(text.substr(start, stop - start));
        const BidiParagraph& p = paragraphs.back();
        const std::string_view s = p.Text();
        // Greedy breaking between words, in reading order; the levels stay the paragraph's.
        size_t begin = 0;
        while (begin < s.size() || lines.empty() || lines.back().paragraph != paragraphs.size() - 1) {
            size_t end = s.size();
            if (wrap > 0) {
                size_t fits = 0;
                for (size_t at = begin; at <= s.size(); ++at) {
                    if (at < s.size() && !(IsSpace(s[at]) && at > begin)) continue;
                    int w = 0, a = 0, d = 0;
                    SetLine(fonts, style, px, p, begin, TrimEnd(s, begin, at), false, w, a, d);
                    if (w > wrap && fits) break;
                    fits = at;
                    if (w > wrap) break;  // a word longer than the line stands alone
                }
                end = std::max(fits, std::min(begin + 1, s.size()));
                while (end < s.size() && IsSpace(s[end])) ++end;  // the spaces stay at the line's end
            }
            lines.push_back({paragraphs.size() - 1, begin, end});
            if (end >= s.size()) break;
            begin = end;
        }
        if (stop >= text.size()) break;
        start = stop + 1;
    }

    // The main face's metrics now: setting the runs may size the face anew.
    TTF_Font* main = fonts.Get(fonts.Choose(style, text), px);
    const int skip = main ? TTF_FontLineSkip(main) : px;
    const int mainAscent = main ? TTF_FontAscent(main) : 0;
    struct SetLineRuns {
        std::vector<SetRun> runs;
        int width, ascent;
    };
    std::vector<SetLineRuns> set;
    int widest = 0, lastDescent = 0;
    for (const Line& l : lines) {
        const BidiParagraph& p = paragraphs[l.paragraph];
        int w = 0, a = 0, d = 0;
        set.push_back({SetLine(fonts, style, px, p, l.begin, TrimEnd(p.Text(), l.begin, l.end), true, w, a, d), w, a});
        widest = std::max(widest, w);
        lastDescent = d;
        if (linesOut) linesOut->push_back(p.Text().substr(l.begin, l.end - l.begin));
    }
    const int firstAscent = set.empty() ? 0 : std::max(set.front().ascent, mainAscent);
    const int height = firstAscent + skip * static_cast<int>(set.size() - 1) + std::max(lastDescent, 1);
    SDL_Surface* out = BlankSurface(widest, height);
    for (size_t i = 0; i < set.size(); ++i) {
        SetLineRuns& l = set[i];
        const int x = align == 0 ? 0 : align == 2 ? widest - l.width : (widest - l.width) / 2;
        const int top = firstAscent + skip * static_cast<int>(i) - l.ascent;
        Blit(fonts, px, l.runs, l.ascent, out, x, top, nullptr);
    }
    return out;
}

}  // namespace rt::sdl
