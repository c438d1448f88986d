#pragma once
// What the panel announcing a new achievement receives.
namespace veltrane {

class IAchievementView {
public:
    virtual ~IAchievementView() = default;
    virtual void ShowNewAchivement(int achievement) = 0;
};

}  // namespace veltrane
