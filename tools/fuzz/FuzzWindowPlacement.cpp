// Feeds arbitrary text to the reader of the remembered window placement.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Log.h"
#include "runtime/WindowPlacement.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> problems;
    const rt::WindowPlacement p =
        rt::WindowPlacement::Parse(std::string_view(reinterpret_cast<const char*>(data), size), problems);
    (void)p.ToJson();
    return 0;
}
