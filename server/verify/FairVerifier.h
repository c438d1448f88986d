#pragma once
// In front of ReplayVerifier: every account gets its share of the checkers. An account has one
// write in verification at a time (a further one is refused at once, so a flood of one account
// never queues before anyone else's), and while more than one checker runs, no account holds
// them all: another player's replay always finds one free or next free.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/verify/ReplayVerifier.h"

namespace vs {

class FairVerifier {
public:
    FairVerifier(ReplayVerifier& verifier, unsigned concurrent);

    /// The account's one write in verification, released when it goes.
    class Turn {
    public:
        Turn(FairVerifier& f, std::string who) : owner(&f), account(std::move(who)) {}
        Turn(Turn&& other) noexcept : owner(other.owner), account(std::move(other.account)) { other.owner = nullptr; }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn();

        /// Plays one replay of the write, waiting for a checker the account may take.
        ReplayOutcome Check(std::string_view base64Text);

    private:
        FairVerifier* owner;
        std::string account;
    };

    /// None when the account already has a write in verification.
    std::optional<Turn> Enter(const std::string& account);

private:
    ReplayVerifier& verifier;
    unsigned concurrent;  ///< checks at once, of all accounts
    unsigned perAccount;  ///< checks at once of one account
    std::mutex mutex;
    std::condition_variable freed;
    std::map<std::string, unsigned> running;  ///< by account, for the accounts in verification
    unsigned runningAll = 0;
};

}  // namespace vs
