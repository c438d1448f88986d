#pragma once
// Shows the name of the held difficulty in the interface language, once, when first activated.
#include <functional>
#include <string>

#include "core/types/Difficulty.h"
#include "runtime/Component.h"

namespace veltrane {

class DifficultyTextEnabler : public rt::Component {
public:
    /// "easy", "normal", "hard", or "" outside the enumeration.
    static std::string GetDifficultyKey(Difficulty difficulty);
    /// The text for a localization key; the settings layer installs its lookup here.
    /// Without one the key itself is shown.
    static std::function<std::string(const std::string& key)> localize;

protected:
    void Start() override;
};

}  // namespace veltrane
