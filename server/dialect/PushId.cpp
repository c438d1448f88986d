#include "server/dialect/PushId.h"

namespace vs {

static constexpr char kAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

PushIdGenerator::PushIdGenerator() : random(std::random_device{}()) {}

std::string PushIdGenerator::Next(std::int64_t nowMs) {
    std::lock_guard lock(mutex);
    // A clock that steps back keeps the last time, so ids still increase.
    if (nowMs < lastTime) nowMs = lastTime;
    if (nowMs == lastTime) {
        int i = 11;
        while (i >= 0 && lastRandom[static_cast<std::size_t>(i)] == 63) lastRandom[static_cast<std::size_t>(i--)] = 0;
        if (i >= 0)
            ++lastRandom[static_cast<std::size_t>(i)];
        else
            ++nowMs;  // the 72 random bits ran over: move to the next millisecond
    } else {
        std::uniform_int_distribution<int> digit(0, 63);
        for (auto& d : lastRandom) d = digit(random);
    }
    lastTime = nowMs;
    std::string id(20, '-');
    std::int64_t t = nowMs;
    for (int i = 7; i >= 0; --i) {
        id[static_cast<std::size_t>(i)] = kAlphabet[t % 64];
        t /= 64;
    }
    for (std::size_t i = 0; i < 12; ++i) id[8 + i] = kAlphabet[lastRandom[i]];
    return id;
}

}  // namespace vs
