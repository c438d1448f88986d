/*
 * Keeps the scroll offset within the content's height and moves the content object to match.
 * LayoutRows stacks the rows and goes through SetOffset too.
 */
#include "runtime/ui/ScrollList.h"

#include <algorithm>

namespace rt {

void ScrollList::SetOffset(float y) {
    // Content shorter than the box gives 0, so it cannot scroll.
    const float maxOffset = std::max(0.0f, contentHeight - Object()->Size().y);
    offset = std::clamp(y, 0.0f, maxOffset);
    if (GameObject* content = Content()) {
        Vec3 p = content->LocalPosition();
        p.y = Object()->Size().y / 2 + offset;  // content's top edge sits at the list's top edge
        content->SetLocalPosition(p);
    }
}

void ScrollList::LayoutRows(float rowHeight) {
    GameObject* content = Content();
    if (!content) return;
    for (size_t i = 0; i < content->ChildCount(); ++i) {
        GameObject* row = content->Child(i);
        // Rows are placed by their centres: at height 100 they sit at -50, -150, -250.
        row->SetLocalPosition({0, -rowHeight * (static_cast<float>(i) + 0.5f), 0});
    }
    contentHeight = rowHeight * static_cast<float>(content->ChildCount());
    // Fewer rows may have left the old offset past the end.
    SetOffset(offset);
}

}  // namespace rt
