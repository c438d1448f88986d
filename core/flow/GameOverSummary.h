#pragma once
// A plain game-over panel: keeps what it was given and shows the score in its text.
#include <string>

#include "core/flow/IGameOverView.h"
#include "runtime/Component.h"

namespace veltrane {

class GameOverSummary : public rt::Component, public IGameOverView {
public:
    int score = 0;
    bool newHighScore = false;
    std::string easyPath;
    void InitiateGameOver(int finalScore, bool isNewHighScore, const std::string& path) override;
};

}  // namespace veltrane
