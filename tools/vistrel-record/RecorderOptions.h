// Command-line options of vistrel-record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RecorderOptions {
    // A camera list in the VISTREL_CAMERAS syntax; unset: the environment, else the devices.
    std::optional<std::string> cameras;
    // Unset: the folder of the user's settings file, else the default videos folder.
    std::optional<std::string> folder;
    // 0: until a termination signal.
    double seconds = 10;
    // Each unset one is taken from the user's settings file (else its default).
    std::optional<int> segmentSeconds;
    std::optional<std::uint64_t> keepFree;
    bool noDelete = false;
    // Where to write the last video wall picture as PNG; empty: nowhere.
    std::string wallFile;
    bool help = false;
};

// Parses the arguments after the program name. On a usage error, answers nothing and
// describes the error in `error`.
std::optional<RecorderOptions> ParseRecorderOptions(const std::vector<std::string>& arguments,
                                                    std::string& error);

extern const char* const kRecorderUsage;
