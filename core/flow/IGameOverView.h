#pragma once
// What the game-over panel receives when a game ends.
#include <string>

namespace veltrane {

class IGameOverView {
public:
    virtual ~IGameOverView() = default;
    /// The final score, whether it is a new best, and the screenshot's full path ("" when none).
    virtual void InitiateGameOver(int score, bool newHighScore, const std::string& easyPath) = 0;
};

}  // namespace veltrane
