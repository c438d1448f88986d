#pragma once
// Easing curves of value animations: each maps progress 0..1 to 0..1 and ends exactly at 1.

namespace rt {

enum class Ease { OutQuad, Linear, InQuad, InOutQuad, OutFlash, OutBack };

inline float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutFlash: {
            // A fast start that brakes hard: a cubic ease-out.
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::OutBack: {
            const float s = 1.70158f, u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Ease::OutQuad:
        default: return 1 - (1 - t) * (1 - t);
    }
}

}  // namespace rt
