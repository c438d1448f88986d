#include "presentation/board/PieceStyle.h"

#include "core/board/GamePiece.h"
#include "presentation/Theme.h"

namespace veltrane {

void PieceStyle::Awake() {
    piece = Object()->GetComponent<GamePiece>();
    number = Object()->GetComponentInChildren<rt::Text>(true);
    if (GamePiece* p = piece.Get()) {
        valueChanged = p->ValueChanged().Follow(this, [this](int value) { Apply(value); });
        Apply(p->value);
    }
}

void PieceStyle::Apply(int value) {
    if (auto* t = number.Get()) t->color = Theme::NumberColor(GetWorld(), value);
    if (auto* r = ring.Get()) r->SetActive(value == 9);
}

}  // namespace veltrane
