#include "profile/cloud/CloudBackend.h"

#include "profile/cloud/TreeJson.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"

namespace veltrane::cloud {
namespace {

std::string Rejected(const std::string& what, const std::string& why) {
    const std::string line = "Cloud request " + what + " rejected: " + why;
    rt::Log::Error(line);
    return line;
}

}  // namespace

// A null queue is replaced by a fresh one, because Queue() and Finish dereference it unchecked.
CloudBackend::CloudBackend(std::shared_ptr<MainLoopQueue> q)
    : queue(q ? std::move(q) : std::make_shared<MainLoopQueue>()) {}

void CloudBackend::CheckReady(Completion<Nothing> done) { DoCheckReady(std::move(done)); }

void CloudBackend::SignInAnonymously(Completion<Account> done) { DoSignInAnonymously(std::move(done)); }

void CloudBackend::SetProfileDisplayName(const Account& account, std::string name, Completion<Nothing> done) {
    DoSetProfileDisplayName(account, std::move(name), std::move(done));
}

void CloudBackend::DeleteAccount(Completion<Nothing> done) {
    if (!CurrentAccount()) return Fail(std::move(done), Rejected("delete account", "no account is signed in"));
    DoDeleteAccount(std::move(done));
}

void CloudBackend::GetValue(const DatabaseReference& ref, Completion<DataSnapshot> done) {
    // An invalid reference has no segments left and so looks like the root; without this test the
    // read would return the whole tree.
    if (!ref.Valid()) return Fail(std::move(done), Rejected("get", ref.Error()));
    DoGetValue(ref, std::move(done));
}

void CloudBackend::GetValue(const Query& query, Completion<DataSnapshot> done) {
    if (std::string e = query.Check(); !e.empty()) return Fail(std::move(done), Rejected("query", e));
    DoGetValue(query, std::move(done));
}

void CloudBackend::GetRank(const Query& query, std::int64_t score, std::string key, Completion<BoardRank> done) {
    if (std::string e = query.Check(); !e.empty()) return Fail(std::move(done), Rejected("rank", e));
    if (std::string e = CheckPathSegment(key); !e.empty()) return Fail(std::move(done), Rejected("rank", e));
    DoGetRank(query, score, key, std::move(done));
}

void CloudBackend::DoGetRank(const Query& query, std::int64_t, const std::string&, Completion<BoardRank> done) {
    Fail(std::move(done), "rank on " + query.ref.PathText() + ": not offered by this service");
}

void CloudBackend::SetValue(const DatabaseReference& ref, std::string text, Completion<Nothing> done) {
    SetJson(ref, nlohmann::json(std::move(text)), std::move(done));
}

void CloudBackend::SetJson(const DatabaseReference& ref, nlohmann::json value, Completion<Nothing> done) {
    // The same holds for writes, where a refused segment would otherwise replace the whole tree.
    if (!ref.Valid()) return Fail(std::move(done), Rejected("set " + ref.PathText(), ref.Error()));
    nlohmann::json normalized;
    std::string error;
    if (!NormalizeTree(value, normalized, error))
        return Fail(std::move(done), Rejected("set " + ref.PathText(), error));
    DoSetJson(ref, std::move(normalized), std::move(done));
}

void CloudBackend::SetJsonText(const DatabaseReference& ref, std::string_view jsonText, Completion<Nothing> done) {
    // The tree's own depth rule is checked after parsing; this bound keeps the parse itself small.
    std::string why;
    auto value = rt::ParseJson<nlohmann::json>(jsonText, {kMaxJsonTextBytes, 64}, why);
    if (!value) return Fail(std::move(done), Rejected("set " + ref.PathText(), "malformed JSON text: " + why));
    SetJson(ref, std::move(*value), std::move(done));
}

void CloudBackend::LogEvent(std::string_view name) { DoLogEvent(std::string(name)); }

}  // namespace veltrane::cloud
