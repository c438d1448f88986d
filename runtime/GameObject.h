#pragma once
// An object of the scene tree: name, tag, activation, parent and ordered children,
// components, and its 2D placement (the transform and a layout box).
#include <memory>
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

namespace rt {

class World;

class GameObject : public Destroyable {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& GetWorld() const { return *world; }

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    void SetTag(std::string t) { tag = std::move(t); }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    // --- hierarchy ---
    GameObject* Parent() const { return parent; }
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t i) const { return i < children.size() ? children[i].get() : nullptr; }
    std::vector<GameObject*> Children() const;
    /// Moves this object under newParent (null: the top level), as its last child.
    /// keepWorld keeps its placement on screen; otherwise its local values stay as they are.
    void SetParent(GameObject* newParent, bool keepWorld = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// Keeps this object over its siblings (a notice over the panels opened after it): an
    /// object added or moved last among them goes just below it. Several kept on top keep
    /// their own order.
    void SetKeptOnTop(bool kept);
    bool KeptOnTop() const { return keptOnTop; }
    GameObject* Root();
    bool IsDescendantOf(const GameObject* other) const;
    /// Direct or deeper child with this name, or null.
    GameObject* FindChild(const std::string& childName) const;

    /// Keeps this object's top-level object alive across screen changes.
    void MarkSurvive();
    bool Survives() const { return survive; }

    /// When false, this object and everything under it is transparent to pointer hit tests.
    bool blocksPointer = true;

    // --- transform ---
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) { localPosition = p; }
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees) { localRotation = degrees; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; }
    void SetLocalScale(float s) { localScale = {s, s, s}; }
    /// The layout box, unscaled, centred on the object's position.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 s) { size = s; }

    /// The placement as laid out: the local values, taken the other way round horizontally
    /// (x and the turn negated) while the layout is mirrored (World::SetMirroredLayout). The
    /// values themselves stay as authored, so tweens and code keep working in them, and
    /// turning the mirror off gives back the exact layout.
    Affine LocalMatrix() const {
        return LayoutMirrored()
                   ? Affine::Make({-localPosition.x, localPosition.y, localPosition.z}, -localRotation, localScale)
                   : Affine::Make(localPosition, localRotation, localScale);
    }
    /// Whether this object is laid out mirrored now: the world's layout is mirrored, the object
    /// is below a screen root, and neither it nor a parent keeps its layout.
    bool LayoutMirrored() const;
    /// Keeps this object and everything under it laid out as authored in a mirrored layout
    /// (the board and the decks, rows of numbers, a video).
    void SetLayoutFixed(bool fixed) { layoutFixed = fixed; }
    bool LayoutFixed() const { return layoutFixed; }
    Affine WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    float WorldRotation() const;

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children) {
            if (!includeInactive && !child->activeSelf) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

private:
    friend class World;
    void Attach(std::shared_ptr<Component> c);
    /// Where a sibling that is not kept on top goes when it goes last.
    static size_t EndBelowKept(const std::vector<std::shared_ptr<GameObject>>& list);
    static void AddLast(std::vector<std::shared_ptr<GameObject>>& list, std::shared_ptr<GameObject> obj);
    void RefreshActive(bool parentActive);

    World* world;
    std::string name;
    std::string tag;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool survive = false;
    bool pendingDestroy = false;
    bool layoutFixed = false;
    bool keptOnTop = false;
    GameObject* parent = nullptr;  // parents own their children, so a live child's parent is live
    std::vector<std::shared_ptr<GameObject>> children;
    std::vector<std::shared_ptr<Component>> components;
    Vec3 localPosition;
    float localRotation = 0;
    Vec3 localScale{1, 1, 1};
    Vec2 size{100, 100};
};

}  // namespace rt
