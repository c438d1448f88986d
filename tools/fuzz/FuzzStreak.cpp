// Feeds arbitrary text to the reader of the daily streak record. Besides crashes and
// sanitizer reports, it traps when an accepted record does not read back whole from its own
// writing, or a refusal gives no reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/stats/DailyStreak.h"
#include "runtime/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto first = veltrane::DailyStreak::FromJson(text, error);
    if (!first) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = first->ToJson();
    const auto again = veltrane::DailyStreak::FromJson(written, error);
    if (!again || !(*again == *first) || again->ToJson() != written) __builtin_trap();
    return 0;
}
