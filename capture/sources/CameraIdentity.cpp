/*
 * Tells which physical camera a V4L2 capture node belongs to, and finds that camera's node again
 * later. IdentityOfNode asks the node for its capabilities through the given device calls. It then
 * looks in the link folder's by-id, then by-path, for a udev link whose canonical target is that
 * node. FindCameraNode walks the video nodes present now and takes the first untaken one that the
 * recorded link resolves to, or else one that answers the same bus_info and card. Both go through
 * QueryCapture, which opens, queries and closes each node, so no descriptor stays open between
 * calls.
 */
#include "capture/sources/CameraIdentity.h"

#include <fcntl.h>
#include <linux/videodev2.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A fixed-size field of VIDIOC_QUERYCAP, which need not end in a zero byte.
std::string CapabilityText(const std::uint8_t* field, std::size_t size) {
    // strnlen stops at the field size, so a field filled to its last byte (for example a 32-byte
    // card with no zero) yields all 32 characters and reads no further.
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, size));
}

// The bus information and card of a video capture node; empty when it is none.
std::optional<CameraIdentity> QueryCapture(IV4l2Api& api, const std::string& node) {
    const int fd = api.Open(node, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    v4l2_capability capability{};
    const bool queried = api.Ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
    // The descriptor is closed before the result is checked, so a failed query returns without
    // leaving it open.
    api.Close(fd);
    if (!queried) {
        return std::nullopt;
    }
    // `capabilities` covers every node of the physical device; `device_caps` this node.
    const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS)
                                   ? capability.device_caps
                                   : capability.capabilities;
    // A node without both capture and streaming, such as a UVC camera's metadata node, has no
    // identity.
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) {
        return std::nullopt;
    }
    CameraIdentity identity;
    identity.busInfo = CapabilityText(capability.bus_info, sizeof capability.bus_info);
    identity.card = CapabilityText(capability.card, sizeof capability.card);
    return identity;
}

// Where a link or node leads, without links and "..", for comparing; empty when it leads
// nowhere.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    // canonical fails when the path or a link's target no longer exists; callers treat the empty
    // path as "leads nowhere".
    fs::path resolved = fs::canonical(path, error);
    return error ? fs::path() : resolved;
}

} // namespace

std::string CameraIdentity::Text() const {
    // The link wins when there is one; otherwise, for example, "HD Webcam (usb-0000:00:14.0-2)".
    return link.empty() ? card + " (" + busInfo + ")" : link;
}

CameraIdentity IdentityOfNode(IV4l2Api& api, const std::string& node,
                              const std::string& linkFolder) {
    std::optional<CameraIdentity> identity = QueryCapture(api, node);
    if (!identity) {
        return {};
    }
    // A node that cannot be resolved is kept with bus_info and card only, since no link could be
    // matched to it.
    const fs::path target = Resolved(node);
    // by-id is searched before by-path and the first match returns, so a camera with both links is
    // known by its by-id link.
    for (const char* kind : {"by-id", "by-path"}) {
        if (linkFolder.empty() || target.empty()) {
            break;
        }
        std::error_code error;
        // With an error code, a missing folder gives an empty loop instead of throwing.
        for (const auto& entry : fs::directory_iterator(fs::path(linkFolder) / kind, error)) {
            // Both sides are canonical, so a link holding "../../video0" matches the node
            // "/dev/video0".
            if (entry.is_symlink(error) && Resolved(entry.path()) == target) {
                identity->link = entry.path().string();
                return *identity;
            }
        }
    }
    return *identity;
}

std::optional<std::string> FindCameraNode(IV4l2Api& api, const std::string& nodeFolder,
                                          const CameraIdentity& identity,
                                          const std::set<std::string>& taken) {
    if (!identity.IsKnown()) {
        return std::nullopt;
    }
    const fs::path linked = identity.link.empty() ? fs::path() : Resolved(identity.link);
    // A recorded link that no longer resolves means the camera is absent. There is no fallback to
    // bus_info, so another camera at the same port is never taken for it.
    if (!identity.link.empty() && linked.empty()) {
        return std::nullopt; // the link is gone with the camera
    }
    for (const std::string& node : api.VideoNodes(nodeFolder)) {
        // Taken nodes are skipped so that two slots never get the same node; with a link, only the
        // node it points to is looked at.
        if (taken.contains(node) || (!linked.empty() && Resolved(node) != linked)) {
            continue;
        }
        const std::optional<CameraIdentity> found = QueryCapture(api, node);
        // A linked camera is accepted at any capture node of its target. Otherwise both fields
        // must match, so two cameras of the same model (same card) differ by bus_info.
        if (found && (!linked.empty() ||
                      (found->busInfo == identity.busInfo && found->card == identity.card))) {
            return node;
        }
    }
    return std::nullopt;
}
