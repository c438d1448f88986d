#pragma once
// Plays a replay on the real game screen, move by move, as a hand would: the piece is turned
// on its deck, lifted, flown over its place and dropped; the rules do the rest. Between moves
// it waits the time the player took, kept between a short and a longer pause so that watching
// neither rushes nor drags.
#include <array>
#include <cstddef>
#include <memory>

#include "core/replay/Replay.h"
#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/OwnedChannel.h"
#include "runtime/Ref.h"

namespace veltrane {

class DragScript;
class GameController;

class ReplayDriver : public rt::Component {
public:
    std::shared_ptr<const Replay> replay;
    rt::Ref<GameController> game;
    std::array<rt::Ref<DragScript>, 3> drags;
    /// The pauses between moves, in game seconds.
    float shortestPause = 0.35f;
    float longestPause = 1.6f;
    /// The flight from the deck to the board.
    float flightTime = 0.3f;

    /// Moves played so far.
    size_t Played() const { return played; }
    /// Every move was played and the rules have played out the last, or a move could not be played.
    bool Finished() const;
    /// A move could not be played (the replay does not belong to these rules).
    bool Failed() const { return failed; }
    /// Raised once, in the step the replay is found finished (see Finished).
    rt::ChannelFace<>& Ended() { return ended.Face(); }

protected:
    void Update() override;

private:
    rt::Task PlayMove(ReplayMove move);
    /// Tells the followers once the replay has finished; true when it has.
    bool AnnounceEnd();
    rt::OwnedChannel<> ended;
    bool endAnnounced = false;
    size_t played = 0;
    bool busy = false;
    bool failed = false;
    double readySince = -1;
};

}  // namespace veltrane
