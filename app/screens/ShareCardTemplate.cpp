// The dressing of the game screen for a shared picture: the game's name over the top bar, and
// over the decks and the buttons the game and its score, so the picture shows the board and
// what it was worth, not the game's controls; in landscape, over the side column beside the board.
#include "app/screens/GamePanels.h"
#include "core/screen/LandscapeArrangement.h"
#include "core/screen/ShapeLayout.h"
#include "presentation/Theme.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "runtime/GameObject.h"

namespace veltrane::screens {

rt::TemplatePtr ShareCardTemplate() {
    return rt::MakeTemplate("ShareCard", [](rt::GameObject& root) {
        root.SetSize({Theme::surfaceWidth, Theme::surfaceHeight});
        root.blocksPointer = false;
        // Wider than the surface: a window of another shape shows more of the background.
        const float wide = Theme::surfaceWidth * 8;
        const ShapeLayout* shape = ShapeLayout::Of(root);
        if (shape && shape->Landscape()) {
            // The board on the left: the name over the top bar, the game and its score over
            // the side column's decks and buttons (in the canvas's units, the game's layers
            // drawn kLandscapeScale larger).
            const float k = ShapeLayout::kLandscapeScale;
            const float sideLeft = (landscape::kBoard.x + 400) * k, sideTop = (landscape::kScoreY - 80) * k;
            kit::MakeBox(&root, "Top", {0, 820 + wide / 8}, {wide, 280 + wide / 4}, &Palette::background, 0)
                ->raycastTarget = false;
            kit::MakeLocalizedLabel(&root, "Title", "game_title", Theme::headingSize, &Palette::backgroundText,
                                    {landscape::kBoard.x * k, 830}, {900, 110});
            kit::MakeBox(&root, "Bottom", {sideLeft + wide / 2, sideTop - wide / 2}, {wide, wide}, &Palette::background,
                         0)
                ->raycastTarget = false;
            kit::MakeLabel(&root, "Caption", "", Theme::titleSize, &Palette::backgroundText,
                           {landscape::kSideX * k, landscape::kDeckY * k}, {960, 150});
            return;
        }
        kit::MakeBox(&root, "Top", {0, 880}, {wide, 180}, &Palette::background, 0)->raycastTarget = false;
        kit::MakeLocalizedLabel(&root, "Title", "game_title", Theme::headingSize, &Palette::backgroundText, {0, 870},
                                {900, 110});
        kit::MakeBox(&root, "Bottom", {0, -620}, {wide, 740}, &Palette::background, 0)->raycastTarget = false;
        kit::MakeLabel(&root, "Caption", "", Theme::titleSize, &Palette::backgroundText, {0, -420}, {960, 150});
    });
}

}  // namespace veltrane::screens
