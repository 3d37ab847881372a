// The size and free space of the file system that holds a folder, as statvfs reports them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FolderSpace {
    std::uint64_t size = 0;
    // Free for a program without privileges (f_bavail): what recordings can still use.
    std::uint64_t available = 0;
};

// Empty when it cannot be read (the folder is missing). With `nearest`, a missing folder is
// answered for by its nearest existing parent, on whose file system it would be made.
std::optional<FolderSpace> SpaceOfFolder(const std::string& folder, bool nearest = false);
