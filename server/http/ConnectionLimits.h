#pragma once
// Who may open another connection: a bound on all of them, a bound per client address, and a
// share of the slots kept for addresses that hold none, so one client (or a few) flooding the
// server with connections cannot lock everyone else out.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include <boost/asio/ip/address.hpp>

#include "server/service/ServerConfig.h"

namespace vs {

class ConnectionLimits {
public:
    explicit ConnectionLimits(const ServerConfig& config);

    /// What a client's connections count against: its IPv4 address (also when it arrives mapped
    /// into IPv6), or the /64 network of an IPv6 address, which one client commonly holds whole.
    static std::string AddressKey(const boost::asio::ip::address& address);

    /// Takes a slot for a new connection from `client`; false when it must be closed. A refusal
    /// may come with a line for the log (at most one every few seconds, counting the others).
    bool Admit(const std::string& client, std::string& logLine);
    /// Gives back the slot of a connection that ended.
    void Release(const std::string& client);

private:
    std::size_t total;
    std::size_t perAddress;
    std::size_t shared;  ///< slots open to an address that already holds one
    std::mutex mutex;
    std::unordered_map<std::string, std::size_t> held;
    std::size_t open = 0;
    std::size_t refusedSinceLog = 0;
    std::chrono::steady_clock::time_point lastLog{};
};

}  // namespace vs
