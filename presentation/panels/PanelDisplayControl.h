#pragma once
// A panel that slides in on one axis whenever it is enabled and slides out before it is
// destroyed. Coordinates are the window's local coordinates.
#include <memory>

#include "presentation/panels/PanelDirection.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/Tween.h"

namespace veltrane {

class PanelDisplayControl : public rt::Component {
public:
    static constexpr float slideTime = 0.5f;

    /// The object that moves; the panel itself when not set.
    rt::Ref<rt::GameObject> myWindow;
    /// Resting coordinate on the entry axis.
    float settlePoint = 0;
    /// Distance of the off-screen start and end points.
    float restPoint = 1500;
    PanelDirection enterFrom = PanelDirection::Bottom;
    PanelDirection exitTo = PanelDirection::Bottom;

    /// Slides out to `exitTo`, then destroys the panel.
    void Hide();
    /// Destroys the panel (the object carrying this component) at once.
    void DestroyIt();

protected:
    void OnEnable() override;

private:
    rt::GameObject* Window() const;
    /// Starts a slide on one axis, replacing the slide running (other tweens of the window stay).
    rt::Tween& Slide(PanelDirection axis, float to);
    std::weak_ptr<rt::Tween> slide;
};

}  // namespace veltrane
