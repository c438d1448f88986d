// The suite's main: GoogleTest with the guard against errors a test did not expect.
#include <gtest/gtest.h>

#include "tests/support/LoggedErrors.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    veltrane::testlog::InstallLoggedErrorGuard();
    return RUN_ALL_TESTS();
}
