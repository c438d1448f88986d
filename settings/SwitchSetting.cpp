#include "settings/SwitchSetting.h"

#include "runtime/PreferenceStore.h"

namespace veltrane {

void SwitchSetting::Load(rt::PreferenceStore& store) { Take(store.HasKey(key) && store.GetInt(key) != 0); }

void SwitchSetting::Set(rt::PreferenceStore& store, bool enabled) {
    store.SetInt(key, enabled ? 1 : 0);
    store.Flush();
    Take(enabled);
}

void SwitchSetting::Take(bool value) {
    if (value == on) return;
    on = value;
    changed.Raise(on);
}

}  // namespace veltrane
