#include "presentation/kit/Paint.h"

#include "presentation/theme/SetTextColor.h"
#include "presentation/theme/ThemedText.h"
#include "runtime/GameObject.h"

namespace veltrane::kit {

void ApplyPaint(rt::Image* image, const Paint& paint) {
    image->color = paint.Now(image->GetWorld());
    if (paint.role) image->Object()->AddComponent<ThemedImage>(paint.role);
}

void ApplyPaint(rt::Text* text, const Paint& paint) {
    text->color = paint.Now(text->GetWorld());
    if (paint.role == &Palette::text) {
        text->Object()->AddComponent<SetTextColor>();
    } else if (paint.role) {
        text->Object()->AddComponent<ThemedText>(paint.role);
    }
}

}  // namespace veltrane::kit
