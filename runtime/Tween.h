#pragma once
// Value animations on the frame clock: moves, scales, rotations, colours and plain floats,
// with easing, punch, snapping, sequences with insert-at-time, and completion callbacks.
// A tween is killed with its target; a killed tween never calls its completion.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Ease.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

namespace rt {

class World;
class GameObject;

enum class RotateMode {
    Shortest,  ///< turns the shorter way to the target angle
    Beyond,    ///< turns through every degree between the values, so -360 is a full turn
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& SetSnapping(bool snap) {
        snapping = snap;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        complete = std::move(fn);
        return *this;
    }
    /// Sequences only: places child to start `at` seconds after the sequence starts.
    Tween& Insert(float at, Tween& child);
    /// Sequences only: places child after everything in the sequence so far.
    Tween& Append(Tween& child) { return Insert(duration, child); }

    void Kill();
    bool IsActive() const { return !killed && !completed; }
    float Duration() const { return duration; }
    double StartTime() const { return start; }
    double EndTime() const { return start + duration; }

    // Used by the factories of TweenManager.
    std::function<void()> begin;                        // captures the start values
    std::function<void(float eased, float raw)> apply;  // sets the animated value

private:
    friend class TweenManager;
    void Reschedule();
    void Finish();
    void Sample(float raw);

    World* world = nullptr;
    std::weak_ptr<Destroyable> target;
    bool hasTarget = false;
    double start = 0;
    float duration = 0;
    Ease ease = Ease::OutQuad;
    bool snapping = false;
    bool began = false;
    bool killed = false;
    bool completed = false;
    uint64_t completionTicket = 0;
    std::function<void()> complete;
    std::vector<std::shared_ptr<Tween>> children;
    Tween* sequence = nullptr;
};

class TweenManager {
public:
    explicit TweenManager(World& w) : world(w) {}

    Tween& Move(GameObject* obj, Vec3 worldTo, float duration);
    Tween& MoveLocal(GameObject* obj, Vec3 localTo, float duration);
    Tween& MoveLocalX(GameObject* obj, float x, float duration);
    Tween& MoveLocalY(GameObject* obj, float y, float duration);
    Tween& Scale(GameObject* obj, Vec3 to, float duration);
    Tween& Scale(GameObject* obj, float to, float duration) { return Scale(obj, Vec3{to, to, to}, duration); }
    Tween& Rotate(GameObject* obj, float degrees, float duration, RotateMode mode = RotateMode::Shortest);
    /// Shakes the local position by `punch` and back, `vibrato` oscillations, ending exactly at rest.
    Tween& PunchPosition(GameObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    Tween& Float(Destroyable* owner, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);
    Tween& ColorTo(Destroyable* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                   float duration);
    /// An empty sequence; fill it with Insert/Append.
    Tween& Sequence(Destroyable* owner = nullptr);

    /// Kills every tween whose target is `target`.
    int Kill(const Destroyable* target);
    size_t ActiveCount() const;
    void Clear();

    /// Advances every running tween to the world's current time (called by the frame step).
    /// Returns whether a value was set.
    bool Update(double now);
    /// Whether a tween with a value is between its start and its end at `now`.
    bool Animating(double now) const;
    /// The earliest start after `now` of a tween with a value that has not begun.
    std::optional<double> NextStart(double now) const;

private:
    Tween& Make(Destroyable* owner, float duration);
    World& world;
    std::vector<std::shared_ptr<Tween>> tweens;
};

}  // namespace rt
