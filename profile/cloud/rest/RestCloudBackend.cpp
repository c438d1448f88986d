#include "profile/cloud/rest/RestCloudBackend.h"

#include "profile/cloud/TreeJson.h"
#include "profile/cloud/rest/RestAnswer.h"
#include "runtime/Log.h"

namespace veltrane::cloud {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// An ID token this close to its end is refreshed before it is used.
constexpr auto kRefreshMargin = std::chrono::minutes(5);

std::string Escape(const std::string& text) { return HttpClient::Escape(text); }

bool Success(const HttpResponse& r) { return r.Answered() && r.status >= 200 && r.status < 300; }

// Two forms are recognised: a 401 whose text contains the sentence, and a 400 with a code word.
// The exact comparison works because ServiceError has already cut an "error"."message" down to its
// leading word.
bool ExpiredToken(const HttpResponse& r) {
    if (!r.Answered()) return false;
    const std::string e = ServiceError(r);
    if (r.status == 401) return e.find("Auth token is expired") != std::string::npos;
    return r.status == 400 && (e == "TOKEN_EXPIRED" || e == "INVALID_ID_TOKEN");
}

/// The refresh token was refused for good: the account was deleted or disabled.
bool AccountGone(const HttpResponse& r) {
    // Only a 4xx answer is a verdict on the account. The failures Refresh makes up for unusable
    // answers have status 0, so they end here too and the account is kept.
    if (!r.Answered() || r.status < 400 || r.status >= 500) return false;
    const std::string e = ServiceError(r);
    return e == "USER_NOT_FOUND" || e == "INVALID_REFRESH_TOKEN" || e == "TOKEN_EXPIRED" || e == "USER_DISABLED";
}

// Replaces an empty completion with one that does nothing, so the operations can call it without
// testing it first.
template <class T>
Completion<T> Ensure(Completion<T> done) {
    return done ? std::move(done) : [](const CloudResult<T>&) {};
}

/// A text member of an answer, or empty.
std::string Text(const json& j, const char* name) {
    if (!j.is_object()) return {};
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The lifetime is expected as a string of digits; a missing, non-string, non-numeric or zero value
// counts as 3600. Testing v before each multiplication prevents overflow: "1234567" stops at
// 123456 and gives 3600, and no result exceeds 864009.
int ExpirySeconds(const json& j, const char* name) {
    const std::string s = Text(j, name);
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9' || v > 86400) return 3600;
        v = v * 10 + (c - '0');
    }
    return v > 0 ? v : 3600;
}

}  // namespace

RestCloudBackend::RestCloudBackend(std::shared_ptr<MainLoopQueue> q, const rt::DataFolder& f, RestSettings s, Limits l)
    : CloudBackend(q),
      folder(f),
      settings(std::move(s)),
      limits(l),
      mainQueue(q ? q : std::shared_ptr<MainLoopQueue>()),
      http(std::make_unique<HttpClient>()) {
    // Needs folder and settings in place, because it reads the file and compares the service named
    // there with settings.database.
    LoadAccount();
    rt::Log::Info("Online service: " + HttpClient::Redacted(settings.database));
}

RestCloudBackend::~RestCloudBackend() { http.reset(); }

// --- transport ---

HttpRequest RestCloudBackend::Request(std::string method, std::string url, std::string body, std::string type) const {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.body = std::move(body);
    r.contentType = std::move(type);
    r.connectTimeoutMs = limits.connectTimeoutMs;
    r.totalTimeoutMs = limits.totalTimeoutMs;
    r.maxAnswerBytes = limits.maxAnswerBytes;
    return r;
}

// Bridges the client's callback to the main loop. The callback holds only weak references, so a
// pending request keeps neither the queue nor the backend alive, and it touches no member of the
// backend.
void RestCloudBackend::Send(HttpRequest request, OnAnswer onMain) {
    std::weak_ptr<int> token = alive;
    std::weak_ptr<MainLoopQueue> queueRef = mainQueue;
    if (!mainQueue) return;
    http->Send(std::move(request), [token, queueRef, onMain = std::move(onMain)](HttpResponse r) {
        auto q = queueRef.lock();
        if (!q) return;
        // The token is tested when the posted function runs, not when it is posted, because the
        // backend may go away in between. The test is enough only if the backend is destroyed on
        // the thread that runs the queue.
        q->Post([token, onMain, r = std::move(r)] {
            if (token.lock()) onMain(r);
        });
    });
}

// A token issued for 3600 seconds counts as fresh for its first 55 minutes. One issued for five
// minutes or less is never fresh, so each authorized request then starts with a refresh.
bool RestCloudBackend::TokenFresh() const { return !idToken.empty() && Clock::now() + kRefreshMargin < idTokenExpiry; }

// Takes a function that builds the request, not a finished request, because the token can change
// between the first try and the second. The retried flag ends the recursion: the second answer
// goes to onMain whatever it says.
void RestCloudBackend::Authorized(Build build, OnAnswer onMain, bool retried) {
    auto go = [this, build, onMain, retried] {
        Send(build(idToken), [this, build, onMain, retried](const HttpResponse& r) {
            if (retried || !ExpiredToken(r) || refreshToken.empty()) return onMain(r);
            rt::Log::Info("Online service: the ID token expired; refreshing it and trying once more");
            // With the old token gone, requests made during the refresh find no fresh token and
            // join the wait instead of going out with the expired one.
            idToken.clear();
            Refresh([this, build, onMain, r](const std::optional<HttpResponse>& failure) {
                // The caller gets the answer to its own request, not the answer to the refresh.
                if (failure) return onMain(r);
                Authorized(build, onMain, true);
            });
        });
    };
    if (account && !refreshToken.empty() && !TokenFresh()) {
        // A failed refresh does not stop the request. The old token may still have a few minutes
        // left within the margin, and otherwise the service's refusal reaches onMain as an
        // ordinary answer.
        Refresh([go](const std::optional<HttpResponse>&) { go(); });
    } else {
        go();
    }
}

void RestCloudBackend::Refresh(std::function<void(const std::optional<HttpResponse>& failure)> done) {
    // The list also serves as the "in flight" mark: the first entry sends the request, later ones
    // only wait. It must therefore be emptied on every outcome, or no further refresh would be
    // sent.
    waitingForRefresh.push_back(std::move(done));
    if (waitingForRefresh.size() > 1) return;  // one request serves every caller
    const std::string body = "grant_type=refresh_token&refresh_token=" + Escape(refreshToken);
    Send(Request("POST", IdentityUrl(settings.token, "token"), body, "application/x-www-form-urlencoded"),
         [this](const HttpResponse& r) {
             std::optional<HttpResponse> failure;
             json j;
             std::string error;
             if (!Success(r)) {
                 failure = r;
             } else if (!ParseAnswer(r.body, j, error) || Text(j, "id_token").empty()) {
                 // The HTTP status was a success, so the copy is turned into a failure with status
                 // 0 and its own error text, which FailureText then prints in place of the status.
                 failure = r;
                 failure->status = 0;
                 failure->error = error.empty() ? "the token answer has no id_token" : error;
             } else if (account && !Text(j, "user_id").empty() && Text(j, "user_id") != account->userId) {
                 // Accepting these tokens would pair the kept user id with another user's
                 // credentials. An answer without a user_id is let through.
                 failure = r;
                 failure->status = 0;
                 failure->error = "the token answer names another user";
             } else {
                 idToken = Text(j, "id_token");
                 idTokenExpiry = Clock::now() + std::chrono::seconds(ExpirySeconds(j, "expires_in"));
                 // The service may hand out a new refresh token along with the ID token. It is
                 // saved at once so that the next start does not use the old one; an unchanged
                 // token costs no file write.
                 if (std::string fresh = Text(j, "refresh_token"); !fresh.empty() && fresh != refreshToken) {
                     refreshToken = fresh;
                     SaveAccount();
                 }
             }
             if (failure) rt::Log::Error("Online service: token refresh failed: " + FailureText(*failure));
             // The list is moved out before the calls because a callback may call Refresh again.
             // That call must find the list empty to send its own request, and it must not grow
             // the vector being iterated.
             auto waiting = std::move(waitingForRefresh);
             waitingForRefresh.clear();
             for (auto& w : waiting) w(failure);
         });
}

// Segments "users" and "a b" with query "print=silent" and token "T" give
// "/users/a%20b.json?print=silent&auth=T" after the base address; the root gives "/.json". The
// query goes in unchanged, so callers must escape its values, and an empty token leaves out "auth"
// altogether.
std::string RestCloudBackend::DatabaseUrl(const DatabaseReference& ref, const std::string& token,
                                          const std::string& query) const {
    std::string url = settings.database;
    for (const std::string& s : ref.Segments()) url += "/" + Escape(s);
    url += ref.IsRoot() ? "/.json" : ".json";
    std::string q = query;
    if (!token.empty()) q += (q.empty() ? "" : "&") + std::string("auth=") + Escape(token);
    if (!q.empty()) url += "?" + q;
    return url;
}

// The operation "token" has a path of its own, "/v1/token"; others are appended to the accounts
// path, as in "/v1/accounts:signUp".
std::string RestCloudBackend::IdentityUrl(const std::string& base, const char* operation) const {
    std::string url =
        base + (std::string(operation) == "token" ? "/v1/token" : std::string("/v1/accounts:") + operation);
    if (!settings.apiKey.empty()) url += "?key=" + Escape(settings.apiKey);
    return url;
}

// --- account ---

void RestCloudBackend::LoadAccount() {
    account.reset();
    refreshToken.clear();
    auto text = folder.Read(accountFileName);
    if (!text) return;
    json j = json::parse(*text, nullptr, false);
    std::string why;
    if (j.is_discarded() || !j.is_object())
        why = "not a JSON object";
    else if (Text(j, "userId").empty() || !CheckPathSegment(Text(j, "userId")).empty())
        why = "no usable user id";
    else if (Text(j, "refreshToken").empty())
        why = "no refresh token";
    if (!why.empty()) {
        const std::string damaged = std::string(accountFileName) + ".damaged";
        // An earlier damaged copy is removed first to make room for the rename, so at most one is
        // kept.
        folder.Remove(damaged);
        folder.Rename(accountFileName, damaged);
        rt::Log::Error(std::string("Online account file ") + accountFileName + " is damaged (" + why + "); kept as " +
                       damaged + ", signed out");
        return;
    }
    // A user id and refresh token mean nothing to a service that did not issue them. The file
    // stays where it is until the next SaveAccount overwrites it. The addresses are compared as
    // text.
    if (Text(j, "service") != settings.database) {
        rt::Log::Info("Online account file belongs to another service; signing up anew on this one");
        return;
    }
    account = Account{Text(j, "userId"), Text(j, "displayName")};
    refreshToken = Text(j, "refreshToken");
}

bool RestCloudBackend::SaveAccount() {
    if (!account) return false;
    json j = {{"service", settings.database},
              {"userId", account->userId},
              {"displayName", account->displayName},
              {"refreshToken", refreshToken}};
    // The replace handler substitutes invalid UTF-8, where the default one would throw. When
    // writing fails, the account in memory remains usable for this run.
    if (folder.Write(accountFileName, j.dump(-1, ' ', false, json::error_handler_t::replace), 0600)) return true;
    rt::Log::Error(std::string("Online account: cannot write ") + accountFileName);
    return false;
}

// Clears both memory and file, or the next start would load the refused account again. The expiry
// time can stay, since TokenFresh tests for an empty ID token first.
void RestCloudBackend::ForgetAccount(const std::string& why) {
    rt::Log::Error("Online service no longer accepts the kept account (" + why + "); the next sign-in makes a new one");
    account.reset();
    refreshToken.clear();
    idToken.clear();
    folder.Remove(accountFileName);
}

// --- operations ---

void RestCloudBackend::DoCheckReady(Completion<Nothing> done) {
    done = Ensure(std::move(done));
    // With an account, the refresh doubles as the readiness check: it shows that the service
    // answers and leaves an ID token ready for the first request.
    if (account && !refreshToken.empty()) {
        Refresh([this, done](const std::optional<HttpResponse>& failure) {
            if (!failure) return done(CloudResult<Nothing>{RequestStatus::Completed, {}, {}});
            // A refused refresh token means the account is gone (deleted or disabled); a
            // service that did not answer says nothing about it.
            if (AccountGone(*failure)) {
                ForgetAccount(FailureText(*failure));
                // Still Completed, because the service did answer; CurrentAccount is empty from
                // here on.
                return done(CloudResult<Nothing>{RequestStatus::Completed, {}, {}});
            }
            done(CloudResult<Nothing>{
                RequestStatus::Failed, "the online service is unreachable: " + FailureText(*failure), {}});
        });
        return;
    }
    // Any answer of the service will do; a public node keeps it cheap.
    Send(Request("GET", DatabaseUrl(Root().Child("version").Child("android"), {}, {})), [done](const HttpResponse& r) {
        // A 401 or 404 also proves that the service is up, while a 503 does not.
        if (r.Answered() && r.status < 500) return done(CloudResult<Nothing>{RequestStatus::Completed, {}, {}});
        done(CloudResult<Nothing>{RequestStatus::Failed, "the online service is unreachable: " + FailureText(r), {}});
    });
}

void RestCloudBackend::DoSignInAnonymously(Completion<Account> done) {
    done = Ensure(std::move(done));
    Send(Request("POST", IdentityUrl(settings.identity, "signUp"), R"({"returnSecureToken":true})", "application/json"),
         [this, done](const HttpResponse& r) {
             CloudResult<Account> result;
             json j;
             std::string error;
             if (!Success(r)) {
                 result.error = "sign-up failed: " + FailureText(r);
             } else if (!ParseAnswer(r.body, j, error)) {
                 result.error = "sign-up answer unusable: " + error;
             } else if (Text(j, "idToken").empty() || Text(j, "refreshToken").empty()) {
                 result.error = "sign-up answer unusable: no tokens";
             } else if (std::string bad = CheckPathSegment(Text(j, "localId")); !bad.empty()) {
                 result.error = "sign-up answer unusable: user id " + bad;
             } else {
                 // State changes only after every check has passed, so an unusable answer leaves
                 // the previous account as it was. The user id was checked as a path segment, the
                 // same test LoadAccount applies when it reads the file back.
                 account = Account{Text(j, "localId"), Text(j, "displayName")};
                 refreshToken = Text(j, "refreshToken");
                 idToken = Text(j, "idToken");
                 idTokenExpiry = Clock::now() + std::chrono::seconds(ExpirySeconds(j, "expiresIn"));
                 SaveAccount();
                 result.status = RequestStatus::Completed;
                 result.value = *account;
             }
             done(result);
         });
}

void RestCloudBackend::DoSetProfileDisplayName(const Account& a, std::string name, Completion<Nothing> done) {
    done = Ensure(std::move(done));
    if (!account || account->userId != a.userId) return Fail(std::move(done), "that account is not signed in");
    // The token travels in the body here, so the body has to be built anew for each try.
    Build build = [this, name](const std::string& token) {
        json body = {{"idToken", token}, {"displayName", name}, {"returnSecureToken", true}};
        return Request("POST", IdentityUrl(settings.identity, "update"),
                       body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
    };
    Authorized(build, [this, name, done](const HttpResponse& r) {
        if (!Success(r))
            return done(CloudResult<Nothing>{RequestStatus::Failed, "profile update failed: " + FailureText(r), {}});
        json j;
        std::string error;
        // The success status already settles the rename, so an unreadable body is no failure.
        // Tokens present in the answer replace the held ones, and absent ones stay as they are.
        if (ParseAnswer(r.body, j, error)) {
            if (std::string t = Text(j, "idToken"); !t.empty()) {
                idToken = t;
                idTokenExpiry = Clock::now() + std::chrono::seconds(ExpirySeconds(j, "expiresIn"));
            }
            if (std::string t = Text(j, "refreshToken"); !t.empty()) refreshToken = t;
        }
        // The account may have been forgotten while the request was under way; SaveAccount then
        // writes nothing.
        if (account) account->displayName = name;
        SaveAccount();
        done(CloudResult<Nothing>{RequestStatus::Completed, {}, {}});
    });
}

void RestCloudBackend::DoDeleteAccount(Completion<Nothing> done) {
    done = Ensure(std::move(done));
    Build build = [this](const std::string& token) {
        return Request("POST", IdentityUrl(settings.identity, "delete"), json({{"idToken", token}}).dump(),
                       "application/json");
    };
    Authorized(build, [this, done](const HttpResponse& r) {
        // An account the service no longer knows is as gone as one it just deleted.
        if (!Success(r) && !AccountGone(r))
            return done(CloudResult<Nothing>{RequestStatus::Failed, "account deletion failed: " + FailureText(r), {}});
        rt::Log::Info("Online service: the account was deleted at the player's request");
        account.reset();
        refreshToken.clear();
        idToken.clear();
        folder.Remove(accountFileName);
        done(CloudResult<Nothing>{RequestStatus::Completed, {}, {}});
    });
}

void RestCloudBackend::DoGetValue(const DatabaseReference& ref, Completion<DataSnapshot> done) {
    done = Ensure(std::move(done));
    Authorized([this, ref](const std::string& token) { return Request("GET", DatabaseUrl(ref, token, {})); },
               [ref, done](const HttpResponse& r) {
                   CloudResult<DataSnapshot> result;
                   // NormalizeTree runs only on a body that parsed, so error holds the message of
                   // whichever step failed.
                   json value, tree;
                   std::string error;
                   if (!Success(r))
                       result.error = "read " + ref.PathText() + " failed: " + FailureText(r);
                   else if (!ParseAnswer(r.body, value, error) || !NormalizeTree(value, tree, error))
                       result.error = "read " + ref.PathText() + ": unusable answer: " + error;
                   else {
                       result.status = RequestStatus::Completed;
                       result.value = DataSnapshot::Of(ref.Key(), std::move(tree));
                   }
                   done(result);
               });
}

void RestCloudBackend::DoGetValue(const Query& query, Completion<DataSnapshot> done) {
    done = Ensure(std::move(done));
    std::string q = "orderBy=" + Escape(json(query.orderByChild).dump());
    if (query.startAt)
        q += "&startAt=" + Escape(std::to_string(query.startAt->value) + "," + json(query.startAt->key).dump());
    if (query.endAt) q += "&endAt=" + Escape(std::to_string(query.endAt->value) + "," + json(query.endAt->key).dump());
    q += (query.first ? "&limitToFirst=" : "&limitToLast=") + std::to_string(query.limit);
    Authorized([this, query, q](const std::string& token) { return Request("GET", DatabaseUrl(query.ref, token, q)); },
               [query, done](const HttpResponse& r) {
                   CloudResult<DataSnapshot> result;
                   json value, tree;
                   std::string error;
                   const std::string what = "query " + query.ref.PathText();
                   if (!Success(r))
                       result.error = what + " failed: " + FailureText(r);
                   else if (!ParseAnswer(r.body, value, error) || !NormalizeTree(value, tree, error))
                       result.error = what + ": unusable answer: " + error;
                   else if (!tree.is_null() && !tree.is_object())
                       result.error = what + ": unusable answer: not a list of children";
                   else {
                       // The service sends the children in no particular order: sort them here.
                       result.status = RequestStatus::Completed;
                       result.value = OrderedChildren(tree, query);
                   }
                   done(result);
               });
}

void RestCloudBackend::DoGetRank(const Query& query, std::int64_t score, const std::string& key,
                                 Completion<BoardRank> done) {
    done = Ensure(std::move(done));
    const std::string q = "orderBy=" + Escape(json(query.orderByChild).dump()) +
                          "&rankOf=" + Escape(std::to_string(score) + "," + json(key).dump());
    Authorized([this, query, q](const std::string& token) { return Request("GET", DatabaseUrl(query.ref, token, q)); },
               [query, done](const HttpResponse& r) {
                   CloudResult<BoardRank> result;
                   json value;
                   std::string error;
                   const std::string what = "rank on " + query.ref.PathText();
                   if (!Success(r))
                       result.error = what + " failed: " + FailureText(r);
                   else if (!ParseAnswer(r.body, value, error))
                       result.error = what + ": unusable answer: " + error;
                   else if (auto rank = BoardRank::FromJson(value); !rank)
                       result.error = what + ": unusable answer: not a rank";
                   else {
                       result.status = RequestStatus::Completed;
                       result.value = *rank;
                   }
                   done(result);
               });
}

void RestCloudBackend::DoSetJson(const DatabaseReference& ref, json value, Completion<Nothing> done) {
    done = Ensure(std::move(done));
    // Serialized once, outside the builder, so that a retry sends the same bytes.
    const std::string body = value.dump(-1, ' ', false, json::error_handler_t::replace);
    Authorized(
        [this, ref, body](const std::string& token) {
            // "print=silent" asks for an answer without the written value; Success accepts any
            // 2xx, so an empty 204 counts.
            return Request("PUT", DatabaseUrl(ref, token, "print=silent"), body, "application/json");
        },
        [ref, done](const HttpResponse& r) {
            if (Success(r)) return done(CloudResult<Nothing>{RequestStatus::Completed, {}, {}});
            done(CloudResult<Nothing>{
                RequestStatus::Failed, "write " + ref.PathText() + " failed: " + FailureText(r), {}});
        });
}

// Sent without a token and without a completion: a failure is only logged. With no account the
// client id is "anonymous" and user_id is left out.
void RestCloudBackend::DoLogEvent(const std::string& name) {
    json body = {{"client_id", account ? account->userId : std::string("anonymous")},
                 {"events", json::array({json{{"name", name}, {"params", json::object()}}})}};
    if (account) body["user_id"] = account->userId;
    Send(Request("POST", settings.analytics, body.dump(-1, ' ', false, json::error_handler_t::replace),
                 "application/json"),
         [name](const HttpResponse& r) {
             if (!Success(r)) rt::Log::Error("Analytics event " + name + " not sent: " + FailureText(r));
         });
}

}  // namespace veltrane::cloud
