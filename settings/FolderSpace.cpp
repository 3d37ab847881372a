#include "settings/FolderSpace.h"

#include <sys/statvfs.h>

#include <filesystem>

// Gives total and unprivileged free bytes from statvfs, with f_frsize as the block size.
std::optional<FolderSpace> SpaceOfFolder(const std::string& folder, bool nearest) {
    std::filesystem::path path(folder);
    while (true) {
        struct statvfs status {};
        if (statvfs(path.c_str(), &status) == 0) {
            return FolderSpace{std::uint64_t(status.f_blocks) * status.f_frsize,
                               std::uint64_t(status.f_bavail) * status.f_frsize};
        }
        // Climbing stops at the root, or at a relative path that has no parent left.
        if (!nearest || !path.has_relative_path()) {
            return std::nullopt;
        }
        path = path.parent_path();
    }
}
