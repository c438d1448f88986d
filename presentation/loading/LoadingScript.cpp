#include "presentation/loading/LoadingScript.h"

#include <string>

#include "runtime/World.h"

namespace veltrane {

void LoadingScript::Awake() {
    piece = Object()->Child(0);
    if (auto* p = piece.Get())
        if (auto* label = p->Child(0)) text = label->GetComponent<rt::Text>();
}

void LoadingScript::Update() {
    if (!(speed > 0)) return;   // a zero speed would make the progress undefined
    GetWorld().RequestFrame();  // runs on its own clock while shown
    t += DeltaTime() / speed;
    if (t >= 1) {
        t = 0;
        return;
    }
    const int k = static_cast<int>(9 * t);
    if (auto* p = piece.Get()) {
        if (slideMode == SlideMode::Step)
            p->SetLocalPosition({50.0f * k - 200.0f, 0, 0});
        else
            p->SetLocalPosition({rt::Lerp(-200.0f, 200.0f, t), 0, 0});
    }
    if (auto* label = text.Get()) label->text = std::to_string(k + 1);
}

}  // namespace veltrane
