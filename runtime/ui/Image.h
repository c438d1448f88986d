#pragma once
// A picture filling the object's layout box: a named sprite (or a plain rounded box), tinted.
#include <string>

#include "runtime/ui/Graphic.h"

namespace rt {

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(Color c, std::string spriteName = {}, float radius = 0)
        : sprite(std::move(spriteName)), cornerRadius(radius) {
        color = c;
    }
    /// Name of the sprite in the backend's atlas; empty draws a filled box.
    std::string sprite;
    /// When set, drawn instead of `sprite`.
    std::string overrideSprite;
    /// Rounded corners, in the object's local units.
    float cornerRadius = 0;
    /// A thin outline instead of a fill, when above zero.
    float outline = 0;
    /// A soft shadow of a plain box, drawn under it and moved down by shadowDrop; none while
    /// clear. Part of the image, so it moves, hides and goes with it.
    Color shadowColor{0, 0, 0, 0};
    float shadowDrop = 0;

    const std::string& ActiveSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
    bool AddLook(LookHash& hash, LookReach& reach) const override;
    ComponentKind Kind() const override { return ComponentKind::Image; }
};

}  // namespace rt
