#pragma once
// Whether this player has seen the instructions: a new player's first game opens them first.
#include "runtime/PreferenceStore.h"

namespace veltrane::howto {

/// Preference key (int): 1 once the instructions screen has been shown.
inline constexpr const char* kSeenKey = "howToSeen";

inline bool Seen(const rt::PreferenceStore& prefs) { return prefs.GetInt(kSeenKey, 0) != 0; }
inline void MarkSeen(rt::PreferenceStore& prefs) {
    if (!Seen(prefs)) prefs.SetInt(kSeenKey, 1);
}

}  // namespace veltrane::howto
