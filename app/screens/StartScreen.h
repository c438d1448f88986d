#pragma once
// The first screen: creates the managers that live for the whole run, signs the player in
// and opens the main menu.
#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/World.h"

namespace veltrane::screens {

inline constexpr const char* kStartScreen = "Start";

void BuildStartScreen(rt::World& world);

/// The start-up steps, one after the other; a later sign-in screen slots in here.
class StartFlow : public rt::Component {
public:
    const char* nextScreen = "MainMenu";

    /// Longest wait for the text table, in seconds.
    float textTableWait = 5;

protected:
    void Start() override;

private:
    rt::Task Run();
};

}  // namespace veltrane::screens
