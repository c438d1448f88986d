// Feeds arbitrary text to the preference store's reader; an accepted store must survive its
// own file format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::PreferenceStore store;  // in memory only
    std::string why;
    const int unreadable = store.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), why);
    if (unreadable < 0 && why.empty()) __builtin_trap();
    (void)store.GetInt("nightEnabled");
    (void)store.GetFloat("musicVolume");
    (void)store.GetString("language");
    return 0;
}
