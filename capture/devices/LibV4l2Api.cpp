/*
 * Forwards each device call to its libv4l2 counterpart, mapping buffers for reading and writing
 * shared with the device, and implements two calls itself: listing video nodes by number, and
 * waiting for a frame with poll in a way that survives signal interruptions. One shared instance
 * serves every caller.
 */
#include "capture/devices/LibV4l2Api.h"

#include <libv4l2.h>
#include <poll.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

std::shared_ptr<IV4l2Api> CLibV4l2Api::Instance() {
    // A function-local static is initialized once, even with concurrent first calls, so every
    // caller gets the same object.
    static const auto instance = std::make_shared<CLibV4l2Api>();
    return instance;
}

std::vector<std::string> CLibV4l2Api::VideoNodes(const std::string& folder) {
    std::vector<std::pair<int, std::string>> nodes;
    std::error_code error;
    // The error_code overload yields the end iterator when the folder is missing or unreadable, so
    // the answer is empty rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (const auto number = VideoNodeNumber(entry.path().filename().string())) {
            nodes.emplace_back(*number, entry.path().string());
        }
    }
    // The pairs sort by number first, so video10 comes after video2 rather than between video1 and
    // video2.
    std::sort(nodes.begin(), nodes.end());
    std::vector<std::string> paths;
    for (auto& node : nodes) {
        paths.push_back(std::move(node.second));
    }
    return paths;
}

int CLibV4l2Api::Open(const std::string& path, int flags) {
    return v4l2_open(path.c_str(), flags);
}

int CLibV4l2Api::Close(int fd) {
    return v4l2_close(fd);
}

int CLibV4l2Api::Ioctl(int fd, unsigned long request, void* argument) {
    return v4l2_ioctl(fd, request, argument);
}

void* CLibV4l2Api::Map(int fd, std::size_t length, std::int64_t offset) {
    return v4l2_mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
}

int CLibV4l2Api::Unmap(void* start, std::size_t length) {
    return v4l2_munmap(start, length);
}

int CLibV4l2Api::WaitForFrame(int fd, std::chrono::milliseconds timeout) {
    // libv4l2 hands out the device's own descriptor, so poll sees the driver's readiness; an
    // error condition (POLLERR: unplugged, or not streaming) counts as ready for DQBUF to tell.
    pollfd device{fd, POLLIN, 0};
    // A fixed deadline keeps a retry after EINTR from restarting the full timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = poll(&device, 1, static_cast<int>(std::max<long>(0, left.count())));
        // Only an interrupted poll retries. A result of 0 means the timeout passed, and any
        // positive count is reported as 1.
        if (ready >= 0 || errno != EINTR) {
            return ready > 0 ? 1 : ready;
        }
    }
}
