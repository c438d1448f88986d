#pragma once
// One achievement shown as a path of nine steps (the numbers 1 to 9), each step a child with
// its mark image and a number label as its first child. A just-earned path lights step by
// step, each with its number's sound.
#include <set>
#include <string>

#include "runtime/Component.h"

namespace veltrane {

class PathScript : public rt::Component {
public:
    std::string achievedSprite = "check";
    /// Seconds per step.
    float stepDelay = 0.2f;
    /// N of this path, authoring-time.
    int achievement = 3;
    bool showJustAchieved = false;
    /// First step of the run, and the progress in steps.
    int item = 0;
    float t = 0;
    /// Steps whose sound has played.
    std::set<int> played;

    /// Gives the last n steps the achieved sprite.
    void SetDisplay(int n);
    /// Lights the last n steps one after the other, from the next frame on.
    void JustAchieved(int n);

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace veltrane
