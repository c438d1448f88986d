#pragma once
// Whether a panel is the topmost open one among its siblings: every sibling before it is open
// and none after it is. Used to choose between the game and the menu music.
namespace rt {
class GameObject;
}

namespace veltrane {

/// True when the number of siblings active in the tree (the panel included) equals the
/// panel's sibling index plus one. A panel without a parent gives `withoutParent`.
bool IsTopPanel(const rt::GameObject& panel, bool withoutParent = true);

}  // namespace veltrane
