#include "server/service/DatabaseEndpoint.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <iostream>
#include <map>
#include <set>

#include "server/accounts/Crypto.h"
#include "server/dialect/Body.h"
#include "server/dialect/Ordering.h"
#include "server/dialect/Render.h"
#include "server/service/WriteQuota.h"
#include "server/store/RetryOnConflict.h"

namespace vs {

DatabaseEndpoint::DatabaseEndpoint(ServerContext& context)
    : ctx(context), ranks(*context.store, cache, std::chrono::milliseconds(context.config.rankSummaryMs)) {
    ctx.store->WatchChanges([this](const TreeChange& change) { cache.Retire(change); });
}

DatabaseEndpoint::~DatabaseEndpoint() { ctx.store->WatchChanges(nullptr); }

static HttpResponse Error(const ApiError& e) {
    HttpResponse r;
    r.status = e.status;
    r.body = ErrorBody(e.message);
    return r;
}

// Used for successful answers only. A silent query drops the body and answers 204, while errors go
// through Error and keep their text.
static HttpResponse Json200(std::string body, const Query& query) {
    HttpResponse r;
    if (query.silent) {
        r.status = 204;
        r.contentType.clear();
        return r;
    }
    r.body = std::move(body);
    return r;
}

// Null has a fixed tag, so a client can make a write conditional on nothing being there. For other
// values the first 21 characters of the hex digest are encoded as text, not as raw bytes, which
// gives 28 characters without padding.
std::string ETagOf(const Json& value) {
    if (value.is_null()) return "null_etag";
    std::string digest = Sha256Hex(value.dump());
    return Base64UrlEncode(digest.substr(0, 21));
}

// Reads of the stored tree during one request, each location read once; the read transaction
// starts with the first read (an answer kept from before may need none).
class CachedReader {
public:
    CachedReader(TreeStore& s, std::unique_ptr<TreeTransaction>& t) : store(&s), tx(t) {}
    explicit CachedReader(std::unique_ptr<TreeTransaction>& t) : store(nullptr), tx(t) {}
    TreeTransaction& Tx() {
        if (!tx) tx = store->Begin(false);
        return *tx;
    }
    Json operator()(const Path& path) {
        std::string key = StoragePath(path);
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        read.push_back(path);
        return cache.emplace(key, Tx().Read(path)).first->second;
    }
    /// Every path read, in the order first read.
    const std::vector<Path>& Read() const { return read; }

private:
    std::vector<Path> read;
    TreeStore* store;
    std::unique_ptr<TreeTransaction>& tx;
    std::map<std::string, Json> cache;
};

// What a read's answer depends on besides the data: never the credentials.
static std::string CacheKey(const Path& path, const Query& q) {
    // Each query field that changes the answer has to be in the key, or two different queries
    // would share one answer. Absent parts get a mark of their own: startAt 5 without a key plus
    // limitToFirst 10 adds "|5,~|-|10|-" and then one character for each of the three flags.
    // Callers can share entries because Get checks the rules before it looks in the cache.
    std::string key = StoragePath(path) + '\n' + std::to_string(static_cast<int>(q.order)) + StoragePath(q.orderChild);
    for (const auto* b : {&q.startAt, &q.endAt})
        key += *b ? "|" + (*b)->value.dump() + "," + ((*b)->key ? *(*b)->key : "~") : "|-";
    key += "|" + (q.limitToFirst ? std::to_string(*q.limitToFirst) : "-") + "|" +
           (q.limitToLast ? std::to_string(*q.limitToLast) : "-");
    key += q.shallow ? "s" : "-";
    key += q.pretty ? "p" : "-";
    key += q.silent ? "q" : "-";
    return key;
}

// Returns nothing on success, and only then is `out` set.
static std::optional<ApiError> ParsePath(const std::string& text, Path& out) {
    auto path = ParseRelativePath(text);
    if (!path) return ApiError{400, errors::kInvalidPath};
    if (path->size() > kMaxDepth) return ApiError{400, errors::kPathTooDeep};
    out = std::move(*path);
    return std::nullopt;
}

HttpResponse DatabaseEndpoint::Handle(const HttpRequest& request, const std::string& method,
                                      const std::string& pathText, const std::string& rawQuery) {
    Query query;
    if (auto err = ParseQuery(rawQuery, query)) return Error(*err);
    // A header without the exact prefix "Bearer " counts as no bearer token, not as an error.
    std::string bearer = request.Header("authorization");
    bearer = bearer.rfind("Bearer ", 0) == 0 ? bearer.substr(7) : std::string();
    Caller caller;
    if (auto err = ctx.Identify(query.auth, query.accessToken, bearer, caller)) return Error(*err);

    // Caught before the path is parsed, so this address isn't treated as a place in the data.
    if (pathText == "/.settings/rules" || pathText == ".settings/rules") return RulesDocument(method, caller);
    Path path;
    if (auto err = ParsePath(pathText, path)) return Error(*err);

    if (method == "GET") return Get(request, path, query, caller);
    if (query.Shapes()) return Error({400, "Query parameters are only valid on GET requests"});
    if (!request.Header("if-match").empty() && method != "PUT" && method != "DELETE")
        return Error({400, "if-match is only valid on PUT and DELETE requests"});
    // A delete is a write of null. The request body isn't looked at.
    if (method == "DELETE") return ApplyWrites(request, method, path, {{path, Json()}}, query, caller, "null");

    Json body;
    if (auto err = ParseBody(request.body, body, method == "PATCH")) return Error(*err);
    if (method == "PUT") {
        Json value = Normalize(body);
        // The echo is left empty because ApplyWrites renders the stored value itself, after server
        // values are filled in.
        return ApplyWrites(request, method, path, {{path, std::move(value)}}, query, caller, "");
    }
    if (method == "POST") {
        // The generated id becomes the last key of the path, and from here on the child is the
        // target for rules, depth and ETag.
        std::string id = ctx.pushIds.Next(ServerContext::NowMs());
        Path child = Concat(path, {id});
        // ParsePath checked only the parent: one at exactly kMaxDepth is allowed, but its child is
        // one level too deep.
        if (child.size() > kMaxDepth) return Error({400, errors::kPathTooDeep});
        return ApplyWrites(request, method, child, {{child, Normalize(body)}}, query, caller,
                           RenderJson(Json{{"name", id}}, query.pretty));
    }
    if (method == "PATCH") {
        if (!body.is_object()) return Error({400, errors::kPatchNotObject});
        std::vector<Write> writes;
        // Keys may be paths of several segments. Each becomes its own write, so siblings that
        // aren't named keep their values.
        for (auto it = body.begin(); it != body.end(); ++it) {
            auto rel = ParseRelativePath(it.key());
            if (!rel || rel->empty()) return Error({400, errors::kBadJson});  // ParseBody checked them
            Path target = Concat(path, *rel);
            // Overlapping targets are refused, because their result would depend on the order of
            // the writes. "a" with "a/b" is an overlap, "a/b" with "a/c" is not. NewValueAt counts
            // on this.
            for (const auto& w : writes)
                if (StartsWith(target, w.path) || StartsWith(w.path, target))
                    return Error({400, "Invalid data; the paths of one update overlap: " + DisplayPath(target)});
            writes.push_back({std::move(target), Normalize(it.value())});
        }
        // The answer repeats the parsed body, so server values appear as they were sent, not as
        // resolved.
        return ApplyWrites(request, method, path, std::move(writes), query, caller, RenderJson(body, query.pretty));
    }
    return Error({405, errors::kUnsupportedMethod});
}

// The admin check comes first, so other callers get 403 whatever method they use.
HttpResponse DatabaseEndpoint::RulesDocument(const std::string& method, const Caller& caller) {
    if (!caller.admin) return Error({403, "Permission denied."});
    if (method != "GET")
        return Error({400, "The rules are read from the server's rules file: edit it and restart the server."});
    HttpResponse r;
    r.body = ctx.rules.Source();
    return r;
}

// Builds the name in the form HasIndex and QueryIndex take: the keys "stats" and "score" give
// "stats/score".
static std::string ChildName(const Query& query) {
    if (query.order == OrderKind::Value) return ".value";
    std::string out;
    for (const auto& key : query.orderChild) out += (out.empty() ? "" : "/") + key;
    return out;
}

HttpResponse DatabaseEndpoint::Get(const HttpRequest& request, const Path& path, const Query& query,
                                   const Caller& caller) {
    if (!request.Header("if-match").empty()) return Error({400, "if-match is not supported on GET requests"});
    bool wantETag = request.Header(ctx.config.etagHeader) == "true";
    bool cacheable = !wantETag && request.Header("if-none-match").empty();
    // The ticket is taken before any data is read, so an answer a change overtakes is not kept
    // (and a rank's summary is known to be the board as it stands or not).
    if (cacheable || query.rankOf) ctx.store->CheckForeignChanges();
    const std::uint64_t ticket = cacheable || query.rankOf ? cache.Ticket() : 0;
    std::unique_ptr<TreeTransaction> tx;
    CachedReader reader(*ctx.store, tx);
    if (!caller.admin) {
        RuleContext rc{caller.auth, std::ref(reader), nullptr, ServerContext::NowMs()};
        if (!ctx.rules.CanRead(path, rc)) return Error({401, errors::kPermissionDenied});
        // A deleted account's tokens stop reading at once too, not only when they expire. Only a
        // read the token itself opens asks for the account: the public boards need no look-up.
        if (!caller.Uid().empty()) {
            RuleContext nobody{nullptr, std::ref(reader), nullptr, rc.nowMs};
            if (!ctx.rules.CanRead(path, nobody) && !reader.Tx().FindAccount(caller.Uid()))
                return Error({401, errors::kPermissionDenied});
        }
    }
    // A rank is never kept: it is cheap, and beyond the exact ranks it may come from a summary
    // that a later request, with the board unchanged, would make anew.
    if (query.rankOf) return Rank(path, query, reader, ticket);
    if (!cacheable) return Answer(request, path, query, reader, wantETag);
    const std::string cacheKey = CacheKey(path, query);
    if (auto kept = cache.Find(cacheKey)) return *kept;
    const std::string storagePath = StoragePath(path);
    std::shared_ptr<ReadCache::Flight> lead;
    if (auto shared = cache.Join(cacheKey, storagePath, ticket, lead)) return *shared;
    // Those waiting on this read are let go whatever happens, with the answer when there is one.
    struct Landing {
        ReadCache& cache;
        std::shared_ptr<ReadCache::Flight> flight;
        void Now(const HttpResponse* answer) {
            if (flight) cache.Land(flight, answer);
            flight.reset();
        }
        ~Landing() { Now(nullptr); }
    } landing{cache, std::move(lead)};
    HttpResponse answer = Answer(request, path, query, reader, wantETag);
    const bool keep = answer.status < 300;
    if (keep) cache.Store(cacheKey, storagePath, ticket, answer);
    landing.Now(keep ? &answer : nullptr);
    return answer;
}

// Takes what `value` costs to answer (about its rendered size) from `budget`; false once that is
// spent, without looking further.
static bool Afford(const Json& value, std::size_t& budget) {
    auto take = [&budget](std::size_t n) {
        if (n > budget) return false;
        budget -= n;
        return true;
    };
    if (value.is_string()) return take(value.get_ref<const std::string&>().size() + 2);
    if (!value.is_object() && !value.is_array()) return take(8);
    if (!take(2)) return false;
    for (auto it = value.begin(); it != value.end(); ++it)
        if (!(value.is_object() ? take(it.key().size() + 4) : take(1)) || !Afford(it.value(), budget)) return false;
    return true;
}

static HttpResponse TooLarge() {
    return Error({400, "Data requested exceeds the maximum size that can be accessed with a single request."});
}

HttpResponse DatabaseEndpoint::Answer(const HttpRequest& request, const Path& path, const Query& query,
                                      CachedReader& reader, bool wantETag) {
    // One request builds at most this much of an answer: a large subtree is read a part at a time.
    std::size_t budget = ctx.config.maxAnswerBytes;
    if (!query.Shapes()) {
        Json value = reader(path);
        if (!query.shallow && !Afford(value, budget)) return TooLarge();
        if (query.shallow && value.is_object())
            for (auto it = value.begin(); it != value.end(); ++it) it.value() = true;
        std::string etag = wantETag || !request.Header("if-none-match").empty() ? ETagOf(value) : "";
        if (!etag.empty() && request.Header("if-none-match") == etag) {
            HttpResponse r;
            r.status = 304;
            r.contentType.clear();
            r.headers.emplace_back("ETag", etag);
            return r;
        }
        HttpResponse r = Json200(RenderJson(value, query.pretty), query);
        if (wantETag) r.headers.emplace_back("ETag", etag);
        return r;
    }

    std::vector<std::pair<std::string, Json>> children;
    if (query.order == OrderKind::Child || query.order == OrderKind::Value) {
        std::string child = ChildName(query);
        if (!ctx.rules.HasIndex(path, child)) {
            return Error({400, "Index not defined, add \".indexOn\": \"" + child + "\", for path \"" +
                                   DisplayPath(path) + "\", to the rules"});
        }
        IndexRange range;
        if (query.startAt)
            range.lower = {ValueSortBytes(query.startAt->value),
                           query.startAt->key ? KeySortBytes(*query.startAt->key) : ""};
        if (query.endAt)
            range.upper = {ValueSortBytes(query.endAt->value),
                           query.endAt->key ? KeySortBytes(*query.endAt->key) : KeySortCeiling()};
        range.limit = query.limitToFirst ? *query.limitToFirst : query.limitToLast ? *query.limitToLast : 0;
        range.fromEnd = query.limitToLast.has_value();
        children = reader.Tx().QueryIndexValues(path, child, range);
        for (const auto& entry : children)
            if (!Afford(entry.second, budget)) return TooLarge();
    } else {
        // By key (and by priority, which nothing stores: every priority is empty, so key order).
        Json value = reader(path);
        std::vector<std::pair<std::string, std::string>> order;  // sort bytes, key
        if (value.is_object())
            for (auto it = value.begin(); it != value.end(); ++it) order.emplace_back(KeySortBytes(it.key()), it.key());
        std::sort(order.begin(), order.end());
        auto keep = [&](const std::string& sortBytes) {
            if (query.order == OrderKind::Key) {
                if (query.startAt && sortBytes < KeySortBytes(query.startAt->value.get<std::string>())) return false;
                if (query.endAt && sortBytes > KeySortBytes(query.endAt->value.get<std::string>())) return false;
                return true;
            }
            std::string none = ValueSortBytes(Json());
            if (query.startAt) {
                auto low = std::make_pair(ValueSortBytes(query.startAt->value),
                                          query.startAt->key ? KeySortBytes(*query.startAt->key) : std::string());
                if (std::make_pair(none, sortBytes) < low) return false;
            }
            if (query.endAt) {
                auto high = std::make_pair(ValueSortBytes(query.endAt->value),
                                           query.endAt->key ? KeySortBytes(*query.endAt->key) : KeySortCeiling());
                if (std::make_pair(none, sortBytes) > high) return false;
            }
            return true;
        };
        std::vector<std::string> keys;
        for (const auto& [sortBytes, key] : order)
            if (keep(sortBytes)) keys.push_back(key);
        if (query.limitToFirst && keys.size() > *query.limitToFirst) keys.resize(*query.limitToFirst);
        if (query.limitToLast && keys.size() > *query.limitToLast)
            keys.erase(keys.begin(), keys.end() - static_cast<std::ptrdiff_t>(*query.limitToLast));
        for (auto& key : keys) {
            if (!Afford(value[key], budget)) return TooLarge();
            children.emplace_back(key, value[key]);
        }
    }
    return Json200(RenderOrdered(children, query.pretty), query);
}

HttpResponse DatabaseEndpoint::Rank(const Path& path, const Query& query, CachedReader& reader, std::uint64_t ticket) {
    std::string child = ChildName(query);
    if (!ctx.rules.HasIndex(path, child))
        return Error({400, "Index not defined, add \".indexOn\": \"" + child + "\", for path \"" + DisplayPath(path) +
                               "\", to the rules"});
    // Above a score with a key: every child after (score, key) in the order, the ties with a
    // later key among them; above a score alone: the children with a higher value.
    const Bound& of = *query.rankOf;
    std::string keySort = of.key ? KeySortBytes(*of.key) + '\0' : KeySortCeiling();
    RankAnswer rank = ranks.Rank(reader.Tx(), ticket, path, child, ValueSortBytes(of.value), keySort);
    Json body{{"above", rank.above}, {"total", rank.total}, {"exact", rank.exact}};
    return Json200(RenderJson(body, query.pretty), query);
}

// The tree after the request at `p`: the writes over what is stored.
static Json NewValueAt(const Path& p, const std::vector<DatabaseEndpoint::Write>& writes, CachedReader& reader) {
    Json result;
    bool covered = false;
    // A write at or above `p` decides the value alone, so the store isn't read. With a write of
    // {"b": {"c": 1}} at "a" and `p` at "a/b", the remaining path is "b" and the result is {"c":
    // 1}.
    for (const auto& w : writes) {
        if (StartsWith(p, w.path)) {
            result = ValueAt(w.value, Path(p.begin() + static_cast<std::ptrdiff_t>(w.path.size()), p.end()));
            covered = true;
        }
    }
    if (!covered) result = reader(p);
    // Writes strictly below `p` are laid over what is stored: {"b": 1, "c": 3} at "a" with a write
    // of 2 at "a/b" becomes {"b": 2, "c": 3}. Since the writes of a request don't overlap, their
    // order doesn't matter.
    for (const auto& w : writes)
        if (w.path.size() > p.size() && StartsWith(w.path, p))
            SetValueAt(result, Path(w.path.begin() + static_cast<std::ptrdiff_t>(p.size()), w.path.end()), w.value);
    return result;
}

// More entries than this in one request are refused: a player writes one at a time.
static constexpr std::size_t kMaxVerifiedEntries = 4;

// Lists the board entries these writes touch, each path once even if several writes reach it, so
// that the limit counts entries and not writes.
std::vector<BoardEntry> DatabaseEndpoint::VerifiedEntries(const std::vector<Write>& writes) const {
    std::vector<BoardEntry> entries;
    if (!ctx.boards.VerifiesAny()) return entries;
    for (const auto& w : writes)
        for (auto& e : ctx.boards.EntriesWritten(w.path, w.value))
            if (std::none_of(entries.begin(), entries.end(), [&](const BoardEntry& k) { return k.path == e.path; }))
                entries.push_back(std::move(e));
    return entries;
}

std::optional<ApiError> DatabaseEndpoint::ReplayEntries(const std::vector<Write>& writes,
                                                        const std::vector<BoardEntry>& entries, const Caller& caller,
                                                        std::int64_t now, std::map<std::string, Verified>& out) {
    if (entries.size() > kMaxVerifiedEntries) return ApiError{401, errors::kPermissionDenied};
    std::vector<std::string> replays;
    {
        // A look at the tree as it would be, to play only replays the rules would let through;
        // the read ends before any replay is played, so nothing waits for a checker.
        std::unique_ptr<TreeTransaction> tx;
        CachedReader reader(*ctx.store, tx);
        std::vector<Write> resolved = writes;  // server values (a timestamp) as the write will store them
        for (auto& w : resolved) {
            const Path base = w.path;
            if (auto err =
                    ResolveServerValues(w.value, now, [&](const Path& rel) { return reader(Concat(base, rel)); }))
                return err;
        }
        TreeReader newData = [&](const Path& p) { return NewValueAt(p, resolved, reader); };
        RuleContext rc{caller.auth, std::ref(reader), newData, now};
        for (const auto& w : resolved)
            if (!ctx.rules.CanWrite(w.path, rc)) return ApiError{401, errors::kPermissionDenied};
        for (const auto& e : entries) {
            if (newData(e.path).is_null()) continue;  // removed: nothing to verify
            const Json replay = newData(ReplayPathOf(e.path));
            if (!replay.is_string()) {
                Refused(e, "it has no replay beside it");
                return ApiError{401, errors::kPermissionDenied};
            }
            // Whose game it is and what it spent on turns, before any checker is started.
            const std::string text = replay.get<std::string>();
            ReplayClaims claims;
            if (auto why = CheckClaims(text, caller.Uid(), now, ctx.claimLimits, claims)) {
                Refused(e, *why);
                return ApiError{401, errors::kPermissionDenied};
            }
            if (!out.count(text)) out.emplace(text, Verified{std::move(claims), {}});
            replays.push_back(text);
        }
    }
    if (replays.empty()) return std::nullopt;
    // One write of an account in verification at a time: a flood of one account waits for no
    // checker and holds up nobody else's.
    std::optional<FairVerifier::Turn> turn = ctx.fairVerifier.Enter(caller.Uid());
    if (!turn) return ApiError{429, "Too many requests: this account already has a score being verified"};
    for (const auto& text : replays) {
        Verified& v = out.at(text);
        if (!v.outcome.ok && v.outcome.error.empty()) v.outcome = turn->Check(text);
    }
    return std::nullopt;
}

// Where the server keeps which account's entry holds a game (by its print): no rule reads or
// writes it, so only the server does.
static const char* const kGamePrints = "replayPrints";

std::optional<std::string> DatabaseEndpoint::ClaimGame(CachedReader& reader, const Caller& caller,
                                                       const std::string& print, std::vector<Write>& keep) const {
    const Path where{kGamePrints, print};
    const Json holder = reader(where);
    if (holder.is_string() && holder.get<std::string>() != caller.Uid())
        return "its game is the one of another account's entry";
    if (holder.is_null() && std::none_of(keep.begin(), keep.end(), [&](const Write& w) { return w.path == where; }))
        keep.push_back({where, Json(caller.Uid())});
    return std::nullopt;
}

// Every account the writes change stays within its quota, or gets no larger.
static std::optional<ApiError> CheckQuotas(const std::vector<DatabaseEndpoint::Write>& writes, CachedReader& reader,
                                           std::uint64_t quota) {
    if (!quota) return std::nullopt;
    std::set<std::string> accounts;
    for (const auto& w : writes) AccountsWritten(w.path, w.value, accounts);
    for (const auto& uid : accounts) {
        const Path own{kOwnDataRoot, uid};
        StoredSize before, after;
        AddStoredSize(own, reader(own), before);
        AddStoredSize(own, NewValueAt(own, writes, reader), after);
        if (auto err = OverQuota(before, after, quota)) return err;
    }
    return std::nullopt;
}

// Below the free-disk mark only removals are taken, so that players can still delete on a disk
// someone filled; the refusals are logged at most once a minute.
static std::optional<ApiError> CheckFreeDisk(const std::vector<DatabaseEndpoint::Write>& writes, TreeStore& store,
                                             std::uint64_t minFree, std::atomic<std::int64_t>& lastLogMs) {
    if (!minFree || std::all_of(writes.begin(), writes.end(), [](const auto& w) { return w.value.is_null(); }))
        return std::nullopt;
    auto free = store.FreeDiskBytes();
    if (!free || *free >= minFree) return std::nullopt;
    std::int64_t now = ServerContext::NowMs(), last = lastLogMs.load();
    if (now - last >= 60000 && lastLogMs.compare_exchange_strong(last, now))
        std::cerr << "store: " << *free << " bytes free on the data disk, below min_free_disk_bytes: only deletes "
                  << "are taken\n";
    return ApiError{503, "The server's disk is nearly full: only deletes are taken until there is room"};
}

// The reason goes to the server's log only; the client just sees that permission was denied.
void DatabaseEndpoint::Refused(const BoardEntry& entry, const std::string& why) {
    std::cerr << "verify: refused " << DisplayPath(entry.path) << ": " << why << "\n";
}

HttpResponse DatabaseEndpoint::ApplyWrites(const HttpRequest& request, const std::string& method, const Path& path,
                                           std::vector<Write> writes, const Query& query, const Caller& caller,
                                           const std::string& echo) {
    for (const auto& w : writes) {
        if (w.path.size() + Depth(w.value) > kMaxDepth) return Error({400, errors::kPathTooDeep});
        if (StoragePath(w.path).size() > kMaxPathBytes) return Error({400, errors::kInvalidPath});
    }
    if (!caller.admin) {
        const std::uint64_t maxLeaves = ctx.config.maxWriteLeaves;
        StoredSize size;
        for (const auto& w : writes) AddStoredSize(w.path, w.value, size, maxLeaves ? maxLeaves : UINT64_MAX);
        if (auto err = RequestTooBig(size, maxLeaves, ctx.config.maxWriteBytes)) return Error(*err);
    }
    if (auto err = CheckFreeDisk(writes, *ctx.store, ctx.config.minFreeDiskBytes, diskFullLoggedMs)) return Error(*err);
    std::int64_t now = ServerContext::NowMs();
    // Entries of verified boards: their replays are played before the write begins.
    const std::vector<BoardEntry> entries = caller.admin ? std::vector<BoardEntry>() : VerifiedEntries(writes);
    std::map<std::string, Verified> outcomes;  // by the replay's text
    if (!entries.empty())
        if (auto err = ReplayEntries(writes, entries, caller, now, outcomes)) return Error(*err);

    // What the write will change: its paths, and the games its entries claim.
    std::vector<Path> places;
    for (const auto& w : writes) places.push_back(w.path);
    for (const auto& [text, v] : outcomes)
        if (!v.claims.print.empty()) places.push_back({kGamePrints, v.claims.print});
    std::unique_ptr<TreeTransaction> tx = ctx.store->BeginWrite(places, readsToLock);
    CachedReader reader(tx);

    std::string ifMatch = request.Header("if-match");
    if (!ifMatch.empty()) {
        Json current = reader(path);
        std::string etag = ETagOf(current);
        if (ifMatch != etag) {
            HttpResponse r;
            r.status = 412;
            r.body = RenderJson(current, query.pretty);
            r.headers.emplace_back("ETag", etag);
            return r;
        }
    }
    for (auto& w : writes) {
        Path base = w.path;
        auto err = ResolveServerValues(w.value, now, [&](const Path& rel) { return reader(Concat(base, rel)); });
        if (err) return Error(*err);
    }
    std::vector<Write> prints;  // the games the entries hold, by the server
    if (!caller.admin) {
        // A deleted account's tokens stop writing at once, not only when they expire.
        if (!caller.Uid().empty() && !tx->FindAccount(caller.Uid())) return Error({401, errors::kPermissionDenied});
        TreeReader newData = [&](const Path& p) { return NewValueAt(p, writes, reader); };
        RuleContext rc{caller.auth, std::ref(reader), newData, now};
        for (const auto& w : writes)
            if (!ctx.rules.CanWrite(w.path, rc)) return Error({401, errors::kPermissionDenied});
        // The entries as this write leaves them; one whose replay changed since it was played
        // (a write in between) is refused rather than stored unverified.
        const veltrane::CalendarDay today = veltrane::DayOf(static_cast<std::time_t>(now / 1000));
        for (const auto& e : entries) {
            Json entry = newData(e.path);
            if (entry.is_null()) continue;
            const Json replay = newData(ReplayPathOf(e.path));
            auto outcome = replay.is_string() ? outcomes.find(replay.get<std::string>()) : outcomes.end();
            std::optional<std::string> why = outcome == outcomes.end()
                                                 ? std::optional<std::string>("its replay changed while it was played")
                                                 : JudgeEntry(e, entry, outcome->second.outcome, today);
            if (!why) why = ClaimGame(reader, caller, outcome->second.claims.print, prints);
            if (why) {
                Refused(e, *why);
                return Error({401, errors::kPermissionDenied});
            }
        }
        if (auto err = CheckQuotas(writes, reader, ctx.config.accountQuotaBytes)) return Error(*err);
    }
    // A rule that read beyond what the write holds read it unlocked: once more, holding it too.
    if (auto loose = ctx.store->Unguarded(places, readsToLock, reader.Read()); !loose.empty()) {
        readsToLock.insert(readsToLock.end(), loose.begin(), loose.end());
        throw StoreConflict("the rules read beyond the places the write holds");
    }
    for (const auto& w : writes) tx->Write(w.path, w.value);
    for (const auto& w : prints) tx->Write(w.path, w.value);
    tx->Commit();

    HttpResponse r;
    if (method == "PUT")
        r = Json200(RenderJson(writes.front().value, query.pretty), query);
    else
        r = Json200(echo, query);
    if (request.Header(ctx.config.etagHeader) == "true" && method != "PATCH" && !query.silent)
        r.headers.emplace_back("ETag", ETagOf(method == "DELETE" ? Json() : writes.front().value));
    return r;
}

}  // namespace vs
