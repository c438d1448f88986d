#pragma once
// One way to guard a condition the code relies on but outside input or a half-built screen
// may break: when it fails, one error line names the function, the source file and line, and
// the function returns a safe value instead of going on.
//
//   RT_CHECK(panel && canvas, "no message panel or no canvas");   // in a void function
//   RT_CHECK(tmpl, "no template", nullptr);                       // returning nullptr
#include <string_view>

namespace rt::detail {

/// Logs "<function>: <what> (<file>:<line>)" as an error line.
void CheckFailed(std::string_view function, std::string_view what, std::string_view file, int line);

}  // namespace rt::detail

#define RT_CHECK(condition, what, ...)                                       \
    do {                                                                     \
        if (!(condition)) {                                                  \
            ::rt::detail::CheckFailed(__func__, (what), __FILE__, __LINE__); \
            return __VA_ARGS__;                                              \
        }                                                                    \
    } while (false)
