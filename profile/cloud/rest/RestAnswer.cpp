#include "profile/cloud/rest/RestAnswer.h"

#include "formats/json/JsonNesting.h"

namespace veltrane::cloud {

bool ParseAnswer(const std::string& body, nlohmann::json& out, std::string& error) {
    if (!veltrane::json::NestingWithin(body, kMaxAnswerNesting)) {
        error = "the answer is nested deeper than " + std::to_string(kMaxAnswerNesting) + " levels";
        return false;
    }
    out = nlohmann::json::parse(body, nullptr, false);
    if (out.is_discarded()) {
        error = "the answer is not JSON";
        return false;
    }
    return true;
}

std::string ServiceError(const HttpResponse& r) {
    nlohmann::json j;
    std::string ignored;
    if (!ParseAnswer(r.body, j, ignored) || !j.is_object()) return {};
    auto e = j.find("error");
    if (e == j.end()) return {};
    if (e->is_string()) return LogSafe(e->get<std::string>());
    if (e->is_object()) {
        auto m = e->find("message");
        if (m != e->end() && m->is_string()) {
            const std::string text = m->get<std::string>();
            // "TOKEN_EXPIRED : details" becomes "TOKEN_EXPIRED"; without a space or colon the
            // whole text is kept.
            return LogSafe(text.substr(0, text.find_first_of(" :")));
        }
    }
    return {};
}

std::string FailureText(const HttpResponse& r) {
    if (!r.error.empty()) return LogSafe(r.error);
    std::string text = "HTTP " + std::to_string(r.status);
    if (std::string e = ServiceError(r); !e.empty()) text += ": " + e;
    return text;
}

std::string LogSafe(const std::string& text, std::size_t maxChars) {
    std::string out = text.substr(0, maxChars);
    // The cast keeps UTF-8 bytes from 0x80 up, which would be negative where char is signed.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (text.size() > maxChars) out += "...";
    return out;
}

}  // namespace veltrane::cloud
