// Feeds arbitrary text to the simulator's script reader: an error or a script whose every
// number is in its range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Log.h"
#include "tools/sim/SimScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto r = veltrane::sim::ParseSimScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!r.script) {
        if (r.error.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& m : r.script->moves) {
        if (m.deck < 0 || m.deck > 2 || m.rotation < 0 || m.rotation > 3) __builtin_trap();
        if (m.x < -veltrane::sim::kMaxMoveOffset || m.x > veltrane::sim::kMaxMoveOffset) __builtin_trap();
    }
    return 0;
}
