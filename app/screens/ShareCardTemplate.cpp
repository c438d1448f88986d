// The dressing of the game screen for a shared picture: the game's name over the top bar, and
// over the decks and the buttons the game and its score, so the picture shows the board and
// what it was worth, not the game's controls.
#include "app/screens/GamePanels.h"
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
        const float wide = Theme::surfaceWidth * 3;
        kit::MakeBox(&root, "Top", {0, 880}, {wide, 180}, &Palette::background, 0)->raycastTarget = false;
        kit::MakeLocalizedLabel(&root, "Title", "game_title", Theme::headingSize, &Palette::backgroundText, {0, 870},
                                {900, 110});
        kit::MakeBox(&root, "Bottom", {0, -620}, {wide, 740}, &Palette::background, 0)->raycastTarget = false;
        kit::MakeLabel(&root, "Caption", "", Theme::titleSize, &Palette::backgroundText, {0, -420}, {960, 150});
    });
}

}  // namespace veltrane::screens
