#pragma once
// Whether a panel is the topmost open one among its siblings: every sibling before it is open
// and no panel after it is. Used to choose between the game and the menu music.
namespace rt {
class GameObject;
}

namespace veltrane {

/// True when the panel and every sibling before it are active in the tree and no sibling after
/// it is an open panel. A panel is what takes the back key (an rt::BackKeyTarget: every modal
/// panel has one); the other objects drawn after it (the dragged piece, the flying pieces, the
/// controllers) are part of the play, not panels over it. A panel without a parent gives
/// `withoutParent`.
bool IsTopPanel(const rt::GameObject& panel, bool withoutParent = true);

}  // namespace veltrane
