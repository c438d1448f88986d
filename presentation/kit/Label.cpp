#include "presentation/kit/Label.h"

#include "runtime/World.h"
#include "settings/LocalizationManager.h"
#include "settings/LocalizedText.h"

namespace veltrane::kit {

rt::Text* MakeLabel(rt::GameObject* parent, const std::string& name, const std::string& text, float size,
                    const Paint& color, rt::Vec2 position, rt::Vec2 box, bool display) {
    rt::GameObject* o = parent->GetWorld().CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetSize(box);
    auto* t = o->AddComponent<rt::Text>(text, size);
    ApplyPaint(t, color);
    // The display flag picks both font and weight: display text is bold, body text is not.
    t->font = display ? "display" : "body";
    t->bold = display;
    return t;
}

rt::Text* MakeLocalizedLabel(rt::GameObject* parent, const std::string& name, const std::string& key, float size,
                             const Paint& color, rt::Vec2 position, rt::Vec2 box, bool display,
                             std::vector<std::string> args) {
    // Filled at once too, so that the text is right before its first frame.
    rt::Text* t = MakeLabel(parent, name, FormatText(Localize(parent->GetWorld(), key), args), size, color, position,
                            box, display);
    t->Object()->AddComponent<LocalizedText>(key, std::move(args));
    return t;
}

rt::Image* MakeIconImage(rt::GameObject* parent, const std::string& sprite, rt::Vec2 position, float size,
                         const Paint& paint) {
    rt::GameObject* icon = parent->GetWorld().CreateObject("Icon", parent);
    icon->SetLocalPosition({position.x, position.y, 0});
    icon->SetSize({size, size});
    // The colour given here is a placeholder that ApplyPaint replaces below.
    auto* image = icon->AddComponent<rt::Image>(rt::Color{}, sprite);
    image->raycastTarget = false;
    ApplyPaint(image, paint);
    return image;
}

}  // namespace veltrane::kit
