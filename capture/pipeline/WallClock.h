// The source of the local date and time that names stream files, stamps the overlay and cuts
// the recording into files. One source serves all, so a test can move time (for example across
// a new year, or to the next full hour) for all at once.
#pragma once

#include <ctime>
#include <functional>

using WallClock = std::function<std::time_t()>;

WallClock SystemWallClock();
std::tm LocalTime(std::time_t time);

// The first moment after `time` at which the local clock shows a whole multiple of `seconds`
// since the day began (with 3600: the next full hour). Lengths that do not divide a day
// count from local midnight and start again there.
std::time_t NextSegmentStart(std::time_t time, int seconds);
