/*
 * Picks the default recording folder from the first known source: the XDG_VIDEOS_DIR variable,
 * then that key in user-dirs.dirs, then $HOME/Videos. The result always gets "/Vistrel" appended,
 * and it is empty when none of these is known.
 */
#include "settings/DefaultVideoFolder.h"

#include "settings/UserConfigFolder.h"

#include <cstdlib>
#include <fstream>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Reads XDG_VIDEOS_DIR="$HOME/..." (or an absolute path) from a user-dirs.dirs file.
std::string VideosFromUserDirs(const std::string& home) {
    const std::string config = UserConfigFolder();
    if (config.empty()) {
        return {};
    }
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_VIDEOS_DIR=";
    while (std::getline(file, line)) {
        // Only the first XDG_VIDEOS_DIR line counts: if its value is malformed, the result is
        // empty and later lines are not read.
        if (!line.starts_with(key)) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            return {};
        }
        value = value.substr(1, value.size() - 2);
        // "$HOME/Movies" becomes home + "/Movies". Any other relative value is rejected.
        if (value.starts_with("$HOME")) {
            return home.empty() ? std::string() : home + value.substr(5);
        }
        return value.starts_with("/") ? value : std::string();
    }
    return {};
}

} // namespace

std::string DefaultVideoFolder() {
    const std::string home = Environment("HOME");
    std::string videos = Environment("XDG_VIDEOS_DIR");
    if (videos.empty()) {
        videos = VideosFromUserDirs(home);
    }
    if (videos.empty() && !home.empty()) {
        videos = home + "/Videos";
    }
    return videos.empty() ? std::string() : videos + "/Vistrel";
}
