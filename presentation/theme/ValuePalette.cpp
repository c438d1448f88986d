#include "presentation/theme/ValuePalette.h"

#include "presentation/Theme.h"
#include "settings/ColourAid.h"

namespace veltrane {
namespace {

constexpr rt::Color kDark{60, 34, 24, 255};
constexpr rt::Color kWhite{255, 255, 255, 255};

// Lightness falls from 1 to 8 (L* 88, 79, 65, 61, 46, 42, 35, 30) while the hue alternates
// between the blue and the orange side, the axis every kind of colour blindness keeps; 9 stays
// gold. The smallest CIEDE2000 difference of any pair, in any of the four sights, is about 16.
constexpr ValuePalette::Colors kSafePieces{{
    {0, 0, 0, 0},
    {109, 241, 250, 255},  // 1 aqua
    {167, 206, 146, 255},  // 2 sage
    {94, 160, 251, 255},   // 3 sky
    {228, 119, 0, 255},    // 4 orange
    {112, 84, 232, 255},   // 5 violet
    {195, 30, 35, 255},    // 6 red
    {101, 68, 121, 255},   // 7 plum
    {133, 33, 59, 255},    // 8 wine
    {255, 222, 60, 255},   // 9 gold
}};

constexpr ValuePalette::Colors kSafeNumbers{{
    kDark,
    kDark,
    kDark,
    kDark,
    kDark,
    kWhite,
    kWhite,
    kWhite,
    kWhite,
    kDark,
}};

}  // namespace

const ValuePalette::Colors& ValuePalette::SafePieces() { return kSafePieces; }
const ValuePalette::Colors& ValuePalette::SafeNumbers() { return kSafeNumbers; }

const ValuePalette::Colors& ValuePalette::Pieces(rt::World& world) {
    return ColourAid::On(world) ? kSafePieces : Theme::Current(world).piece;
}
const ValuePalette::Colors& ValuePalette::Numbers(rt::World& world) {
    return ColourAid::On(world) ? kSafeNumbers : Theme::Current(world).number;
}

rt::Color ValuePalette::Piece(rt::World& world, int value) {
    return value >= 1 && value <= 9 ? Pieces(world)[static_cast<size_t>(value)] : Theme::PieceColor(world, value);
}

rt::Color ValuePalette::Number(rt::World& world, int value) {
    return value >= 1 && value <= 9 ? Numbers(world)[static_cast<size_t>(value)] : Theme::NumberColor(world, value);
}

}  // namespace veltrane
