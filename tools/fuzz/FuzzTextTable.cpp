// Feeds arbitrary text to the loader of the text table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/Log.h"
#include "settings/LocalizationManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    veltrane::LocalizationManager table;  // not on an object: only its table is used
    (void)table.LoadTable(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
