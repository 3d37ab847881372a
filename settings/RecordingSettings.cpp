#include "settings/RecordingSettings.h"

#include <charconv>

std::optional<int> ParseSegmentSeconds(const std::string& text) {
    int seconds = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, seconds);
    if (result.ec != std::errc() || result.ptr != end || seconds < 1 || seconds > 24 * 3600) {
        return std::nullopt;
    }
    return seconds;
}
