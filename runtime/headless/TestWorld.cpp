/*
 * Wires a World to recording backends and drives its clock in fixed frames. Advance and StepUntil
 * go through StepSkipping, which may pass over idle frames in bulk but ends in a real step by
 * StepOne, where the stillness check sits. Gestures feed the world's pointer and then step, so
 * their effects are there when the call returns. The log sink points into this object, which makes
 * the order of teardown matter.
 */
#include "runtime/headless/TestWorld.h"

#include <stdlib.h>

#include <filesystem>

#include "runtime/Log.h"
#include "runtime/Pointer.h"
#include "runtime/ui/SceneFingerprint.h"

namespace rt {

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) {
    if (options.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable buffer. Only a folder
        // made here is owned and later removed; the shared fallback and a folder given by the
        // caller are left alone.
        if (char* made = mkdtemp(pattern.data())) {
            dataDir = made;
            ownsDir = true;
        } else {
            dataDir = (std::filesystem::temp_directory_path() / "veltrane-test").string();
        }
    } else {
        dataDir = options.dataDir;
    }
    if (options.captureLog) {
        captured = true;
        Log::SetQuiet(true);
        // Installed before the World is built, so lines logged during its construction are kept
        // too.
        Log::SetSink([this](bool isError, std::string_view line) {
            logLines.push_back((isError ? "ERROR: " : "") + std::string(line));
        });
    }
    worldPtr = std::make_unique<World>();
    audio = std::make_shared<RecordingAudioDevice>();
    platform = std::make_shared<HeadlessPlatform>();
    data = std::make_shared<DataFolder>(dataDir);
    prefs = std::make_shared<PreferenceStore>(data->FullPath("/preferences.json"));
    worldPtr->SetAudio(audio);
    worldPtr->SetPlatform(platform);
    shareSheet = std::make_shared<RecordingShareSheet>();
    worldPtr->SetShareSheet(shareSheet);
    worldPtr->SetDataFolder(data);
    worldPtr->SetPrefs(prefs);
    worldPtr->Rand().Seed(options.seed);
    skipEmptyFrames = options.skipEmptyFrames;
    checkStillness = options.checkStillness;
}

TestWorld::~TestWorld() {
    // The world goes first, while the sink and logLines still exist to take what it logs on the
    // way out.
    worldPtr.reset();
    if (captured) {
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
    }
    if (ownsDir) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
}

void TestWorld::StepOne(float dt) {
    // A step that reaches the next deadline is one the real loop wakes for.
    const auto due = worldPtr->NextDeadline();
    // Steps the world asked for, or that reach a deadline, may change the picture, so they are not
    // fingerprinted.
    if (!checkStillness || worldPtr->NeedsFrame() || (due && *due <= worldPtr->Time() + dt + 1e-6)) {
        worldPtr->Step(dt);
        return;
    }
    const uint64_t before = SceneFingerprint(*worldPtr);
    worldPtr->Step(dt);
    if (SceneFingerprint(*worldPtr) != before) {
        ++stillnessViolations;
        Log::Error("a frame nobody asked for changed the picture (at world time " + std::to_string(worldPtr->Time()) +
                   ")");
    }
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) StepOne(kFrameTime);
}

void TestWorld::StepSkipping(double until) {
    World& w = *worldPtr;
    if (skipEmptyFrames && !w.NeedsFrame()) {
        // A frame is empty while it ends before `until` and before the next timed event falls due
        // (the frame step's own test: due <= time + 1e-6).
        const double due = w.NextDeadline().value_or(until + 1);
        double t = w.Time();
        uint64_t frames = 0;
        // With time 0, a deadline at 0.05 and `until` at 1, two frames are skipped; the third
        // would reach the deadline and is left to StepOne.
        while (t + kFrameTime < until && due > t + kFrameTime + 1e-6) {
            t += kFrameTime;
            ++frames;
        }
        w.IdleFrames(frames, kFrameTime);
        skipped += frames;
    }
    StepOne(kFrameTime);
}

void TestWorld::Advance(double seconds) {
    // The small allowance keeps rounding in the summed frame times from costing an extra frame.
    const double target = worldPtr->Time() + seconds - 1e-6;
    while (worldPtr->Time() < target) StepSkipping(target);
}

bool TestWorld::StepUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = worldPtr->Time() + maxSeconds;
    // The condition is tested before the clock, so one met by the very last step still counts. It
    // is not tested during skipped frames.
    while (!pred()) {
        if (worldPtr->Time() >= end) return false;
        StepSkipping(end);
    }
    return true;
}

void TestWorld::Press(Vec2 p) { worldPtr->Pointer().Press(p); }
void TestWorld::Move(Vec2 p) {
    worldPtr->Pointer().Move(p);
    Step();
}
void TestWorld::Release(Vec2 p) {
    worldPtr->Pointer().Release(p);
    Step();
}
void TestWorld::Cancel() {
    worldPtr->Pointer().Cancel();
    Step();
}

// Press does not step, so press and release both reach the pointer before the one frame that
// follows.
void TestWorld::Tap(Vec2 p) {
    Press(p);
    Release(p);
}

void TestWorld::Tap(GameObject* obj) {
    if (!obj) return;
    const Vec3 w = obj->WorldPosition();
    Tap({w.x, w.y});
}

void TestWorld::Drag(Vec2 from, Vec2 to, int steps, bool release) {
    Press(from);
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        // Computed from i rather than summed, so errors do not build up and the last move has t =
        // 1. From x = 0 to 60 in 6 steps, the moves go to 10, 20 and so on up to 60.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(from + (to - from) * t);
    }
    if (release) Release(to);
}

// Captured errors carry the prefix "ERROR: ", which a fragment may include; without capture there
// are no lines and the answer is false.
bool TestWorld::LogContains(const std::string& fragment) const {
    for (auto& l : logLines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace rt
