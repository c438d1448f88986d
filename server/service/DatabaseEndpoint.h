#pragma once
// The tree over REST: GET, PUT, PATCH, POST and DELETE on "<path>.json", with queries, rules,
// ETags and the dialect's error answers.
#include <atomic>
#include <map>

#include "server/dialect/Query.h"
#include "server/service/HttpMessage.h"
#include "server/service/RankCounter.h"
#include "server/service/ReadCache.h"
#include "server/service/ServerContext.h"

namespace vs {

class DatabaseEndpoint {
public:
    /// Keeps answers while the store says nothing changed them.
    explicit DatabaseEndpoint(ServerContext& context);
    ~DatabaseEndpoint();
    DatabaseEndpoint(const DatabaseEndpoint&) = delete;
    DatabaseEndpoint& operator=(const DatabaseEndpoint&) = delete;

    /// `path` is the decoded path without ".json"; `query` the raw query string.
    HttpResponse Handle(const HttpRequest& request, const std::string& method, const std::string& path,
                        const std::string& rawQuery);

    struct Write {
        Path path;
        Json value;  // stored form; null deletes
    };

    /// What the server found of one uploaded replay.
    struct Verified {
        ReplayClaims claims;
        ReplayOutcome outcome;
    };

private:
    std::vector<BoardEntry> VerifiedEntries(const std::vector<Write>& writes) const;
    /// Plays the replays of the entries the writes leave (when the rules allow the writes).
    std::optional<ApiError> ReplayEntries(const std::vector<Write>& writes, const std::vector<BoardEntry>& entries,
                                          const Caller& caller, std::int64_t now, std::map<std::string, Verified>& out);
    /// Refuses a replay whose game another account's entry already holds, and else keeps it
    /// as this account's.
    std::optional<std::string> ClaimGame(class CachedReader& reader, const Caller& caller, const std::string& print,
                                         std::vector<Write>& keep) const;
    static void Refused(const BoardEntry& entry, const std::string& why);

    HttpResponse Get(const HttpRequest& request, const Path& path, const Query& query, const Caller& caller);
    HttpResponse Answer(const HttpRequest& request, const Path& path, const Query& query, class CachedReader& reader,
                        bool wantETag);
    HttpResponse Rank(const Path& path, const Query& query, class CachedReader& reader, std::uint64_t ticket);
    HttpResponse ApplyWrites(const HttpRequest& request, const std::string& method, const Path& path,
                             std::vector<Write> writes, const Query& query, const Caller& caller,
                             const std::string& echo);
    HttpResponse RulesDocument(const std::string& method, const Caller& caller);

    ServerContext& ctx;
    ReadCache cache;
    RankCounter ranks;
    std::atomic<std::int64_t> diskFullLoggedMs{0};  // when a write was last refused for the disk, in the log
};

/// The content-derived ETag of a value ("null_etag" for none).
std::string ETagOf(const Json& value);

}  // namespace vs
