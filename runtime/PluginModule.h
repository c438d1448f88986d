#pragma once
// The game's plug-in modules: code with heavy libraries behind it (the film decoder, the
// network client) that the game opens with dlopen the first time it is needed, so the game
// starts and idles without mapping those libraries. A module is looked for in the modules
// folder beside the program, in the game's modules folder relative to an installed program,
// and, for programs run from inside the build folder (the tests), in the build's.
#include <string>

namespace rt {

struct PluginModule {
    void* entry = nullptr;  ///< the entry symbol; null when the module could not be opened
    std::string path;       ///< the file it came from
    std::string error;      ///< why not, when entry is null

    /// Opens the module file `fileName` ("veltrane-film.so") and looks up `entrySymbol` in it.
    /// `what` names the module in the error ("the film module"). Once opened, a module stays
    /// loaded for the rest of the run.
    static PluginModule Open(const std::string& fileName, const char* entrySymbol, const std::string& what);
};

}  // namespace rt
