#include "settings/RecordingSettings.h"

#include <algorithm>
#include <charconv>

std::uint64_t ReserveBytes(std::optional<std::uint64_t> keepFree, std::uint64_t size) {
    constexpr std::uint64_t kMinimum = std::uint64_t(1) << 30;
    // Example: a 500 GB file system keeps 10 GB free (size / 50), while a 20 GiB one keeps the 1
    // GiB minimum.
    return keepFree ? *keepFree : std::max(kMinimum, size / 50);
}

std::optional<int> ParseSegmentSeconds(const std::string& text) {
    int seconds = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, seconds);
    // The whole text must be the number: "60s", "0" and "86401" all fail.
    if (result.ec != std::errc() || result.ptr != end || seconds < 1 || seconds > 24 * 3600) {
        return std::nullopt;
    }
    return seconds;
}
