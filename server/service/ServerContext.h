#pragma once
// What every endpoint shares: settings, the store, the rules, the token signer, the clock.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/accounts/TokenSigner.h"
#include "server/dialect/ApiError.h"
#include "server/dialect/PushId.h"
#include "server/rules/Rules.h"
#include "server/service/ServerConfig.h"
#include "server/store/TreeStore.h"
#include "server/verify/FairVerifier.h"
#include "server/verify/ReplayClaims.h"
#include "server/verify/ReplayVerifier.h"
#include "server/verify/ScoreBoards.h"

namespace vs {

using Json = nlohmann::json;

/// Who sent a request: nobody, a signed-in account, or the operator (rules bypassed).
struct Caller {
    bool admin = false;
    Json auth;  ///< null, or {"uid": …, "token": claims}
    std::string Uid() const { return auth.is_object() ? auth.value("uid", "") : ""; }
};

struct ServerContext {
    ServerContext(ServerConfig c, std::unique_ptr<TreeStore> s, Rules r, std::string tokenSecret, std::string admin);

    ServerConfig config;
    std::unique_ptr<TreeStore> store;
    Rules rules;
    TokenSigner signer;
    std::string adminSecret;
    PushIdGenerator pushIds;
    ScoreBoards boards;  ///< which leaderboards verify their entries' replays
    ReplayVerifier verifier;
    FairVerifier fairVerifier;  ///< each account's share of the verifier
    ClaimLimits claimLimits;    ///< what a replay may claim besides its moves

    static std::int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    /// The caller of a database request from "auth=" / "access_token=" / a bearer header.
    std::optional<ApiError> Identify(const std::string& auth, const std::string& accessToken, const std::string& bearer,
                                     Caller& out) const;
    bool IsAdminSecret(const std::string& credential) const;
};

}  // namespace vs
