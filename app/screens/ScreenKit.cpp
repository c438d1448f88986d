#include "app/screens/ScreenKit.h"

#include "presentation/Theme.h"
#include "presentation/navigation/ScreenScaler.h"
#include "runtime/ui/InterfaceScaler.h"

namespace veltrane::screens {

rt::GameObject* MakeCanvas(rt::World& world) {
    rt::GameObject* canvas = world.CreateObject("Canvas");
    canvas->SetTag("Canvas");
    canvas->SetLocalPosition({Theme::surfaceWidth / 2, Theme::surfaceHeight / 2, 0});
    canvas->SetSize({Theme::surfaceWidth, Theme::surfaceHeight});
    auto* scaler = canvas->AddComponent<rt::InterfaceScaler>();
    scaler->referenceSize = {Theme::surfaceWidth, Theme::surfaceHeight};
    scaler->matchWidthOrHeight = 1;
    canvas->AddComponent<ScreenScaler>();

    rt::GameObject* bg = world.CreateObject("Background", canvas);
    bg->SetSize({Theme::surfaceWidth * 3, Theme::surfaceHeight * 2});
    auto* img = bg->AddComponent<rt::Image>(Theme::Current().background);
    img->raycastTarget = false;
    return canvas;
}

rt::Text* MakeLabel(rt::GameObject* parent, const std::string& name, const std::string& text, float size,
                    rt::Color color, rt::Vec2 position, rt::Vec2 box, bool display) {
    rt::GameObject* o = parent->GetWorld().CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetSize(box);
    auto* t = o->AddComponent<rt::Text>(text, size, color);
    t->font = display ? "display" : "body";
    t->bold = display;
    return t;
}

rt::Image* MakeCard(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size,
                    rt::Color fill, float radius, bool shadow) {
    rt::World& w = parent->GetWorld();
    if (shadow) {
        rt::GameObject* s = w.CreateObject(name + "Shadow", parent);
        s->SetLocalPosition({position.x, position.y - 8, 0});
        s->SetSize(size);
        auto* si = s->AddComponent<rt::Image>(Theme::Current().shade, "", radius);
        si->raycastTarget = false;
    }
    rt::GameObject* o = w.CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetSize(size);
    return o->AddComponent<rt::Image>(fill, "", radius);
}

ButtonStyle PrimaryButton() {
    const Palette& p = Theme::Current();
    return {p.accent, p.accentText, {0, 0, 0, 0}, Theme::bodySize + 4};
}

ButtonStyle SecondaryButton() {
    const Palette& p = Theme::Current();
    return {p.surface, p.text, p.surfaceEdge, Theme::bodySize};
}

rt::GameObject* MakeTextButton(rt::GameObject* parent, const std::string& name, const std::string& label,
                               rt::Vec2 position, rt::Vec2 size, const ButtonStyle& style) {
    rt::Image* face = MakeCard(parent, name, position, size, style.fill, Theme::buttonCorner);
    rt::GameObject* o = face->Object();
    if (style.edge.a > 0) {
        rt::GameObject* edge = o->GetWorld().CreateObject("Edge", o);
        edge->SetSize(size);
        auto* e = edge->AddComponent<rt::Image>(style.edge, "", Theme::buttonCorner);
        e->outline = 4;
        e->raycastTarget = false;
    }
    MakeLabel(o, "Label", label, style.textSize, style.text, {0, 0}, {size.x - 40, size.y - 20});
    o->AddComponent<rt::Button>();
    return o;
}

rt::GameObject* MakeIconButton(rt::GameObject* parent, const std::string& name, const std::string& sprite,
                               rt::Vec2 position, float size) {
    if (size <= 0) size = Theme::iconButton;
    const Palette& p = Theme::Current();
    rt::Image* face = MakeCard(parent, name, position, {size, size}, p.surface, size / 2);
    rt::GameObject* o = face->Object();
    rt::GameObject* icon = o->GetWorld().CreateObject("Icon", o);
    icon->SetSize({size * 0.55f, size * 0.55f});
    auto* i = icon->AddComponent<rt::Image>(p.text, sprite);
    i->raycastTarget = false;
    o->AddComponent<rt::Button>();
    return o;
}

}  // namespace veltrane::screens
