// Test helper: a full disk, as a real file system.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

// A tmpfs of a few pages mounted at `folder` and filled up, as a full disk; unmounted when it
// goes. Mounting needs root (CI runs as root); without it the fixture says so.
class CFullFileSystem {
public:
    explicit CFullFileSystem(const std::string& folder) : m_folder(folder) {
        std::filesystem::create_directories(folder);
        m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") == 0;
        if (m_mounted) {
            std::ofstream filler(folder + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) {
            }
        }
    }
    ~CFullFileSystem() {
        if (m_mounted) {
            umount2(m_folder.c_str(), MNT_DETACH);
        }
    }
    bool Mounted() const { return m_mounted; }

private:
    std::string m_folder;
    bool m_mounted = false;
};
