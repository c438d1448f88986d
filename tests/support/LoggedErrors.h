#pragma once
// Every test fails when the code under it logs an error line it did not declare: a fault that
// only shows in the log (a file that could not be written, a check that failed) is a fault.
#include <string>

namespace veltrane::testlog {

/// Declares that the running test expects error lines containing `fragment` (any number of
/// them, before or after the declaration). The declaration ends with the test.
void ExpectLoggedError(std::string fragment);

/// Declares that the running test expects errors of any text: for tests that feed whole
/// families of damaged input and check the outcome, not the wording.
void ExpectAnyLoggedError();

/// Installs the guard: a GoogleTest listener over the game's log. Called once by the suite's main.
void InstallLoggedErrorGuard();

}  // namespace veltrane::testlog
