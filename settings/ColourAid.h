#pragma once
// The colour-blind aid: a shape for each value on the cells and the colour-safe palette of the
// values. One device setting, kept in the preference store under "colourAid" (1 on, 0 off);
// the cells follow its changes.
#include "settings/SwitchSetting.h"

namespace rt {
class World;
}

namespace veltrane {

class ColourAid {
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
