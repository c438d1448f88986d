#pragma once
// A plain new-achievement panel: shows the number in its text.
#include "core/flow/IAchievementView.h"
#include "runtime/Component.h"

namespace veltrane {

class AchievementNotice : public rt::Component, public IAchievementView {
public:
    int achievement = 0;
    void ShowNewAchivement(int value) override;
};

}  // namespace veltrane
