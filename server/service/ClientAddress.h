#pragma once
// Who a request comes from, for the per-client limits and the access log.
#include <string>
#include <vector>

#include "server/service/HttpMessage.h"

namespace vs {

/// The peer's address, or, when the peer is one of the trusted proxies, the nearest address in
/// X-Forwarded-For that is not itself a trusted proxy (the header's earlier entries are whatever
/// the client wrote, so only the hops the proxies appended count).
std::string ClientAddress(const HttpRequest& request, const std::vector<std::string>& trustedProxies);

/// The key a client is counted under: its address, an IPv6 one cut to its /64 (one host holds a
/// whole /64 and could otherwise take a fresh address per request).
std::string ClientKey(const std::string& address);

}  // namespace vs
