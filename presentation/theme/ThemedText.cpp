/*
 * Copies the palette colour named by role to the text; a null role changes nothing.
 */
#include "presentation/theme/ThemedText.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"

namespace veltrane {

void ThemedText::ApplyPalette(const Palette& palette) {
    if (auto* text = Object()->GetComponent<rt::Text>(); text && role) text->color = palette.*role;
}

}  // namespace veltrane
