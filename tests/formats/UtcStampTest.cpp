#include "formats/time/UtcStamp.h"

#include <gtest/gtest.h>

namespace veltrane::timestamp {
namespace {

TEST(UtcStamp, WritesBothStylesToTheMillisecond) {
    const struct {
        int64_t millis;
        const char* extended;
        const char* basic;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z", "19700101T000000.000Z"},
        {1798148004123, "2026-12-24T21:33:24.123Z", "20261224T213324.123Z"},
        {951782400999, "2000-02-29T00:00:00.999Z", "20000229T000000.999Z"},
        {-1, "1969-12-31T23:59:59.999Z", "19691231T235959.999Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtcStamp(c.millis), c.extended);
        EXPECT_EQ(UtcStamp(c.millis, Style::Basic), c.basic);
    }
}

}  // namespace
}  // namespace veltrane::timestamp
