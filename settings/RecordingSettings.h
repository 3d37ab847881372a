// How recordings are kept, beside the folder: the length of each file, the free space kept on
// the folder's file system, and whether the oldest recordings are deleted to keep it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct RecordingSettings {
    static constexpr int kDefaultSegmentSeconds = 3600;

    // A new file starts at every multiple of this length of the local clock (3600: each full
    // hour).
    int segmentSeconds = kDefaultSegmentSeconds;
    // Bytes kept free; empty: the larger of 1 GiB and 2 % of the file system.
    std::optional<std::uint64_t> keepFree;
    // Below the reserve the oldest recordings are deleted; otherwise recording pauses.
    bool deleteOldest = true;

    friend bool operator==(const RecordingSettings&, const RecordingSettings&) = default;
};

// The free space to keep on a file system of `size` bytes: `keepFree` when given, else the
// larger of 1 GiB and 2 % of the size.
std::uint64_t ReserveBytes(std::optional<std::uint64_t> keepFree, std::uint64_t size);

// A file length in whole seconds, from one second to one day; empty for anything else.
std::optional<int> ParseSegmentSeconds(const std::string& text);
