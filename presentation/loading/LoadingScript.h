#pragma once
// The loading indicator: a numbered piece that sweeps from left to right, counting 1 to 9
// on each sweep.
#include "presentation/loading/SlideMode.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class LoadingScript : public rt::Component {
public:
    /// Seconds per sweep.
    float speed = 2;
    /// Progress of the sweep, 0 to 1.
    float t = 0;
    /// The first child, and the text of that child's first child.
    rt::Ref<rt::GameObject> piece;
    rt::Ref<rt::Text> text;
    SlideMode slideMode = SlideMode::Step;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace veltrane
