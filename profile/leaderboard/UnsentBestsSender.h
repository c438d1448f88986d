#pragma once
// The run-long sender of the unsent bests: it tries the queue again and again, waiting longer
// after each try the service did not answer (up to longestWait), and at once when a request
// shows the service is back. A best the board refuses is dropped, never tried for ever.
#include <functional>
#include <optional>
#include <string>

#include "profile/leaderboard/UnsentBests.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

class UnsentBestsSender : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<UnsentBestsSender>& Instance(rt::World& world) { return rt::InstanceOf<UnsentBestsSender>(world); }

    /// The replay sent with a queued best, from its file's name; by default the file as kept.
    std::function<std::string(const std::string& replayFile)> replayBytes;
    /// Seconds before the first try again, and the longest wait between two tries.
    double firstWait = 5;
    double longestWait = 30;

    /// Queues a best that could not be sent; it is tried after the current wait.
    void Queue(UnsentBest best);
    /// A request just succeeded: the queue is sent now, not at its next try.
    void ServiceAnswered();
    /// The queue (loaded on first use).
    UnsentBests& Bests();

protected:
    void Awake() override;
    void Update() override;

private:
    void SendAll();
    void Sent(bool serviceAway);
    void TryAt(double t);

    std::optional<UnsentBests> bests;
    double wait = 0;
    double nextTry = 0;
    int inFlight = 0;
    bool away = false;
};

}  // namespace veltrane
