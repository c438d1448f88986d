#pragma once
// Stateless board helpers: the step to a neighbour, the bounds test and version numbers.
#include <optional>
#include <string>

#include "core/grid/Direction.h"
#include "core/grid/XY.h"

namespace veltrane {

class Helpers {
public:
    /// The cell one step from (x, y) in direction, or none when the step leaves the board.
    static std::optional<XY> NextGridXY(int x, int y, Direction direction, int size);
    /// The one bounds test of the board: every other one asks this.
    static bool IsLocationValid(XY location, int sizeX, int sizeY);
    /// "a.b[.c]" as a × 100 + b + c / 100, so comparing results orders versions.
    /// Throws std::invalid_argument for fewer than two parts or a part that is not a number.
    static double VersionStringToDouble(const std::string& version);
};

}  // namespace veltrane
