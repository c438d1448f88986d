#include "presentation/kit/Card.h"

#include "runtime/World.h"

namespace veltrane::kit {

rt::Image* MakeBox(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size, const Paint& fill,
                   float radius) {
    rt::GameObject* o = parent->GetWorld().CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetSize(size);
    auto* image = o->AddComponent<rt::Image>(rt::Color{}, "", radius);
    ApplyPaint(image, fill);
    return image;
}

void AddShadow(rt::Image* box) {
    box->shadowColor = Theme::Current(box->GetWorld()).shade;
    box->shadowDrop = kShadowDrop;
    // The shadow belongs to the box, so it slides, hides and goes with it.
    auto* themed = box->Object()->GetComponent<ThemedImage>();
    if (!themed) themed = box->Object()->AddComponent<ThemedImage>(nullptr);
    themed->shadowRole = &Palette::shade;
}

void AddEdge(rt::Image* box, const Paint& edge) {
    if (!edge.Visible()) return;
    rt::GameObject* face = box->Object();
    rt::GameObject* o = face->GetWorld().CreateObject("Edge", face);
    // Size and corner radius are copied once, so resizing the face later does not resize its edge.
    o->SetSize(face->Size());
    auto* e = o->AddComponent<rt::Image>(rt::Color{}, "", box->cornerRadius);
    e->outline = 4;
    // The edge spans the whole face, so it must not take presses meant for the face.
    e->raycastTarget = false;
    ApplyPaint(e, edge);
}

rt::Image* MakeCard(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size,
                    const Paint& fill, float radius) {
    rt::Image* card = MakeBox(parent, name, position, size, fill, radius);
    AddShadow(card);
    return card;
}

}  // namespace veltrane::kit
