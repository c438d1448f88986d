#include "runtime/sdl/FilmModule.h"

#include <mutex>

#include "runtime/PluginModule.h"

namespace rt::sdl {
namespace {

struct Module {
    VeltraneNewFilmDecoderFn create = nullptr;
    std::string path;
    std::string error;
};

Module Open() {
    const rt::PluginModule p = rt::PluginModule::Open("veltrane-film.so", "VeltraneNewFilmDecoder", "the film module");
    return {reinterpret_cast<VeltraneNewFilmDecoderFn>(p.entry), p.path, p.error};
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
