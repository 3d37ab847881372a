#include "settings/PrepareVideoFolder.h"

#include "settings/DefaultVideoFolder.h"

#include <filesystem>

std::string PrepareVideoFolder(const std::string& saved) {
    // Without a home folder there is no default; the root of the file system is never one.
    const std::string folder = saved.empty() ? DefaultVideoFolder() : saved;
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    return folder;
}
