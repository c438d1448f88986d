#pragma once
// Every audio file the game loads, and how to make it.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

struct Clip {
    std::string fileName;
    int sampleRate;
    bool loops;  // music: plays back to back
    std::function<Signal()> render;
};

const std::vector<Clip>& Catalog();

/// Renders and writes every clip into dir (created when missing); false, with a line on log, on the first failure.
bool GenerateAll(const std::filesystem::path& dir, std::ostream& log);

}  // namespace audiogen
