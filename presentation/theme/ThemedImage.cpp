#include "presentation/theme/ThemedImage.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"

namespace veltrane {

void ThemedImage::ApplyPalette(const Palette& palette) {
    if (auto* image = Object()->GetComponent<rt::Image>(); image && role) image->color = palette.*role;
}

}  // namespace veltrane
