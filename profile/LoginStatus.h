#pragma once
// Where the player stands with the account service.
#include <cstdint>

#include "runtime/EventChannel.h"

namespace veltrane {

/// The game sets only Default (at creation) and SignedIn; listeners treat FirstSignIn like
/// SignedIn and NotSignedIn like Default.
enum class LoginStatus : int32_t { Default = 0, NotSignedIn = 1, FirstSignIn = 2, SignedIn = 3, GDPRChecked = 4 };

using LoginEvent = rt::EventChannel<LoginStatus>;

inline bool IsSignedIn(LoginStatus s) { return s == LoginStatus::SignedIn || s == LoginStatus::FirstSignIn; }

}  // namespace veltrane
