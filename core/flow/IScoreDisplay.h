#pragma once
// What the game flow needs of a score on screen. The score objects of the game screen carry a
// component implementing it (the animated panel of the presentation, or a plain ScoreLabel).
#include <cstdint>

namespace veltrane {

class IScoreDisplay {
public:
    virtual ~IScoreDisplay() = default;
    /// Shows a value at once.
    virtual void DisplayValue(int64_t initialValue) = 0;
    /// Shows a higher value (an increase may be animated); a value not above the one shown does nothing.
    virtual void UpdateScore(int64_t value) = 0;
};

}  // namespace veltrane
