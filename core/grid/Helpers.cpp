/*
 * Steps between cells, tests bounds and turns version text into a number that can be compared.
 * NextGridXY takes its step from a table and leaves the refusal to IsLocationValid.
 */
#include "core/grid/Helpers.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace veltrane {
namespace {

struct Step {
    int dx, dy;
};
// Indexed by the value of Direction, so the order must follow that enumeration: entry 1, up, is
// {0, 1}.
constexpr Step kSteps[8] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

double ParsePart(const std::string& part, const std::string& version) {
    double v = 0;
    const char* first = part.data();
    const char* last = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    // The number must use up the whole part, so "5b" and the empty part in "1..2" are refused.
    if (part.empty() || ec != std::errc{} || ptr != last)
        throw std::invalid_argument("not a version number: \"" + version + "\"");
    return v;
}

}  // namespace

std::optional<XY> Helpers::NextGridXY(int x, int y, Direction direction, int size) {
    XY next(x, y);
    const auto d = static_cast<int>(direction);
    // A direction outside 0..7 takes no step: the cell itself is then tested and returned.
    if (d >= 0 && d < 8) next = XY(x + kSteps[d].dx, y + kSteps[d].dy);
    if (!IsLocationValid(next, size, size)) return std::nullopt;
    return next;
}

bool Helpers::IsLocationValid(XY location, int sizeX, int sizeY) {
    return location.posx >= 0 && location.posx < sizeX && location.posy >= 0 && location.posy < sizeY;
}

double Helpers::VersionStringToDouble(const std::string& version) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2) throw std::invalid_argument("not a version number: \"" + version + "\"");
    // "1.2.3" gives 100 + 2 + 0.03 = 102.03; a fourth part is neither parsed nor counted.
    double result = ParsePart(parts[0], version) * 100 + ParsePart(parts[1], version);
    if (parts.size() >= 3) result += ParsePart(parts[2], version) / 100;
    return result;
}

}  // namespace veltrane
