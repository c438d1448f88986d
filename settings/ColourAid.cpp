/*
 * Keeps the flag in one static member for the whole process, so polling On() never touches the
 * store.
 */
#include "settings/ColourAid.h"

#include "runtime/PreferenceStore.h"
#include "settings/PreferenceKeys.h"

namespace veltrane {

void ColourAid::Load(rt::PreferenceStore& store) {
    // A stored number other than 0 counts as on.
    on = store.HasKey(prefs::kColourAid) && store.GetInt(prefs::kColourAid) != 0;
}

void ColourAid::Set(rt::PreferenceStore& store, bool enabled) {
    on = enabled;
    store.SetInt(prefs::kColourAid, enabled ? 1 : 0);
    store.Flush();
}

}  // namespace veltrane
