#pragma once
// Draws the world's object tree onto an SDL renderer: parents before children, children in
// order, inactive objects (and what is under them) skipped. Each object's components draw in
// their order, in the object's layout box placed by its world matrix:
//   Image       its sprite stretched over the box, or a box with rounded corners (filled, or an
//               outline of `outline` units), in its colour; a sprite "file:<path>" is that PNG
//               fitted into the box keeping its shape, centred (FileSprites)
//   Text        one line (or lines split at line breaks) aligned in the box, centred vertically;
//               fitWidth shrinks it to the box width, otherwise long text wraps at the box width
//               clipToBox cuts off what reaches outside the box
//   Slider      a rounded track across the box, the part up to the value filled, and a round
//               knob; its colour is the Image's on the same object (that Image is not drawn as
//               a box), else a default blue
//   TextInput   the box is the object's Image; the text (or the placeholder, faded) is set in
//               the style of a Text on the same object (that Text is not drawn on its own),
//               else in the body face at 45% of the box height; a blinking caret when focused
//   ScrollList  its colour as a box, and its children clipped to its box
//   VideoPlayer the picture due now, as large as fits in the box keeping its shape, centred;
//               under a Canvas drawn on top of everything (RenderMode::Overlay) the pictures
//               come first, right after the canvas's backdrop, and its controls over them
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/Math.h"
#include "runtime/sdl/DamageTracker.h"
#include "runtime/sdl/FileSprites.h"
#include "runtime/sdl/FontLibrary.h"
#include "runtime/sdl/Painter.h"
#include "runtime/sdl/ShapeCache.h"
#include "runtime/sdl/SoftwareBoxes.h"
#include "runtime/sdl/SpriteAtlas.h"
#include "runtime/sdl/SurfaceLayout.h"
#include "runtime/sdl/TextCache.h"
#include "runtime/sdl/VideoTextures.h"
#include "runtime/ui/SceneFingerprint.h"
#include "runtime/ui/Text.h"

namespace rt {
class World;
class GameObject;
class Image;
class Slider;
class TextInput;
class VideoPlayer;
class ScrollList;
}  // namespace rt

namespace rt::sdl {

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts);

    struct Colors {
        Color bars{24, 22, 28, 255};
        Color background{250, 243, 228, 255};
    };
    /// Clears the target, fills the surface and draws every object. Does not present.
    /// With partial redraws on, only the regions that changed since the last Draw are drawn
    /// again; returns false when nothing changed (nothing was drawn).
    bool Draw(const World& world, const SurfaceLayout& layout, const Colors& colors);
    /// The same with this frame's walk of the world, taken already (for its fingerprint).
    bool Draw(const World& world, const SceneWalk& walked, const SurfaceLayout& layout, const Colors& colors);
    /// Redraws only what changed: for a target that keeps its pixels between frames (SDL's
    /// software renderer, an off-screen surface). On by default on the software renderer.
    void SetPartialRedraw(bool on) {
        partial = on;
        damage.Invalidate();
    }
    bool PartialRedraw() const { return partial; }
    /// The next Draw draws everything (the window was exposed or resized).
    void Invalidate() { damage.Invalidate(); }
    /// Drops every texture (after the render device was reset).
    void ResetTextures();
    /// Drops what belongs to the screen that went: its texts and pictures (the corner shapes
    /// and sprites, shared by every screen, stay).
    void ForgetScreen();
    /// What the picture shows beyond the scene's fingerprint that changes with time alone
    /// (the caret of a focused text field blinks), as a hash at world time `now`.
    static uint64_t TimedStateHash(double now);
    /// World time of the next such change; none when nothing blinks.
    static std::optional<double> NextTimedChange(double now);

    struct Stats {
        int objects = 0;
        int drawCalls = 0;
        float redrawnShare = 1;  ///< of the surface
        bool whole = true;       ///< drawn whole (the bars beside the surface too)
    };
    const Stats& LastFrame() const { return stats; }
    /// The pixel rectangles the last Draw redrew when it redrew part of the picture (empty
    /// when it drew it whole or drew nothing): all a window that keeps its pixels needs sent.
    const std::vector<SDL_Rect>& LastRegions() const { return regions; }
    /// Boxes as whole-pixel fills and copies rather than triangles (SoftwareBoxes): on by
    /// default on the software renderer, where triangles are slow. Off, the software renderer
    /// draws as the GPU does, for comparing the two.
    void SetSoftwareShortcuts(bool on) { shortcuts = on; }
    bool SoftwareShortcuts() const { return shortcuts; }
    /// The software renderer's target surface, so boxes go straight into its pixels (the
    /// surface must outlive the renderer's use of it); null: through the renderer.
    void SetTarget(SDL_Surface* surface) {
        softwareBoxes.SetTarget(surface);
        direct = PixelTarget(surface);
        texts.KeepCoverage(direct.Ok());
    }
    TextCache& Texts() { return texts; }
    SpriteAtlas& Sprites() { return sprites; }
    FileSprites& Files() { return files; }
    VideoTextures& Videos() { return videos; }

private:
    struct TextStyle {
        FontStyle font = FontStyle::Body;
        float size = 44;
        Color color{0, 0, 0, 255};
        TextAlign align = TextAlign::Center;
        bool fitWidth = true;
    };
    void DrawObject(GameObject* o, const Affine& parentToPixels, const SDL_Rect& clip);
    void DrawComponents(GameObject* o, const Affine& m, Vec2 size, const SDL_Rect& clip, const Image* image,
                        const Text* text, const Slider* slider, const TextInput* input, const ScrollList* list,
                        const VideoPlayer* video);
    void DrawChildren(GameObject* o, const Affine& m, const SDL_Rect& clip);
    void DrawVideo(const VideoPlayer& player, const Affine& m, Vec2 size);
    /// The video pictures of a subtree (for a canvas drawn on top of everything).
    void DrawVideosOf(GameObject* o, const Affine& parentToPixels, const SDL_Rect& clip);
    void DrawImage(const Image& img, const Affine& m, Vec2 size);
    void DrawBox(const Affine& m, float w, float h, float radius, float outline, Color c);
    /// Whether local x0..x1, y0..y1 placed by m reaches into the current clip.
    bool Visible(const Affine& m, float x0, float y0, float x1, float y1) const;
    /// Returns the drawn width in local units.
    float DrawText(const Affine& m, float boxW, std::string_view text, const TextStyle& style);
    void DrawSlider(const Slider& slider, const Image* img, const Affine& m, Vec2 size);
    void DrawTextInput(const TextInput& input, const Text* styleFrom, const Affine& m, Vec2 size);

    void EndFrame();
    void DrawRegion(const World& world, const SurfaceLayout& layout, const SDL_Rect& region, Color background);

    Painter painter;
    DamageTracker damage;
    SceneWalk ownWalk;  // of a Draw not handed one
    bool partial = false;
    ShapeCache shapes;
    SoftwareBoxes softwareBoxes{painter, shapes};
    bool shortcuts = false;
    PixelTarget direct;   // the software renderer's pixels, for texts copied at their size
    SDL_Rect clipRect{};  // of the object being drawn
    SpriteAtlas sprites;
    FileSprites files;
    TextCache texts;
    VideoTextures videos;
    /// Inside an overlay canvas, whose video pictures were drawn before its controls.
    int videosDrawnAhead = 0;
    /// Redrawing a region: a first walk only finds the last object whose opaque box covers
    /// all of it (nothing drawn before that object shows); the drawing walk then starts there.
    bool probing = false;
    int visited = 0;     // objects met in drawing order, in this walk of the region
    int coveredBy = -1;  // the last covering object's place in that order; -1 none
    SDL_Rect drawnRegion{};
    /// Whether the object's Image draws an opaque box over all of the region being redrawn.
    bool CoversRegion(const Image& img, const Affine& m, Vec2 size) const;
    Stats stats;
    std::vector<SDL_Rect> regions;
    double now = 0;  // world time, for the caret
};

}  // namespace rt::sdl
