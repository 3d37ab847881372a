/*
 * Builds the time-stamped stream file path with snprintf into a fixed 1024-byte buffer. When that
 * path is already taken, the code appends _2, _3 and so on before the extension until a free name
 * turns up.
 */
#include "capture/pipeline/StreamFileName.h"

#include <array>
#include <cstdio>
#include <filesystem>

std::string StreamFileName(const std::string& folder, int cameraIndex, const std::tm& localTime) {
    std::array<char, 1024> name{};
    const int length =
        std::snprintf(name.data(), name.size(), "%s/通道%d_%04d%02d%02d-%02d%02d%02d.avi",
                      folder.c_str(), cameraIndex, localTime.tm_year + 1900, localTime.tm_mon + 1,
                      localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    // A negative result is an encoding error. A length of 1024 or more means the name was cut
    // short, so no name is returned.
    if (length < 0 || static_cast<std::size_t>(length) >= name.size()) {
        return {};
    }
    return name.data();
}

std::string UnusedStreamFileName(const std::string& folder, int cameraIndex,
                                 const std::tm& localTime) {
    const std::string name = StreamFileName(folder, cameraIndex, localTime);
    // A link counts as a file, also one that points nowhere.
    const auto exists = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(path, error));
    };
    if (name.empty() || !exists(name)) {
        return name;
    }
    const std::string stem = name.substr(0, name.size() - 4); // without ".avi"
    for (int copy = 2;; ++copy) {
        std::string candidate = stem + "_" + std::to_string(copy) + ".avi";
        // Holds the same 1023-byte limit as StreamFileName. The loop ends only at a free name or
        // at this limit.
        if (candidate.size() > 1023) {
            return {};
        }
        if (!exists(candidate)) {
            return candidate;
        }
    }
}
