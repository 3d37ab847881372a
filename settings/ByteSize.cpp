/*
 * Reads and writes disk sizes in binary units, K through T, where each unit is 1024 times the one
 * before. ParseByteSize and ByteSizeText round-trip each other; ReadableByteSize is only for
 * display.
 */
#include "settings/ByteSize.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::array<char, 4> kUnits{'K', 'M', 'G', 'T'};

} // namespace

std::optional<std::uint64_t> ParseByteSize(const std::string& text) {
    std::uint64_t number = 0;
    const char* end = text.data() + text.size();
    // Only digits are read: a sign, a leading space or a value above 2^64 - 1 fails here.
    const auto result = std::from_chars(text.data(), end, number);
    if (result.ec != std::errc() || result.ptr == text.data()) {
        return std::nullopt;
    }
    if (result.ptr == end) {
        return number;
    }
    // At most one character may follow the digits, and it must be a unit.
    if (result.ptr + 1 != end) {
        return std::nullopt;
    }
    std::uint64_t unit = 1;
    // The unit grows before each comparison, so "2G" matches on the third pass with unit 2^30 and
    // gives 2147483648. Lowercase letters match no unit.
    for (const char name : kUnits) {
        unit *= 1024;
        if (*result.ptr == name) {
            // Refuses a product that would wrap, such as 20000000T.
            if (number > UINT64_MAX / unit) {
                return std::nullopt;
            }
            return number * unit;
        }
    }
    return std::nullopt;
}

std::string ByteSizeText(std::uint64_t bytes) {
    std::size_t unit = 0;
    // Divides while the remainder is zero, up to T. For example, 1610612736 gives "1536M" and 1000
    // gives "1000". Zero stays "0" with no unit.
    while (bytes != 0 && unit < kUnits.size() && bytes % 1024 == 0) {
        bytes /= 1024;
        ++unit;
    }
    return std::to_string(bytes) + (unit == 0 ? "" : std::string(1, kUnits[unit - 1]));
}

std::string ReadableByteSize(std::uint64_t bytes) {
    if (bytes < 1024) {
        return std::to_string(bytes) + " B";
    }
    static const char* const names[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // Sizes beyond TB stay in TB, for example "2048.0 TB". 1536 bytes give "1.5 KB".
    while (value >= 1024 && unit + 1 < std::size(names)) {
        value /= 1024;
        ++unit;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f %s", value, names[unit]);
    return text.data();
}
