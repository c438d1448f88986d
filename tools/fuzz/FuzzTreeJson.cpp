// Feeds arbitrary text to what a JSON text written to the tree goes through: the bounded
// parse and the tree's own rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/cloud/TreeJson.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto value = rt::ParseJson<nlohmann::json>(std::string_view(reinterpret_cast<const char*>(data), size),
                                                     {veltrane::cloud::kMaxJsonTextBytes, 64}, why);
    if (!value) return 0;
    nlohmann::json normalized;
    (void)veltrane::cloud::NormalizeTree(*value, normalized, why);
    return 0;
}
