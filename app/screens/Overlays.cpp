#include "app/screens/Overlays.h"

#include "presentation/Theme.h"
#include "presentation/kit/Label.h"
#include "presentation/loading/LoadingScript.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {

rt::TemplatePtr LoadingOverlayTemplate() {
    return rt::MakeTemplate("LoadingOverlay", [](rt::GameObject& root) {
        rt::World& w = root.GetWorld();
        // The veil is the overlay itself; it takes the pointer, so nothing behind is clickable.
        root.SetSize({Theme::surfaceWidth * 3, Theme::surfaceHeight * 2});
        kit::ApplyPaint(root.AddComponent<rt::Image>(), &Palette::dim);
        // The piece is the first child and its number the piece's first child (LoadingScript).
        rt::GameObject* piece = w.CreateObject("Piece", &root);
        piece->SetSize({120, 120});
        piece->SetLayoutFixed(true);  // counts 1 to 9 from the left
        piece->AddComponent<rt::Image>(Theme::PieceColor(9), "", 120 * Theme::cellCorner);
        rt::GameObject* number = w.CreateObject("Number", piece);
        number->SetSize({120, 120});
        auto* text = number->AddComponent<rt::Text>("1", 120 * Theme::numberToCell, Theme::NumberColor(9));
        text->font = "display";
        text->bold = true;
        kit::MakeLocalizedLabel(&root, "Caption", "loading", Theme::bodySize, &Palette::accentText, {0, -140},
                                {600, 70}, false);

        auto* script = root.AddComponent<LoadingScript>();
        script->speed = 2;
        script->slideMode = SlideMode::Step;
    });
}

}  // namespace veltrane::screens
