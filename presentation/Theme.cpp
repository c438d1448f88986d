#include "presentation/Theme.h"

#include "settings/SettingsHolder.h"

namespace veltrane {
namespace {

constexpr rt::Color kDarkNumber{60, 34, 24, 255};
constexpr rt::Color kWhite{255, 255, 255, 255};

// Lightness falls from 1 to 8 (luma about 213, 172, 159, 143, 111, 108, 86, 66) while the hue
// moves round the wheel; 9 is a bright gold between them, marked further by its ring.
constexpr std::array<rt::Color, 10> kPieces{{
    {0, 0, 0, 0},
    {248, 196, 206, 255},  // 1 rose
    {140, 205, 90, 255},   // 2 leaf
    {90, 180, 230, 255},   // 3 sky
    {235, 110, 70, 255},   // 4 coral
    {74, 108, 224, 255},   // 5 cornflower (dark enough for its white number)
    {185, 60, 150, 255},   // 6 orchid
    {15, 120, 100, 255},   // 7 teal
    {80, 45, 140, 255},    // 8 indigo
    {255, 196, 40, 255},   // 9 gold
}};

// By night the teal 7 sank into the dark board (1.3 : 1 against an empty cell): a lighter teal,
// with a dark number, stands out at 3 : 1 and still reads apart from the sky 3 by its hue.
constexpr std::array<rt::Color, 10> kNightPieces = [] {
    std::array<rt::Color, 10> p = kPieces;
    p[7] = {70, 200, 170, 255};
    return p;
}();

// Parallel to kPieces by index: 1 to 4 and 9 take dark digits, 5 to 8 white ones. A changed
// lightness in kPieces means checking the same index here.
constexpr std::array<rt::Color, 10> kNumbers{{
    kDarkNumber,
    kDarkNumber,
    kDarkNumber,
    kDarkNumber,
    kDarkNumber,
    kWhite,
    kWhite,
    kWhite,
    kWhite,
    kDarkNumber,
}};

constexpr std::array<rt::Color, 10> kNightNumbers = [] {
    std::array<rt::Color, 10> n = kNumbers;
    n[7] = kDarkNumber;
    return n;
}();

const Palette kDay{
    .background = {250, 243, 228, 255},
    .boardFrame = {214, 181, 138, 255},
    .cellEmpty = {238, 222, 194, 255},
    .cellLit = {255, 178, 84, 255},
    .deckSlot = {240, 228, 206, 255},
    .text = {155, 38, 7, 255},
    .textSoft = {168, 110, 80, 255},
    .backgroundText = {155, 38, 7, 255},
    .backgroundTextSoft = {168, 110, 80, 255},
    .surface = {255, 250, 240, 255},
    .surfaceEdge = {226, 200, 160, 255},
    .inset = {240, 228, 206, 255},
    .accent = {226, 98, 44, 255},
    .accentText = {255, 255, 255, 255},
    .shade = {120, 80, 40, 48},
    .dim = {60, 36, 20, 150},
    .rotationOn = {226, 98, 44, 255},
    .rotationOff = {226, 208, 180, 255},
    .logoFill = {155, 38, 7, 255},
    .piece = kPieces,
    .number = kNumbers,
};

const Palette kNight{
    .background = {28, 30, 44, 255},
    .boardFrame = {62, 66, 92, 255},
    .cellEmpty = {84, 88, 116, 255},
    .cellLit = {255, 178, 84, 255},
    .deckSlot = {44, 48, 68, 255},
    .text = {0, 0, 0, 255},
    .textSoft = {60, 64, 80, 255},
    .backgroundText = {214, 218, 228, 255},
    .backgroundTextSoft = {150, 156, 176, 255},
    .surface = {214, 218, 228, 255},
    .surfaceEdge = {150, 156, 176, 255},
    .inset = {188, 194, 210, 255},
    .accent = {236, 128, 64, 255},
    .accentText = {255, 255, 255, 255},
    .shade = {0, 0, 0, 80},
    .dim = {0, 0, 0, 170},
    .rotationOn = {236, 128, 64, 255},
    .rotationOff = {90, 94, 120, 255},
    .logoFill = {214, 218, 228, 255},
    .piece = kNightPieces,
    .number = kNightNumbers,
};

}  // namespace

const Palette& Theme::Day() { return kDay; }
const Palette& Theme::Night() { return kNight; }

rt::Color Theme::PieceColor(rt::World& world, int value) {
    const Palette& p = Current(world);
    return value >= 1 && value <= 9 ? p.piece[value] : p.cellEmpty;
}

rt::Color Theme::NumberColor(rt::World& world, int value) {
    const Palette& p = Current(world);
    return value >= 1 && value <= 9 ? p.number[value] : p.text;
}

bool Theme::IsNight(rt::World& world) { return SettingsHolder::NightOn(world); }

}  // namespace veltrane
