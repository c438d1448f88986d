/*
 * Keeps the number and writes it into a text found through the object, if there is one.
 */
#include "core/flow/AchievementNotice.h"

#include <string>

#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"

namespace veltrane {

void AchievementNotice::ShowNewAchivement(int value) {
    achievement = value;
    if (auto* text = Object()->GetComponentInChildren<rt::Text>(true)) text->text = std::to_string(value);
}

}  // namespace veltrane
