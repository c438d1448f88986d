#pragma once
// Opens the film module on the first call and hands out its decoders. The module is looked
// for next to the game and in the installed library folder relative to it; a program run from
// inside the build folder also finds the build's module.
#include <memory>
#include <string>

#include "runtime/sdl/FilmDecoder.h"

namespace rt::sdl {

/// A new decoder from the module; null, with `error` saying why, when the module is missing
/// or refuses. The module stays loaded for the rest of the run.
std::unique_ptr<FilmDecoder> NewFilmDecoder(std::string& error);

}  // namespace rt::sdl
