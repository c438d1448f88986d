#pragma once
// The cascade preview: while a piece is held over a place it fits, the merges it would set
// off and the points it would score are marked on the board. One device setting, off until
// the player turns it on, kept in the preference store under "cascadePreview" (1 on, 0 off).
#include "settings/SwitchSetting.h"

namespace rt {
class World;
}

namespace veltrane {

class CascadePreview {
public:
    /// This world's switch.
    static SwitchSetting& Of(rt::World& world);
    static bool On(rt::World& world) { return Of(world).On(); }
    /// Reads the stored flag (off when none is stored).
    static void Load(rt::World& world);
    /// Sets the flag and stores it at once.
    static void Set(rt::World& world, bool enabled);
};

}  // namespace veltrane
