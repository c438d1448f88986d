#pragma once
// A behaviour attached to a GameObject.
//
// Its calls come in this order: Awake, OnEnable, Start, Update (every step), OnDisable,
// OnDestroy. When and in which phase of the frame each one runs is written once, in
// docs/RUNTIME.md, "Frame lifecycle".
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Ref.h"

namespace rt {

class GameObject;
class World;
struct LookHash;
struct LookReach;
class Random;
class Task;
struct RoutineState;

/// What a component of the kit is to the renderer: told by the component, never asked of the
/// type system in a frame. A component of the game's own is Other (a subclass keeps its base's).
enum class ComponentKind : uint8_t { Other, Image, Text, Slider, TextInput, ScrollList, VideoPlayer, Canvas };

class Component : public Destroyable {
public:
    virtual ~Component();

    GameObject* Object() const { return object; }
    World& GetWorld() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;

    /// Starts a timed step owned by this component; it runs at once until its first wait.
    /// It stops when the object is destroyed, or with StopAllCoroutines.
    void StartCoroutine(Task task);
    void StopAllCoroutines();
    /// Calls fn once, delay seconds from now on the frame clock, unless this component is gone by then.
    void Invoke(std::function<void()> fn, float delay);

    // Conveniences on the world.
    float DeltaTime() const;
    /// World::RequestFrame: this component changes the picture in the next step.
    void RequestFrame() const;
    Random& Rand() const;

    /// A component that draws adds its look to `hash` (and what it reaches past its box to
    /// `reach`) and says true; the others draw nothing and say false.
    virtual bool AddLook(LookHash& /*hash*/, LookReach& /*reach*/) const { return false; }
    virtual ComponentKind Kind() const { return ComponentKind::Other; }
    /// False once the component has shown it has no work of its own each frame (no Update of its
    /// own): a component that only follows announcements is never called at rest.
    bool UpdatesEachFrame() const { return !hasNoUpdate || !hasNoLateUpdate; }

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Components without an Update of their own are not called again after the first frame.
    virtual void Update() { hasNoUpdate = true; }
    /// Last in a step, after the waits, tweens and removals: for a component that mirrors other
    /// objects (an outline on a focused control, a held piece under a cursor), so it shows the
    /// step's final state in that step. It runs in steps that run for other reasons and asks
    /// for none.
    virtual void LateUpdate() { hasNoLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* object = nullptr;  // the object owns the component, so this never dangles while alive
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued = false;
    bool hasNoUpdate = false;      // the empty Update ran: nothing to call each frame
    bool hasNoLateUpdate = false;  // the same for LateUpdate
    std::vector<std::shared_ptr<RoutineState>> routines;
};

}  // namespace rt
