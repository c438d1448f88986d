/*
 * Lights a board cell while its coordinates are in the list sent by the parent board. Each message
 * replaces the one before, so a cell missing from the new list goes dark. The subscription lasts
 * from OnEnable to OnDisable.
 */
#include "core/board/GridCell.h"

#include "core/board/Base.h"
#include "runtime/GameObject.h"

namespace veltrane {

void GridCell::Awake() {
    bgImg = Object()->GetComponent<rt::Image>();
    SetHLState(false);
}

void GridCell::OnEnable() {
    rt::GameObject* parent = Object()->Parent();
    Base* board = parent ? parent->GetComponent<Base>() : nullptr;
    // Without a Base on the direct parent the cell stays unsubscribed and keeps its normal colour.
    if (board)
        subscription =
            board->gridHighlightEvent.Subscribe([this](const std::vector<XY>& cells) { CheckHlStatus(cells); });
}

void GridCell::OnDisable() { subscription.Reset(); }

void GridCell::CheckHlStatus(const std::vector<XY>& cells) {
    bool found = false;
    for (const XY& c : cells)
        if (c.posx == posX && c.posy == posY) found = true;
    SetHLState(found);
}

void GridCell::SetHLState(bool on) {
    lit = on;
    if (rt::Image* img = bgImg.Get()) img->color = on ? hlColor : normalColor;
}

}  // namespace veltrane
