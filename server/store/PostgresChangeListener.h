#pragma once
// Hears, on a connection of its own, the notices other server processes send after each commit
// that changed the tree, so that answers kept here are retired when another process changes what
// they show. While the connection is down nobody can say what changed: the store is told so
// (watching false), and told again (watching true) once the connection listens anew.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <libpq-fe.h>

namespace vs {

class PostgresChangeListener {
public:
    /// connect opens a connection (throws StoreError); notice gets each notice's text; state
    /// gets true each time listening (re)starts and false each time it stops.
    PostgresChangeListener(std::function<PGconn*()> connect, std::string channel,
                           std::function<void(const std::string&)> notice, std::function<void(bool)> state);
    ~PostgresChangeListener();
    PostgresChangeListener(const PostgresChangeListener&) = delete;
    PostgresChangeListener& operator=(const PostgresChangeListener&) = delete;

private:
    // A connection that answers nothing for this long counts as lost, even while TCP still
    // believes in it: kept answers must not outlive what they show by more than that.
    static constexpr std::chrono::milliseconds kPingEvery{1000}, kPingTimeout{3000};

    void Run();
    /// Listens on c until it is lost or the listener stops.
    void Listen(PGconn* c);
    /// Waits up to timeout for c's socket (or none) or a stop; false when stopping.
    bool Wait(int socket, std::chrono::milliseconds timeout);

    std::function<PGconn*()> connect;
    std::string channel;
    std::function<void(const std::string&)> notice;
    std::function<void(bool)> state;
    int wake = -1;  // an eventfd: written to stop the thread at once
    std::atomic<bool> stopping{false};
    std::thread thread;
};

}  // namespace vs
