// Feeds arbitrary text to the reader of the player's record. Besides crashes and sanitizer
// reports, it traps when an accepted record does not read back whole from its own writing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "profile/User.h"
#include "runtime/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const veltrane::UserParseResult first = veltrane::User::FromJson(text);
    if (!first.user) {
        if (first.error.empty()) __builtin_trap();
        return 0;
    }
    const veltrane::UserParseResult again = veltrane::User::FromJson(first.user->ToJson());
    if (!again.user || !again.lost.empty() || again.user->ToJson() != first.user->ToJson()) __builtin_trap();
    return 0;
}
