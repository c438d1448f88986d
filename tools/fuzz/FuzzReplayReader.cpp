// Feeds arbitrary bytes to the replay reader. Besides crashes and sanitizer reports, it traps
// when an accepted replay does not encode back to the very bytes read (one replay, one file),
// or when a refusal gives no reason.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/replay/ReplayCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const veltrane::ReplayDecodeResult decoded = veltrane::DecodeReplay(std::span<const uint8_t>(data, size));
    if (decoded.replay) {
        const std::vector<uint8_t> again = veltrane::EncodeReplay(*decoded.replay);
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
    } else if (decoded.error.empty()) {
        __builtin_trap();
    }
    return 0;
}
