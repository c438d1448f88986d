#include "server/http/ConnectionLimits.h"

#include <algorithm>

namespace vs {

ConnectionLimits::ConnectionLimits(const ServerConfig& config)
    : total(config.maxConnections),
      perAddress(std::max<std::size_t>(1, config.maxConnectionsPerAddress)),
      shared(config.maxConnections - config.maxConnections * config.reservedConnectionPercent / 100) {}

std::string ConnectionLimits::AddressKey(const boost::asio::ip::address& address) {
    if (address.is_v4()) return address.to_v4().to_string();
    auto v6 = address.to_v6();
    if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

bool ConnectionLimits::Admit(const std::string& client, std::string& logLine) {
    std::lock_guard lock(mutex);
    auto it = held.find(client);
    std::size_t mine = it == held.end() ? 0 : it->second;
    const char* why = nullptr;
    if (open >= total)
        why = "every connection slot is taken";
    else if (mine >= perAddress)
        why = "too many connections from one address";
    else if (mine > 0 && open >= shared)
        why = "the remaining slots are kept for new clients";
    if (why) {
        ++refusedSinceLog;
        auto now = std::chrono::steady_clock::now();
        if (now - lastLog >= std::chrono::seconds(10)) {
            logLine = "connections: refused " + std::to_string(refusedSinceLog) + " (last from " + client + ": " + why +
                      "; " + std::to_string(open) + " open)";
            refusedSinceLog = 0;
            lastLog = now;
        }
        return false;
    }
    ++open;
    ++held[client];
    return true;
}

void ConnectionLimits::Release(const std::string& client) {
    std::lock_guard lock(mutex);
    auto it = held.find(client);
    if (it == held.end()) return;
    --open;
    if (--it->second == 0) held.erase(it);
}

}  // namespace vs
