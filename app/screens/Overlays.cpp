#include "app/screens/Overlays.h"

#include "presentation/Theme.h"
#include "presentation/kit/Label.h"
#include "presentation/loading/LoadingScript.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {

namespace {

/// The piece (the first child) and its number (the piece's first child) that LoadingScript
/// sweeps across the object.
void AddSweepingPiece(rt::GameObject& o, float size) {
    rt::World& w = o.GetWorld();
    rt::GameObject* piece = w.CreateObject("Piece", &o);
    piece->SetSize({size, size});
    piece->SetLayoutFixed(true);  // counts 1 to 9 from the left
    piece->AddComponent<rt::Image>(Theme::PieceColor(w, 9), "", size * Theme::cellCorner)->raycastTarget = false;
    rt::GameObject* number = w.CreateObject("Number", piece);
    number->SetSize({size, size});
    auto* text = number->AddComponent<rt::Text>("1", size * Theme::numberToCell, Theme::NumberColor(w, 9));
    text->font = "display";
    text->bold = true;
    auto* script = o.AddComponent<LoadingScript>();
    script->speed = 2;
    script->slideMode = SlideMode::Step;
}

}  // namespace

rt::TemplatePtr LoadingOverlayTemplate() {
    return rt::MakeTemplate("LoadingOverlay", [](rt::GameObject& root) {
        // The veil is the overlay itself; it takes the pointer, so nothing behind is clickable.
        root.SetSize({Theme::surfaceWidth * 8, Theme::surfaceHeight * 2});
        kit::ApplyPaint(root.AddComponent<rt::Image>(), &Palette::dim);
        AddSweepingPiece(root, 120);
        kit::MakeLocalizedLabel(&root, "Caption", "loading", Theme::bodySize, &Palette::accentText, {0, -140},
                                {600, 70}, false);
    });
}

rt::GameObject* MakeLoadingIndicator(rt::GameObject* parent, rt::Vec2 position, float size) {
    rt::GameObject* indicator = parent->GetWorld().CreateObject("Spinner", parent);
    indicator->SetLocalPosition({position.x, position.y, 0});
    indicator->SetSize({400 + size, size});
    AddSweepingPiece(*indicator, size);
    for (rt::GameObject* o : {indicator, indicator->Child(0), indicator->Child(0)->Child(0)}) o->blocksPointer = false;
    return indicator;
}

}  // namespace veltrane::screens
