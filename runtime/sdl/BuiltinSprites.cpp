/*
 * Supplies a set of named sprites from code, so they need no image files. Most are fragments of
 * SVG that share one coordinate system and get the same outer element from Svg; the particle is
 * instead computed pixel by pixel by a function. BuiltinSprites pairs each name with an entry
 * holding either markup or that painter.
 */
#include "runtime/sdl/BuiltinSprites.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl {
namespace {

// All art on a 100 x 100 view box; white where the Image colour tints it.
std::string Svg(const std::string& body) {
    // The body is pasted in unchanged, so it must be well-formed SVG; whatever it draws outside 0
    // to 100 is cut off.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)" + body +
           "</svg>";
}

// Ten points alternate between radius 48 and radius 20 around (50, 52). The stroke in the fill's
// colour rounds the tips and adds 2 units on each side, so the top reaches y = 2 and stays in the
// box.
const char* kStar =
    R"(<polygon fill="#fff" stroke="#fff" stroke-width="4" stroke-linejoin="round" points="50.0,4.0 61.8,35.8 95.7,37.2 69.0,58.2 78.2,90.8 50.0,72.0 21.8,90.8 31.0,58.2 4.3,37.2 38.2,35.8"/>)";

// A hand pointing up, white with a dark outline so it reads on any background.
const char* kHand =
    R"(<path fill="#fff" stroke="#3a2a22" stroke-width="4" stroke-linejoin="round" d="M40,8 C40,3 50,3 50,8 L50,44 L52,38 C53,33 61,33 61,39 L61,46 L63,41 C64,36 72,36 72,42 L72,49 L74,45 C75,41 83,41 83,47 L83,70 C83,86 72,96 57,96 L50,96 C38,96 31,90 25,80 L14,60 C11,54 18,49 23,54 L40,70 Z"/>)";

// Placeholder logo: a rounded tile with a three-by-three grid of coloured cells.
const char* kLogo =
    R"(<rect x="2" y="2" width="96" height="96" rx="20" fill="#fff8ec" stroke="#c9a27e" stroke-width="3"/>)"
    R"(<rect x="14" y="14" width="22" height="22" rx="6" fill="#e8684a"/>)"
    R"(<rect x="39" y="14" width="22" height="22" rx="6" fill="#f2a541"/>)"
    R"(<rect x="64" y="14" width="22" height="22" rx="6" fill="#f6d55c"/>)"
    R"(<rect x="14" y="39" width="22" height="22" rx="6" fill="#7cc47f"/>)"
    R"(<rect x="39" y="39" width="22" height="22" rx="6" fill="#9b2c1f"/>)"
    R"(<rect x="64" y="39" width="22" height="22" rx="6" fill="#3caea3"/>)"
    R"(<rect x="14" y="64" width="22" height="22" rx="6" fill="#3f7cc0"/>)"
    R"(<rect x="39" y="64" width="22" height="22" rx="6" fill="#6c4fb3"/>)"
    R"(<rect x="64" y="64" width="22" height="22" rx="6" fill="#c8417b"/>)";

// Half a turn with an arrow head: the rotation indicator.
const char* kArrowRotate =
    R"(<path fill="none" stroke="#fff" stroke-width="11" stroke-linecap="round" d="M18,56 A32,32 0 0 1 74,30"/>)"
    R"(<polygon fill="#fff" stroke="#fff" stroke-width="4" stroke-linejoin="round" points="64,16 90,26 72,46"/>)";

// Nearly a full turn: play again.
const char* kRestart =
    R"(<path fill="none" stroke="#fff" stroke-width="11" stroke-linecap="round" d="M30,24 A34,34 0 1 0 78,34"/>)"
    R"(<polygon fill="#fff" stroke="#fff" stroke-width="4" stroke-linejoin="round" points="22,8 46,18 24,38"/>)";

// The door is a notch in the outline, not a second shape, so the background shows through whatever
// the tint. It is 20 units wide in the path, but the stroke takes 3 from each side and leaves 14.
const char* kHome =
    R"(<path fill="#fff" stroke="#fff" stroke-width="6" stroke-linejoin="round" d="M50,10 L92,48 L80,48 L80,90 L60,90 L60,64 L40,64 L40,90 L20,90 L20,48 L8,48 Z"/>)";

// Eight teeth and a hole of radius 14. The even-odd rule makes the inner circle a hole whichever
// way it is drawn. The circle takes two half arcs because an SVG arc that ends where it starts
// draws nothing.
const char* kGear =
    R"(<path fill="#fff" fill-rule="evenodd" d="M85.3,39.1 L97.3,41.9 L97.3,58.1 L85.3,60.9 L82.7,67.3 L89.2,77.7 L77.7,89.2 L67.3,82.7 L60.9,85.3 L58.1,97.3 L41.9,97.3 L39.1,85.3 L32.7,82.7 L22.3,89.2 L10.8,77.7 L17.3,67.3 L14.7,60.9 L2.7,58.1 L2.7,41.9 L14.7,39.1 L17.3,32.7 L10.8,22.3 L22.3,10.8 L32.7,17.3 L39.1,14.7 L41.9,2.7 L58.1,2.7 L60.9,14.7 L67.3,17.3 L77.7,10.8 L89.2,22.3 L82.7,32.7 Z M64,50 A14,14 0 1 0 36,50 A14,14 0 1 0 64,50 Z"/>)";

// Two separate strokes without fill; the round caps add 7 units, so the cross spans 13 to 87.
const char* kClose =
    R"(<path fill="none" stroke="#fff" stroke-width="14" stroke-linecap="round" d="M20,20 L80,80 M80,20 L20,80"/>)";
// One bent stroke, whose round join softens the corner at (40, 80).
const char* kCheck =
    R"(<path fill="none" stroke="#fff" stroke-width="14" stroke-linecap="round" stroke-linejoin="round" d="M14,54 L40,80 L88,24"/>)";
// Half the stroke lies outside the triangle, so it covers 22 to 92 across and 8 to 92 down; allow
// for this when moving points.
const char* kPlay =
    R"(<polygon fill="#fff" stroke="#fff" stroke-width="8" stroke-linejoin="round" points="26,12 88,50 26,88"/>)";
// The shaft stops at x = 16, just short of the head's tip at 14, and the head's thick stroke hides
// where they meet.
const char* kArrowLeft =
    R"(<path fill="none" stroke="#fff" stroke-width="13" stroke-linecap="round" stroke-linejoin="round" d="M86,50 L16,50 M44,20 L14,50 L44,80"/>)";

// A soft round dot for particles: opaque in the middle, fading smoothly to nothing at the rim.
void PaintParticle(int w, int h, std::vector<uint8_t>& rgba) {
    // Every pixel starts as opaque white and only alpha is changed below, so even the fully
    // transparent rim stays white and takes a tint evenly.
    rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Measures from the pixel's centre on a scale of -1 to 1, which keeps the dot
            // symmetric: a width of 4 gives -0.75, -0.25, 0.25 and 0.75.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
            // Without the limit the square below would rise again past the rim and tint the
            // corners. At 4 x 4 a corner has 1.125, limited to 1, so alpha is 0; an inner pixel
            // has 0.125, which gives 0.766 and alpha 195.
            const float d2 = std::min(dx * dx + dy * dy, 1.0f);
            const float a = (1 - d2) * (1 - d2);
            // Widening to size_t before multiplying keeps the index from overflowing int on large
            // images.
            rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
        }
}

// Leaves the painter empty, the reverse of the particle's entry, which has a painter and no
// markup.
SpriteRegistry::Entry SvgEntry(const std::string& body) { return {Svg(body), {}, 1}; }

}  // namespace

// Builds a new list on each call, so the caller owns the result and may change it freely. The
// names are the lookup keys and must stay distinct.
std::vector<std::pair<std::string, SpriteRegistry::Entry>> BuiltinSprites() {
    return {
        {"circle", SvgEntry(R"(<circle cx="50" cy="50" r="50" fill="#fff"/>)")},
        {"star", SvgEntry(kStar)},
        {"hand", SvgEntry(kHand)},
        {"logo", SvgEntry(kLogo)},
        {"particle", {{}, PaintParticle, 1}},
        {"arrow_rotate", SvgEntry(kArrowRotate)},
        {"restart", SvgEntry(kRestart)},
        {"home", SvgEntry(kHome)},
        {"gear", SvgEntry(kGear)},
        {"close", SvgEntry(kClose)},
        {"check", SvgEntry(kCheck)},
        {"play", SvgEntry(kPlay)},
        {"arrow_left", SvgEntry(kArrowLeft)},
    };
}

}  // namespace rt::sdl
