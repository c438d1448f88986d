#include "runtime/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/VideoPlayer.h"
#include "runtime/World.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CaretBlink.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollList.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/TextInput.h"

namespace rt::sdl {
namespace {

constexpr Color kSliderDefault{72, 118, 214, 255};
Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }

// True for mirrored and half-turned maps as well; callers that need an upright picture also test
// the signs of a and d.
bool AxisAligned(const Affine& m) { return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f; }

// Rounds to the nearest step: 255 at a factor of 0.3 gives 76.5, stored as 77.
Color WithAlpha(Color c, float factor) {
    c.a = static_cast<uint8_t>(std::lround(std::clamp(c.a * factor, 0.0f, 255.0f)));
    return c;
}

/// The pixels local x0..x1, y0..y1 placed by m may touch.
SDL_Rect BoundsInPixels(const Affine& m, float lx0, float ly0, float lx1, float ly1) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 4; ++i) {
        // The two low bits of i pick the corner, so 0 to 3 go through all four; with rotation any
        // of them can be the outermost.
        const Vec2 p = m.Apply({i & 1 ? lx1 : lx0, i & 2 ? ly1 : ly0});
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Rounds outwards: an extent from 10.2 to 19.5 becomes x = 10 with width 10, covering every
    // pixel it touches.
    const int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    return {ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy};
}

SDL_Rect BoundsInPixels(const Affine& m, Vec2 size) {
    return BoundsInPixels(m, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2);
}

bool IsSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    // If SDL cannot describe the renderer it counts as not software, and the general drawing path
    // is used.
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : painter(renderer),
      shapes(renderer),
      sprites(renderer),
      files(renderer),
      texts(renderer, fonts),
      videos(renderer) {
    // Drawing straight into pixels and repainting parts of the frame are turned on for the
    // software renderer alone.
    shortcuts = IsSoftware(renderer);
    partial = shortcuts;
}

// Compares with clipRect, so the answer belongs to the object being drawn and its current clip.
// Bounds of a rotated box are those of its upright surrounding rectangle, which can pass a box
// that is just outside but does not reject one that shows.
bool SceneRenderer::Visible(const Affine& m, float x0, float y0, float x1, float y1) const {
    // A pixel of slack for rounding and soft rims.
    SDL_Rect b = BoundsInPixels(m, x0, y0, x1, y1);
    b = {b.x - 1, b.y - 1, b.w + 2, b.h + 2};
    return SDL_HasIntersection(&b, &clipRect);
}

uint64_t SceneRenderer::TimedStateHash(double now) {
    const TextInput* field = TextInput::FocusedInput();
    if (!field) return 0;
    return CaretBlink::Shown(now - field->TypedAt()) ? 0x9e3779b97f4a7c15ull : 0x7f4a7c159e3779b9ull;
}

std::optional<double> SceneRenderer::NextTimedChange(double now) {
    const TextInput* field = TextInput::FocusedInput();
    if (!field) return std::nullopt;
    const auto next = CaretBlink::NextChange(now - field->TypedAt());
    if (!next) return std::nullopt;
    return field->TypedAt() + *next;
}

// Drops the textures tied to a screen's texts and picture files; shapes, sprites and videos are
// kept.
void SceneRenderer::ForgetScreen() {
    texts.Clear();
    files.Clear();
}

// Empties all the texture caches; they fill again as drawing asks for them. The damage is
// invalidated with them, so that the next frame is not worked out from the picture drawn before.
void SceneRenderer::ResetTextures() {
    damage.Invalidate();
    shapes.Clear();
    sprites.Clear();
    files.Clear();
    texts.Clear();
    videos.Clear();
}

bool SceneRenderer::Draw(const World& world, const SurfaceLayout& layout, const Colors& colors) {
    ownWalk.Take(world);
    return Draw(world, ownWalk, layout, colors);
}

bool SceneRenderer::Draw(const World& world, const SceneWalk& walked, const SurfaceLayout& layout,
                         const Colors& colors) {
    SDL_Renderer* r = painter.Renderer();
    stats = {};
    regions.clear();
    painter.ResetStats();
    now = world.Time();
    const PixelRect s = layout.SurfacePixels();
    const SDL_Rect surface{s.x, s.y, s.w, s.h};
    if (partial) {
        if (files.AnyChanged()) damage.Invalidate();
        const auto& rects = damage.Update(walked, layout.UnitsToPixels(), surface, TimedStateHash(now));
        stats.redrawnShare = damage.LastShare();
        if (rects.empty()) {
            stats.whole = false;
            return false;
        }
        const bool whole = rects.size() == 1 && SDL_RectEquals(&rects[0], &surface);
        if (!whole) {
            stats.whole = false;
            regions = rects;
            for (const SDL_Rect& region : rects) DrawRegion(world, layout, region, colors.background);
            EndFrame();
            return true;
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    // Opaque fills without blending: the software renderer would blend every pixel otherwise.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    const bool bars = s.x > 0 || s.y > 0 || s.w < layout.PixelWidth() || s.h < layout.PixelHeight();
    const Color first = bars ? colors.bars : colors.background;
    SDL_SetRenderDrawColor(r, first.r, first.g, first.b, 255);
    SDL_RenderClear(r);
    if (bars) {
        SDL_SetRenderDrawColor(r, colors.background.r, colors.background.g, colors.background.b, 255);
        SDL_RenderFillRect(r, &surface);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    painter.Queued();

    painter.SetClip(&surface);
    const Affine toPixels = layout.UnitsToPixels();
    const World::TreeWalk walk(world);
    visited = 0;
    for (const auto& root : world.Roots()) DrawObject(root.get(), toPixels, surface);
    painter.SetClip(nullptr);
    EndFrame();
    return true;
}

void SceneRenderer::DrawRegion(const World& world, const SurfaceLayout& layout, const SDL_Rect& region,
                               Color background) {
    SDL_Renderer* r = painter.Renderer();
    const Affine toPixels = layout.UnitsToPixels();
    drawnRegion = region;
    probing = true;
    visited = 0;
    coveredBy = -1;
    for (const auto& root : world.Roots()) DrawObject(root.get(), toPixels, region);
    probing = false;
    visited = 0;
    painter.SetClip(&region);
    if (coveredBy < 0) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
        SDL_RenderFillRect(r, &region);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        painter.Queued();
    }
    for (const auto& root : world.Roots()) DrawObject(root.get(), toPixels, region);
    coveredBy = -1;
    painter.SetClip(nullptr);
}

bool SceneRenderer::CoversRegion(const Image& img, const Affine& m, Vec2 size) const {
    if (img.color.a != 255 || img.outline > 0 || !img.ActiveSprite().empty() || !AxisAligned(m)) return false;
    // Inside a clipping list the box covers the list's part at most: only whole regions count.
    if (!SDL_RectEquals(&clipRect, &drawnRegion)) return false;
    // The corners cut in by their radius; a pixel more for rounding.
    const float unit = std::min(m.ScaleX(), m.ScaleY());
    const int inset =
        static_cast<int>(std::ceil(std::clamp(img.cornerRadius, 0.0f, std::min(size.x, size.y) / 2) * unit)) + 1;
    const SDL_Rect b = BoundsInPixels(m, size);
    const SDL_Rect& r = drawnRegion;
    return r.x >= b.x + inset && r.y >= b.y + inset && r.x + r.w <= b.x + b.w - inset && r.y + r.h <= b.y + b.h - inset;
}

// Called once per drawn frame, after all its regions, so a texture used in any one of them was
// asked for within the same frame.
void SceneRenderer::EndFrame() {
    texts.EndFrame();
    shapes.EndFrame();
    files.EndFrame();
    videos.EndFrame();
    stats.drawCalls = painter.DrawCalls();
}

void SceneRenderer::DrawObject(GameObject* o, const Affine& parentToPixels, const SDL_Rect& clip) {
    if (!o->IsAlive() || !o->ActiveInHierarchy()) return;
    const int place = visited++;
    clipRect = clip;
    const Affine m = parentToPixels * o->LocalMatrix();
    const Vec2 size = o->Size();

    // Sliders and text fields take the look of an Image / Text beside them.
    const Image* image = nullptr;
    const Text* text = nullptr;
    const Slider* slider = nullptr;
    const TextInput* input = nullptr;
    const ScrollList* list = nullptr;
    const VideoPlayer* video = nullptr;
    const Canvas* canvas = nullptr;
    for (const auto& c : o->Components()) {
        if (!c->IsAlive()) continue;
        const Component* p = c.get();
        // The component says what it is: no cast chain in a frame.
        switch (p->Kind()) {
            case ComponentKind::VideoPlayer:
                if (!video) video = static_cast<const VideoPlayer*>(p);
                break;
            case ComponentKind::Canvas:
                if (!canvas) canvas = static_cast<const Canvas*>(p);
                break;
            case ComponentKind::Image:
                if (!image) image = static_cast<const Image*>(p);
                break;
            case ComponentKind::Text:
                if (!text) text = static_cast<const Text*>(p);
                break;
            case ComponentKind::Slider:
                if (!slider) slider = static_cast<const Slider*>(p);
                break;
            case ComponentKind::TextInput:
                if (!input) input = static_cast<const TextInput*>(p);
                break;
            case ComponentKind::ScrollList:
                if (!list) list = static_cast<const ScrollList*>(p);
                break;
            case ComponentKind::Other: break;
        }
    }
    if (probing) {
        if (image && image->Enabled() && !slider && CoversRegion(*image, m, size)) coveredBy = place;
    } else if (place >= coveredBy) {
        ++stats.objects;
        DrawComponents(o, m, size, clip, image, text, slider, input, list, video);
    }

    if (!o->ChildCount()) return;
    if (list && list->Enabled()) {
        SDL_Rect inner;
        const SDL_Rect box = BoundsInPixels(m, size);
        if (!SDL_IntersectRect(&clip, &box, &inner)) return;
        painter.SetClip(&inner);
        DrawChildren(o, m, inner);
        painter.SetClip(&clip);
    } else if (canvas && canvas->Enabled() && canvas->renderMode == RenderMode::Overlay) {
        // The backdrop, then what the camera shows (the video pictures), then the controls.
        GameObject* backdrop = canvas->backdrop.Get();
        if (backdrop && backdrop->Parent() == o) DrawObject(backdrop, m, clip);
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (o->Child(i) != backdrop) DrawVideosOf(o->Child(i), m, clip);
        ++videosDrawnAhead;
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (o->Child(i) != backdrop) DrawObject(o->Child(i), m, clip);
        --videosDrawnAhead;
    } else {
        DrawChildren(o, m, clip);
    }
}

void SceneRenderer::DrawComponents(GameObject* o, const Affine& m, Vec2 size, const SDL_Rect& clip, const Image* image,
                                   const Text* text, const Slider* slider, const TextInput* input,
                                   const ScrollList* list, const VideoPlayer* video) {
    for (const auto& c : o->Components()) {
        if (!c->IsAlive() || !c->Enabled()) continue;
        Component* p = c.get();
        if (p == image) {
            if (!slider) DrawImage(*image, m, size);
        } else if (p == text) {
            if (!input) {
                TextStyle style{FontLibrary::StyleOf(text->font, text->bold), text->size, text->color,
                                text->ShownAlignment(), text->fitWidth};
                if (style.color.a && text->clipToBox) {
                    SDL_Rect inner;
                    const SDL_Rect box = BoundsInPixels(m, size);
                    if (SDL_IntersectRect(&clip, &box, &inner)) {
                        painter.SetClip(&inner);
                        DrawText(m, size.x, text->text, style);
                        painter.SetClip(&clip);
                    }
                } else if (style.color.a) {
                    DrawText(m, size.x, text->text, style);
                }
            }
        } else if (p == slider) {
            DrawSlider(*slider, image, m, size);
        } else if (p == input) {
            DrawTextInput(*input, text, m, size);
        } else if (p == list) {
            if (list->color.a) DrawBox(m, size.x, size.y, 0, 0, list->color);
        } else if (p == video) {
            if (!videosDrawnAhead) DrawVideo(*video, m, size);
        }
    }
}

void SceneRenderer::DrawChildren(GameObject* o, const Affine& m, const SDL_Rect& clip) {
    for (size_t i = 0; i < o->ChildCount(); ++i) DrawObject(o->Child(i), m, clip);
}

void SceneRenderer::DrawVideosOf(GameObject* o, const Affine& parentToPixels, const SDL_Rect& clip) {
    if (probing || !o->IsAlive() || !o->ActiveInHierarchy()) return;
    const Affine m = parentToPixels * o->LocalMatrix();
    for (const auto& c : o->Components()) {
        if (c->Kind() != ComponentKind::VideoPlayer || !c->IsAlive() || !c->Enabled()) continue;
        clipRect = clip;
        DrawVideo(*static_cast<const VideoPlayer*>(c.get()), m, o->Size());
        break;
    }
    for (size_t i = 0; i < o->ChildCount(); ++i) DrawVideosOf(o->Child(i), m, clip);
}

void SceneRenderer::DrawVideo(const VideoPlayer& player, const Affine& m, Vec2 size) {
    const IVideoPlayback* playback = player.Playback();
    const VideoFrame* frame = playback ? playback->CurrentFrame() : nullptr;
    // Nothing is drawn until the playback has a frame, so what lies behind shows through.
    if (!frame || !Visible(m, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2)) return;
    SDL_Texture* tex = videos.Get(playback, *frame);
    if (!tex) return;
    const float sx = m.ScaleX(), sy = m.ScaleY();
    const float aspect = static_cast<float>(frame->width) / static_cast<float>(std::max(frame->height, 1));
    float w = size.x, h = size.y;
    // Compared in pixels, as the two scales may differ. At equal scales a 200 by 100 box with a
    // 16:9 frame is too wide (200 against 177.8), so the picture becomes 177.8 by 100 and is
    // centred.
    if (size.x * sx > aspect * size.y * sy)
        w = size.y * sy * aspect / std::max(sx, 1e-6f);
    else
        h = size.x * sx / (aspect * std::max(sy, 1e-6f));
    const Color white{255, 255, 255, 255};
    // Upright means a > 0 and d < 0, since local y points up and pixel y down.
    if (AxisAligned(m) && m.a > 0 && m.d < 0) {
        // Upright: a plain copy, which every renderer takes from a YUV texture.
        painter.Copy(tex, nullptr, BoundsInPixels(m, {w, h}), white);
    } else {
        painter.Quad(tex, m, -w / 2, -h / 2, w / 2, h / 2, {}, white);
    }
}

// Tries a picture file, then a named sprite, and falls back to a plain rounded box when neither
// gives a texture, so a missing picture still shows its shape and colour.
void SceneRenderer::DrawImage(const Image& img, const Affine& m, Vec2 size) {
    if (img.color.a == 0) return;
    const std::string& sprite = img.ActiveSprite();
    // Added to the lower edge of the visibility test; otherwise a shadow could vanish while its
    // face is just above the clip.
    const float below = img.shadowColor.a ? img.shadowDrop : 0;  // the shadow's reach
    if (!Visible(m, -size.x / 2, -size.y / 2 - below, size.x / 2, size.y / 2)) return;
    if (FileSprites::IsFileSprite(sprite)) {
        if (const FileSprites::Picture* pic = files.Get(sprite)) {
            // Letterboxed: the whole picture, as large as fits, centred in the box.
            const float sx = m.ScaleX(), sy = m.ScaleY();
            const float aspect = static_cast<float>(pic->width) / static_cast<float>(std::max(pic->height, 1));
            float w = size.x, h = size.y;
            if (size.x * sx > aspect * size.y * sy)
                w = size.y * sy * aspect / std::max(sx, 1e-6f);
            else
                h = size.x * sx / (aspect * std::max(sy, 1e-6f));
            painter.Quad(pic->texture, m, -w / 2, -h / 2, w / 2, h / 2, {}, img.color);
            return;
        }
    } else if (!sprite.empty()) {
        // Asks for the sprite at its size in pixels on screen, so the same sprite in a larger box
        // is a separate request.
        if (SDL_Texture* tex = sprites.Get(sprite, size.x * m.ScaleX(), size.y * m.ScaleY())) {
            painter.Quad(tex, m, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2, {}, img.color);
            return;
        }
    }
    // An outline gets no shadow, as it would be seen through the open middle.
    if (img.shadowColor.a && img.outline <= 0) {
        // A face that fades (a disabled button, a panel going) takes its shadow with it.
        Color shadow = img.shadowColor;
        // A shadow of alpha 80 under a face of alpha 128 becomes 80 * 128 / 255 = 40.
        shadow.a = static_cast<uint8_t>(shadow.a * img.color.a / 255);
        DrawBox(m * Translate(0, -img.shadowDrop), size.x, size.y, img.cornerRadius, 0, shadow);
    }
    DrawBox(m, size.x, size.y, img.cornerRadius, img.outline, img.color);
}

// Draws a filled box, or with outline > 0 a ring, centred on m's origin; sizes are in local units.
// The cheapest way that fits is taken: direct pixels, then a plain quad, then nine slices of a
// corner texture.
void SceneRenderer::DrawBox(const Affine& m, float w, float h, float radius, float outline, Color c) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    // The smaller scale is used where the two differ, since one corner texture serves both
    // directions. A box scaled to almost nothing is dropped here, before anything divides by unit.
    const float unit = std::min(m.ScaleX(), m.ScaleY());  // pixels per local unit
    if (unit <= 1e-6f) return;
    if (!Visible(m, -w / 2, -h / 2, w / 2, h / 2)) return;
    // Limited to half the shorter side, so any large radius gives a pill or a circle.
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    outline = std::clamp(outline, 0.0f, std::min(w, h) / 2);
    // When this returns true the box is done; otherwise the general path below draws it.
    if (shortcuts && softwareBoxes.Draw(m, w, h, radius, outline, c, clipRect)) return;
    if (outline > 0) {
        // The corner texture must hold the full thickness of the ring, so a radius smaller than
        // the outline is raised to it. The line itself is kept at least one pixel thick.
        const float r = std::max(radius, outline);
        const ShapeCache::Corner k = shapes.Get(r * unit, std::max(outline * unit, 1.0f));
        if (k.texture) painter.NineSlice(k.texture, m, w, h, r, k.cornerUv, false, c);
        return;
    }
    // Below half a pixel rounding would not show, so an unrotated box needs no texture.
    if (radius * unit < 0.5f && AxisAligned(m)) {
        painter.Quad(nullptr, m, -w / 2, -h / 2, w / 2, h / 2, {}, c);
        return;
    }
    // Rotated square corners still go through a one-pixel corner, for a smooth edge.
    const float r = std::max(radius, 1.0f / unit);
    const ShapeCache::Corner k = shapes.Get(r * unit);
    if (k.texture) painter.NineSlice(k.texture, m, w, h, r, k.cornerUv, true, c);
}

float SceneRenderer::DrawText(const Affine& m, float boxW, std::string_view text, const TextStyle& style) {
    const float sx = m.ScaleX(), sy = m.ScaleY();
    if (text.empty() || sx < 1e-4f || sy < 1e-4f || style.size <= 0) return 0;
    const int align = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Right ? 2 : 1;
    const float nominal = style.size * sy;  // pixel size asked for
    const float boxPx = boxW * sx;
    int bucket = TextCache::BucketPixelSize(nominal);
    const TextTexture* t = &texts.Get(style.font, bucket, text, 0, align);
    float pixelSize = nominal;
    if (t->width > 0 && boxPx > 1) {
        const float shown = t->width * nominal / static_cast<float>(bucket);
        if (shown > boxPx) {
            if (style.fitWidth) {
                pixelSize = nominal * boxPx / shown;
                bucket = TextCache::BucketPixelSize(pixelSize);
                t = &texts.Get(style.font, bucket, text, 0, align);
                // The rounded size may come out a little wider: scale to the box exactly.
                if (t->width > 0) pixelSize = std::min(pixelSize, bucket * boxPx / static_cast<float>(t->width));
            } else {
                const int wrap = static_cast<int>(boxPx * static_cast<float>(bucket) / nominal);
                t = &texts.Get(style.font, bucket, text, std::max(wrap, 1), align);
            }
        }
    }
    if (!t->texture) return 0;
    const float k = pixelSize / static_cast<float>(bucket);
    const float lw = t->width * k / sx, lh = t->height * k / sy;
    const float x0 = align == 0 ? -boxW / 2 : align == 2 ? boxW / 2 - lw : -lw / 2;
    const float y0 = -lh / 2;
    if (!Visible(m, x0, y0, x0 + lw, y0 + lh)) return lw;
    if (AxisAligned(m) && m.a > 0 && m.d < 0 && std::fabs(k - 1) < 0.02f) {
        // Unrotated at its rendered size: snap to whole pixels for crisp glyphs.
        const Vec2 p = m.Apply({x0, y0 + lh});
        const float px = std::round(p.x), py = std::round(p.y);
        if (shortcuts && direct.Ok() && !t->coverage.empty()) {
            painter.BeforeDirect();
            direct.CopyTinted({t->coverage.data(), t->width, t->height, t->width}, static_cast<int>(px),
                              static_cast<int>(py), style.color, painter.Clip());
        } else {
            painter.Quad(t->texture, Affine{}, px, py + t->height, px + t->width, py, {}, style.color);
        }
    } else {
        painter.Quad(t->texture, m, x0, y0, x0 + lw, y0 + lh, {}, style.color);
    }
    return lw;
}

// Built from five boxes, back to front: the faint track, the filled part, the knob's shadow, its
// white disc and its coloured ring.
void SceneRenderer::DrawSlider(const Slider& slider, const Image* img, const Affine& m, Vec2 size) {
    const Color c = img ? img->color : kSliderDefault;
    const float w = size.x, h = size.y;
    const float trackH = h * 0.32f;
    const float knob = h * 0.9f;
    const float t = Clamp01(slider.Normalized());
    const float side = slider.RunsFromRight() ? -1.0f : 1.0f;  // the end the value grows towards
    DrawBox(m, w, trackH, trackH / 2, 0, WithAlpha(c, 0.3f));
    // Not narrower than the track is high, so at value 0 the filled part is still a round dot.
    const float fillW = std::max(trackH, t * w);
    // Fixed to the starting end: with a width of 200 and a filled part of 50 its centre is at -75,
    // or at 75 when the slider runs from the right.
    DrawBox(m * Translate(side * (-w / 2 + fillW / 2), 0), fillW, trackH, trackH / 2, 0, c);
    // Keeps the knob inside the box. At a height of 30 the knob is 27 wide, so in a box 200 wide
    // its centre stays between -86.5 and 86.5.
    const float kx = side * std::clamp(-w / 2 + t * w, -w / 2 + knob / 2, w / 2 - knob / 2);
    const Affine km = m * Translate(kx, 0);
    DrawBox(km * Translate(0, -knob * 0.04f), knob, knob, knob / 2, 0, Color{0, 0, 0, 40});  // soft shadow
    DrawBox(km, knob, knob, knob / 2, 0, Color{255, 255, 255, 255});
    DrawBox(km, knob, knob, knob / 2, std::max(knob * 0.08f, 1.0f), c);
}

void SceneRenderer::DrawTextInput(const TextInput& input, const Text* styleFrom, const Affine& m, Vec2 size) {
    TextStyle style;
    style.align = TextAlign::Left;
    style.size = size.y * 0.45f;
    style.color = {40, 36, 34, 255};
    if (styleFrom) {
        style = {FontLibrary::StyleOf(styleFrom->font, styleFrom->bold), styleFrom->size, styleFrom->color,
                 styleFrom->alignment, true};
    }
    style.align = ShownAlignment(style.align, input.Object());
    const float pad = size.y * 0.22f;
    const float innerW = std::max(size.x - 2 * pad, 1.0f);
    const size_t caret = input.Caret();
    const std::string shownText = input.text.substr(0, caret) + input.composition + input.text.substr(caret);
    const bool empty = shownText.empty();
    TextStyle shown = style;
    if (empty) shown.color = WithAlpha(style.color, 0.45f);
    const float drawn =
        DrawText(m, innerW, empty ? std::string_view(input.placeholder) : std::string_view(shownText), shown);
    if (!input.Focused()) return;
    // The caret sits after the text before it (and the composition); the composition is
    // underlined. Widths are measured at one size and scaled to the drawn line.
    const int bucket = TextCache::BucketPixelSize(std::max(style.size, 8.0f));
    auto measure = [&](const std::string& t) {
        return t.empty() ? 0.0f : static_cast<float>(texts.Get(style.font, bucket, t, 0, 0).width);
    };
    const float full = measure(shownText);
    const float k = full > 0 ? drawn / full : 0;
    const float before = measure(input.text.substr(0, caret)) * k;
    const float upTo = measure(input.text.substr(0, caret) + input.composition) * k;
    const float left = style.align == TextAlign::Left    ? -innerW / 2
                       : style.align == TextAlign::Right ? innerW / 2 - (empty ? 0 : drawn)
                                                         : -(empty ? 0 : drawn) / 2;
    const float lineW = std::max(style.size * 0.05f, 1.5f / std::max(m.ScaleX(), 1e-4f));
    if (!input.composition.empty())
        DrawBox(m * Translate(left + (before + upTo) / 2, -style.size * 0.62f), upTo - before, lineW, 0, 0,
                style.color);
    if (!CaretBlink::Shown(now - input.TypedAt())) return;
    const float caretW = std::max(style.size * 0.07f, 2.0f / std::max(m.ScaleX(), 1e-4f));
    DrawBox(m * Translate(left + upTo + caretW, 0), caretW, style.size * 1.1f, caretW / 2, 0, style.color);
}

}  // namespace rt::sdl
