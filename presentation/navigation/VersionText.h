#pragma once
// A label that shows the app's version.
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class VersionText : public rt::Component {
protected:
    void Awake() override {
        if (auto* t = Object()->GetComponent<rt::Text>()) t->text = GetWorld().Device().appVersion;
    }
};

}  // namespace veltrane
