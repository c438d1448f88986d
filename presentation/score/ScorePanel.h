#pragma once
// One score on screen. By default an increase counts up in a single number that swells a little
// as it climbs, so the old and the new value are never drawn on top of each other. With
// `countUp` off it is shown as an exchange of two numbers: the resting one shrinks away while
// the incoming one grows in.
#include <cstdint>

#include "core/flow/IScoreDisplay.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

namespace veltrane {

class ScorePanel : public rt::Component, public IScoreDisplay {
public:
    /// The resting number and the incoming number (objects with a text).
    rt::Ref<rt::GameObject> score1;
    rt::Ref<rt::GameObject> score2;
    int64_t oldValue = 0;
    int64_t newValue = 0;
    float t = 0;
    /// Seconds of one increase.
    float duration = 0.5f;
    bool updating = false;
    /// Scale of the number out of view and of the number in view.
    rt::Vec3 smallVector{0, 0, 1};
    rt::Vec3 largeVector{1, 1, 1};
    /// One number counting from the old value to the new; off: the two-number exchange.
    bool countUp = true;
    /// How much the counting number swells at the middle of an increase.
    float swell = 0.12f;

    /// Shows a value at once; a running increase still ends as usual, on this value.
    void DisplayValue(int64_t initialValue) override;
    /// Animates to `value` when it is greater than the value shown at rest.
    void UpdateScore(int64_t value) override;

protected:
    void Awake() override;
    void Update() override;

private:
    static void Show(rt::GameObject* number, int64_t value);
    static void Scale(rt::GameObject* number, rt::Vec3 s);
    /// The counted value shown at progress t (0..1) of an increase from `from`.
    int64_t CountedValue(int64_t from) const;
    int64_t countFrom = 0;
};

}  // namespace veltrane
