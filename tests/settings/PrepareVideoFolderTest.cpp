/*
 * Checks PrepareVideoFolder against a temporary tree. A saved folder is created if needed and
 * answered; an empty one falls back to Videos/Vistrel under HOME; with no HOME the answer is "". A
 * path that cannot be created is still answered.
 */
#include "settings/PrepareVideoFolder.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(PrepareVideoFolder, CreatesTheSavedOrDefaultFolderWhenMissing) {
    const fs::path root =
        fs::temp_directory_path() / ("vistrel-prepare-" + std::to_string(getpid()));
    fs::create_directories(root / "exists");
    // A plain file, so that "a file/sub" cannot be created as a folder.
    std::ofstream(root / "a file");
    const std::string base = root.string();
    const struct {
        std::string saved;
        const char* home; // null: no home folder
        std::string expected;
        bool isFolder; // afterwards
    } cases[] = {
        {base + "/exists", "/nowhere", base + "/exists", true},
        {base + "/new/录像", "/nowhere", base + "/new/录像", true},
        {"", base.c_str(), base + "/Videos/Vistrel", true},
        {"", nullptr, "", false},
        // Not creatable: answered all the same, so the file that cannot be opened is reported.
        {base + "/a file/sub", "/nowhere", base + "/a file/sub", false},
    };
    for (const auto& c : cases) {
        CScopedEnvironment home("HOME", c.home);
        // XDG_VIDEOS_DIR is unset and XDG_CONFIG_HOME points at the test root, so the user's own
        // settings cannot choose the default folder.
        CScopedEnvironment videos("XDG_VIDEOS_DIR", nullptr);
        CScopedEnvironment config("XDG_CONFIG_HOME", base.c_str());
        EXPECT_EQ(PrepareVideoFolder(c.saved), c.expected) << c.saved;
        // An empty answer counts as no folder.
        EXPECT_EQ(!c.expected.empty() && fs::is_directory(c.expected), c.isFolder) << c.saved;
    }
    fs::remove_all(root);
}
