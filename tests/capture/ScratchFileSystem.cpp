/*
 * Gives a test a small tmpfs of its own and a way to fill it. The constructor makes a fresh folder
 * with mkdtemp and mounts a tmpfs of the asked size on it. If either step fails, the errno text
 * goes into the skip reason and Mounted stays false. The destructor undoes only what succeeded: it
 * unmounts if mounted and removes the folder if one was made. Available and WriteFileOfSize let a
 * test see and use up the free space.
 */
#include "ScratchFileSystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

CScratchFileSystem::CScratchFileSystem(std::uint64_t bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-fs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        m_skipReason = std::string("cannot make a folder to mount on: ") + std::strerror(errno);
        return;
    }
    m_path = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    // The mount must not honour set-user-id bits or device files; "mode=0755" sets the permissions
    // of the mount's root folder.
    if (mount("vistrel-test", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
        0) {
        m_skipReason = std::string("cannot mount a tmpfs (this test needs root, as in CI): ") +
                       std::strerror(errno);
        return;
    }
    m_mounted = true;
}

CScratchFileSystem::~CScratchFileSystem() {
    if (m_mounted) {
        // MNT_DETACH unmounts even while files inside are still open, so the folder can be removed
        // right after.
        umount2(m_path.c_str(), MNT_DETACH);
    }
    if (!m_path.empty()) {
        rmdir(m_path.c_str());
    }
}

std::uint64_t CScratchFileSystem::Available() const {
    struct statvfs status {};
    if (statvfs(m_path.c_str(), &status) != 0) {
        return 0;
    }
    // f_bavail counts the blocks free to an unprivileged program, in units of f_frsize. The cast
    // to 64 bits comes before the multiplication, so it cannot overflow 32 bits.
    return std::uint64_t(status.f_bavail) * status.f_frsize;
}

bool WriteFileOfSize(const std::string& path, std::uint64_t bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const std::vector<char> block(64 * 1024, 'v');
    std::uint64_t written = 0;
    // Writes 64 KiB at a time with a shorter last chunk; for example, 100000 bytes go out as 65536
    // and 34464. A write of 0 bytes, or a failure such as a full disk, stops the loop, and the
    // short count then makes the answer false.
    while (written < bytes) {
        const std::size_t chunk =
            std::size_t(std::min<std::uint64_t>(block.size(), bytes - written));
        const ssize_t done = write(fd, block.data(), chunk);
        if (done <= 0) {
            break;
        }
        written += std::uint64_t(done);
    }
    // Errors can also surface at close, so a failed close counts as a failed write.
    return close(fd) == 0 && written == bytes;
}
