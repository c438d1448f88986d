/*
 * Builds the full .NET type names of the list types once for each known system library version.
 * The plain getters return the name used for writing, while the Is functions compare a name that
 * was read with both versions.
 */
#include "core/save/ListTypeNames.h"

#include <array>

namespace veltrane::savenames {

namespace {

// Order matters: the getters take entry 0, so that version is the one written.
constexpr std::array<std::string_view, 2> kSystemLibraries = {
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
    "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
};

std::string MakeListOfInt(std::string_view lib) {
    return "System.Collections.Generic.List`1[[System.Int32, " + std::string(lib) + "]]";
}

// The library appears twice, once for the integer inside the inner list and once for the inner
// list itself.
std::string MakeListOfListOfInt(std::string_view lib) {
    return "System.Collections.Generic.List`1[[" + MakeListOfInt(lib) + ", " + std::string(lib) + "]]";
}

std::string MakeArrayOfListOfInt(std::string_view lib) { return MakeListOfInt(lib) + "[]"; }

// Taking the maker as a template argument gives each maker its own static pair, built on first
// use.
template <std::string (*Make)(std::string_view)>
const std::array<std::string, 2>& Names() {
    static const std::array<std::string, 2> names = {Make(kSystemLibraries[0]), Make(kSystemLibraries[1])};
    return names;
}

template <std::string (*Make)(std::string_view)>
bool IsOneOf(std::string_view name) {
    for (const std::string& n : Names<Make>()) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

const std::string& ListOfInt() { return Names<MakeListOfInt>()[0]; }
const std::string& ListOfListOfInt() { return Names<MakeListOfListOfInt>()[0]; }
const std::string& ArrayOfListOfInt() { return Names<MakeArrayOfListOfInt>()[0]; }

bool IsListOfInt(std::string_view name) { return IsOneOf<MakeListOfInt>(name); }
bool IsListOfListOfInt(std::string_view name) { return IsOneOf<MakeListOfListOfInt>(name); }
bool IsArrayOfListOfInt(std::string_view name) { return IsOneOf<MakeArrayOfListOfInt>(name); }

}  // namespace veltrane::savenames
