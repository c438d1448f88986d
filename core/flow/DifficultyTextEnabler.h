#pragma once
// Shows the name of the held difficulty in the interface language, once, when first activated
// (the key itself while no text table is loaded).
#include <string>

#include "core/types/Difficulty.h"
#include "runtime/Component.h"

namespace veltrane {

class DifficultyTextEnabler : public rt::Component {
public:
    /// "easy", "normal", "hard", or "" outside the enumeration.
    static std::string GetDifficultyKey(Difficulty difficulty);

protected:
    void Start() override;
};

}  // namespace veltrane
