#pragma once
// Logs when the first frame of each screen reaches the window ("first frame of MainMenu shown
// 212 ms after start (unix ms 1766500000212)"): the start-up figure the benchmark reads.
#include <string>

namespace rt {
class World;
}

namespace rt::sdl {

class FrameReport {
public:
    explicit FrameReport(const World& w) : world(w) {}
    /// A frame was presented.
    void Presented();

private:
    const World& world;
    std::string lastScreen;
    bool any = false;
};

}  // namespace rt::sdl
