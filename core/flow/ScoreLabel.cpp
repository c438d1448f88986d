/*
 * Writes a score into its object's text; UpdateScore only ever raises the number, while
 * DisplayValue may also lower it.
 */
#include "core/flow/ScoreLabel.h"

#include <string>

#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"

namespace veltrane {

void ScoreLabel::DisplayValue(int64_t initialValue) {
    shown = initialValue;
    if (auto* text = Object()->GetComponentInChildren<rt::Text>(true)) text->text = std::to_string(shown);
}

void ScoreLabel::UpdateScore(int64_t value) {
    if (value > shown) DisplayValue(value);
}

}  // namespace veltrane
