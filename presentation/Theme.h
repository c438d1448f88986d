#pragma once
// The game's look in one place: the palette of the day and night looks, the colours of the
// values 1 to 9, the type sizes and the corner radii. Screens take every colour and size
// from here; nothing else in the game names a colour.
#include <array>

#include "runtime/Math.h"

namespace rt {
class World;
}

namespace veltrane {

struct Palette {
    rt::Color background;          ///< the screen behind everything
    rt::Color boardFrame;          ///< the board's frame
    rt::Color cellEmpty;           ///< an empty board cell
    rt::Color cellLit;             ///< a board cell the dragged piece would cover
    rt::Color deckSlot;            ///< the well under a deck
    rt::Color text;                ///< themed texts (always on `surface` or `background`)
    rt::Color textSoft;            ///< captions and secondary labels
    rt::Color backgroundText;      ///< titles straight on `background`, readable in both looks
    rt::Color backgroundTextSoft;  ///< captions straight on `background`
    rt::Color surface;             ///< cards, panels and buttons that carry themed text
    rt::Color surfaceEdge;         ///< their outline
    rt::Color inset;               ///< a well inside a card, light enough for themed text
    rt::Color accent;              ///< the main call to action
    rt::Color accentText;          ///< text on the accent
    rt::Color shade;               ///< drop shadows
    rt::Color dim;                 ///< the veil behind a modal panel
    rt::Color rotationOn;          ///< a deck marker while its piece is turned
    rt::Color rotationOff;
    rt::Color logoFill;  ///< the logo's badge
    /// Cell colour of each value, index = value (0 unused). Every value differs from the
    /// others in lightness as well as hue, so they stay apart in greyscale; 9 is gold.
    std::array<rt::Color, 10> piece;
    /// The number's colour on each value's cell: dark or white, whichever contrasts more.
    std::array<rt::Color, 10> number;
};

class Theme {
public:
    static const Palette& Day();
    /// Night look: dark background and board, light cards that carry the black night texts.
    static const Palette& Night();
    /// The look in use: the settings' night flag, read where it is kept (there is no copy).
    static const Palette& Current(rt::World& world) { return IsNight(world) ? Night() : Day(); }
    static bool IsNight(rt::World& world);

    static rt::Color PieceColor(rt::World& world, int value);
    static rt::Color NumberColor(rt::World& world, int value);

    // Sizes on the 1080 x 1920 reference surface.
    static constexpr float titleSize = 96;
    static constexpr float headingSize = 72;
    static constexpr float bodySize = 44;
    static constexpr float captionSize = 36;
    static constexpr float scoreSize = 80;
    /// Numbers on cells: about half the cell.
    static constexpr float numberToCell = 0.52f;
    /// Corner radius of a cell, as a share of its side.
    static constexpr float cellCorner = 0.2f;
    static constexpr float buttonCorner = 36;
    /// Room on either side of a button's or a badge's label: the text shrinks to fit the rest.
    static constexpr float buttonPadding = 40;
    static constexpr float panelCorner = 48;
    static constexpr float buttonHeight = 132;
    static constexpr float iconButton = 120;

    /// The reference surface.
    static constexpr float surfaceWidth = 1080;
    static constexpr float surfaceHeight = 1920;
};

}  // namespace veltrane
