#pragma once
// A plain score display: writes the number into the text on its object at once.
#include <cstdint>

#include "core/flow/IScoreDisplay.h"
#include "runtime/Component.h"

namespace veltrane {

class ScoreLabel : public rt::Component, public IScoreDisplay {
public:
    int64_t shown = 0;
    void DisplayValue(int64_t initialValue) override;
    void UpdateScore(int64_t value) override;
};

}  // namespace veltrane
