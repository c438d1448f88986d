#pragma once
// The analytics sink: batches of up to 25 named events, validated and stored per UTC day. It
// always answers 204 (clients never learn of dropped events); the "/debug" twin reports why.
#include <string>

#include "server/service/HttpMessage.h"
#include "server/service/ServerContext.h"

namespace vs {

class AnalyticsEndpoint {
public:
    explicit AnalyticsEndpoint(ServerContext& context) : ctx(context) {}

    static bool IsSinkPath(const std::string& decodedPath);
    HttpResponse Handle(const HttpRequest& request, const std::string& decodedPath, const std::string& rawQuery);

    /// Empty when the name is acceptable, else the validation code.
    static std::string CheckEventName(const std::string& name, const std::vector<std::string>& reservedPrefixes);

private:
    ServerContext& ctx;
};

/// YYYY-MM-DD of a time in milliseconds since the epoch, in UTC.
std::string UtcDay(std::int64_t timeMs);

}  // namespace vs
