#include "server/service/ServerContext.h"

#include "server/accounts/Crypto.h"

namespace vs {

ServerContext::ServerContext(ServerConfig c, std::unique_ptr<TreeStore> s, Rules r, std::string tokenSecret,
                             std::string admin)
    : config(std::move(c)),
      store(std::move(s)),
      rules(std::move(r)),
      signer(std::move(tokenSecret), config.issuer.empty() ? "veltrane-server/" + config.projectId : config.issuer,
             config.projectId),
      adminSecret(std::move(admin)),
      boards(config.verifyBoards),
      verifier(ReplayLimits{config.verifyMaxReplayBytes, config.verifyTimeoutMs, config.verifyMaxMoves,
                            config.verifyThreads}),
      fairVerifier(verifier, config.verifyThreads),
      claimLimits{config.verifyMaxReplayBytes, config.verifyUnboundReplays,
                  static_cast<int>(config.verifyMaxStartRotations),
                  static_cast<double>(config.verifyMaxVideosPerMinute)} {}

bool ServerContext::IsAdminSecret(const std::string& credential) const {
    return !adminSecret.empty() && ConstantTimeEqual(credential, adminSecret);
}

std::optional<ApiError> ServerContext::Identify(const std::string& auth, const std::string& accessToken,
                                                const std::string& bearer, Caller& out) const {
    for (const std::string* credential : {&accessToken, &auth, &bearer}) {
        if (credential->empty()) continue;
        if (IsAdminSecret(*credential)) {
            out.admin = true;
            return std::nullopt;
        }
        // This compares addresses, not text: an access token must be the admin secret and fails
        // otherwise, even beside a good auth token.
        if (credential == &accessToken) return ApiError{401, errors::kBadToken};
    }
    // With both given, auth is used and bearer is not read as a token. With neither, the call
    // succeeds and leaves out as it was.
    const std::string& token = !auth.empty() ? auth : bearer;
    if (token.empty()) return std::nullopt;
    TokenClaims claims;
    switch (signer.Verify(token, NowMs() / 1000, claims)) {
        case TokenCheck::Expired: return ApiError{401, errors::kTokenExpired};
        case TokenCheck::Invalid: return ApiError{401, errors::kBadToken};
        case TokenCheck::Valid: break;
    }
    out.auth = {{"uid", claims.uid}, {"provider", "anonymous"}, {"token", claims.claims}};
    return std::nullopt;
}

}  // namespace vs
