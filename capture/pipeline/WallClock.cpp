/*
 * Turns the clock's seconds into local calendar time and finds the next local-time cut of the
 * recording.
 */
#include "capture/pipeline/WallClock.h"

#include <algorithm>

WallClock SystemWallClock() {
    return [] { return std::time(nullptr); };
}

std::tm LocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

std::time_t NextSegmentStart(std::time_t time, int seconds) {
    const std::tm local = LocalTime(time);
    const long sinceMidnight = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
    const long step = std::max(1, seconds);
    // At 10:20:00 with 3600 seconds: 37200 seconds since midnight, next 39600, so the cut comes
    // 2400 seconds later.
    const long next = (sinceMidnight / step + 1) * step;
    // Past the end of the day the day's own midnight comes first.
    const long day = 24 * 3600L;
    return time + (std::min(next, day) - sinceMidnight);
}
