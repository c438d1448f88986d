#pragma once
// Anonymous accounts: sign-up, token refresh, profile update, lookup and delete, matched by the
// final segment of the path ("accounts:signUp", "token", …) whatever comes before it.
#include <optional>
#include <string>

#include "server/service/HttpMessage.h"
#include "server/service/ServerContext.h"

namespace vs {

class AccountEndpoint {
public:
    explicit AccountEndpoint(ServerContext& context) : ctx(context) {}

    /// The operation a path names ("signUp", "token", "update", "lookup", "delete"), if any.
    static std::optional<std::string> OperationOf(const std::string& decodedPath);

    HttpResponse Handle(const HttpRequest& request, const std::string& operation, const std::string& rawQuery);

private:
    HttpResponse SignUp(const Json& body);
    HttpResponse Refresh(const HttpRequest& request);
    HttpResponse Update(const Json& body);
    HttpResponse Lookup(const Json& body);
    HttpResponse Delete(const Json& body);

    /// A new refresh token for the account, stored as its hash only.
    std::string NewRefreshToken(TreeTransaction& tx, const std::string& uid, std::int64_t nowMs);
    /// The account of a body's "idToken", or the error code to answer.
    std::optional<std::string> UidOfToken(const Json& body, std::string& errorCode);

    ServerContext& ctx;
};

}  // namespace vs
