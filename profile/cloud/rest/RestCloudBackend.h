#pragma once
// The cloud services of an online service that speaks the JSON tree database's REST dialect
// and its anonymous-account endpoints (veltrane-server, or a compatible host). Requests run
// on the HTTP worker; their answers are handled on the main loop, where an expired ID token
// is refreshed once and the request retried once; nothing else is retried.
//
// The account (user id, display name, refresh token) is kept in "/cloudAccount.json" in the
// data folder, readable by its owner only; the ID token lives in memory only. No token is
// ever written to the log.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/cloud/CloudBackend.h"
#include "profile/cloud/rest/HttpClient.h"
#include "profile/cloud/rest/RestSettings.h"
#include "runtime/DataFolder.h"

namespace veltrane::cloud {

class RestCloudBackend : public CloudBackend {
public:
    static constexpr const char* accountFileName = "/cloudAccount.json";

    struct Limits {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 15000;
        std::size_t maxAnswerBytes = 4u << 20;
    };

    RestCloudBackend(std::shared_ptr<MainLoopQueue> q, const rt::DataFolder& f, RestSettings s, Limits l);
    RestCloudBackend(std::shared_ptr<MainLoopQueue> q, const rt::DataFolder& f, RestSettings s)
        : RestCloudBackend(std::move(q), f, std::move(s), Limits{}) {}
    ~RestCloudBackend() override;

    std::optional<Account> CurrentAccount() const override { return account; }
    const RestSettings& Settings() const { return settings; }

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
    using OnAnswer = std::function<void(const HttpResponse&)>;
    /// Builds the request from the current ID token (empty when there is none).
    using Build = std::function<HttpRequest(const std::string& idToken)>;

    HttpRequest Request(std::string method, std::string url, std::string body = {}, std::string type = {}) const;
    /// Sends; `onMain` runs on the main loop, unless this backend is gone by then.
    void Send(HttpRequest request, OnAnswer onMain);
    /// Sends with the ID token: refreshed first when it is missing or about to expire, and
    /// once more (with one retry) when the service calls it expired.
    void Authorized(Build build, OnAnswer onMain, bool retried = false);
    /// Asks for a new ID token with the refresh token; every caller waiting meanwhile shares
    /// the one request. `done` gets the failed answer, or none on success.
    void Refresh(std::function<void(const std::optional<HttpResponse>& failure)> done);
    bool TokenFresh() const;

    std::string DatabaseUrl(const DatabaseReference& ref, const std::string& idToken, const std::string& query) const;
    std::string IdentityUrl(const std::string& base, const char* operation) const;

    void LoadAccount();
    bool SaveAccount();
    void ForgetAccount(const std::string& why);

    rt::DataFolder folder;
    RestSettings settings;
    Limits limits;
    std::shared_ptr<MainLoopQueue> mainQueue;
    std::optional<Account> account;
    std::string refreshToken;
    std::string idToken;
    std::chrono::steady_clock::time_point idTokenExpiry{};
    std::vector<std::function<void(const std::optional<HttpResponse>&)>> waitingForRefresh;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    /// Last member: stopped (and its worker joined) before anything above goes away.
    std::unique_ptr<HttpClient> http;
};

}  // namespace veltrane::cloud
