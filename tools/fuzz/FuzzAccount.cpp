// Feeds arbitrary text to the reader of the local account file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/cloud/LocalCloudBackend.h"
#include "runtime/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto account = veltrane::cloud::LocalCloudBackend::ParseAccount(
        std::string_view(reinterpret_cast<const char*>(data), size), why);
    // A refusal has to give a reason: no account together with an empty reason traps, which the
    // fuzzer reports as a crash. An accepted account is not examined further.
    if (!account && why.empty()) __builtin_trap();
    return 0;
}
