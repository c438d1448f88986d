#pragma once
// The states of the game flow. CheckPath and PathFound exist but are never entered.
#include <cstdint>

namespace veltrane {

enum class DropState : int32_t {
    Default = 0,
    CanDrag = 1,
    Dropped = 2,
    CheckPath = 3,
    PathFound = 4,
    NoPath = 5,
    CheckGameOver = 6,
    GameOver = 7,
};

inline const char* DropStateName(DropState s) {
    switch (s) {
        case DropState::Default: return "Default";
        case DropState::CanDrag: return "CanDrag";
        case DropState::Dropped: return "Dropped";
        case DropState::CheckPath: return "CheckPath";
        case DropState::PathFound: return "PathFound";
        case DropState::NoPath: return "NoPath";
        case DropState::CheckGameOver: return "CheckGameOver";
        case DropState::GameOver: return "GameOver";
    }
    return "Default";
}

}  // namespace veltrane
