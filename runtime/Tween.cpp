#include "runtime/Tween.h"

#include <algorithm>
#include <cmath>

#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace rt {
namespace {
// Slack in seconds for comparing times, so rounding does not push a frame to the wrong side of a
// start or an end.
constexpr double kTimeEpsilon = 1e-6;
// Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float Snap(float v, bool snap) { return snap ? std::round(v) : v; }
Vec3 Snap(Vec3 v, bool snap) { return snap ? Vec3{std::round(v.x), std::round(v.y), std::round(v.z)} : v; }
}  // namespace

// ---------------------------------------------------------------- Tween

void Tween::Sample(float raw) {
    // The start value is captured at the first sample, not at creation, so a tween placed later in
    // a sequence starts from where the earlier ones left the object.
    if (!began) {
        began = true;
        if (begin) begin();
    }
    // `raw` goes along with the eased value so that a setter can recognise the end (raw >= 1) and
    // land exactly, whatever the easing returned.
    if (apply) apply(Evaluate(ease, raw), raw);
}

void Tween::Reschedule() {
    if (!world) return;
    // A scheduled event is not withdrawn; it is outdated instead. When the end time changes, the
    // ticket moves on and the older event finds a mismatch and does nothing. The weak pointer
    // keeps the event from prolonging the tween's life.
    const uint64_t ticket = ++completionTicket;
    std::weak_ptr<Tween> weak = shared_from_this();
    world->ScheduleAt(EndTime(), [weak, ticket] {
        auto t = weak.lock();
        if (t && t->completionTicket == ticket && t->IsActive()) t->Finish();
    });
}

void Tween::Finish() {
    if (hasTarget) {
        // The target may have died since the last Update, so it is checked again; in that case the
        // tween is killed and its completion is not called.
        auto tgt = target.lock();
        if (!tgt || !tgt->IsAlive()) {
            Kill();
            return;
        }
    }
    // Also runs `begin` if no frame fell inside the tween, as with a duration of 0.
    Sample(1);
    completed = true;
    if (complete) {
        // Moved to a local first, so the function stays valid while it runs even if it kills this
        // tween or sets a new completion.
        auto fn = std::move(complete);
        complete = nullptr;
        fn();
    }
}

// The child's start is moved and its end event renewed. The sequence grows only when the child
// ends later: with a duration of 0.5, a 0.1 s child inserted at 0.2 ends at 0.3 and changes
// nothing, while one appended starts at 0.5 and makes it 0.6.
Tween& Tween::Insert(float at, Tween& child) {
    child.start = start + at;
    child.sequence = this;
    children.push_back(child.shared_from_this());
    child.Reschedule();
    if (at + child.duration > duration) {
        duration = at + child.duration;
        Reschedule();
    }
    return *this;
}

// Children die with their sequence, even one that has already completed. The completion is dropped
// without being called, which also frees what it captured.
void Tween::Kill() {
    if (killed) return;
    killed = true;
    complete = nullptr;
    for (auto& c : children) c->Kill();
}

// ---------------------------------------------------------------- TweenManager

Tween& TweenManager::Make(Destroyable* owner, float duration) {
    auto t = std::make_shared<Tween>();
    t->world = &world;
    if (owner) {
        t->target = owner->weak_from_this();
        t->hasTarget = true;
    }
    t->start = world.SchedulingTime();
    t->duration = std::max(0.0f, duration);
    tweens.push_back(t);
    t->Reschedule();
    return *t;
}

Tween& TweenManager::Move(GameObject* obj, Vec3 worldTo, float duration) {
    Tween& t = Make(obj, duration);
    auto from = std::make_shared<Vec3>();
    // A plain pointer, because `apply` is owned by this very tween; a shared one would form a
    // cycle and never be freed. Reading `snapping` through it at each step honours a SetSnapping
    // made after this call.
    Tween* self = &t;
    t.begin = [obj, from] { *from = obj->WorldPosition(); };
    t.apply = [obj, from, worldTo, self](float e, float) {
        obj->SetWorldPosition(Snap(Lerp(*from, worldTo, e), self->snapping));
    };
    return t;
}

Tween& TweenManager::MoveLocal(GameObject* obj, Vec3 localTo, float duration) {
    Tween& t = Make(obj, duration);
    auto from = std::make_shared<Vec3>();
    Tween* self = &t;
    t.begin = [obj, from] { *from = obj->LocalPosition(); };
    t.apply = [obj, from, localTo, self](float e, float) {
        obj->SetLocalPosition(Snap(Lerp(*from, localTo, e), self->snapping));
    };
    return t;
}

Tween& TweenManager::MoveLocalX(GameObject* obj, float x, float duration) {
    Tween& t = Make(obj, duration);
    auto from = std::make_shared<float>();
    Tween* self = &t;
    t.begin = [obj, from] { *from = obj->LocalPosition().x; };
    t.apply = [obj, from, x, self](float e, float) {
        // The position is read afresh at each step and only x replaced, so a MoveLocalY can run on
        // the same object at the same time.
        Vec3 p = obj->LocalPosition();
        p.x = Snap(Lerp(*from, x, e), self->snapping);
        obj->SetLocalPosition(p);
    };
    return t;
}

Tween& TweenManager::MoveLocalY(GameObject* obj, float y, float duration) {
    Tween& t = Make(obj, duration);
    auto from = std::make_shared<float>();
    Tween* self = &t;
    t.begin = [obj, from] { *from = obj->LocalPosition().y; };
    t.apply = [obj, from, y, self](float e, float) {
        Vec3 p = obj->LocalPosition();
        p.y = Snap(Lerp(*from, y, e), self->snapping);
        obj->SetLocalPosition(p);
    };
    return t;
}

Tween& TweenManager::Scale(GameObject* obj, Vec3 to, float duration) {
    Tween& t = Make(obj, duration);
    auto from = std::make_shared<Vec3>();
    t.begin = [obj, from] { *from = obj->LocalScale(); };
    t.apply = [obj, from, to](float e, float) { obj->SetLocalScale(Lerp(*from, to, e)); };
    return t;
}

Tween& TweenManager::Rotate(GameObject* obj, float degrees, float duration, RotateMode mode) {
    Tween& t = Make(obj, duration);
    auto from = std::make_shared<float>();
    auto delta = std::make_shared<float>();
    // For Beyond the plain difference is kept: from 0 to -360 the delta is -360, so halfway
    // through the eased progress the object stands at -180.
    t.begin = [obj, from, delta, degrees, mode] {
        *from = obj->LocalRotation();
        *delta = mode == RotateMode::Shortest ? DeltaAngle(*from, degrees) : degrees - *from;
    };
    t.apply = [obj, from, delta, degrees](float e, float raw) {
        // The end lands on the exact value asked for.
        obj->SetLocalRotation(raw >= 1 ? degrees : *from + *delta * e);
    };
    return t;
}

Tween& TweenManager::PunchPosition(GameObject* obj, Vec3 punch, float duration, int vibrato, float elasticity) {
    Tween& t = Make(obj, duration);
    auto rest = std::make_shared<Vec3>();
    Tween* self = &t;
    // The wave below follows `raw`, so the ease has no effect on a punch.
    t.SetEase(Ease::Linear);
    t.begin = [obj, rest] { *rest = obj->LocalPosition(); };
    t.apply = [obj, rest, punch, vibrato, elasticity, self](float, float raw) {
        if (raw >= 1) {
            obj->SetLocalPosition(*rest);
            return;
        }
        // A decaying oscillation: out along the punch, back past rest scaled by the elasticity.
        float wave = std::sin(raw * 3.14159265f * static_cast<float>(std::max(1, vibrato)));
        // With vibrato 2 and elasticity 0.5, raw 0.25 gives wave 1 and 0.75 of the punch; raw 0.75
        // gives wave -1, scaled to -0.5, and so -0.125 of the punch.
        if (wave < 0) wave *= elasticity;
        const float k = wave * (1 - raw);
        obj->SetLocalPosition(Snap(*rest + punch * k, self->snapping));
    };
    return t;
}

Tween& TweenManager::Float(Destroyable* owner, std::function<float()> get, std::function<void(float)> set, float to,
                           float duration) {
    Tween& t = Make(owner, duration);
    auto from = std::make_shared<float>();
    Tween* self = &t;
    t.begin = [get, from] { *from = get(); };
    // The last step passes `to` itself, without interpolation or snapping.
    t.apply = [set, from, to, self](float e, float raw) {
        set(raw >= 1 ? to : Snap(Lerp(*from, to, e), self->snapping));
    };
    return t;
}

Tween& TweenManager::ColorTo(Destroyable* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                             float duration) {
    Tween& t = Make(owner, duration);
    auto from = std::make_shared<Color>();
    t.begin = [get, from] { *from = get(); };
    t.apply = [set, from, to](float e, float) { set(LerpColor(*from, to, e)); };
    return t;
}

// Starts with length 0, so its end is due at its own start until Insert moves it; fill it before
// that event runs.
Tween& TweenManager::Sequence(Destroyable* owner) { return Make(owner, 0); }

int TweenManager::Kill(const Destroyable* target) {
    int n = 0;
    for (auto& t : tweens) {
        if (!t->IsActive() || !t->hasTarget) continue;
        auto tgt = t->target.lock();
        // A tween whose target is already gone is ended along with the matching ones and counted
        // too. Tweens without a target are skipped above.
        if (tgt.get() == target || !tgt) {
            t->Kill();
            ++n;
        }
    }
    return n;
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(), [](auto& t) { return t->IsActive(); }));
}

void TweenManager::Clear() {
    // Killed before being dropped, since a sequence or a caller may still hold a tween and must
    // see it as inactive.
    for (auto& t : tweens) t->Kill();
    tweens.clear();
}

bool TweenManager::Animating(double now) const {
    for (const auto& t : tweens)
        if (t->IsActive() && (t->apply || t->begin) && now + kTimeEpsilon >= t->start &&
            now + kTimeEpsilon < t->EndTime())
            return true;
    return false;
}

// Lets a caller learn when the next visible change begins. Sequences and delays are left out
// because they set no value.
std::optional<double> TweenManager::NextStart(double now) const {
    std::optional<double> next;
    for (const auto& t : tweens)
        if (t->IsActive() && (t->apply || t->begin) && now + kTimeEpsilon < t->start && (!next || t->start < *next))
            next = t->start;
    return next;
}

bool TweenManager::Update(double now) {
    bool sampled = false;
    // Values between start and end; the end itself is a timed event (exact value + completion).
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        auto t = tweens[i];
        if (!t->IsActive()) continue;
        if (t->hasTarget) {
            auto tgt = t->target.lock();
            if (!tgt || !tgt->IsAlive()) {
                t->Kill();
                continue;
            }
        }
        if (!t->apply && !t->begin) continue;  // sequences and delays have no value of their own
        if (now + kTimeEpsilon < t->start || now + kTimeEpsilon >= t->EndTime()) continue;
        // A tween from 1.0 lasting 0.5 gives raw 0.5 at time 1.25. The clamp below absorbs the
        // slightly negative value that the slack allows at the start.
        const float raw = t->duration > 0 ? static_cast<float>((now - t->start) / t->duration) : 1.0f;
        t->Sample(std::clamp(raw, 0.0f, 1.0f));
        sampled = true;
    }
    std::erase_if(tweens, [](auto& t) { return !t->IsActive(); });
    return sampled;
}

}  // namespace rt
