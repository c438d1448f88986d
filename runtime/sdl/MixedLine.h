#pragma once
// One line of right-to-left text mixed with numbers or left-to-right words, set run by run
// (BidiRuns): each run shaped in its own direction and script, in the first face of the style's
// chain that has all its characters, and the runs placed left to right on a common baseline.
// Set as one run, a number in Arabic would come out reversed and a Latin word in the Arabic
// face would show boxes.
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

}  // namespace rt::sdl
