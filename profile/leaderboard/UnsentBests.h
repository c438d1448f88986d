#pragma once
// Bests that did not reach their board (the service was away), kept in the data folder so a
// restart loses none: one per board, each naming the replay file of the game that made it.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/DataFolder.h"

namespace veltrane {

struct UnsentBest {
    /// The board's path ("leaderBoardHardNew", "dailyLeaderBoards/2027-01-02").
    std::string board;
    int score = 0;
    /// The time text the entry carries: when the game ended, not when it is sent.
    std::string scoreTime;
    /// The replay file in the data folder ("/replay-….replay"); empty when none was kept.
    std::string replayFile;
};

class UnsentBests {
public:
    static constexpr const char* kFileName = "/unsentBests.json";
    /// Entries are small; a file past this is no queue of ours.
    static constexpr size_t kMaxFileBytes = 256u << 10;

    explicit UnsentBests(rt::DataFolder folder) : data(std::move(folder)) {}

    /// Reads the file; a damaged one is set aside (with a log line) and the queue starts empty.
    void Load();
    /// Queues a best and saves; a board keeps only its highest unsent score.
    void Add(UnsentBest best);
    /// Drops the board's entry when it still holds this score (a higher one queued meanwhile stays).
    void Remove(std::string_view board, int score);
    const std::vector<UnsentBest>& Entries() const { return entries; }
    bool Empty() const { return entries.empty(); }

private:
    void Save() const;

    rt::DataFolder data;
    std::vector<UnsentBest> entries;
};

}  // namespace veltrane
