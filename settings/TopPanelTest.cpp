/*
 * Tells from sibling order, active flags and back-key components alone whether a panel is the
 * topmost open one.
 */
#include "settings/TopPanelTest.h"

#include "runtime/GameObject.h"
#include "runtime/ui/BackKeyTarget.h"

namespace veltrane {

bool IsTopPanel(const rt::GameObject& panel, bool withoutParent) {
    const rt::GameObject* parent = panel.Parent();
    // A root object has no siblings to compare, so the caller's answer is returned even when the
    // panel is inactive.
    if (!parent) return withoutParent;
    if (!panel.ActiveInHierarchy()) return false;
    const size_t index = static_cast<size_t>(panel.SiblingIndex());
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const rt::GameObject* sibling = parent->Child(i);
        if (i < index && !sibling->ActiveInHierarchy()) return false;
        if (i > index && sibling->ActiveInHierarchy() && sibling->GetComponent<rt::BackKeyTarget>()) return false;
    }
    return true;
}

}  // namespace veltrane
