/*
 * Builds the shared pieces of a screen as object trees: each helper creates a child under its
 * parent, sizes and places it, then hands its image or text to ApplyPaint. That sets the colour at
 * once and, for a palette role, adds a component that carries the role onward. The larger helpers
 * stack on the smaller: both buttons start from MakeCard, and localized labels from MakeLabel. A
 * Paint without a role leaves just its fixed colour behind.
 */
#include "app/screens/ScreenKit.h"

#include "presentation/navigation/ScreenScaler.h"
#include "presentation/theme/SetTextColor.h"
#include "presentation/theme/ThemedText.h"
#include "runtime/ui/InterfaceScaler.h"
#include "settings/LocalizationManager.h"
#include "settings/LocalizedText.h"

namespace veltrane::screens {

rt::GameObject* MakeCanvas(rt::World& world) {
    rt::GameObject* canvas = world.CreateObject("Canvas");
    canvas->SetTag("Canvas");
    // The canvas sits at half the surface size, so children are placed from the screen's centre:
    // {0, 0} is the middle, not a corner.
    canvas->SetLocalPosition({Theme::surfaceWidth / 2, Theme::surfaceHeight / 2, 0});
    canvas->SetSize({Theme::surfaceWidth, Theme::surfaceHeight});
    auto* scaler = canvas->AddComponent<rt::InterfaceScaler>();
    scaler->referenceSize = {Theme::surfaceWidth, Theme::surfaceHeight};
    scaler->matchWidthOrHeight = 1;
    canvas->AddComponent<ScreenScaler>();

    // Created before anything a screen adds, so it is the canvas's first child. It takes no
    // pointer hits despite reaching far past the surface.
    rt::GameObject* bg = world.CreateObject("Background", canvas);
    bg->SetSize({Theme::surfaceWidth * 3, Theme::surfaceHeight * 2});
    auto* img = bg->AddComponent<rt::Image>();
    img->raycastTarget = false;
    ApplyPaint(img, &Palette::background);
    return canvas;
}

// The component goes on the image's own object, and each call with a role adds one, so paint an
// image once.
void ApplyPaint(rt::Image* image, const Paint& paint) {
    image->color = paint.Now();
    if (paint.role) image->Object()->AddComponent<ThemedImage>(paint.role);
}

void ApplyPaint(rt::Text* text, const Paint& paint) {
    text->color = paint.Now();
    // SetTextColor takes no role, so it can stand for Palette::text alone; another role has to be
    // passed along to ThemedText.
    if (paint.role == &Palette::text) {
        text->Object()->AddComponent<SetTextColor>();
    } else if (paint.role) {
        text->Object()->AddComponent<ThemedText>(paint.role);
    }
}

rt::Text* MakeLabel(rt::GameObject* parent, const std::string& name, const std::string& text, float size,
                    const Paint& color, rt::Vec2 position, rt::Vec2 box, bool display) {
    rt::GameObject* o = parent->GetWorld().CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetSize(box);
    auto* t = o->AddComponent<rt::Text>(text, size);
    ApplyPaint(t, color);
    t->font = display ? "display" : "body";
    t->bold = display;
    return t;
}

rt::Text* MakeLocalizedLabel(rt::GameObject* parent, const std::string& name, const std::string& key, float size,
                             const Paint& color, rt::Vec2 position, rt::Vec2 box, bool display,
                             std::vector<std::string> args) {
    // Filled at once too, so that the text is right before its first frame.
    rt::Text* t = MakeLabel(parent, name, FormatText(Localize(key), args), size, color, position, box, display);
    // The arguments are moved here, after FormatText has used them for the first text; moving them
    // earlier would leave the placeholders nothing to show.
    t->Object()->AddComponent<LocalizedText>(key, std::move(args));
    return t;
}

rt::Image* MakeCard(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size,
                    const Paint& fill, float radius, bool shadow) {
    rt::World& w = parent->GetWorld();
    // The shadow is a sibling of the card, not its child, and is made first. Hiding or moving the
    // returned image's object therefore leaves the shadow behind; put both under one parent when
    // they must go together.
    if (shadow) {
        rt::GameObject* s = w.CreateObject(name + "Shadow", parent);
        s->SetLocalPosition({position.x, position.y - 8, 0});
        s->SetSize(size);
        auto* si = s->AddComponent<rt::Image>(rt::Color{}, "", radius);
        si->raycastTarget = false;
        ApplyPaint(si, &Palette::shade);
    }
    rt::GameObject* o = w.CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetSize(size);
    auto* image = o->AddComponent<rt::Image>(rt::Color{}, "", radius);
    ApplyPaint(image, fill);
    return image;
}

// The empty edge is a Paint with no role and zero alpha, so Visible() is false and MakeTextButton
// adds no outline.
ButtonStyle PrimaryButton() { return {&Palette::accent, &Palette::accentText, {}, Theme::bodySize + 4}; }

ButtonStyle SecondaryButton() { return {&Palette::surface, &Palette::text, &Palette::surfaceEdge, Theme::bodySize}; }

rt::GameObject* MakeTextButton(rt::GameObject* parent, const std::string& name, const std::string& key,
                               rt::Vec2 position, rt::Vec2 size, const ButtonStyle& style) {
    rt::Image* face = MakeCard(parent, name, position, size, style.fill, Theme::buttonCorner);
    rt::GameObject* o = face->Object();
    if (style.edge.Visible()) {
        // The outline is a child of the face with the same size and corner, so it follows the
        // button; it ignores the pointer so that the face keeps the hits.
        rt::GameObject* edge = o->GetWorld().CreateObject("Edge", o);
        edge->SetSize(size);
        auto* e = edge->AddComponent<rt::Image>(rt::Color{}, "", Theme::buttonCorner);
        e->outline = 4;
        e->raycastTarget = false;
        ApplyPaint(e, style.edge);
    }
    MakeLocalizedLabel(o, "Label", key, style.textSize, style.text, {0, 0},
                       {size.x - 2 * Theme::buttonPadding, size.y - 20});
    o->AddComponent<rt::Button>();
    return o;
}

rt::GameObject* MakeIconButton(rt::GameObject* parent, const std::string& name, const std::string& sprite,
                               rt::Vec2 position, float size) {
    // Zero, the declared default, or a negative size selects the theme's size. This must come
    // first, since the face, its radius and the icon are derived from it: a size of 100 gives a
    // radius of 50, a full circle, and an icon of 55.
    if (size <= 0) size = Theme::iconButton;
    rt::Image* face = MakeCard(parent, name, position, {size, size}, &Palette::surface, size / 2);
    rt::GameObject* o = face->Object();
    rt::GameObject* icon = o->GetWorld().CreateObject("Icon", o);
    icon->SetSize({size * 0.55f, size * 0.55f});
    auto* i = icon->AddComponent<rt::Image>(rt::Color{}, sprite);
    i->raycastTarget = false;
    ApplyPaint(i, &Palette::text);
    o->AddComponent<rt::Button>();
    return o;
}

}  // namespace veltrane::screens
