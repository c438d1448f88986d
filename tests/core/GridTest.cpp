/*
 * Checks the plain rules beneath the game: steps between grid cells, piece shapes and their
 * rotation, version numbers and the values tied to a difficulty. These are direct calls that need
 * no game world. Two tables describe the pieces, one for the board and one for the decks, and they
 * must agree on every shape although their cell order and origin may differ.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "core/deck/DeckLayout.h"
#include "core/flow/DifficultyTextEnabler.h"
#include "core/flow/Parameters.h"
#include "core/grid/EnumUtil.h"
#include "core/grid/Helpers.h"
#include "core/grid/PieceHelper.h"

namespace veltrane {
namespace {

TEST(GridTest, NeighbourStepsStopAtTheEdges) {
    struct Case {
        int x, y;
        Direction d;
        std::optional<XY> expected;
    } cases[] = {
        {0, 0, Direction::left, std::nullopt},
        {0, 0, Direction::down, std::nullopt},
        {0, 0, Direction::upLeft, std::nullopt},
        {0, 0, Direction::downRight, std::nullopt},
        {0, 0, Direction::up, XY(0, 1)},
        {0, 0, Direction::upRight, XY(1, 1)},
        {7, 7, Direction::upRight, std::nullopt},
        {7, 7, Direction::downLeft, XY(6, 6)},
        {3, 3, static_cast<Direction>(9), XY(3, 3)},
    };
    // A step that leaves the board in either axis gives no cell: downRight from (0,0) fails on y
    // although x would be valid. A direction outside the enum, such as 9, returns the starting
    // cell.
    for (const Case& c : cases) EXPECT_EQ(Helpers::NextGridXY(c.x, c.y, c.d, 8), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(PieceHelper::VerifyLocation(XY(8, 0), 8), std::nullopt);
    EXPECT_EQ(PieceHelper::VerifyLocation(XY(0, -1), 8), std::nullopt);
    EXPECT_EQ(PieceHelper::VerifyLocation(XY(7, 7), 8), XY(7, 7));
}

TEST(GridTest, ShapesRotationsAndEnumSuccessors) {
    EXPECT_TRUE(PieceHelper::PieceTemplate(10).empty());
    EXPECT_TRUE(PieceHelper::PieceTemplate(-1).empty());
    EXPECT_EQ(PieceHelper::PieceTemplate(6), (std::vector<XY>{{0, 0}, {-1, 0}, {-1, -1}}));
    EXPECT_EQ(PieceHelper::Rotate(XY(1, 0), RotationState::R90), XY(0, 1));  // type 1 turned: a vertical pair
    // A quarter turn maps (x, y) to (-y, x), so (0,1) becomes (-1,0).
    EXPECT_EQ(PieceHelper::Rotate(XY(0, 1), RotationState::R90), XY(-1, 0));
    EXPECT_EQ(EnumUtil::Next(RotationState::R270), RotationState::Default);
    EXPECT_EQ(EnumUtil::Next(RotationState::Default), RotationState::R90);
    EXPECT_EQ(EnumUtil::GetValues<Direction>().size(), 8u);

    // Each deck figure covers its board shape; the cells keep the deck's creation order.
    for (int type = 0; type < 10; ++type) {
        auto deckCells = DeckLayout::BoardOffsets(type, RotationState::Default);
        auto shape = PieceHelper::PieceTemplate(type);
        ASSERT_EQ(deckCells.size(), shape.size());
        // Reduces a shape to a form free of position and order. Cells are shifted so that the
        // smallest x and y are 0, written as x times 10 plus y, and sorted. Type 7 with x at 0,
        // -1, -2 gives 20, 10, 0 and ends as 0, 10, 20.
        auto key = [](const std::vector<XY>& v) {
            int minX = 99, minY = 99;
            for (auto& p : v) minX = std::min(minX, p.posx), minY = std::min(minY, p.posy);
            std::vector<int> k;
            for (auto& p : v) k.push_back((p.posx - minX) * 10 + (p.posy - minY));
            std::sort(k.begin(), k.end());
            return k;
        };
        EXPECT_EQ(key(deckCells), key(shape)) << "type " << type;
    }
    EXPECT_EQ(DeckLayout::BoardOffsets(7, RotationState::Default), (std::vector<XY>{{0, 0}, {-1, 0}, {-2, 0}}));
    EXPECT_EQ(DeckLayout::BoardOffsets(7, RotationState::R90), (std::vector<XY>{{0, 0}, {0, -1}, {0, -2}}));
}

TEST(GridTest, VersionNumbers) {
    EXPECT_DOUBLE_EQ(Helpers::VersionStringToDouble("3.1"), 301);
    // The major number counts 100, the minor 1 and the third part a hundredth: 3.1.5 is 300 + 1 +
    // 0.05. A fourth part is ignored.
    EXPECT_DOUBLE_EQ(Helpers::VersionStringToDouble("3.1.5"), 301.05);
    EXPECT_DOUBLE_EQ(Helpers::VersionStringToDouble("3.1.5.9"), 301.05);
    // Parts are compared as whole numbers, so 1.10 gives 110 and beats 1.9 with 109. Read as a
    // decimal fraction it would be the smaller.
    EXPECT_GT(Helpers::VersionStringToDouble("1.10"), Helpers::VersionStringToDouble("1.9"));
    for (const char* bad : {"3", "", "a.b", "1..2", "1.2x"})
        EXPECT_THROW(Helpers::VersionStringToDouble(bad), std::invalid_argument) << bad;
}

TEST(GridTest, DifficultyTable) {
    EXPECT_EQ(Parameters::baseSize(Difficulty::Easy), 8);
    EXPECT_EQ(Parameters::baseSize(Difficulty::Hard), 6);
    // A difficulty outside the enum falls back to size 7 instead of failing.
    EXPECT_EQ(Parameters::baseSize(static_cast<Difficulty>(5)), 7);
    EXPECT_EQ(Parameters::SavedGameFileName(Difficulty::Normal), "/MySavedGameNormalNew.gameData");
    EXPECT_EQ(DifficultyTextEnabler::GetDifficultyKey(static_cast<Difficulty>(5)), "");
    // The board keeps a width of 672 whatever its cell count: 8 cells have a spacing of 84, and 6
    // cells one of 112.
    for (Difficulty d : kAllDifficulties)
        EXPECT_NEAR(Parameters::BoardSpacing(d) * static_cast<float>(Parameters::baseSize(d)), 672, 0.01);
}

}  // namespace
}  // namespace veltrane
