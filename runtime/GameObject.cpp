#include "runtime/GameObject.h"

#include <algorithm>
#include <cassert>

#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace rt {

GameObject::GameObject(World& w, std::string n) : world(&w), name(std::move(n)) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActive(parent ? parent->activeInHierarchy : true);
}

// An object switched on under an inactive parent stays inactive, so its components are not woken
// until the parent comes on.
void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf;
    if (now == activeInHierarchy) {
        // Children may still differ if they were attached while this object was inactive.
        for (size_t i = 0; i < children.size(); ++i) children[i]->RefreshActive(now);
        return;
    }
    activeInHierarchy = now;
    // Components first, then children; copies guard against changes made by the callbacks.
    auto comps = components;
    for (auto& c : comps) {
        if (!c->IsAlive()) continue;
        if (now) {
            if (world->buildDepth > 0) continue;  // the build batch wakes them
            world->Wake(c.get());
            if (c->enabled) world->Enable(c.get());
        } else {
            world->Disable(c.get());
        }
    }
    auto kids = children;
    // A callback above may have destroyed a child or moved it to another parent, from which it now
    // takes its state.
    for (auto& k : kids)
        if (k->IsAlive() && k->parent == this) k->RefreshActive(now);
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children.size());
    for (auto& c : children) out.push_back(c.get());
    return out;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent) {
        SetAsLastSibling();
        return;
    }
    RT_CHECK(!newParent || (newParent != this && !newParent->IsDescendantOf(this)),
             "an object cannot become a child of itself or of its own child");
    const Affine worldBefore = WorldMatrix();
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    world->Detach(this);
    parent = newParent;
    AddLast(newParent ? newParent->children : world->roots, self);
    if (keepWorld) {
        const Affine parentWorld = newParent ? newParent->WorldMatrix() : Affine{};
        const Affine local = parentWorld.Inverse() * worldBefore;
        // The matrix is the laid-out one; the values are kept as authored.
        const bool mirrored = LayoutMirrored();
        localPosition = {mirrored ? -local.tx : local.tx, local.ty, localPosition.z};
        localRotation = mirrored ? -local.RotationDeg() : local.RotationDeg();
        const float sx = local.ScaleX(), sy = local.ScaleY();
        localScale = {sx, sy, localScale.z};
    }
    RefreshActive(newParent ? newParent->activeInHierarchy : true);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : world->roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    world->AssertTreeMayChange();
    auto& list = parent ? parent->children : world->roots;
    const int from = SiblingIndex();
    auto self = list[from];
    list.erase(list.begin() + from);
    const int below = static_cast<int>(EndBelowKept(list));
    index = keptOnTop ? std::clamp(index, below, static_cast<int>(list.size())) : std::clamp(index, 0, below);
    list.insert(list.begin() + index, self);
}

void GameObject::SetAsLastSibling() {
    auto& list = parent ? parent->children : world->roots;
    SetSiblingIndex(static_cast<int>(list.size()));
}

void GameObject::SetKeptOnTop(bool kept) {
    keptOnTop = kept;
    if (kept) SetAsLastSibling();
}

size_t GameObject::EndBelowKept(const std::vector<std::shared_ptr<GameObject>>& list) {
    size_t end = list.size();
    while (end > 0 && list[end - 1]->keptOnTop) --end;
    return end;
}

void GameObject::AddLast(std::vector<std::shared_ptr<GameObject>>& list, std::shared_ptr<GameObject> obj) {
    const size_t at = obj->keptOnTop ? list.size() : EndBelowKept(list);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(obj));
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent) o = o->parent;
    return o;
}

bool GameObject::IsDescendantOf(const GameObject* other) const {
    for (const GameObject* o = parent; o; o = o->parent)
        if (o == other) return true;
    return false;
}

// Tests the direct children before going deeper, so a direct child wins over a grandchild of the
// same name under an earlier sibling.
GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto& c : children)
        if (c->name == childName) return c.get();
    for (auto& c : children)
        if (auto* f = c->FindChild(childName)) return f;
    return nullptr;
}

void GameObject::MarkSurvive() { Root()->survive = true; }

Affine GameObject::WorldMatrix() const {
    Affine m = LocalMatrix();
    for (const GameObject* o = parent; o; o = o->parent) m = o->LocalMatrix() * m;
    return m;
}

Vec3 GameObject::WorldPosition() const {
    const Affine m = WorldMatrix();
    // The matrix carries no z, so depths are summed without the parents' scales: z 1 under a
    // top-level parent at z 5 gives 6.
    float z = localPosition.z;
    for (const GameObject* o = parent; o; o = o->parent) z += o->localPosition.z;
    return {m.tx, m.ty, z};
}

void GameObject::SetWorldPosition(Vec3 p) {
    if (!parent) {
        localPosition = p;
        return;
    }
    // The inverse yields the laid-out x, so storing it while mirrored takes one more negation.
    const Vec2 local = parent->WorldMatrix().Inverse().Apply({p.x, p.y});
    const float parentZ = parent->WorldPosition().z;
    localPosition = {LayoutMirrored() ? -local.x : local.x, local.y, p.z - parentZ};
}

bool GameObject::LayoutMirrored() const {
    if (!parent || !world->MirroredLayout()) return false;
    for (const GameObject* o = this; o; o = o->parent)
        if (o->layoutFixed) return false;
    return true;
}

float GameObject::WorldRotation() const { return WorldMatrix().RotationDeg(); }

void GameObject::Attach(std::shared_ptr<Component> c) {
    // The owner and the list entry are set before the world registers the component.
    c->object = this;
    components.push_back(c);
    world->Register(c);
}

}  // namespace rt
