#pragma once
// Switches of a developer's run (set from the command line): the test controls of the
// rotation count appear only with them on.
namespace veltrane::debug {

/// Shows the developers' test controls (e.g. --debug).
inline bool& ControlsEnabled() {
    static bool enabled = false;
    return enabled;
}

}  // namespace veltrane::debug
