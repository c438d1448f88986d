#pragma once
// The colour-blind aid: a shape for each value on the cells and the colour-safe palette of the
// values. One device setting, kept in the preference store under "colourAid" (1 on, 0 off);
// the cells poll it once per frame.
namespace rt {
class PreferenceStore;
}

namespace veltrane {

class ColourAid {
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
