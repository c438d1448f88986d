#pragma once
// The cloud services the game uses: an account service, a JSON tree database and an analytics
// sink. Every request is asynchronous and completes exactly once, through the main-loop
// queue, never inside the call. Backends implement the Do* operations; the public ones check
// references first so that every backend rejects the same bad paths.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "profile/cloud/Account.h"
#include "profile/cloud/BoardRank.h"
#include "profile/cloud/CloudResult.h"
#include "profile/cloud/DataSnapshot.h"
#include "profile/cloud/DatabaseReference.h"
#include "profile/cloud/MainLoopQueue.h"

namespace veltrane::cloud {

class CloudBackend {
public:
    explicit CloudBackend(std::shared_ptr<MainLoopQueue> queue);
    virtual ~CloudBackend() = default;
    CloudBackend(const CloudBackend&) = delete;
    CloudBackend& operator=(const CloudBackend&) = delete;

    /// Completes when the services can be used; a failure carries the reason.
    void CheckReady(Completion<Nothing> done);
    /// The signed-in account, kept across restarts; none before the first sign-in.
    virtual std::optional<Account> CurrentAccount() const = 0;
    void SignInAnonymously(Completion<Account> done);
    void SetProfileDisplayName(const Account& account, std::string name, Completion<Nothing> done);
    /// Deletes the signed-in account on the service, with the player's data and board entries,
    /// and forgets it here; the next sign-in makes a new one. Fails without a signed-in account.
    void DeleteAccount(Completion<Nothing> done);

    /// Whether the boards are shared with other players: a service's are, the embedded default's
    /// hold this device's games alone, so nothing is ranked or watched on them.
    virtual bool SharesBoards() const { return true; }

    DatabaseReference Root() const { return {}; }
    DatabaseReference Child(std::string_view segment) const { return Root().Child(segment); }

    void GetValue(const DatabaseReference& ref, Completion<DataSnapshot> done);
    void GetValue(const Query& query, Completion<DataSnapshot> done);
    /// Where `score`, held by the child `key`, stands among the children the query orders (its
    /// limit is not used). Fails on a backend or service that answers no rank queries.
    void GetRank(const Query& query, std::int64_t score, std::string key, Completion<BoardRank> done);
    /// Replaces the node by a text value.
    void SetValue(const DatabaseReference& ref, std::string text, Completion<Nothing> done);
    /// Replaces the whole subtree; nulls are absent nodes and arrays become objects keyed "0", "1", ...
    void SetJson(const DatabaseReference& ref, nlohmann::json value, Completion<Nothing> done);
    /// As SetJson, from JSON text; malformed text fails.
    void SetJsonText(const DatabaseReference& ref, std::string_view jsonText, Completion<Nothing> done);
    /// Fire and forget.
    void LogEvent(std::string_view name);

    MainLoopQueue& Queue() { return *queue; }

protected:
    virtual void DoCheckReady(Completion<Nothing> done) = 0;
    virtual void DoSignInAnonymously(Completion<Account> done) = 0;
    virtual void DoSetProfileDisplayName(const Account& account, std::string name, Completion<Nothing> done) = 0;
    virtual void DoDeleteAccount(Completion<Nothing> done) = 0;
    virtual void DoGetValue(const DatabaseReference& ref, Completion<DataSnapshot> done) = 0;
    virtual void DoGetValue(const Query& query, Completion<DataSnapshot> done) = 0;
    /// A backend that knows no ranks fails the request (the rank is then not shown).
    virtual void DoGetRank(const Query& query, std::int64_t score, const std::string& key, Completion<BoardRank> done);
    virtual void DoSetJson(const DatabaseReference& ref, nlohmann::json value, Completion<Nothing> done) = 0;
    virtual void DoLogEvent(const std::string& name) = 0;

    /// Queues the completion; safe from any thread.
    template <class T>
    void Finish(Completion<T> done, CloudResult<T> result) {
        if (!done) return;
        queue->Post([done = std::move(done), result = std::move(result)] { done(result); });
    }
    template <class T>
    void Fail(Completion<T> done, std::string error, RequestStatus status = RequestStatus::Failed) {
        CloudResult<T> r;
        r.status = status;
        r.error = std::move(error);
        Finish(std::move(done), std::move(r));
    }
    void Succeed(Completion<Nothing> done) {
        Finish(std::move(done), CloudResult<Nothing>{RequestStatus::Completed, {}, {}});
    }

private:
    std::shared_ptr<MainLoopQueue> queue;
};

}  // namespace veltrane::cloud
