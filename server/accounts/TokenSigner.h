#pragma once
// ID tokens: JWTs signed with HMAC-SHA256 under the server's secret, valid for one hour. Any
// process holding the secret can check them, so several servers share one account service.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace vs {

using Json = nlohmann::json;

enum class TokenCheck { Valid, Expired, Invalid };

struct TokenClaims {
    std::string uid;
    Json claims;
};

class TokenSigner {
public:
    static constexpr std::int64_t kLifetimeSeconds = 3600;

    TokenSigner(std::string secret, std::string issuer, std::string audience);

    std::string Issue(const std::string& uid, std::int64_t authTime, std::int64_t now) const;
    TokenCheck Verify(const std::string& token, std::int64_t now, TokenClaims& out) const;

private:
    std::string secret, issuer, audience;
};

}  // namespace vs
