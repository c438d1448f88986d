#include "formats/time/UtcStamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace veltrane::timestamp {

std::string UtcStamp(int64_t unixMillis, Style style) {
    // Floor division, so a moment before 1970 keeps its milliseconds in 0..999.
    int64_t seconds = unixMillis / 1000;
    int64_t millis = unixMillis % 1000;
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    const char* format =
        style == Style::Basic ? "%04d%02d%02dT%02d%02d%02d.%03dZ" : "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ";
    char text[64];
    std::snprintf(text, sizeof text, format, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec, static_cast<int>(millis));
    return text;
}

std::string UtcStampNow(Style style) { return UtcStamp(UnixMillisNow(), style); }

int64_t UnixMillisNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace veltrane::timestamp
