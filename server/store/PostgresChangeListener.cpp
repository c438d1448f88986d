#include "server/store/PostgresChangeListener.h"

#include <poll.h>
#include <unistd.h>
#include <sys/eventfd.h>

#include <iostream>
#include <optional>

#include "server/store/TreeStore.h"

namespace vs {

PostgresChangeListener::PostgresChangeListener(std::function<PGconn*()> c, std::string ch,
                                               std::function<void(const std::string&)> n, std::function<void(bool)> s)
    : connect(std::move(c)), channel(std::move(ch)), notice(std::move(n)), state(std::move(s)) {
    wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread = std::thread([this] { Run(); });
}

PostgresChangeListener::~PostgresChangeListener() {
    stopping = true;
    std::uint64_t one = 1;
    if (wake >= 0 && ::write(wake, &one, sizeof one) < 0) {
        // the thread still sees `stopping` within its next wait
    }
    thread.join();
    if (wake >= 0) ::close(wake);
}

bool PostgresChangeListener::Wait(int socket, std::chrono::milliseconds timeout) {
    pollfd fds[2] = {{wake, POLLIN, 0}, {socket, POLLIN, 0}};
    ::poll(fds, socket >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
    return !stopping;
}

void PostgresChangeListener::Run() {
    bool lostOnce = false;
    while (!stopping) {
        PGconn* c = nullptr;
        try {
            c = connect();
        } catch (const StoreError& e) {
            if (!lostOnce) std::cerr << "store: cannot listen for other processes' changes: " << e.what() << "\n";
            lostOnce = true;
            Wait(-1, std::chrono::milliseconds(500));
            continue;
        }
        // Named after the process, so that an operator (or a test) can tell whose it is.
        const std::string setup =
            "SET application_name = 'veltrane-changes " + std::to_string(::getpid()) + "'; LISTEN " + channel;
        PGresult* r = PQexec(c, setup.c_str());
        const bool listening = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (listening) {
            if (lostOnce) std::cerr << "store: listening for other processes' changes again\n";
            state(true);
            Listen(c);
            if (!stopping) {
                std::cerr << "store: lost the notices of other processes' changes: keeping no answers until they "
                             "are back\n";
                state(false);
            }
            lostOnce = true;
        }
        PQfinish(c);
        if (!stopping) Wait(-1, std::chrono::milliseconds(200));
    }
}

void PostgresChangeListener::Listen(PGconn* c) {
    using Clock = std::chrono::steady_clock;
    auto heard = Clock::now();
    std::optional<Clock::time_point> pingSent;
    while (Wait(PQsocket(c), kPingEvery)) {
        if (!PQconsumeInput(c) || PQstatus(c) != CONNECTION_OK) return;
        while (PGnotify* n = PQnotifies(c)) {
            notice(n->extra);
            PQfreemem(n);
            heard = Clock::now();
        }
        while (!PQisBusy(c)) {
            PGresult* r = PQgetResult(c);
            if (!r) break;
            PQclear(r);
            pingSent.reset();
            heard = Clock::now();
        }
        const auto now = Clock::now();
        if (pingSent && now - *pingSent > kPingTimeout) return;
        if (!pingSent && now - heard >= kPingEvery) {
            if (!PQsendQuery(c, "SELECT 1")) return;
            pingSent = now;
        }
    }
}

}  // namespace vs
