#pragma once
// A moment as a UTC time stamp to the millisecond, the one way the game and its tools write one.
#include <cstdint>
#include <string>

namespace veltrane::timestamp {

enum class Style {
    /// "2026-12-23T21:53:24.123Z": ISO 8601 as people and the online tree read it.
    Extended,
    /// "20261223T215324.123Z": the same in basic form, safe in a file name, sorting by time.
    Basic,
};

/// The UTC time stamp of `unixMillis` (milliseconds since 1970-01-01T00:00:00Z).
std::string UtcStamp(int64_t unixMillis, Style style = Style::Extended);
/// The current moment's stamp.
std::string UtcStampNow(Style style = Style::Extended);
/// The current moment in milliseconds since 1970-01-01T00:00:00Z.
int64_t UnixMillisNow();

}  // namespace veltrane::timestamp
