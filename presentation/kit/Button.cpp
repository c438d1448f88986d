/*
 * Builds text and icon buttons on a card face: the edge and the label or icon go on first, then
 * Pressable adds the behaviour. The returned object is the face itself, so callers find the button
 * component directly on it.
 */
#include "presentation/kit/Button.h"

#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/panels/DisabledLook.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane::kit {

namespace {

rt::GameObject* Pressable(rt::GameObject* face) {
    face->AddComponent<rt::Button>();
    face->AddComponent<DisabledLook>();  // after the themed parts: it fades what they write
    return face;
}

}  // namespace

// The edge paint is left empty, so AddEdge draws no outline for this style.
ButtonStyle PrimaryButton() { return {&Palette::accent, &Palette::accentText, {}, Theme::bodySize + 4}; }

ButtonStyle SecondaryButton() { return {&Palette::surface, &Palette::text, &Palette::surfaceEdge, Theme::bodySize}; }

rt::GameObject* MakeTextButton(rt::GameObject* parent, const std::string& name, const std::string& key,
                               rt::Vec2 position, rt::Vec2 size, const ButtonStyle& style) {
    rt::Image* face = MakeCard(parent, name, position, size, style.fill, Theme::buttonCorner);
    AddEdge(face, style.edge);
    rt::GameObject* o = face->Object();
    // The label's box is inset from the face: a height of 100 leaves 80 for the text, and the
    // width loses the padding on both sides.
    MakeLocalizedLabel(o, "Label", key, style.textSize, style.text, {0, 0},
                       {size.x - 2 * Theme::buttonPadding, size.y - 20});
    return Pressable(o);
}

rt::GameObject* MakeIconButton(rt::GameObject* parent, const std::string& name, const std::string& sprite,
                               rt::Vec2 position, float size) {
    if (size <= 0) size = Theme::iconButton;
    const ButtonStyle style = SecondaryButton();
    // A corner radius of half the side makes the square face a circle: size 100 gives radius 50,
    // with an icon 55 wide inside it.
    rt::Image* face = MakeCard(parent, name, position, {size, size}, style.fill, size / 2);
    AddEdge(face, style.edge);
    rt::GameObject* o = face->Object();
    MakeIconImage(o, sprite, {0, 0}, size * 0.55f, style.text);
    return Pressable(o);
}

}  // namespace veltrane::kit
