#pragma once
// The cascade preview: while a piece is held over a place it fits, the merges it would set
// off and the points it would score are marked on the board. One device setting, off until
// the player turns it on, kept in the preference store under "cascadePreview" (1 on, 0 off).
namespace rt {
class PreferenceStore;
}

namespace veltrane {

class CascadePreview {
public:
    static bool On() { return on; }
    /// Reads the stored flag (off when none is stored).
    static void Load(rt::PreferenceStore& store);
    /// Sets the flag and stores it at once.
    static void Set(rt::PreferenceStore& store, bool enabled);

private:
    static inline bool on = false;
};

}  // namespace veltrane
