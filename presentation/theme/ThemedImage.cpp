/*
 * Copies palette colours to the image through member pointers; a null role leaves that colour
 * untouched.
 */
#include "presentation/theme/ThemedImage.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"

namespace veltrane {

void ThemedImage::ApplyPalette(const Palette& palette) {
    auto* image = Object()->GetComponent<rt::Image>();
    if (!image) return;
    if (role) image->color = palette.*role;
    if (shadowRole) image->shadowColor = palette.*shadowRole;
}

}  // namespace veltrane
