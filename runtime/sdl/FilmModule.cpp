#include "runtime/sdl/FilmModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace rt::sdl {
namespace {

constexpr const char* kModuleName = "veltrane-film.so";

struct Module {
    VeltraneNewFilmDecoderFn create = nullptr;
    std::string path;
    std::string error;
};

std::vector<std::filesystem::path> Candidates() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return out;
    const std::filesystem::path dir = exe.parent_path();
    out.push_back(dir / kModuleName);
    out.push_back((dir / VELTRANE_FILM_MODULE_FROM_BIN / kModuleName).lexically_normal());
    // The build's own module only for programs run from inside that build: an installed game
    // never loads code from wherever it was once built.
    const std::string buildDir = VELTRANE_BUILD_DIR "/";
    if (exe.string().starts_with(buildDir)) out.emplace_back(VELTRANE_FILM_MODULE_BUILD);
    return out;
}

Module Open() {
    Module m;
    std::string tried;
    for (const std::filesystem::path& candidate : Candidates()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            tried += std::string(tried.empty() ? "" : "; ") + (why ? why : candidate.string());
            continue;
        }
        auto create = reinterpret_cast<VeltraneNewFilmDecoderFn>(dlsym(handle, "VeltraneNewFilmDecoder"));
        if (!create) {
            tried += std::string(tried.empty() ? "" : "; ") + candidate.string() + " has no decoder entry";
            dlclose(handle);
            continue;
        }
        m.create = create;
        m.path = candidate.string();
        return m;
    }
    // Found but unusable (FFmpeg's libraries missing, say) reads differently from not there.
    m.error = std::string("the film module ") + kModuleName +
              (tried.empty() ? " is not installed" : " could not be loaded: " + tried);
    return m;
}

const Module& TheModule() {
    static std::once_flag once;
    static Module module;
    std::call_once(once, [] { module = Open(); });
    return module;
}

}  // namespace

std::unique_ptr<FilmDecoder> NewFilmDecoder(std::string& error) {
    const Module& m = TheModule();
    if (!m.create) {
        error = m.error;
        return nullptr;
    }
    std::unique_ptr<FilmDecoder> decoder(m.create(FilmDecoder::kInterfaceVersion));
    if (!decoder) error = "the film module " + m.path + " is from another build";
    return decoder;
}

}  // namespace rt::sdl
