#pragma once
// Makes the whole layout box of a deck a touch target while the deck holds a piece, so a tap or
// a drag that lands between the small cells of a piece still reaches the deck. An empty deck
// is no target at all.
#include "core/deck/Deck.h"
#include "runtime/GameObject.h"
#include "runtime/Pointer.h"

namespace veltrane {

class DeckTouchArea : public rt::Component, public rt::IHitTarget {
public:
    bool HitTestEnabled() const override {
        const Deck* deck = Object()->GetComponent<Deck>();
        return deck && deck->HasCells();
    }
};

}  // namespace veltrane
