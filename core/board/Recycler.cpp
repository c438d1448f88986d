/*
 * Destroys a container's children through a list of references taken beforehand, so the walk does
 * not depend on a child list that shrinks meanwhile. A child already gone when its turn comes is
 * skipped.
 */
#include "core/board/Recycler.h"

#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace veltrane {

void Recycler::Clear(rt::GameObject* theParent) {
    if (!theParent) return;
    std::vector<rt::Ref<rt::GameObject>> children;
    for (rt::GameObject* c : theParent->Children()) children.emplace_back(c);
    for (auto& c : children)
        if (rt::GameObject* o = c.Get()) theParent->GetWorld().DestroyImmediate(o);
}

}  // namespace veltrane
