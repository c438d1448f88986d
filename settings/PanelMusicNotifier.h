#pragma once
// On a panel of the game screen: tells the music controller when the panel opens or closes,
// so the music can follow whether the game panel is still the topmost one.
#include "runtime/Component.h"
#include "settings/MusicController.h"

namespace veltrane {

class PanelMusicNotifier : public rt::Component {
protected:
    void OnEnable() override { Notify(GetWorld()); }
    void OnDisable() override { Notify(GetWorld()); }

private:
    static void Notify(rt::World& world) {
        if (MusicController* music = MusicController::Instance(world).Get()) music->PanelDeployedClosed();
    }
};

}  // namespace veltrane
