#pragma once
// A world with the headless backend, for tests and the simulator: steps frames at a fixed
// frame time, advances simulated seconds, and performs pointer gestures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/DataFolder.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "runtime/headless/RecordingAudioDevice.h"
#include "runtime/headless/RecordingShareSheet.h"

namespace rt {

class TestWorld {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    struct Options {
        uint64_t seed = 1;
        /// Empty: a fresh temporary folder, removed with the TestWorld.
        std::string dataDir;
        bool captureLog = true;
        /// Advance and StepUntil skip the frames in which nothing would happen (World::NeedsFrame
        /// false, before the next deadline), ending on the same clock and the same state.
        bool skipEmptyFrames = false;
        /// Every step the world did not ask for (World::NeedsFrame false) is checked to leave the
        /// picture as it was (SceneFingerprint): a component that animates without asking for
        /// frames would freeze in the real game, which sleeps then. See StillnessViolations.
        bool checkStillness = true;
    };
    TestWorld();
    explicit TestWorld(Options options);
    ~TestWorld();

    World& world() { return *worldPtr; }
    World* operator->() { return worldPtr.get(); }
    /// A test world stands for its world wherever one is asked for.
    operator World&() { return *worldPtr; }

    void Step(int frames = 1);
    /// Steps whole frames until at least `seconds` of simulated time have passed.
    void Advance(double seconds);
    /// Steps until pred() holds or maxSeconds pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& pred, double maxSeconds = 10);

    // Pointer gestures in interface units (origin bottom left, y up). Each move is followed
    // by one frame step, as a real pointer would be.
    void Press(Vec2 p);
    void Move(Vec2 p);
    void Release(Vec2 p);
    void Cancel();
    void Tap(Vec2 p);
    void Tap(GameObject* obj);
    /// Press at from, move in `steps` moves to to, and release there unless `release` is false.
    void Drag(Vec2 from, Vec2 to, int steps = 6, bool release = true);

    RecordingAudioDevice& Audio() { return *audio; }
    HeadlessPlatform& Platform() { return *platform; }
    RecordingShareSheet& Shares() { return *shareSheet; }
    DataFolder& Data() { return *data; }
    PreferenceStore& Prefs() { return *prefs; }
    const std::string& DataDir() const { return dataDir; }

    /// Log lines seen since construction (when captured).
    const std::vector<std::string>& LogLines() const { return logLines; }
    bool LogContains(const std::string& fragment) const;

    /// Steps that changed the picture although the world needed no frame (checkStillness).
    int StillnessViolations() const { return stillnessViolations; }

    /// Frames skipped by Advance and StepUntil so far.
    uint64_t SkippedFrames() const { return skipped; }

private:
    /// One frame step, after skipping the empty frames before the next deadline and before `until`.
    void StepSkipping(double until);

    std::unique_ptr<World> worldPtr;
    /// One frame step of the world, checked for stillness.
    void StepOne(float dt);

    bool skipEmptyFrames = false;
    bool checkStillness = true;
    int stillnessViolations = 0;
    uint64_t skipped = 0;
    std::shared_ptr<RecordingAudioDevice> audio;
    std::shared_ptr<HeadlessPlatform> platform;
    std::shared_ptr<RecordingShareSheet> shareSheet;
    std::shared_ptr<DataFolder> data;
    std::shared_ptr<PreferenceStore> prefs;
    std::string dataDir;
    bool ownsDir = false;
    bool captured = false;
    std::vector<std::string> logLines;
};

}  // namespace rt
