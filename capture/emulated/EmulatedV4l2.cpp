/*
 * Emulates the device files of the cameras. m_nodes maps node paths to a camera and whether the
 * node is its metadata node, m_files maps descriptors opened on them, and m_mappings maps mapped
 * addresses to the buffer memory they keep alive. Calls answer like system calls, with -1 and
 * errno on failure. Lookups first run PlugBackDue, which replaces cameras whose unplug delay has
 * passed with new ones at fresh node numbers. Descriptors opened on the old nodes keep the old,
 * unplugged camera and fail with ENODEV.
 */
#include "capture/emulated/EmulatedV4l2.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

CEmulatedV4l2::CEmulatedV4l2(CEmulatedClock::Kind clock)
    : m_clock(std::make_shared<CEmulatedClock>(clock)) {}

std::shared_ptr<CEmulatedUvcCamera> CEmulatedV4l2::AddCamera(const std::string& path,
                                                             const EmulatedUvcProfile& profile,
                                                             std::shared_ptr<CEmulatedUsbBus> bus) {
    std::lock_guard lock(m_lock);
    auto camera =
        std::make_shared<CEmulatedUvcCamera>(profile, m_clock, std::move(bus), ++m_lastPort);
    m_nodes[path] = {camera, false};
    NodeAdded(path);
    return camera;
}

void CEmulatedV4l2::AddMetadataNode(const std::string& path,
                                    std::shared_ptr<CEmulatedUvcCamera> camera) {
    std::lock_guard lock(m_lock);
    m_nodes[path] = {std::move(camera), true};
    NodeAdded(path);
}

void CEmulatedV4l2::NodeAdded(const std::string& path) {
    const fs::path node(path);
    // When VideoNodeNumber gives a number for the name, the folder's next number becomes at least
    // that number + 1: adding video3 makes the next one video4.
    if (const auto number = VideoNodeNumber(node.filename().string())) {
        int& next = m_nextNodeNumber[node.parent_path().string()];
        next = std::max(next, *number + 1);
    }
}

void CEmulatedV4l2::PlugBackDue() {
    // The loop works on a copy, so the cameras' own locks are taken without m_lock held.
    std::map<std::string, Node> nodes;
    {
        std::lock_guard lock(m_lock);
        nodes = m_nodes;
    }
    for (const auto& [path, node] : nodes) {
        EmulatedUvcProfile profile = node.camera->Profile();
        // A camera absent at the start comes the first time after its own delay.
        const int delay = profile.absentFor >= 0 ? profile.absentFor : profile.replugAfter;
        if (node.metadata || delay < 0) {
            continue;
        }
        const auto unplugged = node.camera->UnpluggedAt();
        // Example: replugAfter 60 at 30 fps plugs back 2 seconds after the unplug time; a camera
        // still plugged in has no unplug time and is skipped.
        if (!unplugged || *unplugged + node.camera->FramePeriod() * delay > m_clock->Now()) {
            continue;
        }
        // The new camera starts plugged in, and its later unplugs wait replugAfter.
        profile.absentFor = -1;
        std::lock_guard lock(m_lock);
        // Another caller may have plugged it in again meanwhile.
        const auto still = m_nodes.find(path);
        if (still == m_nodes.end() || still->second.camera != node.camera) {
            continue;
        }
        // The old nodes go; the camera comes back at new ones, its metadata node too.
        bool hadMetadata = false;
        for (auto it = m_nodes.begin(); it != m_nodes.end();) {
            if (it->second.camera == node.camera) {
                hadMetadata = hadMetadata || it->second.metadata;
                it = m_nodes.erase(it);
            } else {
                ++it;
            }
        }
        // Example: a camera at video0 with metadata at video1, in a folder whose next number is 2,
        // comes back at video2 and video3.
        const std::string folder = fs::path(path).parent_path().string();
        int& next = m_nextNodeNumber[folder];
        // Same bus and port, so the bus information matches the camera from before the unplug.
        auto camera = std::make_shared<CEmulatedUvcCamera>(profile, m_clock, node.camera->Bus(),
                                                           node.camera->Port());
        m_nodes[(fs::path(folder) / ("video" + std::to_string(next++))).string()] = {camera, false};
        if (hadMetadata) {
            m_nodes[(fs::path(folder) / ("video" + std::to_string(next++))).string()] = {camera,
                                                                                         true};
        }
    }
}

std::shared_ptr<CEmulatedUvcCamera> CEmulatedV4l2::CameraAt(const std::string& path) {
    PlugBackDue();
    std::lock_guard lock(m_lock);
    const auto found = m_nodes.find(path);
    // Metadata nodes and unknown paths give null.
    return found == m_nodes.end() || found->second.metadata ? nullptr : found->second.camera;
}

std::vector<std::string> CEmulatedV4l2::VideoNodes(const std::string& folder) {
    PlugBackDue();
    std::map<std::string, Node> nodes;
    {
        std::lock_guard lock(m_lock);
        nodes = m_nodes;
    }
    std::vector<std::pair<int, std::string>> present;
    for (const auto& [path, node] : nodes) {
        const fs::path name(path);
        const auto number = VideoNodeNumber(name.filename().string());
        // Unplugged cameras, absent ones included, are left out.
        if (number && name.parent_path() == fs::path(folder) && !node.camera->IsUnplugged()) {
            present.emplace_back(*number, path);
        }
    }
    // Sorting by number puts video10 after video2, unlike sorting by path.
    std::sort(present.begin(), present.end());
    std::vector<std::string> paths;
    for (auto& node : present) {
        paths.push_back(std::move(node.second));
    }
    return paths;
}

int CEmulatedV4l2::OpenFiles() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_files.size());
}

int CEmulatedV4l2::Mappings() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_mappings.size());
}

int CEmulatedV4l2::Open(const std::string& path, int /*flags*/) {
    PlugBackDue();
    Node node;
    {
        std::lock_guard lock(m_lock);
        const auto found = m_nodes.find(path);
        if (found != m_nodes.end()) {
            node = found->second;
        }
    }
    // Missing and unplugged nodes both answer ENOENT; metadata nodes open as well.
    if (!node.camera || node.camera->IsUnplugged()) {
        errno = ENOENT;
        return -1;
    }
    std::lock_guard lock(m_lock);
    // Descriptors come from a counter and are not reused.
    const int fd = m_nextFd++;
    m_files[fd] = node;
    return fd;
}

std::shared_ptr<CEmulatedUvcCamera> CEmulatedV4l2::CameraOf(int fd, bool& metadata) const {
    std::lock_guard lock(m_lock);
    const auto found = m_files.find(fd);
    if (found == m_files.end()) {
        errno = EBADF;
        return nullptr;
    }
    metadata = found->second.metadata;
    return found->second.camera;
}

int CEmulatedV4l2::Close(int fd) {
    Node node;
    {
        std::lock_guard lock(m_lock);
        const auto found = m_files.find(fd);
        if (found == m_files.end()) {
            errno = EBADF;
            return -1;
        }
        node = found->second;
        m_files.erase(found);
    }
    // Only capture files can own buffers, and the camera is told after m_lock is released.
    if (!node.metadata) {
        node.camera->Closed(fd);
    }
    return 0;
}

int CEmulatedV4l2::Ioctl(int fd, unsigned long request, void* argument) {
    bool metadata = false;
    const auto camera = CameraOf(fd, metadata);
    if (!camera) {
        return -1;
    }
    int error = 0;
    // An unplugged camera answers ENODEV even to VIDIOC_QUERYCAP.
    if (camera->IsUnplugged()) {
        error = ENODEV;
    } else if (request == VIDIOC_QUERYCAP) {
        camera->FillCapabilities(*static_cast<v4l2_capability*>(argument), metadata);
    } else if (metadata) {
        // The metadata node streams only metadata buffers, which nothing here asks for.
        error = EINVAL;
    } else {
        error = camera->Ioctl(fd, request, argument);
    }
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

void* CEmulatedV4l2::Map(int fd, std::size_t length, std::int64_t offset) {
    bool metadata = false;
    const auto camera = CameraOf(fd, metadata);
    if (!camera) {
        return MAP_FAILED;
    }
    // A metadata node has no buffers, so it keeps this EINVAL.
    int error = EINVAL;
    auto memory = metadata ? nullptr : camera->BufferAt(offset, length, error);
    if (!memory) {
        errno = error;
        return MAP_FAILED;
    }
    // The memory kept in m_mappings stays valid until Unmap, even after the camera frees its
    // buffers or the file closes.
    void* start = memory->data();
    std::lock_guard lock(m_lock);
    m_mappings[start] = std::move(memory);
    return start;
}

int CEmulatedV4l2::Unmap(void* start, std::size_t /*length*/) {
    std::lock_guard lock(m_lock);
    // The length is ignored; only an address that Map returned is accepted.
    if (m_mappings.erase(start) == 0) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

int CEmulatedV4l2::WaitForFrame(int fd, std::chrono::milliseconds timeout) {
    bool metadata = false;
    const auto camera = CameraOf(fd, metadata);
    if (!camera) {
        return -1;
    }
    if (metadata) {
        errno = EINVAL;
        return -1;
    }
    const int result = camera->WaitForFrame(timeout);
    if (result < 0) {
        // The camera's negative errno becomes -1 with errno set, matching the other calls.
        errno = -result;
        return -1;
    }
    return result;
}
