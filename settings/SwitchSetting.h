#pragma once
// A device switch kept in the preference store under its key (1 on, 0 off), one per world.
// Its owner announces each change to the components that follow it; none of them asks again.
#include "runtime/OwnedChannel.h"

namespace rt {
class PreferenceStore;
}

namespace veltrane {

class SwitchSetting {
public:
    explicit SwitchSetting(const char* prefKey) : key(prefKey) {}

    bool On() const { return on; }
    /// Reads the stored flag (off when none is stored); announces it when it differs.
    void Load(rt::PreferenceStore& store);
    /// Sets the flag, stores it at once and announces a change.
    void Set(rt::PreferenceStore& store, bool enabled);
    /// Raised with the new value when the flag changes.
    rt::ChannelFace<bool>& Changed() { return changed.Face(); }

private:
    void Take(bool value);

    const char* key;
    bool on = false;
    rt::OwnedChannel<bool> changed;
};

}  // namespace veltrane
