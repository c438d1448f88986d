#include "presentation/board/ValueAid.h"

#include "core/board/GamePiece.h"
#include "presentation/theme/ValuePalette.h"
#include "presentation/theme/ValueShapes.h"
#include "runtime/World.h"
#include "settings/ColourAid.h"

namespace veltrane {

void ValueAid::Awake() {
    piece = Object()->GetComponent<GamePiece>();
    cell = Object()->GetComponent<rt::Image>();
    number = Object()->GetComponentInChildren<rt::Text>(true);
    if (rt::Text* t = number.Get()) {
        numberHome = t->Object()->LocalPosition();
        numberSize = t->size;
    }
    const float side = Object()->Size().x;
    rt::GameObject* m = GetWorld().CreateObject("ValueMark", Object());
    m->SetLocalPosition({-side * markInset, side * markInset, 0});
    m->SetSize({side * markSize, side * markSize});
    auto* image = m->AddComponent<rt::Image>(rt::Color{255, 255, 255, 0});
    image->raycastTarget = false;
    mark = image;
    m->SetActive(false);
    // From the first value on (a deck deals its cells before they start).
    if (GamePiece* p = piece.Get()) valueChanged = p->ValueChanged().Follow(this, [this](int) { Apply(); });
    Apply();
}

void ValueAid::Start() {
    aidChanged = ColourAid::Of(GetWorld()).Changed().Follow(this, [this](bool) { Apply(); });
}

void ValueAid::Apply() {
    GamePiece* p = piece.Get();
    if (!p) return;
    const int shownValue = p->value;
    const bool shownAid = ColourAid::On(GetWorld());
    // The piece recolours itself from these on every change of value (a merge, a promotion).
    const ValuePalette::Colors& colors = ValuePalette::Pieces(GetWorld());
    p->valueColors.assign(colors.begin(), colors.end());
    const bool numbered = shownValue >= 1 && shownValue <= 9;
    if (auto* c = cell.Get(); c && numbered) c->color = ValuePalette::Piece(GetWorld(), shownValue);
    if (auto* t = number.Get(); t && numbered) t->color = ValuePalette::Number(GetWorld(), shownValue);
    if (rt::Text* t = number.Get()) {
        const float side = Object()->Size().x;
        const bool aside = shownAid && numbered;
        t->Object()->SetLocalPosition(aside ? numberHome + rt::Vec3{side * numberShift, -side * numberShift, 0}
                                            : numberHome);
        t->size = aside ? numberSize * numberScale : numberSize;
    }
    if (auto* m = mark.Get()) {
        m->Object()->SetActive(shownAid && numbered);
        if (numbered) {
            m->sprite = theme::ValueShapeSprite(shownValue);
            rt::Color ink = ValuePalette::Number(GetWorld(), shownValue);
            ink.a = 235;
            m->color = ink;
        }
    }
}

}  // namespace veltrane
