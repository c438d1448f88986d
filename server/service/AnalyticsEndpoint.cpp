#include "server/service/AnalyticsEndpoint.h"

#include <algorithm>
#include <ctime>

#include "core/types/DailyDeal.h"
#include "server/accounts/Crypto.h"
#include "server/dialect/Query.h"
#include "server/dialect/Render.h"
#include "server/service/ClientAddress.h"

namespace vs {

static constexpr std::size_t kMaxEvents = 25;
static constexpr std::size_t kMaxBodyBytes = 130 * 1000;
// 72 hours, or 259,200,000 ms; the 64-bit literal keeps the product in 64-bit arithmetic.
static constexpr std::int64_t kMaxBackdateMs = 72LL * 3600 * 1000;

std::string UtcDay(std::int64_t timeMs) {
    return veltrane::DayKey(veltrane::DayOf(static_cast<std::time_t>(timeMs / 1000)));
}

std::string CutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // inside a character
    return text.substr(0, end);
}

// Beyond this many clients in a day, further new clients share the day's budget only.
static constexpr std::size_t kMaxTrackedClients = 100000;

std::size_t AnalyticsEndpoint::Admit(const std::string& client, std::size_t wanted, std::int64_t nowMs) {
    std::string today = UtcDay(nowMs);
    std::lock_guard lock(budgetMutex);
    if (today != budgetDay) {
        // A restart during the day starts from what is already stored.
        std::size_t stored = 0;
        for (const auto& c : ctx.store->Begin(false)->CountEvents())
            if (c.day == today) stored += static_cast<std::size_t>(c.count);
        budgetDay = today;
        dayEvents = stored;
        clientEvents.clear();
    }
    std::size_t fit =
        std::min(wanted, ctx.config.analyticsEventsPerDay - std::min(dayEvents, ctx.config.analyticsEventsPerDay));
    auto it = clientEvents.find(client);
    if (it == clientEvents.end() && clientEvents.size() < kMaxTrackedClients)
        it = clientEvents.emplace(client, 0).first;
    if (it != clientEvents.end()) {
        std::size_t left =
            ctx.config.analyticsEventsPerClient - std::min(it->second, ctx.config.analyticsEventsPerClient);
        fit = std::min(fit, left);
        it->second += fit;
    }
    dayEvents += fit;
    return fit;
}

// Accepts "/collect" at the root or as the last segment under any prefix. The size test keeps
// compare from starting before the beginning of a short path. "/xcollect" doesn't match, because
// the slash is part of the suffix.
bool AnalyticsEndpoint::IsSinkPath(const std::string& path) {
    return path == "/collect" || path == "/debug/collect" ||
           (path.size() > 8 && path.compare(path.size() - 8, 8, "/collect") == 0);
}

std::string AnalyticsEndpoint::CheckEventName(const std::string& name,
                                              const std::vector<std::string>& reservedPrefixes) {
    // The cast matters: passing a negative char to isalpha is undefined, and bytes of non-ASCII
    // text can be negative.
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name[0]))) return "NAME_INVALID";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return "NAME_INVALID";
    static const char* kReserved[] = {"ad_activeview",
                                      "ad_click",
                                      "ad_exposure",
                                      "ad_query",
                                      "ad_reward",
                                      "adunit_exposure",
                                      "app_clear_data",
                                      "app_exception",
                                      "app_install",
                                      "app_remove",
                                      "app_store_refund",
                                      "app_update",
                                      "app_upgrade",
                                      "click",
                                      "error",
                                      "first_open",
                                      "first_visit",
                                      "in_app_purchase",
                                      "notification_dismiss",
                                      "notification_foreground",
                                      "notification_open",
                                      "notification_receive",
                                      "os_update",
                                      "page_view",
                                      "screen_view",
                                      "scroll",
                                      "session_start",
                                      "user_engagement"};
    // Whole names are compared, with case: "click" is reserved, "Click" and "click_map" are not.
    for (const char* r : kReserved)
        if (name == r) return "NAME_RESERVED";
    // Tests for a match at position 0 only. An empty prefix in the configuration would match every
    // name and so refuse all events.
    for (const auto& prefix : reservedPrefixes)
        if (name.rfind(prefix, 0) == 0) return "NAME_RESERVED";
    return "";
}

HttpResponse AnalyticsEndpoint::Handle(const HttpRequest& request, const std::string& path,
                                       const std::string& rawQuery) {
    bool debug = path.rfind("/debug/", 0) == 0;
    Json messages = Json::array();
    auto note = [&](const std::string& field, const std::string& what, const std::string& code) {
        messages.push_back({{"fieldPath", field}, {"description", what}, {"validationCode", code}});
    };
    std::vector<AnalyticsEvent> events;
    Json body = request.body.size() > kMaxBodyBytes ? Json() : Json::parse(request.body, nullptr, false);
    auto params = SplitQuery(rawQuery);
    std::string secret;
    if (params)
        if (auto it = params->find("api_secret"); it != params->end()) secret = it->second;

    if (request.method != "POST" || !body.is_object()) {
        note("", "The body must be a JSON object below 130 kB", "VALUE_INVALID");
    } else if (!debug && !ctx.config.analyticsSecret.empty() &&
               !ConstantTimeEqual(secret, ctx.config.analyticsSecret)) {
        // Dropped quietly, like every other refusal of the sink.
    } else {
        std::int64_t now = ServerContext::NowMs();
        std::int64_t time = now;
        if (auto it = body.find("timestamp_micros"); it != body.end() && it->is_number_integer()) {
            std::int64_t t = it->get<std::int64_t>() / 1000;
            if (t <= now && t >= now - kMaxBackdateMs)
                time = t;
            else
                note("timestamp_micros", "Out of the accepted range", "VALUE_OUT_OF_BOUNDS");
        }
        std::string uid;
        for (const char* field : {"user_id", "app_instance_id", "client_id"}) {
            auto it = body.find(field);
            if (uid.empty() && it != body.end() && it->is_string()) uid = CutUtf8(it->get<std::string>(), 256);
        }
        const Json* list = body.contains("events") ? &body["events"] : nullptr;
        if (!list || !list->is_array() || list->empty()) {
            note("events", "A batch needs events", "VALUE_REQUIRED");
        } else if (list->size() > kMaxEvents) {
            note("events", "At most 25 events per request", "EXCEEDED_MAX_ENTITIES");
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const Json& e = (*list)[i];
                std::string name =
                    e.is_object() && e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "";
                std::string code = CheckEventName(name, ctx.config.analyticsReservedPrefixes);
                if (!code.empty()) {
                    note("events[" + std::to_string(i) + "].name", "Event name '" + name + "' is not allowed", code);
                    continue;
                }
                events.push_back({UtcDay(time), time, name, uid});
            }
        }
    }
    HttpResponse r;
    if (debug) {
        r.body = RenderJson(Json{{"validationMessages", messages}}, false);
        return r;
    }
    // A bounded sink: beyond the day's and the client's budget, events are dropped like any other.
    if (!events.empty())
        events.resize(
            Admit(ClientKey(ClientAddress(request, ctx.config.trustedProxies)), events.size(), ServerContext::NowMs()));
    if (!events.empty()) {
        auto tx = ctx.store->Begin(true);
        tx->AddEvents(events);
        tx->Commit();
    }
    r.status = 204;
    r.contentType.clear();
    return r;
}

}  // namespace vs
