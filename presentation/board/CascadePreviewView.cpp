#include "presentation/board/CascadePreviewView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/board/Base.h"
#include "presentation/Theme.h"
#include "presentation/theme/ValueShapes.h"
#include "runtime/World.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/CascadePreview.h"

namespace veltrane {
namespace {

constexpr rt::Color kOutline{255, 255, 255, 235};
constexpr rt::Color kGold{255, 206, 64, 255};

rt::Image* AddImage(rt::GameObject* o, rt::Color c, const std::string& sprite, float radius) {
    auto* image = o->AddComponent<rt::Image>(c, sprite, radius);
    // Keeps the overlay from catching the pointer while a piece is dragged over the board.
    image->raycastTarget = false;
    return image;
}

}  // namespace

void CascadePreviewView::Start() {
    if (auto* board = Object()->GetComponent<Base>())
        hover = board->pieceHoverEvent.Subscribe(
            [this](const std::vector<XY>& c, const std::vector<int>& v) { Hover(c, v); });
    switchedOff = CascadePreview::Of(GetWorld()).Changed().Follow(this, [this](bool on) {
        if (!on && showing) Clear();
    });
}

void CascadePreviewView::OnDisable() { Clear(); }

void CascadePreviewView::Hover(const std::vector<XY>& cells, const std::vector<int>& values) {
    const Base* board = Object()->GetComponent<Base>();
    if (!board || cells.empty() || !CascadePreview::On(GetWorld())) {
        Clear();
        return;
    }
    Preview(cells, values);
    asked = false;
}

void CascadePreviewView::Preview(const std::vector<XY>& cells, const std::vector<int>& values) {
    const Base* board = Object()->GetComponent<Base>();
    if (!board || cells.empty()) {
        Clear();
        return;
    }
    asked = true;
    if (showing && cells == lastCells && values == lastValues) return;  // the same place: nothing new
    Clear();
    lastCells = cells;
    lastValues = values;
    shown = CascadeForecast::Of(BoardValues::Of(*board), cells, values);
    showing = true;
    shownAt = GetWorld().Time();
    Build(*board, cells);
}

rt::GameObject* CascadePreviewView::Layer(const Base& board) {
    rt::GameObject* b = board.Object();
    // Made once and then reused, as Clear destroys only its children.
    if (!layer) {
        // Beside the board, not in it: the board's own children are its cells.
        layer = GetWorld().CreateObject("CascadePreview", b->Parent());
        layer->blocksPointer = false;
        layer->SetLayoutFixed(b->LayoutFixed());  // laid out as the board is
    }
    // Sharing the board's parent, position and scale lets the cells' local positions be used
    // unchanged on this layer. They are copied for each new preview, in case the board has moved.
    layer->SetLocalPosition(b->LocalPosition());
    layer->SetLocalScale(b->LocalScale());
    layer->SetSiblingIndex(b->SiblingIndex() + 1);
    return layer.Get();
}

void CascadePreviewView::Build(const Base& board, const std::vector<XY>& cells) {
    rt::GameObject* root = Layer(board);
    rt::World& w = GetWorld();
    auto cellAt = [&](XY c) -> rt::GameObject* { return board.Cell(c.posx, c.posy); };
    const rt::GameObject* first = cellAt(cells.front());
    const float side = first ? first->Size().x : 80;

    std::vector<XY> outlined;
    // Each ring is 6 larger than the cell, so it stands out by 3 on every side.
    auto ring = [&](XY c, rt::Color colour, float width) {
        const rt::GameObject* cell = cellAt(c);
        if (!cell) return;
        rt::GameObject* o = w.CreateObject("Outline", root);
        o->SetLocalPosition(cell->LocalPosition());
        o->SetSize({side + 6, side + 6});
        AddImage(o, colour, "", side * Theme::cellCorner)->outline = width;
    };
    // In a chain such as A to B, then B to C, B occurs in two merges; the outlined list keeps it
    // from getting two outlines.
    for (const CascadeForecast::Merge& m : shown.merges)
        for (const XY& c : {m.from, m.to})
            if (std::find(outlined.begin(), outlined.end(), c) == outlined.end()) {
                outlined.push_back(c);
                ring(c, kOutline, 4);
            }
    // Drawn after the light outlines and wider, so the gold stays visible on a cell that has both.
    for (const XY& nine : shown.nines) ring(nine, kGold, 7);

    for (const CascadeForecast::Merge& m : shown.merges) {
        const rt::GameObject* from = cellAt(m.from);
        const rt::GameObject* to = cellAt(m.to);
        if (!from || !to) continue;
        const rt::Vec3 a = from->LocalPosition(), b = to->LocalPosition();
        rt::GameObject* arrow = w.CreateObject("Arrow" + std::to_string(m.order), root);
        arrow->SetLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
        // The angle is in degrees from the x axis: a merge towards a cell with the same x and a
        // higher y gives 90.
        arrow->SetLocalRotation(std::atan2(b.y - a.y, b.x - a.x) * 180.0f / 3.14159265f);
        arrow->SetSize({side * 0.62f, side * 0.37f});
        AddImage(arrow, kOutline, theme::kPreviewArrowSprite, 0);
        // Kept in the order of the merges, because Update uses the position in this list as the
        // moment an arrow lights.
        arrows.emplace_back(arrow);
    }

    if (shown.points > 0) {
        // Above the highest covered cell, clear of the piece in the hand.
        float top = -1e9f, x = 0;
        // The strict comparison keeps the first of several equally high cells, so the badge is
        // centred on that one.
        for (const XY& c : cells)
            if (const rt::GameObject* cell = cellAt(c); cell && cell->LocalPosition().y > top)
                top = cell->LocalPosition().y, x = cell->LocalPosition().x;
        rt::GameObject* badge = w.CreateObject("Points", root);
        badge->SetLocalPosition({x, top + side * 1.1f, 0});
        badge->SetSize({side * 2.4f, side * 0.8f});
        AddImage(badge, rt::Color{20, 24, 38, 210}, "", side * 0.4f);
        rt::GameObject* label = w.CreateObject("Label", badge);
        label->SetSize({side * 2.2f, side * 0.7f});
        auto* text = label->AddComponent<rt::Text>("+" + std::to_string(shown.points), side * 0.5f,
                                                   shown.nines.empty() ? rt::Color{255, 255, 255, 255} : kGold);
        text->bold = true;
        text->raycastTarget = false;
    }
}

void CascadePreviewView::Update() {
    if (showing && !asked && !CascadePreview::Of(GetWorld()).On()) Clear();
    if (!showing || arrows.empty()) return;
    RequestFrame();  // the arrows glow on their own clock
    // The arrows light one after the other in cascade order, then the cycle begins again.
    const double t = (GetWorld().Time() - shownAt) / stepTime;
    const double cycle = static_cast<double>(arrows.size()) + 2;
    const double at = std::fmod(t, cycle);
    for (size_t i = 0; i < arrows.size(); ++i) {
        rt::GameObject* arrow = arrows[i].Get();
        if (!arrow) continue;
        const double since = at - static_cast<double>(i);
        const float glow = since >= 0 ? static_cast<float>(std::max(0.0, 1.0 - since / 3)) : 0.0f;
        if (auto* image = arrow->GetComponent<rt::Image>()) {
            // Unlit in the ink of the look (dark by day, light by night), lit in gold.
            image->color = glow > 0 ? kGold : Theme::Current(GetWorld()).backgroundText;
            image->color.a = static_cast<uint8_t>(170 + 85 * glow);
        }
        const float s = 1.0f + 0.2f * glow;
        arrow->SetLocalScale({s, s, 1});
    }
}

void CascadePreviewView::Clear() {
    // With showing off, the next hover is built anew even if it covers the same cells.
    showing = false;
    lastCells.clear();
    lastValues.clear();
    arrows.clear();
    shown = {};
    if (rt::GameObject* root = layer.Get())
        for (rt::GameObject* child : root->Children()) GetWorld().Destroy(child);
}

}  // namespace veltrane
