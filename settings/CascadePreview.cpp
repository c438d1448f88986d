#include "settings/CascadePreview.h"

#include "runtime/World.h"
#include "settings/PreferenceKeys.h"

namespace veltrane {

namespace {
struct CascadePreviewSwitch : SwitchSetting {
    CascadePreviewSwitch() : SwitchSetting(prefs::kCascadePreview) {}
};
}  // namespace

SwitchSetting& CascadePreview::Of(rt::World& world) { return world.Local<CascadePreviewSwitch>(); }
void CascadePreview::Load(rt::World& world) { Of(world).Load(world.Prefs()); }
void CascadePreview::Set(rt::World& world, bool enabled) { Of(world).Set(world.Prefs(), enabled); }

}  // namespace veltrane
