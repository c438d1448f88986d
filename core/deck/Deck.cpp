#include "core/deck/Deck.h"

#include <climits>
#include <set>

#include "core/board/GamePiece.h"
#include "core/deck/DeckLayout.h"
#include "core/deck/DragScript.h"
#include "core/flow/GameHolder.h"
#include "core/flow/Parameters.h"
#include "runtime/World.h"

namespace veltrane {

void Deck::CreateItems(int type, const std::vector<int>& values) {
    DeckDraw draw(static_cast<uint64_t>(Rand().Range(0, INT32_MAX)));
    CreateItems(type, values, draw);
}

void Deck::CreateItems(int type, const std::vector<int>& values, DeckDraw& draw) {
    difficulty = GameHolder::CurrentDifficulty(GetWorld());
    const float c = Parameters::cellSize(difficulty);
    if (type == -1) type = draw.Range(0, 10);
    pieceType = type;
    const auto& layout = DeckLayout::CellPositions(type);
    if (!layout.empty()) {
        items = InstantiateItems(static_cast<int>(layout.size()));
        for (size_t k = 0; k < items.size(); ++k)
            if (rt::GameObject* cell = items[k].Get()) cell->SetLocalPosition({layout[k].x * c, layout[k].y * c, 0});
    }
    AttachValues(values, draw);

    rt::GameObject* obj = Object();
    GetWorld().Tweens().Kill(this);
    obj->SetLocalPosition({0, entry == Entry::FromBottom ? -300.0f : 300.0f, 0});
    // Owned by this component, so a drag can stop the slide without touching a turn in progress.
    GetWorld()
        .Tweens()
        .Float(
            this, [obj] { return obj->LocalPosition().y; },
            [obj](float y) {
                rt::Vec3 p = obj->LocalPosition();
                p.y = y;
                obj->SetLocalPosition(p);
            },
            0, 0.6f)
        .SetSnapping(true);
}

std::vector<rt::Ref<rt::GameObject>> Deck::InstantiateItems(int count) {
    std::vector<rt::Ref<rt::GameObject>> list;
    const auto index = static_cast<size_t>(difficulty);
    // A difficulty without a template gives null here instead of reading past the list.
    const rt::TemplatePtr tmpl = index < pieceTemplates.size() ? pieceTemplates[index] : nullptr;
    const float s = Parameters::deckScale(difficulty);
    for (int i = 0; i < count; ++i) {
        rt::GameObject* cell = GetWorld().Instantiate(tmpl, Object());
        if (!cell) continue;
        cell->SetLocalScale(s);
        list.emplace_back(cell);
    }
    return list;
}

void Deck::AttachValues(const std::vector<int>& values, DeckDraw& draw) {
    const std::vector<GamePiece*> cells = Cells();
    if (values.empty()) {
        const int top = Parameters::Current(GetWorld()).targetValue;
        std::set<int> used;
        for (GamePiece* cell : cells) {
            int v = draw.Range(1, top);
            // A piece never shows a number twice; give up redrawing once every number is used.
            while (used.count(v) && static_cast<int>(used.size()) < top - 1) v = draw.Range(1, top);
            used.insert(v);
            cell->SetValue(v);
        }
        return;
    }
    for (size_t k = 0; k < cells.size() && k < values.size(); ++k) cells[k]->SetValue(values[k]);
}

void Deck::Clear() {
    std::vector<rt::Ref<rt::GameObject>> children;
    for (rt::GameObject* c : Object()->Children()) children.emplace_back(c);
    for (auto& c : children)
        if (rt::GameObject* o = c.Get()) GetWorld().DestroyImmediate(o);
    items.clear();
    GetWorld().Tweens().Kill(this);
    // Comes after the cells are destroyed, because the holder snaps home only when it has no
    // children; with cells left it would start a flight back. It also announces null on the deck
    // channel, which makes the controller check for a refill.
    if (auto* drag = Object()->GetComponent<DragScript>()) drag->ResetHolder();
}

std::vector<GamePiece*> Deck::Cells() const {
    std::vector<GamePiece*> out;
    for (rt::GameObject* c : Object()->Children())
        if (auto* p = c->GetComponent<GamePiece>()) out.push_back(p);
    return out;
}

}  // namespace veltrane
