/*
 * Handles a component's enable switch and its timed work, both of which go through the world. A
 * coroutine runs until a co_await hands its state to the world, and ResumeRoutine continues it
 * from there until it ends or its owner stops it.
 */
#include "runtime/Component.h"

#include "runtime/Coroutine.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace rt {

Component::~Component() { StopAllCoroutines(); }

World& Component::GetWorld() const { return object->GetWorld(); }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    if (!IsAlive() || !object->ActiveInHierarchy()) return;
    if (on) {
        // During a build, a component that has not woken yet only keeps the flag.
        if (object->GetWorld().buildDepth > 0 && !awoken) return;
        object->GetWorld().Wake(this);
        object->GetWorld().Enable(this);
    } else {
        object->GetWorld().Disable(this);
    }
}

bool Component::IsActiveAndEnabled() const { return enabled && object && object->ActiveInHierarchy(); }

void Component::StartCoroutine(Task task) {
    auto state = std::make_shared<RoutineState>();
    auto h = task.Release();
    h.promise().state = state;
    state->handle = h;
    state->world = &GetWorld();
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& r) { return r->finished; });
    routines.push_back(state);
    ResumeRoutine(state);
}

void Component::StopAllCoroutines() {
    // The list is moved out first, so code run by a dying frame cannot disturb the loop.
    auto list = std::move(routines);
    routines.clear();
    for (auto& r : list) r->Kill();
}

void Component::Invoke(std::function<void()> fn, float delay) {
    World& w = GetWorld();
    w.ScheduleAt(w.SchedulingTime() + delay, std::move(fn), weak_from_this());
}

float Component::DeltaTime() const { return GetWorld().DeltaTime(); }
void Component::RequestFrame() const { GetWorld().RequestFrame(); }
Random& Component::Rand() const { return GetWorld().Rand(); }

void ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished || !state->handle) return;
    auto keep = state;  // the routine may stop its own owner
    keep->running = true;
    keep->handle.resume();
    keep->running = false;
    // Kill on a running routine only sets finished, because a frame cannot be destroyed while it
    // executes; the frame is freed here once it has suspended, even if it never reached its end.
    if (keep->handle && (keep->handle.done() || keep->finished)) {
        keep->finished = true;
        keep->handle.destroy();
        keep->handle = nullptr;
    }
}

namespace detail {

void ScheduleAfterSeconds(const std::shared_ptr<RoutineState>& state, double seconds) {
    World& w = *state->world;
    // Held weakly, so a pending wait does not keep a dropped routine alive.
    std::weak_ptr<RoutineState> weak = state;
    w.ScheduleAt(w.SchedulingTime() + seconds, [weak] {
        if (auto s = weak.lock()) ResumeRoutine(s);
    });
}

void ScheduleEndOfFrame(const std::shared_ptr<RoutineState>& state) { state->world->endOfFrame.push_back(state); }

void ScheduleNextFrame(const std::shared_ptr<RoutineState>& state) { state->world->nextFrameIncoming.push_back(state); }

}  // namespace detail
}  // namespace rt
