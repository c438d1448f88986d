#include "tests/support/LoggedErrors.h"

#include <mutex>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Log.h"

namespace veltrane::testlog {
namespace {

// The game logs from its worker threads too, so the lines of a test gather under a lock.
struct Ledger {
    std::mutex mutex;
    std::vector<std::string> errors;
    std::vector<std::string> expected;
    bool anyExpected = false;
};

Ledger& TheLedger() {
    static Ledger ledger;
    return ledger;
}

bool Expected(const Ledger& ledger, const std::string& line) {
    if (ledger.anyExpected) return true;
    for (const std::string& fragment : ledger.expected)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

class Guard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Ledger& ledger = TheLedger();
        std::lock_guard lock(ledger.mutex);
        ledger.errors.clear();
        ledger.expected.clear();
        ledger.anyExpected = false;
    }

    // Listeners hear OnTestEnd in reverse order, so this runs before the result is printed and
    // the failure counts for the test.
    void OnTestEnd(const ::testing::TestInfo& info) override {
        Ledger& ledger = TheLedger();
        std::vector<std::string> unexpected;
        {
            std::lock_guard lock(ledger.mutex);
            for (const std::string& line : ledger.errors)
                if (!Expected(ledger, line)) unexpected.push_back(line);
            ledger.errors.clear();
        }
        if (info.result() != nullptr && info.result()->Skipped()) return;
        for (const std::string& line : unexpected)
            ADD_FAILURE() << "the test logged an error it did not expect: " << line;
    }
};

}  // namespace

void ExpectLoggedError(std::string fragment) {
    Ledger& ledger = TheLedger();
    std::lock_guard lock(ledger.mutex);
    ledger.expected.push_back(std::move(fragment));
}

void ExpectAnyLoggedError() {
    Ledger& ledger = TheLedger();
    std::lock_guard lock(ledger.mutex);
    ledger.anyExpected = true;
}

void InstallLoggedErrorGuard() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Guard);
    rt::Log::SetWatch([](bool isError, std::string_view line) {
        if (!isError) return;
        Ledger& ledger = TheLedger();
        std::lock_guard lock(ledger.mutex);
        ledger.errors.emplace_back(line);
    });
}

}  // namespace veltrane::testlog
