#pragma once
// Whether this player has seen the instructions: a new player's first game opens them first.
#include "runtime/PreferenceStore.h"

namespace veltrane::howto {

/// Preference key (int): 1 once the instructions screen has been shown.
inline constexpr const char* kSeenKey = "howToSeen";

inline bool Seen(const rt::PreferenceStore& prefs) { return prefs.GetInt(kSeenKey, 0) != 0; }
/// Written through at once: a game killed right after the instructions must not show them again.
inline void MarkSeen(rt::PreferenceStore& prefs) {
    if (Seen(prefs)) return;
    prefs.SetInt(kSeenKey, 1);
    prefs.Flush();
}

}  // namespace veltrane::howto
