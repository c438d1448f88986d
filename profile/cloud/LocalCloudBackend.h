#pragma once
// The embedded default: a local anonymous account in "/account.json", the database tree in
// SQLite in "/cloud.sqlite" and analytics events appended to "/analytics.log", all in the
// data folder. Requests run at once; their completions still wait for the queue.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "profile/cloud/CloudBackend.h"
#include "runtime/DataFolder.h"

struct sqlite3;

namespace veltrane::cloud {

class LocalCloudBackend : public CloudBackend {
public:
    static constexpr const char* accountFileName = "/account.json";
    static constexpr const char* databaseFileName = "/cloud.sqlite";
    static constexpr const char* analyticsFileName = "/analytics.log";

    /// busyTimeoutMs: how long a database another process holds is waited for before it is
    /// left for a later request.
    LocalCloudBackend(std::shared_ptr<MainLoopQueue> queue, const rt::DataFolder& folder, int busyTimeoutMs = 2000);
    ~LocalCloudBackend() override;

    std::optional<Account> CurrentAccount() const override { return account; }
    /// Off: the game is offline, its boards are this device's alone, and it answers no rank.
    /// On (tests), the local tree stands for a service's and answers ranks as one would.
    bool standsForAService = false;
    bool SharesBoards() const override { return standsForAService; }

    /// A new random user id: 28 letters and digits from the system's entropy source.
    static std::string NewUserId();

    static constexpr size_t kMaxAccountBytes = 64u << 10;
    /// The account a file's text holds, or nothing with `why` saying what is wrong with it.
    static std::optional<Account> ParseAccount(std::string_view text, std::string& why);
    /// A damaged database is kept up to this size; the analytics log rotates at this one.
    static constexpr size_t kKeptDatabaseBytes = 256u << 20;
    static constexpr size_t kAnalyticsRotateAt = 1u << 20;

protected:
    void DoCheckReady(Completion<Nothing> done) override;
    void DoSignInAnonymously(Completion<Account> done) override;
    void DoSetProfileDisplayName(const Account& account, std::string name, Completion<Nothing> done) override;
    void DoDeleteAccount(Completion<Nothing> done) override;
    void DoGetValue(const DatabaseReference& ref, Completion<DataSnapshot> done) override;
    void DoGetValue(const Query& query, Completion<DataSnapshot> done) override;
    void DoGetRank(const Query& query, std::int64_t score, const std::string& key, Completion<BoardRank> done) override;
    void DoSetJson(const DatabaseReference& ref, nlohmann::json value, Completion<Nothing> done) override;
    void DoLogEvent(const std::string& name) override;

private:
    enum class OpenOutcome { Open, Damaged, Unavailable };
    void LoadAccount();

    bool SaveAccount(const Account& a);
    bool OpenDatabase();
    OpenOutcome TryOpen(std::string& error);
    /// Opens the database when it is not open yet (a busy one at start is tried again).
    bool EnsureDatabase(std::string& error);
    void CloseDatabase();
    /// The subtree at ref as JSON (null when absent); false with a message on a storage error.
    bool ReadTree(const DatabaseReference& ref, nlohmann::json& out, std::string& error);
    bool WriteTree(const DatabaseReference& ref, const nlohmann::json& value, std::string& error);
    /// Removes "users/UID" and the id's entries on every board, the boards kept per day too.
    bool EraseAccountData(const std::string& uid, std::string& error);

    rt::DataFolder folder;
    std::optional<Account> account;
    sqlite3* db = nullptr;
    int busyTimeoutMs;
    std::chrono::steady_clock::time_point lastOpenAttempt{};
};

}  // namespace veltrane::cloud
