#pragma once
// Where the online service is: the database address, the account service, the token refresh
// and the analytics sink, and the public API key. Given on the command line (--cloud URL) or
// in the data folder's "/cloud.conf" ("name = value" lines; '#' starts a comment):
//   cloud = https://db.example.org        the database; also the default of the others
//   identity = https://id.example.org     account endpoints (…/v1/accounts:signUp)
//   token = https://token.example.org     token refresh (…/v1/token)
//   analytics = https://db.example.org/collect
//   key = public-api-key
#include <optional>
#include <string>

#include "runtime/DataFolder.h"

namespace veltrane::cloud {

struct RestSettings {
    static constexpr const char* configFileName = "/cloud.conf";

    std::string database;
    std::string identity;
    std::string token;
    std::string analytics;
    std::string apiKey;

    /// Settings for a service that serves everything from one address.
    static RestSettings ForAddress(const std::string& url);
    /// Parses the config text; false with a message naming the line when it is unusable.
    static bool Parse(const std::string& text, RestSettings& out, std::string& error);
    /// The service to use: `commandLineUrl` when given, else the config file, else none (the
    /// embedded local service). A bad config is logged and gives none.
    static std::optional<RestSettings> Choose(const std::string& commandLineUrl, const rt::DataFolder& folder);

    /// Empty when every address may be used; else why not.
    std::string Check() const;
};

}  // namespace veltrane::cloud
