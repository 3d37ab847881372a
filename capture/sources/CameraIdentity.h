// Which physical camera a capture node belongs to, so that a camera that went away (unplugged,
// a USB reset) is found again when it comes back, also under another /dev/video node: the udev
// link that names it (/dev/v4l/by-id, else /dev/v4l/by-path) when there is one, else where it
// is plugged in and what it is (VIDIOC_QUERYCAP's bus_info and card).
#pragma once

#include "capture/devices/V4l2Api.h"

#include <optional>
#include <set>
#include <string>

struct CameraIdentity {
    // The path of the link in the link folder ("/dev/v4l/by-id/usb-..."); empty when none
    // points at the camera's node.
    std::string link;
    std::string busInfo;
    std::string card;

    bool IsKnown() const { return !link.empty() || !busInfo.empty(); }
    // For the log: the link, else "card (bus_info)".
    std::string Text() const;

    friend bool operator==(const CameraIdentity&, const CameraIdentity&) = default;
};

// The identity of the video capture node `node`, through the device calls of `api`, with the
// udev links looked for in `linkFolder` (its "by-id" and "by-path"; empty: no links). Unknown
// when the node is no capture node or cannot be opened.
CameraIdentity IdentityOfNode(IV4l2Api& api, const std::string& node,
                              const std::string& linkFolder);

// The video capture node, among the nodes of `nodeFolder` present now, where the camera of
// `identity` is, leaving out the nodes in `taken` (those other slots record). A camera named
// by a link is where its link points; one named by its bus information is the node that
// answers the same bus_info and card. Empty when it is not there (yet).
std::optional<std::string> FindCameraNode(IV4l2Api& api, const std::string& nodeFolder,
                                          const CameraIdentity& identity,
                                          const std::set<std::string>& taken);
