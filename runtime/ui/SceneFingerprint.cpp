/*
 * Feeds the active object tree, depth first from the world's roots, into one running hash: matrix,
 * size, look and child count of each object. HashLook does the component part for both
 * SceneFingerprint and LookOf. A drawn property has to be hashed there, or a change to it alone
 * leaves the fingerprint the same and the frame counts as unchanged.
 */
#include "runtime/ui/SceneFingerprint.h"

#include <cstring>
#include <string>

#include "runtime/Platform.h"
#include "runtime/VideoPlayer.h"
#include "runtime/World.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollList.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/TextInput.h"

namespace rt {
namespace {

// FNV-1a over the bytes of the values: quick, and good enough to tell frames apart.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float v) { Bytes(&v, sizeof v); }
    void Int(uint64_t v) { Bytes(&v, sizeof v); }
    void Str(const std::string& s) {
        // The length goes first so that neighbouring strings cannot run together: "ab", "c" and
        // "a", "bc" hash differently.
        Int(s.size());
        Bytes(s.data(), s.size());
    }
    // Hashes the raw bytes, so Color must stay free of padding and pointers.
    void Col(Color c) { Bytes(&c, sizeof c); }
};

/// Hashes the drawn components; false when there is none.
bool HashLook(const GameObject& o, Hasher& h) {
    bool any = false;
    for (const auto& c : o.Components()) {
        if (!c->IsAlive() || !c->Enabled()) continue;
        const Component* p = c.get();
        // Each branch starts with its own number, so different kinds with equal values stay apart.
        // The first match wins: a class derived from Image would be hashed as an Image, without
        // its own fields.
        if (const auto* img = dynamic_cast<const Image*>(p)) {
            h.Int(1), h.Col(img->color), h.Str(img->ActiveSprite()), h.Float(img->cornerRadius), h.Float(img->outline);
            h.Col(img->shadowColor), h.Float(img->shadowDrop);
        } else if (const auto* text = dynamic_cast<const Text*>(p)) {
            h.Int(2), h.Col(text->color), h.Str(text->text), h.Float(text->size), h.Str(text->font);
            // Bold is bit 0, fitWidth bit 1, and the alignment starts at bit 2: bold, fitted and
            // Right give 1 + 2 + 8 = 11.
            h.Int((text->bold ? 1u : 0u) | (text->fitWidth ? 2u : 0u) |
                  (static_cast<unsigned>(text->ShownAlignment()) << 2));
        } else if (const auto* slider = dynamic_cast<const Slider*>(p)) {
            h.Int(3), h.Float(slider->Normalized()), h.Int(slider->RunsFromRight() ? 1 : 0);
        } else if (const auto* input = dynamic_cast<const TextInput*>(p)) {
            h.Int(4), h.Str(input->text), h.Str(input->placeholder), h.Int(input->Focused() ? 1 : 0);
        } else if (const auto* list = dynamic_cast<const ScrollList*>(p)) {
            h.Int(5), h.Col(list->color);
        } else if (const auto* video = dynamic_cast<const VideoPlayer*>(p)) {
            // The picture shown changes with every new frame the player hands out.
            const IVideoPlayback* playback = video->Playback();
            const VideoFrame* frame = playback ? playback->CurrentFrame() : nullptr;
            h.Int(6), h.Int(frame ? frame->serial : 0);
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(p)) {
            // How the canvas draws orders everything under it; its box stands for the whole.
            h.Int(7), h.Int(static_cast<uint64_t>(canvas->renderMode));
        } else {
            // Skips `any`, so an object with only undrawn components still counts as drawing
            // nothing.
            continue;
        }
        any = true;
    }
    return any;
}

void HashObject(const GameObject* o, Hasher& h) {
    // An inactive object drops out with its whole subtree, though its parent's child count still
    // includes it.
    if (!o->IsAlive() || !o->ActiveInHierarchy()) return;
    const Affine m = o->LocalMatrix();
    h.Float(m.a), h.Float(m.b), h.Float(m.c), h.Float(m.d), h.Float(m.tx), h.Float(m.ty);
    h.Float(o->Size().x), h.Float(o->Size().y);
    HashLook(*o, h);
    // Records the tree's shape; without it a child and a following sibling with the same values
    // would hash alike.
    h.Int(o->ChildCount());
    for (size_t i = 0; i < o->ChildCount(); ++i) HashObject(o->Child(i), h);
}

}  // namespace

uint64_t SceneFingerprint(const World& world) {
    Hasher h;
    for (const auto& root : world.Roots()) HashObject(root.get(), h);
    return h.h;
}

uint64_t LookOf(const GameObject& object) {
    Hasher h;
    // Setting the lowest bit keeps a real look from ever being 0, the value reserved for drawing
    // nothing.
    return HashLook(object, h) ? h.h | 1 : 0;
}

}  // namespace rt
