#pragma once
// The world: the scene tree of the current screen and the survivors, the frame clock,
// timed steps, tweens, screens, colliders, pointer routing and the platform services.
//
// One frame step (Step): Start, Update, next-frame waits, tweens and timed events, end-of-frame
// waits, the destroy flush, a requested screen change. docs/RUNTIME.md, "Frame lifecycle",
// is the one full description of each phase.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "runtime/Coroutine.h"
#include "runtime/DeviceInfo.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Random.h"
#include "runtime/Template.h"
#include "runtime/Tween.h"

namespace rt {

class BoxCollider2D;
class PointerRouter;
class PreferenceStore;
class DataFolder;
class IAudioDevice;
class IVideoDevice;
class IPlatform;
class IShareSheet;
struct RoutineState;

using ScreenBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects ---
    /// A new, empty object under parent (null: top level).
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    /// A copy of the template under parent, keeping the template's local placement.
    GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);
    GameObject* Instantiate(const TemplatePtr& tmpl, GameObject* parent = nullptr);
    /// Removes the object (and its subtree) at the end of the current frame step.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    /// Removes at once.
    void DestroyImmediate(GameObject* obj);
    void DestroyImmediate(Component* c);

    /// First object active in the hierarchy with this tag (or any, when includeInactive).
    GameObject* FindWithTag(const std::string& tag, bool includeInactive = false) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    GameObject* FindByName(const std::string& name, bool includeInactive = false) const;
    template <class T>
    T* FindComponent() const {
        T* found = nullptr;
        ForEachObject([&](GameObject* o) {
            if (!found && o->ActiveInHierarchy()) found = o->GetComponent<T>();
        });
        return found;
    }
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots; }
    /// Visits every object in drawing order (parents before children, children in order).
    /// The walk forbids restructuring the tree: fn may read and change objects, not add,
    /// remove or move them (a debug build asserts).
    void ForEachObject(const std::function<void(GameObject*)>& fn) const;

    /// Held for the length of a walk over the tree that must not see it restructured
    /// (searches, hit tests, drawing). In a debug build, creating, destroying, re-parenting
    /// or reordering an object meanwhile asserts, as a busy tree refuses changes.
    class TreeWalk {
    public:
        explicit TreeWalk(const World& w) : world(w) { ++world.treeWalks; }
        ~TreeWalk() { --world.treeWalks; }
        TreeWalk(const TreeWalk&) = delete;
        TreeWalk& operator=(const TreeWalk&) = delete;

    private:
        const World& world;
    };
    bool InTreeWalk() const { return treeWalks > 0; }

    /// Builds objects as one batch: Awake/OnEnable of everything built run at the end of it.
    void BeginBuild() { ++buildDepth; }
    void EndBuild();

    // --- frame clock ---
    void Step(float deltaTime);
    double Time() const { return now; }
    float DeltaTime() const { return deltaTime; }
    uint64_t FrameCount() const { return frameCount; }
    /// The time new waits and tweens count from: the due time of the timed event being run,
    /// else the current frame time.
    double SchedulingTime() const { return schedulingTime ? *schedulingTime : now; }

    /// Runs fn at `due` (world time) unless owner is gone by then. Returns a ticket.
    uint64_t ScheduleAt(double due, std::function<void()> fn, std::weak_ptr<Destroyable> owner = {});

    // --- idle: frames only while something moves or may change ---
    /// Whether the next frame step has work however soon it runs: components waiting for Start,
    /// steps waiting for a frame, tweens between their start and end, removals or a screen change
    /// pending, a frame asked for, or a previous step that did work (so a change another
    /// component polls for reaches it in the next step: the settings are announced, but a few
    /// components still watch their own state each frame — a piece's value, a caption's clip).
    bool NeedsFrame() const;
    /// World time of the earliest timed event still waiting (waits, delayed calls, tween ends,
    /// tween starts, WakeAt); none when nothing waits.
    std::optional<double> NextDeadline() const;
    /// Asks for the next frame step: an Update that animates by itself (a playing video, a
    /// progress bar, a blinking caret) asks again in every step it wants the next one.
    void RequestFrame() { frameRequested = true; }
    /// The same from any thread (a worker delivering a completion): also calls the wake hook.
    void RequestFrameFromAnyThread();
    /// Called by RequestFrameFromAnyThread, on the calling thread: the backend wakes its loop.
    void SetWakeHook(std::function<void()> hook) { wakeHook = std::move(hook); }
    /// Asks for a frame step at world time t with nothing else to do (a timed redraw).
    void WakeAt(double t);
    /// Lets time pass with no frame step while nothing needs one (the main loop after a sleep):
    /// the clock advances, nothing runs; the next step starts from there with its own frame time.
    void Idle(double seconds) { now += seconds * timeScale; }
    /// World seconds per second of frame time (1 by default): a replay watched at 2× or 4×
    /// runs the whole game faster, its waits, tweens and flights alike. The main loop divides
    /// its sleeps by it.
    void SetTimeScale(double scale) { timeScale = scale > 0 ? scale : 1; }
    double TimeScale() const { return timeScale; }
    /// Skips `frames` frame steps of `frameTime` that would have nothing to do: the clock ends
    /// where stepping them would have left it, to the last bit.
    void IdleFrames(uint64_t frames, float frameTime);
    /// Off, tweens between their start and end ask no frames of their own (their ends and
    /// starts still do): for a world nobody watches, such as the simulator's. On by default.
    void SetAnimationsNeedFrames(bool on) { animationsNeedFrames = on; }
    /// Components that animate frame by frame may then wait for their end instead.
    bool AnimationsNeedFrames() const { return animationsNeedFrames; }

    // --- layout direction ---
    /// Right to left, every interface object below a screen root is laid out mirrored: its
    /// horizontal place and its turn are taken the other way round (see GameObject::LocalMatrix),
    /// texts aligned to one side align to the other and sliders run from the right. Objects
    /// marked SetLayoutFixed (the board, the decks, rows of numbers, videos) keep their layout.
    void SetMirroredLayout(bool mirrored);
    bool MirroredLayout() const { return mirroredLayout; }

    // --- screens ---
    void RegisterScreen(const std::string& name, ScreenBuilder builder);
    bool HasScreen(const std::string& name) const { return screens.count(name) != 0; }
    /// Loads the screen at the end of the current frame step.
    void LoadScreen(const std::string& name);
    /// Loads the screen now (start-up, tests).
    void LoadScreenNow(const std::string& name);
    const std::string& ActiveScreenName() const { return activeScreen; }
    /// Raised after a screen change with the old and the new screen's name.
    EventChannel<const std::string&, const std::string&> activeScreenChanged;

    // --- services ---
    TweenManager& Tweens() { return tweens; }
    PointerRouter& Pointer() { return *pointer; }
    Random& Rand() { return random; }
    DeviceInfo& Device() { return device; }
    PreferenceStore& Prefs() { return *prefs; }
    void SetPrefs(std::shared_ptr<PreferenceStore> p);
    /// Never null: a world without a folder of its own has one where nothing is stored.
    DataFolder& Data() { return *data; }
    bool HasDataFolder() const { return data != nullptr; }
    void SetDataFolder(std::shared_ptr<DataFolder> d);
    IAudioDevice& Audio() { return *audio; }
    void SetAudio(std::shared_ptr<IAudioDevice> a);
    IPlatform& Platform() { return *platform; }
    void SetPlatform(std::shared_ptr<IPlatform> p);
    /// The share sheet; one that hands over nothing until a backend installs its own.
    IShareSheet& ShareSheet() { return *shareSheet; }
    void SetShareSheet(std::shared_ptr<IShareSheet> s);

    // --- physics ---
    /// The enabled collider on `layer` overlapping the axis-aligned box from a (lower left) to
    /// b (upper right); where several overlap, the one whose centre is nearest the box centre.
    BoxCollider2D* OverlapArea(Vec2 a, Vec2 b, int layer) const;

    // --- state of this world ---
    /// The world's own instance of T (options, caches that would otherwise be process-wide),
    /// made on first use and gone with the world, so two worlds never share it.
    template <class T>
    T& Local() {
        auto& slot = locals[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }

    // --- quitting ---
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    /// Components registered for lifecycle calls (for diagnostics and benchmarks).
    size_t ComponentCount() const { return components.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class BoxCollider2D;
    friend void detail::ScheduleAfterSeconds(const std::shared_ptr<RoutineState>&, double);
    friend void detail::ScheduleEndOfFrame(const std::shared_ptr<RoutineState>&);
    friend void detail::ScheduleNextFrame(const std::shared_ptr<RoutineState>&);

    void Register(const std::shared_ptr<Component>& c);
    void Wake(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void KillComponent(Component* c);
    void KillTree(GameObject* obj);
    void Detach(GameObject* obj);
    void RunTimedEvents();
    void FlushDestroyed();
    void SwitchScreen(const std::string& name);
    void ForEachIn(GameObject* obj, const std::function<void(GameObject*)>& fn) const;
    /// Debug builds: the tree is not being walked by a walk that forbids changes.
    void AssertTreeMayChange() const;

    struct Timed {
        double due;
        uint64_t seq;
        std::function<void()> fn;
        std::weak_ptr<Destroyable> owner;
        bool hasOwner;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };

    std::vector<std::shared_ptr<GameObject>> roots;
    std::vector<std::shared_ptr<Component>> components;  // creation order
    std::vector<std::weak_ptr<Component>> startQueue;
    std::vector<std::weak_ptr<Component>> buildQueue;
    std::vector<std::shared_ptr<GameObject>> destroyQueue;
    std::vector<std::weak_ptr<Component>> destroyComponentQueue;
    std::vector<std::weak_ptr<BoxCollider2D>> colliders;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<>> timed;
    std::vector<std::weak_ptr<RoutineState>> nextFrame, nextFrameIncoming;
    std::vector<std::weak_ptr<RoutineState>> endOfFrame;
    uint64_t timedSeq = 0;
    int buildDepth = 0;
    mutable int treeWalks = 0;
    double now = 0;
    float deltaTime = 0;
    uint64_t frameCount = 0;
    std::optional<double> schedulingTime;
    std::map<std::string, ScreenBuilder> screens;
    std::string activeScreen;
    std::optional<std::string> pendingScreen;
    bool quitRequested = false;
    std::map<std::type_index, std::shared_ptr<void>> locals;
    bool componentsKilled = false;  // since the lists were last pruned
    bool frameRequested = false;
    bool animationsNeedFrames = true;
    double timeScale = 1;
    bool mirroredLayout = false;
    std::atomic<bool> wakeRequested{false};
    std::function<void()> wakeHook;

    TweenManager tweens;
    std::unique_ptr<PointerRouter> pointer;
    Random random;
    DeviceInfo device;
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<DataFolder> data;
    std::shared_ptr<IAudioDevice> audio;
    std::shared_ptr<IPlatform> platform;
    std::shared_ptr<IShareSheet> shareSheet;
};

}  // namespace rt
