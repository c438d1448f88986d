#pragma once
// The world's announcements of the device settings. Each is raised only by its owner (the
// settings holder for the look and the volumes, the localization manager for the language) and
// followed through its subscribe-only face, so a change reaches every follower in the frame it
// is made and no follower asks again frame after frame.
#include <string>

#include "runtime/OwnedChannel.h"
#include "settings/VolumeItem.h"

namespace rt {
class World;
}

namespace veltrane {

class SettingsChannels {
public:
    static SettingsChannels& Of(rt::World& world);

    /// The night look turned on (true) or off.
    rt::ChannelFace<bool>& Night() { return night.Face(); }
    /// A language made current, by its name.
    rt::ChannelFace<const std::string&>& Language() { return language.Face(); }
    /// A new value of one of the two volumes.
    rt::ChannelFace<float>& Volume(VolumeItem item) { return VolumeOf(item).Face(); }

private:
    friend class SettingsHolder;
    friend class LocalizationManager;
    rt::OwnedChannel<float>& VolumeOf(VolumeItem item) { return item == VolumeItem::Music ? music : sound; }

    rt::OwnedChannel<bool> night;
    rt::OwnedChannel<const std::string&> language;
    rt::OwnedChannel<float> music;
    rt::OwnedChannel<float> sound;
};

}  // namespace veltrane
