#include "server/service/ClientAddress.h"

#include <arpa/inet.h>

#include <algorithm>

namespace vs {

static std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

static bool Trusted(const std::string& address, const std::vector<std::string>& proxies) {
    return std::find(proxies.begin(), proxies.end(), address) != proxies.end();
}

std::string ClientAddress(const HttpRequest& request, const std::vector<std::string>& trustedProxies) {
    std::string address = request.peerAddress;
    if (!Trusted(address, trustedProxies)) return address;
    std::string forwarded = request.Header("x-forwarded-for");
    // From the right: each trusted hop vouches for the one before it.
    while (!forwarded.empty()) {
        std::size_t comma = forwarded.rfind(',');
        std::string hop = Trim(comma == std::string::npos ? forwarded : forwarded.substr(comma + 1));
        forwarded.resize(comma == std::string::npos ? 0 : comma);
        unsigned char bytes[16];
        if (inet_pton(AF_INET, hop.c_str(), bytes) != 1 && inet_pton(AF_INET6, hop.c_str(), bytes) != 1) break;
        address = hop;
        if (!Trusted(hop, trustedProxies)) break;
    }
    return address;
}

std::string ClientKey(const std::string& address) {
    unsigned char bytes[16];
    if (inet_pton(AF_INET6, address.c_str(), bytes) != 1) return address;
    // IPv4 mapped into IPv6 is counted as the IPv4 address.
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char text[INET6_ADDRSTRLEN];
    if (std::equal(kMapped, kMapped + 12, bytes)) return inet_ntop(AF_INET, bytes + 12, text, sizeof text);
    std::fill(bytes + 8, bytes + 16, 0);
    return std::string(inet_ntop(AF_INET6, bytes, text, sizeof text)) + "/64";
}

}  // namespace vs
