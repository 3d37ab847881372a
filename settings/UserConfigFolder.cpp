/*
 * Resolves the configuration folder from XDG_CONFIG_HOME, then HOME, else empty.
 */
#include "settings/UserConfigFolder.h"

#include <cstdlib>

std::string UserConfigFolder() {
    // Unset, empty or relative values fall through to HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        return config;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.config";
    }
    return {};
}
