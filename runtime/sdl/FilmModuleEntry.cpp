// The film module's entry point, the only symbol it exports.
#include "runtime/sdl/FilmDecoder.h"
#include "runtime/sdl/VideoDecoder.h"

extern "C" __attribute__((visibility("default"))) rt::sdl::FilmDecoder* VeltraneNewFilmDecoder(int interfaceVersion) {
    if (interfaceVersion != rt::sdl::FilmDecoder::kInterfaceVersion) return nullptr;
    return new (std::nothrow) rt::sdl::VideoDecoder();
}
