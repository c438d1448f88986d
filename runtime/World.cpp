#include "runtime/World.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "runtime/Audio.h"
#include "runtime/BoxCollider2D.h"
#include "runtime/Check.h"
#include "runtime/Coroutine.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/Pointer.h"
#include "runtime/PreferenceStore.h"
#include "runtime/ShareSheet.h"

namespace rt {
namespace {
// Slack for a clock built from many small additions: an event due at 1.0 still runs when the sum
// has only reached 0.9999999. RunTimedEvents and NeedsFrame must use the same slack, or a frame
// could be asked for that runs nothing.
constexpr double kTimeEpsilon = 1e-6;

/// Headless stand-in until a backend installs its own.
class NullPlatform : public IPlatform {
public:
    bool CaptureScreenshot(const std::string&) override { return false; }
    bool OpenUrl(const std::string&) override { return false; }
    std::unique_ptr<IVideoPlayback> CreateVideoPlayback() override { return nullptr; }
    int ScreenWidth() const override { return 1080; }
    int ScreenHeight() const override { return 1920; }
};

class NullShareSheet : public IShareSheet {
protected:
    ShareOutcome DoShareText(const std::string&, const std::string&) override { return {}; }
    ShareOutcome DoShareImage(const std::string&, const std::string&, const std::string&) override { return {}; }
};
}  // namespace

// Members are built in the order the class declares them, so the tween manager and the pointer
// router receive this world before its services exist. Their constructors may keep the reference
// but must not use prefs, data, audio or platform.
World::World()
    : tweens(*this),
      pointer(std::make_unique<PointerRouter>(*this)),
      prefs(std::make_shared<PreferenceStore>()),
      data(std::make_shared<DataFolder>()),
      audio(std::make_shared<SilentAudioDevice>()),
      platform(std::make_shared<NullPlatform>()),
      shareSheet(std::make_shared<NullShareSheet>()) {}

World::~World() {
    // Tear down the whole tree with the usual callbacks, so components can unregister.
    auto all = roots;
    // The loop runs over a copy because each DestroyImmediate erases its object from roots. An
    // OnDestroy handler may already have destroyed a later root, hence the check.
    for (auto& r : all)
        if (r->IsAlive()) DestroyImmediate(r.get());
    tweens.Clear();
    while (!timed.empty()) timed.pop();
}

void World::SetPrefs(std::shared_ptr<PreferenceStore> p) { prefs = std::move(p); }
// Data() dereferences without a check, so null is replaced by a fresh folder object. The other
// setters store what they are given and need a real object.
void World::SetDataFolder(std::shared_ptr<DataFolder> d) { data = d ? std::move(d) : std::make_shared<DataFolder>(); }
void World::SetAudio(std::shared_ptr<IAudioDevice> a) { audio = std::move(a); }
void World::SetPlatform(std::shared_ptr<IPlatform> p) { platform = std::move(p); }
void World::SetShareSheet(std::shared_ptr<IShareSheet> s) { shareSheet = std::move(s); }

// ---------------------------------------------------------------- objects

void World::AssertTreeMayChange() const {
    // TreeWalk raises the count for as long as it lives. With NDEBUG defined the assert
    // disappears, and nothing stops a change during a walk.
    assert(treeWalks == 0 && "the object tree was restructured during a walk that forbids it");
}

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
    AssertTreeMayChange();
    auto obj = std::make_shared<GameObject>(*this, name);
    obj->parent = parent;
    GameObject::AddLast(parent ? parent->children : roots, obj);
    if (parent) obj->activeInHierarchy = parent->activeInHierarchy;
    return obj.get();
}

GameObject* World::Instantiate(const Template& tmpl, GameObject* parent) {
    // The batch lets the template attach all its components before the first Awake. Inside an
    // outer batch this only raises the depth, and the Awakes wait for the outer end.
    BeginBuild();
    GameObject* obj = CreateObject(tmpl.name, parent);
    if (tmpl.build) tmpl.build(*obj);
    EndBuild();
    return obj->IsAlive() ? obj : nullptr;
}

GameObject* World::Instantiate(const TemplatePtr& tmpl, GameObject* parent) {
    RT_CHECK(tmpl, "no template", nullptr);
    return Instantiate(*tmpl, parent);
}

// Only the outermost call wakes anything: an Instantiate inside a screen builder takes the depth
// from 1 to 2 and back to 1, and returns early. While the queue is worked off the depth is 0, so
// components added by an Awake are woken at once by Register.
void World::EndBuild() {
    assert(buildDepth > 0);
    if (--buildDepth > 0) return;
    // Awake and OnEnable in build order, once the whole batch exists.
    auto queue = std::move(buildQueue);
    buildQueue.clear();
    for (auto& weak : queue) {
        auto c = weak.lock();
        if (!c || !c->IsAlive() || !c->object->ActiveInHierarchy()) continue;
        Wake(c.get());
        // Awake may have destroyed or disabled the component, so both are checked again. Each
        // component gets Awake and OnEnable as a pair before the next one's turn.
        if (c->IsAlive() && c->enabled) Enable(c.get());
    }
}

// The world shares ownership from here on, even for a component on an inactive object, and lets go
// only when FlushDestroyed prunes the list.
void World::Register(const std::shared_ptr<Component>& c) {
    components.push_back(c);
    if (buildDepth > 0) {
        buildQueue.push_back(c);
        return;
    }
    if (!c->object->ActiveInHierarchy()) return;
    Wake(c.get());
    if (c->IsAlive() && c->enabled) Enable(c.get());
}

void World::Wake(Component* c) {
    if (c->awoken) return;
    // Set before the call, so an Awake that leads back here cannot run twice.
    c->awoken = true;
    c->Awake();
}

// OnEnable needs a prior Awake and is paired with OnDisable through enabledCalled. A component
// switched off and on again before its Start is queued once, thanks to startQueued.
void World::Enable(Component* c) {
    if (c->enabledCalled || !c->IsAlive() || !c->awoken) return;
    c->enabledCalled = true;
    c->OnEnable();
    if (!c->started && !c->startQueued) {
        c->startQueued = true;
        startQueue.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
    }
}

void World::Disable(Component* c) {
    if (!c->enabledCalled) return;
    c->enabledCalled = false;
    c->OnDisable();
    pointer->OwnerDisabled(c);
}

// The object stays alive and usable until the flush. The queue shares ownership of it, and
// pendingDestroy keeps it from being queued twice.
void World::Destroy(GameObject* obj) {
    if (!obj || !obj->IsAlive() || obj->pendingDestroy) return;
    obj->pendingDestroy = true;
    destroyQueue.push_back(std::static_pointer_cast<GameObject>(obj->shared_from_this()));
}

void World::Destroy(Component* c) {
    if (!c || !c->IsAlive()) return;
    // A component may be queued more than once; by the second entry it is gone or no longer alive,
    // and nothing happens.
    destroyComponentQueue.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
}

void World::KillComponent(Component* c) {
    if (!c->IsAlive()) return;
    // A component that never woke gets neither OnDisable nor OnDestroy. For the others both run
    // while IsAlive still holds.
    if (c->awoken) {
        Disable(c);
        c->OnDestroy();
    }
    c->alive = false;
    // The dead component stays in the world's list until the next flush, so the indices of the
    // Update loop do not shift under it.
    componentsKilled = true;
    c->StopAllCoroutines();
    tweens.Kill(c);
}

// Works on copies of both lists, since handlers may change them. Only the top object is detached
// afterwards; everything below stays linked and is released along with it.
void World::KillTree(GameObject* obj) {
    // Children first, so a parent's OnDestroy still sees a consistent subtree.
    auto kids = obj->children;
    for (auto& k : kids) KillTree(k.get());
    auto comps = obj->components;
    for (auto& c : comps) KillComponent(c.get());
    obj->alive = false;
    tweens.Kill(obj);
}

// Erasing the entry may drop the last owner, and obj is written to afterwards, so the caller must
// hold a reference of its own.
void World::Detach(GameObject* obj) {
    AssertTreeMayChange();
    auto& list = obj->parent ? obj->parent->children : roots;
    auto it = std::find_if(list.begin(), list.end(), [obj](auto& p) { return p.get() == obj; });
    if (it != list.end()) list.erase(it);
    obj->parent = nullptr;
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    auto keep = std::static_pointer_cast<GameObject>(obj->shared_from_this());
    // Killing comes before detaching, so OnDestroy handlers still find the object at its place in
    // the tree.
    KillTree(obj);
    Detach(obj);
}

void World::DestroyImmediate(Component* c) {
    if (!c || !c->IsAlive()) return;
    auto keep = c->shared_from_this();
    KillComponent(c);
    auto& list = c->object->components;
    std::erase_if(list, [c](auto& p) { return p.get() == c; });
}

void World::FlushDestroyed() {
    // Destroying may queue more destruction (OnDestroy handlers); run until quiet.
    while (!destroyQueue.empty() || !destroyComponentQueue.empty()) {
        // Each round takes the queue out first, so handlers can add to it freely: if A's OnDestroy
        // destroys B, B goes in the next round. Objects go before components, and a component of a
        // removed object is then already dead.
        auto objs = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& o : objs) DestroyImmediate(o.get());
        auto comps = std::move(destroyComponentQueue);
        destroyComponentQueue.clear();
        for (auto& w : comps)
            if (auto c = w.lock()) DestroyImmediate(c.get());
    }
    if (!componentsKilled) return;  // the lists hold only live components
    componentsKilled = false;
    std::erase_if(components, [](auto& c) { return !c->IsAlive(); });
    std::erase_if(colliders, [](auto& w) {
        auto c = w.lock();
        return !c || !c->IsAlive();
    });
}

void World::ForEachIn(GameObject* obj, const std::function<void(GameObject*)>& fn) const {
    fn(obj);
    // Inactive objects are visited too; callers that want only active ones must test for it.
    for (size_t i = 0; i < obj->children.size(); ++i) ForEachIn(obj->children[i].get(), fn);
}

void World::ForEachObject(const std::function<void(GameObject*)>& fn) const {
    const TreeWalk walk(*this);
    for (size_t i = 0; i < roots.size(); ++i) ForEachIn(roots[i].get(), fn);
}

namespace {
/// The first object in drawing order that matches, without visiting the rest of the tree.
template <class Match>
GameObject* FindIn(GameObject* o, const Match& match) {
    // The object is tested before its children, so a matching parent wins over a match below it.
    if (match(o)) return o;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (GameObject* found = FindIn(o->Child(i), match)) return found;
    return nullptr;
}
template <class Match>
GameObject* FindFirst(const std::vector<std::shared_ptr<GameObject>>& roots, const Match& match) {
    for (size_t i = 0; i < roots.size(); ++i)
        if (GameObject* found = FindIn(roots[i].get(), match)) return found;
    return nullptr;
}
}  // namespace

// Returns null when nothing matches. Children of a refused object are still searched, as the test
// applies to each object separately.
GameObject* World::FindWithTag(const std::string& tag, bool includeInactive) const {
    const TreeWalk walk(*this);
    return FindFirst(roots, [&](GameObject* o) {
        return o->IsAlive() && o->tag == tag && (includeInactive || o->ActiveInHierarchy());
    });
}

std::vector<GameObject*> World::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject* o) {
        if (o->IsAlive() && o->tag == tag && o->ActiveInHierarchy()) out.push_back(o);
    });
    return out;
}

GameObject* World::FindByName(const std::string& name, bool includeInactive) const {
    const TreeWalk walk(*this);
    return FindFirst(roots, [&](GameObject* o) {
        return o->IsAlive() && o->name == name && (includeInactive || o->ActiveInHierarchy());
    });
}

// ---------------------------------------------------------------- frame step

uint64_t World::ScheduleAt(double due, std::function<void()> fn, std::weak_ptr<Destroyable> owner) {
    // An empty pointer means no owner. This is recorded now because later an owner that died would
    // look the same, and its event must be dropped rather than run.
    const bool hasOwner = !owner.expired();
    // The rising number breaks ties: events with the same due time run in the order they were
    // scheduled.
    timed.push(Timed{due, ++timedSeq, std::move(fn), std::move(owner), hasOwner});
    return timedSeq;
}

void World::RunTimedEvents() {
    while (!timed.empty() && timed.top().due <= now + kTimeEpsilon) {
        Timed t = timed.top();
        timed.pop();
        if (t.hasOwner) {
            auto o = t.owner.lock();
            if (!o || !o->IsAlive()) continue;
        }
        schedulingTime = t.due;
        if (t.fn) t.fn();
        schedulingTime.reset();
    }
}

// ---------------------------------------------------------------- idle

bool World::NeedsFrame() const {
    if (frameRequested || wakeRequested.load(std::memory_order_relaxed)) return true;
    if (!startQueue.empty() || !buildQueue.empty() || !nextFrame.empty() || !nextFrameIncoming.empty() ||
        !endOfFrame.empty())
        return true;
    if (!destroyQueue.empty() || !destroyComponentQueue.empty() || pendingScreen) return true;
    if (!timed.empty() && timed.top().due <= now + kTimeEpsilon) return true;
    return animationsNeedFrames && tweens.Animating(now);
}

// The earlier of the two sources wins: with an event due at 5.0 and a tween starting at 3.2, the
// answer is 3.2.
std::optional<double> World::NextDeadline() const {
    std::optional<double> next;
    if (!timed.empty()) next = timed.top().due;
    if (const auto start = tweens.NextStart(now); start && (!next || *start < *next)) next = start;
    return next;
}

void World::SetMirroredLayout(bool mirrored) {
    if (mirrored == mirroredLayout) return;
    mirroredLayout = mirrored;
    RequestFrame();
}

// The flag is set first, so a loop woken by the hook finds the request. The hook is read without a
// lock; install it before other threads can get here.
void World::RequestFrameFromAnyThread() {
    wakeRequested.store(true, std::memory_order_relaxed);
    if (wakeHook) wakeHook();
}

// The empty callback is skipped by RunTimedEvents but still counts as work, so the step after it
// is asked for too.
void World::WakeAt(double t) { ScheduleAt(t, nullptr); }

void World::IdleFrames(uint64_t frames, float frameTime) {
    // The same additions a step makes, so the clock matches stepping frame by frame exactly.
    for (uint64_t i = 0; i < frames; ++i) now += frameTime;
    // Skipped frames count as if stepped, unlike Idle, which moves only the clock.
    frameCount += frames;
}

void World::Step(float dt) {
    if (timeScale != 1) dt = static_cast<float>(dt * timeScale);
    deltaTime = dt;
    now += dt;
    ++frameCount;
    // Requests made before this step are served by it; Updates ask again for the next one.
    frameRequested = false;
    wakeRequested.store(false, std::memory_order_relaxed);

    // Start: everything enabled since the last step, in the order it was enabled.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        auto c = startQueue[i].lock();
        if (!c) continue;
        c->startQueued = false;
        if (!c->IsAlive() || c->started) continue;
        if (!c->IsActiveAndEnabled()) continue;  // started when enabled again
        c->started = true;
        c->Start();
    }
    startQueue.clear();

    // Whether a component's Update and LateUpdate are called this step.
    const auto runsThisStep = [](const Component& c) {
        return c.started && c.IsAlive() && c.enabled && c.object->ActiveInHierarchy();
    };

    // Update, in creation order; components created meanwhile start next step.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i].get();
        if (!c->hasNoUpdate && runsThisStep(*c)) c->Update();
    }

    // Steps waiting for this frame.
    auto resume = std::move(nextFrame);
    nextFrame = std::move(nextFrameIncoming);
    nextFrameIncoming.clear();
    for (auto& w : resume)
        if (auto s = w.lock()) ResumeRoutine(s);

    tweens.Update(now);
    RunTimedEvents();

    // End of frame: a step that waits for the end of the frame again resumes at the next one.
    auto eof = std::move(endOfFrame);
    endOfFrame.clear();
    for (auto& w : eof)
        if (auto s = w.lock()) ResumeRoutine(s);

    // A press held on a locked deck becomes its drag once the decks reopen.
    pointer->ResumeWaitingPress();

    // Steps suspended for the next frame during this one resume in the next step.
    for (auto& w : nextFrameIncoming) nextFrame.push_back(w);
    nextFrameIncoming.clear();

    FlushDestroyed();
    if (pendingScreen) {
        std::string name = std::move(*pendingScreen);
        pendingScreen.reset();
        SwitchScreen(name);
    }

    // Late updates see what the whole step changed; a new screen's components wait for their Start.
    const size_t lateCount = components.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = components[i].get();
        if (!c->hasNoLateUpdate && runsThisStep(*c)) c->LateUpdate();
    }
}

// ---------------------------------------------------------------- screens

void World::RegisterScreen(const std::string& name, ScreenBuilder builder) { screens[name] = std::move(builder); }

// Several requests in one step leave only the last.
void World::LoadScreen(const std::string& name) { pendingScreen = name; }

void World::LoadScreenNow(const std::string& name) {
    pendingScreen.reset();
    SwitchScreen(name);
}

void World::SwitchScreen(const std::string& name) {
    // Looked up before anything is torn down: an unknown name is logged, and the current screen
    // stays as it is.
    auto it = screens.find(name);
    if (it == screens.end()) {
        Log::Error("No screen named " + name);
        return;
    }
    pointer->Cancel();
    auto old = roots;
    for (auto& r : old)
        if (r->IsAlive() && !r->survive) DestroyImmediate(r.get());
    FlushDestroyed();
    const std::string previous = activeScreen;
    // Set before the build, so the builder and the Awakes it causes already see the new name.
    activeScreen = name;
    BeginBuild();
    it->second(*this);
    EndBuild();
    activeScreenChanged.Invoke(previous, name);
}

// ---------------------------------------------------------------- physics

BoxCollider2D* World::OverlapArea(Vec2 a, Vec2 b, int layer) const {
    // The corners may come in any order.
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    const Vec2 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    BoxCollider2D* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (auto& w : colliders) {
        auto c = w.lock();
        if (!c || !c->IsAlive() || c->layer != layer || !c->IsActiveAndEnabled()) continue;
        Vec2 clo, chi;
        c->WorldBounds(clo, chi);
        // Touching edges are no overlap: a box from x 0 to 2 misses a collider from 2 to 3. A box
        // of zero size still finds a collider that surrounds its point.
        if (chi.x <= lo.x || clo.x >= hi.x || chi.y <= lo.y || clo.y >= hi.y) continue;
        const float d = Distance(c->WorldCentre(), centre);
        // On equal distance the collider earlier in the list wins.
        if (d < bestDist) {
            bestDist = d;
            best = c.get();
        }
    }
    return best;
}

}  // namespace rt
