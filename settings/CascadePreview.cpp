/*
 * Copies one on/off flag between the preference store and a static member that On() reads, so a
 * change shows before it is written.
 */
#include "settings/CascadePreview.h"

#include "runtime/PreferenceStore.h"
#include "settings/PreferenceKeys.h"

namespace veltrane {

void CascadePreview::Load(rt::PreferenceStore& store) {
    on = store.HasKey(prefs::kCascadePreview) && store.GetInt(prefs::kCascadePreview) != 0;
}

void CascadePreview::Set(rt::PreferenceStore& store, bool enabled) {
    on = enabled;
    store.SetInt(prefs::kCascadePreview, enabled ? 1 : 0);
    store.Flush();
}

}  // namespace veltrane
