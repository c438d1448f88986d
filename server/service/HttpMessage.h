#pragma once
// Requests and answers as the service sees them, free of the HTTP library, so that the endpoints
// can be tested and fuzzed without a socket.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vs {

struct HttpRequest {
    std::string method;
    std::string target;                          ///< path and query as sent
    std::map<std::string, std::string> headers;  ///< names in lower case
    std::string body;
    std::string peerAddress;  ///< the connection's other end (a proxy, when behind one)

    std::string Header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace vs
