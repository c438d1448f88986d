// Feeds arbitrary requests to the server's request handling: path, query and body parsing, the
// rules language, and the whole service over an in-memory SQLite store. Input: a method line, a
// target line, a rule-expression line, then the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "server/DefaultRules.h"
#include "server/dialect/Body.h"
#include "server/dialect/Query.h"
#include "server/dialect/Render.h"
#include "server/rules/Rules.h"
#include "server/service/Service.h"
#include "server/store/SqliteStore.h"

namespace {

std::string_view NextLine(std::string_view& in) {
    std::size_t nl = in.find('\n');
    std::string_view line = in.substr(0, nl);
    in.remove_prefix(nl == std::string_view::npos ? in.size() : nl + 1);
    return line;
}

vs::ServerContext& TheContext() {
    static std::unique_ptr<vs::ServerContext> context = [] {
        std::string error;
        auto store = std::make_unique<vs::SqliteStore>("file:veltrane-fuzz?mode=memory&cache=shared", false);
        // The shipped rules with an open corner, so that writes reach the store too.
        std::string text = vs::DefaultRulesText();
        text.insert(text.find("\"users\""),
                    R"("open": {".read": true, ".write": true, "$s": {".indexOn": ["score", ".value"]}}, )");
        auto merged = vs::Rules::Parse(text, error);
        if (!merged) __builtin_trap();
        store->UseIndexes(merged->Indexes());
        vs::ServerConfig config;
        config.verifyMaxMoves = 1000;  // a replay to verify is played by the rules model, briefly
        return std::make_unique<vs::ServerContext>(config, std::move(store), std::move(*merged), std::string(48, 's'),
                                                   "");
    }();
    return *context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string method(NextLine(in));
    std::string target(NextLine(in));
    std::string expression(NextLine(in));
    std::string body(in);

    // The pure pieces on their own.
    std::size_t q = target.find('?');
    if (auto decoded = vs::PercentDecode(target.substr(0, q), false)) (void)vs::ParseRelativePath(*decoded);
    vs::Query query;
    (void)vs::ParseQuery(q == std::string::npos ? "" : target.substr(q + 1), query);
    vs::Json value;
    if (!vs::ParseBody(body, value)) {
        vs::Json stored = vs::Normalize(value);
        (void)vs::RenderJson(stored, true);
        if (vs::Depth(stored) > 64) __builtin_trap();
    }
    std::string error;
    if (auto e = vs::Expression::Parse(expression, error)) {
        vs::RuleContext context{vs::Json{{"uid", "u"}}, [&](const vs::Path&) { return value; },
                                [&](const vs::Path&) { return value; }, 0};
        (void)e->Evaluate({"a", "b"}, {{"$uid", "u"}}, context);
    }
    (void)vs::Rules::Parse(body, error);

    // And the whole request.
    vs::HttpRequest request;
    request.method = method;
    request.target = target.empty() || target[0] != '/' ? "/" + target : target;
    request.body = body;
    static vs::Service service(TheContext());
    static unsigned runs = 0;
    if (++runs % 4096 == 0) {  // keep the in-memory tree small
        auto tx = TheContext().store->Begin(true);
        tx->Write({}, vs::Json());
        tx->Commit();
    }
    vs::HttpResponse response = service.Handle(request);
    if (response.status < 200 || response.status >= 600 || response.status == 500) __builtin_trap();
    return 0;
}
