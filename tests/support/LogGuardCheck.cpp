// Run by tests/support/CMakeLists.txt, which expects exactly the three tests of LogGuardFails
// to fail, each on its own line: the guard must fail a test, never the suite.
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/Log.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::testlog {
namespace {

TEST(LogGuard, DeclaredErrorsAndInfoLinesPass) {
    ExpectLoggedError("the disk");
    rt::Log::Error("the disk is full");
    rt::Log::Info("an information line is no error");
    std::thread([] { rt::Log::Error("the disk is full, from a worker"); }).join();
}

TEST(LogGuardFails, AnUndeclaredError) { rt::Log::Error("the disk is on fire"); }

TEST(LogGuardFails, ADeclarationEndsWithItsTest) { rt::Log::Error("the disk is full again"); }

TEST(LogGuardFails, AnErrorASinkSwallowsStillCounts) {
    const rt::Log::Sink previous = rt::Log::SetSink([](bool, std::string_view) {});
    rt::Log::Error("swallowed by a sink");
    rt::Log::SetSink(previous);
}

}  // namespace
}  // namespace veltrane::testlog
