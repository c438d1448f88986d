#include "server/service/Service.h"

#include <iostream>

#include "server/dialect/Render.h"
#include "server/service/ClientAddress.h"
#include "server/store/RetryOnConflict.h"

namespace vs {

Service::Service(ServerContext& context)
    : ctx(context),
      database(context),
      accounts(context),
      analytics(context),
      signUps(context.config.signUpsPerMinute / 60, context.config.signUpBurst),
      writes(context.config.writesPerSecond, context.config.writeBurst) {}

std::string Service::LoggedPath(const std::string& target) {
    // The query is cut off because it can carry credentials such as auth. Control bytes become '?'
    // below, so a path cannot break up the log line.
    std::string path = target.substr(0, target.find('?'));
    for (char& c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return path.size() > 200 ? path.substr(0, 200) + "…" : path;
}

static HttpResponse PlainError(int status, const std::string& text) {
    HttpResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    r.body = text;
    return r;
}

bool Service::MayVerify(const HttpRequest& request) const {
    if (!ctx.boards.VerifiesAny() || request.method == "GET" || request.method == "OPTIONS") return false;
    auto path = PercentDecode(request.target.substr(0, request.target.find('?')), false);
    if (!path) return false;
    std::size_t start = path->find_first_not_of('/');
    if (start == std::string::npos) return false;
    std::string first = path->substr(start, path->find('/', start) - start);
    if (first.size() >= 5 && first.compare(first.size() - 5, 5, ".json") == 0) first.resize(first.size() - 5);
    if (!first.empty()) return ctx.boards.Reaches(first);
    // A write at the root names its boards in its body's keys, as they parse.
    return ctx.boards.BodyReaches(request.body);
}

HttpResponse Service::Handle(const HttpRequest& request) {
    HttpResponse r;
    try {
        r = Route(request);
    } catch (const PathTooLong&) {
        r = HttpResponse{};
        r.status = 400;
        r.body = ErrorBody(errors::kInvalidPath);
    } catch (const StoreError& e) {
        std::cerr << "store error: " << e.what() << "\n";
        r = HttpResponse{};
        r.status = 503;
        r.body = ErrorBody("Database temporarily unavailable");
    } catch (const std::exception& e) {
        std::cerr << "internal error: " << e.what() << "\n";
        r = HttpResponse{};
        r.status = 500;
        r.body = ErrorBody("Internal server error");
    }
    r.headers.emplace_back("Access-Control-Allow-Origin", "*");
    if (r.contentType.rfind("application/json", 0) == 0) r.headers.emplace_back("Cache-Control", "no-cache");
    return r;
}

std::optional<HttpResponse> Service::Limited(RateLimiter& limiter, const HttpRequest& request) {
    unsigned wait = limiter.Take(ClientKey(ClientAddress(request, ctx.config.trustedProxies)));
    if (wait == 0) return std::nullopt;
    HttpResponse r;
    r.status = 429;
    r.body = ErrorBody("Too many requests from this address; try again later");
    r.headers.emplace_back("Retry-After", std::to_string(wait));
    return r;
}

// Healthy when the database answers a read.
HttpResponse Service::Health() {
    try {
        ctx.store->Begin(false)->Exists({"version"});
        return PlainError(200, "ok\n");
    } catch (const std::exception& e) {
        std::cerr << "health: " << e.what() << "\n";
        return PlainError(503, "database unavailable\n");
    }
}

HttpResponse Service::Route(const HttpRequest& request) {
    std::string method = request.method;
    std::size_t q = request.target.find('?');
    std::string rawPath = request.target.substr(0, q);
    std::string rawQuery = q == std::string::npos ? "" : request.target.substr(q + 1);

    if (method == "OPTIONS") {
        HttpResponse r;
        r.status = 204;
        r.contentType.clear();
        r.headers.emplace_back("Access-Control-Allow-Methods", "GET, PUT, POST, PATCH, DELETE, OPTIONS");
        r.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type, Authorization, X-HTTP-Method-Override");
        return r;
    }
    auto decoded = PercentDecode(rawPath, false);
    if (!decoded || !IsValidUtf8(*decoded)) {
        HttpResponse r;
        r.status = 400;
        r.body = ErrorBody(errors::kInvalidPath);
        return r;
    }
    const std::string& path = *decoded;

    if (path == "/healthz") return Health();
    if (auto operation = AccountEndpoint::OperationOf(path)) {
        if (*operation == "signUp")
            if (auto busy = Limited(signUps, request)) return *busy;
        return RetryOnConflict([&] { return accounts.Handle(request, *operation, rawQuery); });
    }
    // Events are only added, never read back in a write, so they meet no conflict.
    if (AnalyticsEndpoint::IsSinkPath(path)) return analytics.Handle(request, path, rawQuery);
    if (path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0)
        return PlainError(400, errors::kNoJsonSuffix);

    if (method == "POST") {
        std::string override = request.Header("x-http-method-override");
        if (override.empty()) {
            auto params = SplitQuery(rawQuery);
            if (params)
                if (auto it = params->find("x-http-method-override"); it != params->end()) override = it->second;
        }
        if (!override.empty()) method = override;
    }
    if (method != "GET" && method != "PUT" && method != "PATCH" && method != "POST" && method != "DELETE") {
        HttpResponse r;
        r.status = 405;
        r.body = ErrorBody(errors::kUnsupportedMethod);
        return r;
    }
    if (method != "GET")
        if (auto busy = Limited(writes, request)) return *busy;
    return RetryOnConflict([&] { return database.Handle(request, method, path.substr(0, path.size() - 5), rawQuery); });
}

}  // namespace vs
