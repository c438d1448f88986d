#include "server/service/AccountEndpoint.h"

#include "server/accounts/Crypto.h"
#include "server/dialect/Query.h"
#include "server/dialect/Render.h"
#include "server/store/PlayerErasure.h"

namespace vs {

static constexpr std::size_t kUidLength = 28;
// Counted in bytes, not characters: 64 four-byte UTF-8 characters just fit, a 65th is refused.
static constexpr std::size_t kMaxDisplayNameBytes = 256;

// The status goes out twice, as the HTTP status and as "code" in the body. The error code likewise
// appears both as the top message and in the one-element "errors" list, so clients may read either
// place.
static HttpResponse AccountError(int status, const std::string& code) {
    Json body = {{"error",
                  {{"code", status},
                   {"message", code},
                   {"errors", Json::array({{{"message", code}, {"domain", "global"}, {"reason", "invalid"}}})}}}};
    HttpResponse r;
    r.status = status;
    r.body = RenderJson(body, true);
    return r;
}

/// A field the endpoints read with a type that is not the one they read it as; empty when none.
/// (idToken and displayName have their own codes.)
static std::string MistypedField(const Json& body) {
    for (const char* field : {"grant_type", "refresh_token", "photoUrl"})
        if (auto it = body.find(field); it != body.end() && !it->is_string()) return field;
    if (auto it = body.find("returnSecureToken"); it != body.end() && !it->is_boolean()) return "returnSecureToken";
    if (auto it = body.find("deleteAttribute"); it != body.end()) {
        if (!it->is_array()) return "deleteAttribute";
        for (const auto& attribute : *it)
            if (!attribute.is_string()) return "deleteAttribute";
    }
    return "";
}

static HttpResponse MistypedError(const std::string& field) {
    return AccountError(400, "Invalid JSON payload received. Invalid value at '" + field + "'");
}

static HttpResponse Ok(const Json& body) {
    HttpResponse r;
    r.body = RenderJson(body, false);
    return r;
}

// Looks at the last two segments only, and the one before last must be "v1". For "/x/v1/token",
// last is "token", before is "/x/v1" and parent is "v1", which gives "token". A bare "/token" has
// an empty parent and names no operation.
std::optional<std::string> AccountEndpoint::OperationOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string before = slash == std::string::npos || slash == 0 ? "" : path.substr(0, slash);
    std::string parent = before.substr(before.rfind('/') == std::string::npos ? 0 : before.rfind('/') + 1);
    if (parent != "v1") return std::nullopt;
    // Several spellings lead to one operation, so Handle has to know only the five names on the
    // right. The comparison is exact and case-sensitive, and a trailing slash leaves an empty last
    // segment that matches nothing.
    static const std::pair<const char*, const char*> kNames[] = {{"accounts:signUp", "signUp"},
                                                                 {"accounts:signupNewUser", "signUp"},
                                                                 {"signupNewUser", "signUp"},
                                                                 {"accounts:update", "update"},
                                                                 {"accounts:setAccountInfo", "update"},
                                                                 {"setAccountInfo", "update"},
                                                                 {"accounts:lookup", "lookup"},
                                                                 {"accounts:getAccountInfo", "lookup"},
                                                                 {"getAccountInfo", "lookup"},
                                                                 {"accounts:delete", "delete"},
                                                                 {"accounts:deleteAccount", "delete"},
                                                                 {"deleteAccount", "delete"},
                                                                 {"token", "token"}};
    for (const auto& [name, operation] : kNames)
        if (last == name) return std::string(operation);
    return std::nullopt;
}

HttpResponse AccountEndpoint::Handle(const HttpRequest& request, const std::string& operation,
                                     const std::string& rawQuery) {
    if (request.method != "POST") return AccountError(400, "INVALID_HTTP_METHOD");
    if (!ctx.config.apiKeys.empty()) {
        auto params = SplitQuery(rawQuery);
        std::string key;
        if (params) {
            auto it = params->find("key");
            if (it != params->end()) key = it->second;
        }
        bool known = false;
        for (const auto& k : ctx.config.apiKeys) known = known || ConstantTimeEqual(k, key);
        if (!known) return AccountError(400, "API key not valid. Please pass a valid API key.");
    }
    if (operation == "token") return Refresh(request);
    Json body = request.body.empty() ? Json::object() : Json::parse(request.body, nullptr, false);
    if (!body.is_object()) return AccountError(400, "INVALID_JSON_PAYLOAD");
    if (auto field = MistypedField(body); !field.empty()) return MistypedError(field);
    if (operation == "signUp") return SignUp(body);
    if (operation == "update") return Update(body);
    if (operation == "lookup") return Lookup(body);
    return Delete(body);
}

// The plain token exists only in the return value; the store gets its SHA-256. 48 bytes make 64
// base64url characters with no padding. The caller must commit the transaction before handing out
// the token, or the client would hold one the store doesn't know.
std::string AccountEndpoint::NewRefreshToken(TreeTransaction& tx, const std::string& uid, std::int64_t nowMs) {
    std::string token = Base64UrlEncode(RandomBytes(48));
    tx.AddRefreshToken(Sha256Hex(token), uid, nowMs);
    return token;
}

HttpResponse AccountEndpoint::SignUp(const Json& body) {
    // Only anonymous accounts: the game has no passwords.
    if (body.contains("email") || body.contains("password")) return AccountError(400, "OPERATION_NOT_ALLOWED");
    // One clock reading serves the account, the refresh token and the id token, so their times
    // agree.
    std::int64_t now = ServerContext::NowMs();
    Account account{RandomAlphanumeric(kUidLength), "", now, now};
    // The account and its first refresh token share a transaction, so neither is stored without
    // the other.
    auto tx = ctx.store->Begin(true);
    tx->CreateAccount(account);
    std::string refresh = NewRefreshToken(*tx, account.uid, now);
    tx->Commit();
    return Ok({{"kind", "identity#SignupNewUserResponse"},
               {"idToken", ctx.signer.Issue(account.uid, now / 1000, now / 1000)},
               {"email", ""},
               {"refreshToken", refresh},
               {"expiresIn", std::to_string(TokenSigner::kLifetimeSeconds)},
               {"localId", account.uid}});
}

HttpResponse AccountEndpoint::Refresh(const HttpRequest& request) {
    std::string grantType, refreshToken;
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_object()) {
        if (auto field = MistypedField(body); !field.empty()) return MistypedError(field);
        grantType = body.value("grant_type", "");
        refreshToken = body.value("refresh_token", "");
    } else if (auto form = SplitQuery(request.body)) {
        if (auto it = form->find("grant_type"); it != form->end()) grantType = it->second;
        if (auto it = form->find("refresh_token"); it != form->end()) refreshToken = it->second;
    }
    if (refreshToken.empty()) return AccountError(400, "MISSING_REFRESH_TOKEN");
    if (grantType != "refresh_token") return AccountError(400, "INVALID_GRANT_TYPE");
    std::int64_t now = ServerContext::NowMs();
    auto tx = ctx.store->Begin(true);
    auto uid = tx->RefreshTokenOwner(Sha256Hex(refreshToken));
    if (!uid) return AccountError(400, "INVALID_REFRESH_TOKEN");
    auto account = tx->FindAccount(*uid);
    if (!account) return AccountError(400, "USER_NOT_FOUND");
    account->lastLoginAtMs = now;
    tx->UpdateAccount(*account);
    tx->Commit();
    std::string idToken = ctx.signer.Issue(account->uid, account->createdAtMs / 1000, now / 1000);
    return Ok({{"expires_in", std::to_string(TokenSigner::kLifetimeSeconds)},
               {"token_type", "Bearer"},
               {"refresh_token", refreshToken},
               {"id_token", idToken},
               {"access_token", idToken},
               {"user_id", account->uid},
               {"project_id", ctx.config.projectId}});
}

// Sets errorCode only when it returns nothing. It proves who the token was issued to, not that the
// account still exists, so each caller must still handle an account that isn't found.
std::optional<std::string> AccountEndpoint::UidOfToken(const Json& body, std::string& errorCode) {
    auto it = body.find("idToken");
    if (it == body.end() || !it->is_string()) {
        errorCode = "MISSING_ID_TOKEN";
        return std::nullopt;
    }
    TokenClaims claims;
    TokenCheck check = ctx.signer.Verify(it->get<std::string>(), ServerContext::NowMs() / 1000, claims);
    if (check != TokenCheck::Valid) {
        // Expiry has its own code, so a client can tell when a refresh is enough.
        errorCode = check == TokenCheck::Expired ? "TOKEN_EXPIRED" : "INVALID_ID_TOKEN";
        return std::nullopt;
    }
    return claims.uid;
}

// Fields that anonymous accounts don't have get fixed empty values. Times are sent as text in two
// units: a creation time of 1700000000123 gives "createdAt" in full but "validSince" as
// "1700000000".
static Json Profile(const Account& a) {
    return {{"localId", a.uid},
            {"email", ""},
            {"emailVerified", false},
            {"displayName", a.displayName},
            {"providerUserInfo", Json::array()},
            {"photoUrl", ""},
            {"passwordHash", ""},
            {"validSince", std::to_string(a.createdAtMs / 1000)},
            {"disabled", false},
            {"lastLoginAt", std::to_string(a.lastLoginAtMs)},
            {"createdAt", std::to_string(a.createdAtMs)},
            {"customAuth", false}};
}

HttpResponse AccountEndpoint::Update(const Json& body) {
    std::string code;
    auto uid = UidOfToken(body, code);
    if (!uid) return AccountError(400, code);
    auto tx = ctx.store->Begin(true);
    auto account = tx->FindAccount(*uid);
    if (!account) return AccountError(400, "USER_NOT_FOUND");
    // An absent name keeps the stored one. A null is refused, since it isn't a string.
    if (auto it = body.find("displayName"); it != body.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxDisplayNameBytes)
            return AccountError(400, "INVALID_DISPLAY_NAME");
        account->displayName = it->get<std::string>();
    }
    // Runs after the new name is set, so a request that sends both ends with an empty name. Other
    // attribute names are ignored.
    if (auto it = body.find("deleteAttribute"); it != body.end() && it->is_array())
        for (const auto& attr : *it)
            if (attr == "DISPLAY_NAME") account->displayName.clear();
    std::int64_t now = ServerContext::NowMs();
    account->lastLoginAtMs = now;
    tx->UpdateAccount(*account);
    Json out = Profile(*account);
    out["kind"] = "identity#SetAccountInfoResponse";
    // New tokens are made only on request. The refresh token is added through the same
    // transaction, so this has to stay above the commit.
    if (body.value("returnSecureToken", false)) {
        out["idToken"] = ctx.signer.Issue(account->uid, account->createdAtMs / 1000, now / 1000);
        out["refreshToken"] = NewRefreshToken(*tx, account->uid, now);
        out["expiresIn"] = std::to_string(TokenSigner::kLifetimeSeconds);
    }
    tx->Commit();
    return Ok(out);
}

// Needs only a read transaction. The answer is a list, though it holds just the caller's own
// account.
HttpResponse AccountEndpoint::Lookup(const Json& body) {
    std::string code;
    auto uid = UidOfToken(body, code);
    if (!uid) return AccountError(400, code);
    auto tx = ctx.store->Begin(false);
    auto account = tx->FindAccount(*uid);
    if (!account) return AccountError(400, "USER_NOT_FOUND");
    return Ok({{"kind", "identity#GetAccountInfoResponse"}, {"users", Json::array({Profile(*account)})}});
}

HttpResponse AccountEndpoint::Delete(const Json& body) {
    std::string code;
    auto uid = UidOfToken(body, code);
    if (!uid) return AccountError(400, code);
    auto tx = ctx.store->BeginWrite({Path{}});  // the player's data anywhere: the whole tree
    // The player's data and board entries go with the account, as the operator's deletion does.
    if (!tx->FindAccount(*uid)) return AccountError(400, "USER_NOT_FOUND");
    ErasePlayer(*tx, *uid);
    tx->Commit();
    return Ok({{"kind", "identity#DeleteAccountResponse"}});
}

}  // namespace vs
