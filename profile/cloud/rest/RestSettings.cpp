/*
 * Works out the addresses of the online service. Choose takes the command line address if there is
 * one, otherwise the config text by way of Parse, and puts either result through Check before
 * returning it. No result means that the local service is used.
 */
#include "profile/cloud/rest/RestSettings.h"

#include <sstream>

#include "profile/cloud/rest/HttpClient.h"
#include "runtime/Log.h"

namespace veltrane::cloud {
namespace {

// The "\r" matters for files with CRLF line ends, where getline leaves it on the line.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Paths are appended with their own leading slash, and the account file is matched by address
// text, so a trailing slash must make no difference.
std::string WithoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

RestSettings RestSettings::ForAddress(const std::string& url) {
    RestSettings s;
    s.database = s.identity = s.token = WithoutTrailingSlash(url);
    s.analytics = s.database + "/collect";
    return s;
}

bool RestSettings::Parse(const std::string& text, RestSettings& out, std::string& error) {
    // Filled separately so that out stays untouched when a line is rejected.
    RestSettings s;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A "#" cuts the line wherever it stands, so no value can contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        // Only the first "=" separates: "key = a=b" gives the value "a=b".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = "line " + std::to_string(number) + ": expected name = value";
            return false;
        }
        const std::string name = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (name == "cloud")
            s.database = WithoutTrailingSlash(value);
        else if (name == "identity")
            s.identity = WithoutTrailingSlash(value);
        else if (name == "token")
            s.token = WithoutTrailingSlash(value);
        else if (name == "analytics")
            s.analytics = value;
        else if (name == "key")
            s.apiKey = value;
        else {
            error = "line " + std::to_string(number) + ": unknown setting \"" + name + "\"";
            return false;
        }
    }
    if (s.database.empty()) {
        error = "no \"cloud\" address";
        return false;
    }
    // The order matters: token falls back to identity, which by now holds the database address if
    // it was not set itself.
    if (s.identity.empty()) s.identity = s.database;
    if (s.token.empty()) s.token = s.identity;
    if (s.analytics.empty()) s.analytics = s.database + "/collect";
    out = std::move(s);
    return true;
}

std::string RestSettings::Check() const {
    // Stops at the first address that fails; the address is redacted because the message goes to
    // the log.
    for (const std::string* url : {&database, &identity, &token, &analytics})
        if (std::string why = HttpClient::CheckUrl(*url); !why.empty()) return HttpClient::Redacted(*url) + ": " + why;
    return {};
}

std::optional<RestSettings> RestSettings::Choose(const std::string& commandLineUrl, const rt::DataFolder& folder) {
    RestSettings s;
    if (!commandLineUrl.empty()) {
        s = ForAddress(commandLineUrl);
    } else if (auto text = folder.Read(configFileName)) {
        std::string error;
        if (!Parse(*text, s, error)) {
            rt::Log::Error(std::string("Online service setting ") + configFileName + " not used: " + error +
                           "; playing on the local service");
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (std::string why = s.Check(); !why.empty()) {
        rt::Log::Error("Online service not used: " + why + "; playing on the local service");
        return std::nullopt;
    }
    return s;
}

}  // namespace veltrane::cloud
