#pragma once
// The first screen: creates the managers that live for the whole run, signs the player in
// and opens the main menu.
#include "runtime/Component.h"
#include "runtime/World.h"

namespace veltrane::screens {

inline constexpr const char* kStartScreen = "Start";

void BuildStartScreen(rt::World& world);

/// The start-up steps, one after the other; a later sign-in screen slots in here.
class StartFlow : public rt::Component {
public:
    const char* nextScreen = "MainMenu";

protected:
    void Start() override;
};

}  // namespace veltrane::screens
