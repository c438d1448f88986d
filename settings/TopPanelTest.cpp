#include "settings/TopPanelTest.h"

#include "runtime/GameObject.h"

namespace veltrane {

bool IsTopPanel(const rt::GameObject& panel, bool withoutParent) {
    const rt::GameObject* parent = panel.Parent();
    if (!parent) return withoutParent;
    int active = 0;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->ActiveInHierarchy()) ++active;
    return active == panel.SiblingIndex() + 1;
}

}  // namespace veltrane
