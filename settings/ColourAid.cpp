#include "settings/ColourAid.h"

#include "runtime/World.h"
#include "settings/PreferenceKeys.h"

namespace veltrane {

namespace {
struct ColourAidSwitch : SwitchSetting {
    ColourAidSwitch() : SwitchSetting(prefs::kColourAid) {}
};
}  // namespace

SwitchSetting& ColourAid::Of(rt::World& world) { return world.Local<ColourAidSwitch>(); }
void ColourAid::Load(rt::World& world) { Of(world).Load(world.Prefs()); }
void ColourAid::Set(rt::World& world, bool enabled) { Of(world).Set(world.Prefs(), enabled); }

}  // namespace veltrane
