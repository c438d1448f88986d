#pragma once
// A line or block of text in the object's layout box. Any script; right-to-left text is
// laid out by the backend's shaping.
#include <string>

#include "runtime/GameObject.h"
#include "runtime/ui/Graphic.h"

namespace rt {

enum class TextAlign { Left, Center, Right };

/// An alignment as drawn on `o`: a side is taken the other way round in a mirrored layout.
inline TextAlign ShownAlignment(TextAlign align, const GameObject* o) {
    if (align == TextAlign::Center || !o || !o->LayoutMirrored()) return align;
    return align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}

class Text : public Graphic {
public:
    Text() {
        raycastTarget = false;
        color = {0, 0, 0, 255};
    }
    Text(std::string content, float sz, Color c = {0, 0, 0, 255}) : text(std::move(content)), size(sz) {
        raycastTarget = false;
        color = c;
    }
    std::string text;
    float size = 44;
    TextAlign alignment = TextAlign::Center;
    /// The alignment as drawn (see rt::ShownAlignment).
    TextAlign ShownAlignment() const { return rt::ShownAlignment(alignment, Object()); }
    /// "display" for the rounded face of numbers and titles, "body" for running text.
    std::string font = "body";
    bool bold = false;
    /// Shrinks the text to fit the layout box's width.
    bool fitWidth = true;
    /// Draws nothing outside the layout box: text from outside (a player's name with marks
    /// stacked above and below its letters) stays in its row.
    bool clipToBox = false;
    bool AddLook(LookHash& hash, LookReach& reach) const override;
    ComponentKind Kind() const override { return ComponentKind::Text; }
};

}  // namespace rt
