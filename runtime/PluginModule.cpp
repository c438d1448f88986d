#include "runtime/PluginModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace rt {
namespace {

std::vector<std::filesystem::path> Candidates(const std::string& fileName) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return out;
    const std::filesystem::path dir = exe.parent_path();
    out.push_back(dir / "modules" / fileName);  // the game program, in the game's library folder
    out.push_back((dir / VELTRANE_MODULES_FROM_BIN / fileName).lexically_normal());
    // The build's own module only for programs run from inside that build: an installed game
    // never loads code from wherever it was once built.
    const std::string buildDir = VELTRANE_BUILD_DIR "/";
    if (exe.string().starts_with(buildDir)) out.push_back(std::filesystem::path(VELTRANE_BUILD_MODULES) / fileName);
    return out;
}

}  // namespace

PluginModule PluginModule::Open(const std::string& fileName, const char* entrySymbol, const std::string& what) {
    PluginModule m;
    std::string tried;
    for (const std::filesystem::path& candidate : Candidates(fileName)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            tried += std::string(tried.empty() ? "" : "; ") + (why ? why : candidate.string());
            continue;
        }
        void* entry = dlsym(handle, entrySymbol);
        if (!entry) {
            tried += std::string(tried.empty() ? "" : "; ") + candidate.string() + " has no entry " + entrySymbol;
            dlclose(handle);
            continue;
        }
        m.entry = entry;
        m.path = candidate.string();
        return m;
    }
    // Found but unusable (its libraries missing, say) reads differently from not there.
    m.error = what + " " + fileName + (tried.empty() ? " is not installed" : " could not be loaded: " + tried);
    return m;
}

}  // namespace rt
