#pragma once
// Text mixing right-to-left letters with numbers or left-to-right words, set run by run
// (BidiRuns): each run shaped in its own direction and script, in the first face of the style's
// chain that has all its characters, and the runs placed left to right on a common baseline.
// Set as one run, a number in Arabic would come out reversed and a Latin word in the Arabic
// face would show boxes. Wrapped text is broken into lines first, each line then reordered.
#include <SDL.h>

#include <string_view>
#include <vector>

#include "runtime/sdl/BidiRuns.h"
#include "runtime/sdl/FontLibrary.h"

namespace rt::sdl {

struct PlacedRun {
    DirectionalRun run;
    Face face = Face::NotoSans;
    int x = 0, width = 0;  // pixels, from the left of the line
    int baseline = 0;      // pixels from the top of the line
};

/// A white surface of the line with its alpha (ARGB8888), or null when no run could be set.
/// `placed` (optional) receives the runs from left to right.
SDL_Surface* RenderMixedLine(FontLibrary& fonts, FontStyle style, int pixelSize, std::string_view utf8,
                             std::vector<PlacedRun>* placed = nullptr);

/// The text broken at its line breaks and, with wrap > 0, between words to lines of at most
/// wrap pixels (a longer word stands alone); each line aligned (0 left, 1 centre, 2 right).
/// `lines` (optional) receives each line's bytes.
SDL_Surface* RenderMixedText(FontLibrary& fonts, FontStyle style, int pixelSize, std::string_view utf8, int wrap,
                             int align, std::vector<std::string_view>* lines = nullptr);

}  // namespace rt::sdl
