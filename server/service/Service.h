#pragma once
// The front of the service: routes a request to the database, the accounts or the analytics sink,
// and turns store failures into a 503 without losing anything already committed.
#include <optional>
#include <string>

#include "server/service/AccountEndpoint.h"
#include "server/service/AnalyticsEndpoint.h"
#include "server/service/DatabaseEndpoint.h"
#include "server/service/HttpMessage.h"
#include "server/service/RateLimiter.h"
#include "server/service/ServerContext.h"

namespace vs {

class Service {
public:
    explicit Service(ServerContext& context);

    HttpResponse Handle(const HttpRequest& request);
    /// A write that may reach a board whose entries' replays are played (and so may be slow).
    bool MayVerify(const HttpRequest& request) const;
    /// The path for the access log: without the query (it may hold a token).
    static std::string LoggedPath(const std::string& target);

private:
    HttpResponse Route(const HttpRequest& request);
    HttpResponse Health();
    /// A 429 when the client has spent its bucket, else none.
    std::optional<HttpResponse> Limited(RateLimiter& limiter, const HttpRequest& request);

    ServerContext& ctx;
    DatabaseEndpoint database;
    AccountEndpoint accounts;
    AnalyticsEndpoint analytics;
    RateLimiter signUps, writes;
};

}  // namespace vs
