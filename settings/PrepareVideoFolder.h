// The folder a new recording file goes into, made ready to write to.
#pragma once

#include <string>

// The saved folder (UTF-8), or the default folder when none is saved, created with its parents
// when missing: a folder saved before it existed, or removed since, records as the default does.
// Empty when no folder is saved and there is no default. A folder that cannot be created is
// answered all the same, so that the file that cannot be opened in it is reported.
std::string PrepareVideoFolder(const std::string& saved);
