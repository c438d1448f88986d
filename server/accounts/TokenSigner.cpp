/*
 * Issues and checks JWTs with one secret, issuer and audience set at construction. Issue signs the
 * encoded header and claims, and Verify recomputes that signature over the received text itself,
 * so the formatting of the JSON does not matter. Verify parses no JSON until the signature
 * matches, and it fills its output only for a valid token.
 */
#include "server/accounts/TokenSigner.h"

#include "server/accounts/Crypto.h"

namespace vs {

// Tokens issued a little in the future (clock steps between servers) are still accepted.
static constexpr std::int64_t kClockSkewSeconds = 300;

TokenSigner::TokenSigner(std::string s, std::string iss, std::string aud)
    : secret(std::move(s)), issuer(std::move(iss)), audience(std::move(aud)) {}

std::string TokenSigner::Issue(const std::string& uid, std::int64_t authTime, std::int64_t now) const {
    Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    Json claims = {{"iss", issuer},
                   {"aud", audience},
                   {"sub", uid},
                   {"user_id", uid},
                   {"iat", now},
                   {"exp", now + kLifetimeSeconds},
                   {"auth_time", authTime},
                   {"identity", {{"sign_in_provider", "anonymous"}}}};
    std::string signingInput = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(claims.dump());
    return signingInput + "." + Base64UrlEncode(HmacSha256(secret, signingInput));
}

TokenCheck TokenSigner::Verify(const std::string& token, std::int64_t now, TokenClaims& out) const {
    if (token.size() > 8192) return TokenCheck::Invalid;
    std::size_t dot1 = token.find('.');
    std::size_t dot2 = dot1 == std::string::npos ? dot1 : token.find('.', dot1 + 1);
    // Exactly two dots are required, so a missing or extra part is refused before any hashing.
    if (dot2 == std::string::npos || token.find('.', dot2 + 1) != std::string::npos) return TokenCheck::Invalid;
    auto signature = Base64UrlDecode(std::string_view(token).substr(dot2 + 1));
    if (!signature || !ConstantTimeEqual(*signature, HmacSha256(secret, std::string_view(token).substr(0, dot2))))
        return TokenCheck::Invalid;
    auto headerText = Base64UrlDecode(std::string_view(token).substr(0, dot1));
    auto claimsText = Base64UrlDecode(std::string_view(token).substr(dot1 + 1, dot2 - dot1 - 1));
    if (!headerText || !claimsText) return TokenCheck::Invalid;
    // With exceptions off, bad JSON gives a discarded value, which is_object() below rejects.
    Json header = Json::parse(*headerText, nullptr, false);
    Json claims = Json::parse(*claimsText, nullptr, false);
    if (!header.is_object() || header.value("alg", "") != "HS256" || !claims.is_object()) return TokenCheck::Invalid;
    // A claim that is missing or not an integer becomes INT64_MIN, which the check below turns
    // into Invalid.
    auto number = [&](const char* name) -> std::int64_t {
        auto it = claims.find(name);
        return it != claims.end() && it->is_number_integer() ? it->get<std::int64_t>() : INT64_MIN;
    };
    auto text = [&](const char* name) -> std::string {
        auto it = claims.find(name);
        return it != claims.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::int64_t iat = number("iat"), exp = number("exp"), authTime = number("auth_time");
    if (iat == INT64_MIN || exp == INT64_MIN || authTime == INT64_MIN) return TokenCheck::Invalid;
    // With now = 1000, an iat or auth_time of 1300 passes and 1301 does not.
    if (iat > now + kClockSkewSeconds || authTime > now + kClockSkewSeconds) return TokenCheck::Invalid;
    if (text("iss") != issuer || text("aud") != audience || text("sub").empty()) return TokenCheck::Invalid;
    // Expiry is tested last, so Expired means that every other check passed. It has no leeway: a
    // token issued at 1000 has exp 4600 and is refused from 4600 on.
    if (exp <= now) return TokenCheck::Expired;
    // The uid must be read before claims is moved from, because text() looks into claims.
    out.uid = text("sub");
    out.claims = std::move(claims);
    return TokenCheck::Valid;
}

}  // namespace vs
