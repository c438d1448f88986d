#include "settings/SettingsChannels.h"

#include "runtime/World.h"

namespace veltrane {

SettingsChannels& SettingsChannels::Of(rt::World& world) { return world.Local<SettingsChannels>(); }

}  // namespace veltrane
