#pragma once
// Surfaces of the look: the card (a rounded surface with a soft shadow below it), the plain
// rounded boxes inside cards (wells, marks, banners) and the edge of a secondary face.
#include <string>

#include "presentation/kit/Paint.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"

namespace veltrane::kit {

/// How far below its box the shadow of a card or button falls.
inline constexpr float kShadowDrop = 8;

/// A plain rounded box in one paint, with no shadow.
rt::Image* MakeBox(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size, const Paint& fill,
                   float radius);

/// Gives a box the soft shadow of the look, in the theme's shade.
void AddShadow(rt::Image* box);

/// Draws a thin edge of the paint round a box (a child "Edge"); nothing for an invisible paint.
void AddEdge(rt::Image* box, const Paint& edge);

/// The card: a rounded box (the surface by default) with the soft shadow below it.
rt::Image* MakeCard(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size,
                    const Paint& fill = &Palette::surface, float radius = Theme::panelCorner);

}  // namespace veltrane::kit
