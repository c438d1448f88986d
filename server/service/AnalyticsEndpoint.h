#pragma once
// The analytics sink: batches of up to 25 named events, validated and stored per UTC day. It
// always answers 204 (clients never learn of dropped events); the "/debug" twin reports why.
#include <mutex>
#include <string>
#include <unordered_map>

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
    /// How many of `wanted` events from a client fit in today's budget (and spends them).
    std::size_t Admit(const std::string& client, std::size_t wanted, std::int64_t nowMs);

    ServerContext& ctx;
    // Today's budget in this process: the day, its events so far, and each client's share.
    std::mutex budgetMutex;
    std::string budgetDay;
    std::size_t dayEvents = 0;
    std::unordered_map<std::string, std::size_t> clientEvents;
};

/// The first maxBytes of UTF-8 text or fewer, never ending inside a character.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);

/// YYYY-MM-DD of a time in milliseconds since the epoch, in UTC.
std::string UtcDay(std::int64_t timeMs);

}  // namespace vs
