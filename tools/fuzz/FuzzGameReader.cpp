// Feeds arbitrary bytes to the saved-game reader. Besides crashes and sanitizer reports,
// it traps when an accepted game does not survive a second encode and decode.

#include "core/save/GameCodec.h"
#include "formats/nrbf/Reader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);

    // The generic reader with its own, wider limits.
    (void)veltrane::nrbf::ReadStream(bytes);

    const veltrane::GameDecodeResult decoded = veltrane::DecodeGame(bytes);
    if (decoded.game) {
        const veltrane::GameDecodeResult again = veltrane::DecodeGame(veltrane::EncodeGame(*decoded.game));
        if (!again.game || !(*again.game == *decoded.game)) {
            __builtin_trap();
        }
        (void)veltrane::DecodeSavedGame(bytes, 8);
    } else if (decoded.error.empty()) {
        __builtin_trap();
    }
    return 0;
}
