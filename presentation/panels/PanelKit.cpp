/*
 * Assembles panel parts as small object trees in the parent's world. A coloured part first takes
 * its colour from the current theme and then gets a component that keeps its role, so the first
 * frame is already right. Rounded parts share one pattern: a filled box, with an outline child of
 * the same size laid over it. Callers get the outer object, or the text for a label, and attach
 * their own actions.
 */
#include "presentation/panels/PanelKit.h"
#include "presentation/panels/DisabledLook.h"
#include "runtime/ui/BackKeyTarget.h"

#include "presentation/theme/SetTextColor.h"
#include "presentation/theme/ThemedImage.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "settings/LocalizedText.h"

namespace veltrane::panelkit {

namespace {

// A role is a pointer to a Palette member, so the one argument serves twice: it reads the colour
// now and tells ThemedImage which colour to use later. An empty sprite leaves a plain box with the
// given corner radius.
rt::Image* ThemedBox(rt::GameObject* o, ThemedImage::Role role, const std::string& sprite = {}, float radius = 0) {
    auto* image = o->AddComponent<rt::Image>(Theme::Current().*role, sprite, radius);
    o->AddComponent<ThemedImage>(role);
    return image;
}

}  // namespace

rt::GameObject* MakeModalRoot(rt::GameObject& root) {
    // Bigger than the surface on both axes, so the dimming and the touch blocking still reach the
    // borders when the view shows more than the design surface.
    root.SetSize({Theme::surfaceWidth * 3, Theme::surfaceHeight * 2});
    ThemedBox(&root, &Palette::dim);
    root.AddComponent<rt::BackKeyTarget>();  // the panel sets its close action
    return &root;
}

rt::GameObject* MakeCard(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size) {
    rt::World& w = parent->GetWorld();
    rt::GameObject* card = w.CreateObject(name, parent);
    card->SetLocalPosition({position.x, position.y, 0});
    card->SetSize(size);
    ThemedBox(card, &Palette::surface, {}, Theme::panelCorner);
    rt::GameObject* edge = w.CreateObject("Edge", card);
    edge->SetSize(size);
    rt::Image* e = ThemedBox(edge, &Palette::surfaceEdge, {}, Theme::panelCorner);
    e->outline = 4;
    // The outline covers the whole card, so it must let touches through to what lies beneath it.
    e->raycastTarget = false;
    return card;
}

rt::Text* MakeLocalizedLabel(rt::GameObject* parent, const std::string& name, const std::string& key, rt::Vec2 position,
                             rt::Vec2 box, float size, bool display) {
    rt::GameObject* o = parent->GetWorld().CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetSize(box);
    // The text starts empty because the words come from LocalizedText by key; a string written
    // here would not be the localized one.
    auto* text = o->AddComponent<rt::Text>("", size, Theme::Current().text);
    text->font = display ? "display" : "body";
    text->bold = display;
    o->AddComponent<LocalizedText>(key);
    o->AddComponent<SetTextColor>();
    return text;
}

rt::GameObject* MakeTextButton(rt::GameObject* parent, const std::string& name, const std::string& key,
                               rt::Vec2 position, rt::Vec2 size, bool accent) {
    rt::World& w = parent->GetWorld();
    rt::GameObject* o = w.CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetSize(size);
    ThemedBox(o, accent ? &Palette::accent : &Palette::surface, {}, Theme::buttonCorner);
    // An accent button stands out by its fill, so only the surface-coloured one gets an outline.
    if (!accent) {
        rt::GameObject* edge = w.CreateObject("Edge", o);
        edge->SetSize(size);
        rt::Image* e = ThemedBox(edge, &Palette::surfaceEdge, {}, Theme::buttonCorner);
        e->outline = 4;
        e->raycastTarget = false;
    }
    rt::GameObject* label = w.CreateObject("Label", o);
    // Leaves 20 units free at each side and 10 above and below: a 420 by 100 button has a 380 by
    // 80 label.
    label->SetSize({size.x - 40, size.y - 20});
    auto* text = label->AddComponent<rt::Text>("", Theme::bodySize, Theme::Current().text);
    text->font = "display";
    text->bold = true;
    label->AddComponent<LocalizedText>(key);
    if (accent) {
        text->color = Theme::Current().accentText;
    } else {
        label->AddComponent<SetTextColor>();
    }
    o->AddComponent<rt::Button>();
    o->AddComponent<DisabledLook>();  // after the themed parts: it fades what they write
    return o;
}

rt::GameObject* MakeIconButton(rt::GameObject* parent, const std::string& name, const std::string& sprite,
                               rt::Vec2 position, float size) {
    rt::World& w = parent->GetWorld();
    rt::GameObject* o = w.CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetSize({size, size});
    // Half the side as corner radius turns the square into a circle: size 120 gives radius 60.
    ThemedBox(o, &Palette::surface, {}, size / 2);
    rt::GameObject* edge = w.CreateObject("Edge", o);
    edge->SetSize({size, size});
    rt::Image* e = ThemedBox(edge, &Palette::surfaceEdge, {}, size / 2);
    e->outline = 4;
    e->raycastTarget = false;
    rt::GameObject* icon = w.CreateObject("Icon", o);
    icon->SetSize({size * 0.55f, size * 0.55f});
    auto* i = icon->AddComponent<rt::Image>(Theme::Current().text, sprite);
    // The icon lies over the button's face and must not take the press meant for it.
    i->raycastTarget = false;
    icon->AddComponent<ThemedImage>(&Palette::text);
    o->AddComponent<rt::Button>();
    return o;
}

}  // namespace veltrane::panelkit
