#pragma once
// Texts and small pictures of the look. Every text that shows words is looked up in the text
// table by its key and follows the interface language.
#include <string>
#include <vector>

#include "presentation/kit/Paint.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"

namespace veltrane::kit {

/// A text that is no word: a number, a file name.
rt::Text* MakeLabel(rt::GameObject* parent, const std::string& name, const std::string& text, float size,
                    const Paint& color, rt::Vec2 position, rt::Vec2 box, bool display = true);

/// The text of key in the interface language, with args put in for its {0}, {1}, ….
rt::Text* MakeLocalizedLabel(rt::GameObject* parent, const std::string& name, const std::string& key, float size,
                             const Paint& color, rt::Vec2 position, rt::Vec2 box, bool display = true,
                             std::vector<std::string> args = {});

/// A sprite drawn inside a button or card, in the paint given; it takes no pointer.
rt::Image* MakeIconImage(rt::GameObject* parent, const std::string& sprite, rt::Vec2 position, float size,
                         const Paint& paint = &Palette::text);

}  // namespace veltrane::kit
