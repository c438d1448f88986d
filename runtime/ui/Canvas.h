#pragma once
// The drawing mode of an interface surface. On top of everything (Overlay), the surface is
// drawn over what the camera shows — the pictures of videos playing under it — with only its
// backdrop beneath them. Through the camera (Camera), the surface is one plane among what the
// camera draws: video pictures take their place in the tree's order, between the controls.
#include <cstdint>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"

namespace rt {

enum class RenderMode : int32_t { Overlay = 0, Camera = 1 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::Overlay;
    bool AddLook(LookHash& hash, LookReach& reach) const override;
    ComponentKind Kind() const override { return ComponentKind::Canvas; }
    /// Drawn before the camera's pictures in Overlay mode (the screen's background); may be none.
    Ref<GameObject> backdrop;
};

}  // namespace rt
