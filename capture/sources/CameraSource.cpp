/*
 * Builds the process's list of camera sources and finds a counted camera again. The list comes
 * from the override, else VISTREL_CAMERAS, else the capture nodes of /dev. A text list is split at
 * ';' and each entry is parsed into a CameraSource; emulated webcams are plugged into a fresh
 * emulator, and every device entry gets its identity read. g_override and g_counted are shared
 * under g_overrideLock. CountCameraSources stores a list so that CountedCameraSource(i) gives the
 * same entry later, and SetCameraListOverride forgets it.
 */
#include "capture/sources/CameraSource.h"

#include "capture/devices/LibV4l2Api.h"
#include "capture/emulated/EmulatedUsbBus.h"
#include "capture/emulated/EmulatedV4l2.h"

#include <fcntl.h>
#include <linux/videodev2.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// Held only to copy or replace the two values; reading the list and device calls run outside it.
std::mutex g_overrideLock;
// Guarded by g_overrideLock: the override list and the sources of the last count.
std::optional<std::string> g_override;
std::optional<std::vector<CameraSource>> g_counted;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Always yields at least one part and keeps empty ones: "a;;b" gives "a", "", "b".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        const auto end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? end : end - begin));
        if (end == std::string::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

bool ParseAtLeast(const std::string& text, int minimum, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12x", " 12" and an out-of-range value all fail.
    return result.ec == std::errc() && result.ptr == end && value >= minimum;
}

// Reads one option of a test camera into `source`; false when it is not understood.
bool ApplyTestOption(const std::string& option, CameraSource& source) {
    if (option == "fail") {
        source.failsToOpen = true;
        return true;
    }
    if (option.starts_with("frames=")) {
        // frames=0 is accepted: the camera opens but delivers nothing.
        return ParseAtLeast(option.substr(7), 0, source.frameLimit);
    }
    const auto x = option.find('x');
    if (x == std::string::npos) {
        return false;
    }
    int width = 0;
    int height = 0;
    // Sizes stay within what a camera could deliver, and even, as 4:2:0 encoding needs.
    if (!ParseAtLeast(option.substr(0, x), 2, width) ||
        !ParseAtLeast(option.substr(x + 1), 2, height) || width > 4096 || height > 4096 ||
        width % 2 != 0 || height % 2 != 0) {
        return false;
    }
    source.width = width;
    source.height = height;
    source.onlyThisSize = true;
    return true;
}

// Reads one option of an emulated webcam into `source`; false when it is not understood.
bool ApplyEmulatedOption(const std::string& option, CameraSource& source) {
    if (option.starts_with("bus=")) {
        return ParseAtLeast(option.substr(4), 0, source.usbBus);
    }
    if (option.starts_with("unplug=")) {
        // ParseEntry sets `emulated` before applying options, so it is never empty here.
        return ParseAtLeast(option.substr(7), 0, source.emulated->unplugAfter);
    }
    if (option.starts_with("absent=")) {
        return ParseAtLeast(option.substr(7), 0, source.emulated->absentFor);
    }
    if (option.starts_with("replug=")) {
        return ParseAtLeast(option.substr(7), 0, source.emulated->replugAfter);
    }
    if (option.starts_with("stall=")) {
        return ParseAtLeast(option.substr(6), 0, source.emulated->stallAfter);
    }
    return false;
}

// Splits "kind" or "kind:options" and applies each option; false when one is not understood.
template <typename Apply>
bool ApplyOptions(const std::string& entry, std::size_t kindLength, CameraSource& source,
                  Apply apply) {
    if (entry.size() == kindLength) {
        return true;
    }
    // Rejects entries such as "tester" whose kind is followed by something other than ':'.
    if (entry[kindLength] != ':') {
        return false;
    }
    for (const std::string& option : Split(entry.substr(kindLength + 1), ',')) {
        if (!apply(Trim(option), source)) {
            return false;
        }
    }
    return true;
}

std::optional<CameraSource> ParseEntry(const std::string& entry) {
    CameraSource source;
    // An absolute path is a device; a test entry leaves devicePath empty, which marks a test
    // camera.
    if (entry.starts_with("/")) {
        source.devicePath = entry;
        return source;
    }
    if (entry.starts_with("test") && ApplyOptions(entry, 4, source, ApplyTestOption)) {
        return source;
    }
    if (entry.starts_with("emulated")) {
        source.emulated = EmulatedUvcProfile{};
        // The entry text keeps the path non-empty, so the source is not taken for a test camera
        // until PlugInEmulatedWebcams replaces it with a node.
        source.devicePath = entry;
        if (ApplyOptions(entry, 8, source, ApplyEmulatedOption)) {
            return source;
        }
    }
    return std::nullopt;
}

// Where the udev links of a source's node are: "/dev/v4l" for a node in "/dev". Emulated nodes
// have none.
std::string LinkFolderOf(const CameraSource& source) {
    if (source.emulated) {
        return {};
    }
    // "/dev/video0" gives "/dev/v4l".
    return (fs::path(source.devicePath).parent_path() / "v4l").string();
}

IV4l2Api& DeviceCallsOf(const CameraSource& source) {
    return source.devices ? *source.devices : *CLibV4l2Api::Instance();
}

constexpr const char* kEmulatedFolder = "emulated";

// Puts the emulated webcams of a list into emulated device nodes of their own, in list order.
void PlugInEmulatedWebcams(std::vector<CameraSource>& sources) {
    std::shared_ptr<CEmulatedV4l2> emulator;
    int number = 0;
    for (CameraSource& source : sources) {
        if (!source.emulated) {
            continue;
        }
        if (!emulator) {
            // Created on the first emulated webcam only, and shared by all emulated webcams of
            // this one reading.
            emulator = std::make_shared<CEmulatedV4l2>(CEmulatedClock::Kind::Real);
        }
        const std::string node = std::string(kEmulatedFolder) + "/video" + std::to_string(number);
        auto camera = emulator->AddCamera(
            node, *source.emulated, source.usbBus >= 0 ? SharedUsbBus(source.usbBus) : nullptr);
        emulator->AddMetadataNode(
            std::string(kEmulatedFolder) + "/video" + std::to_string(number + 1), camera);
        // Each webcam takes two nodes: the first gets video0 and metadata video1, the second
        // video2 and video3.
        number += 2;
        source.devicePath = node;
        // Each source shares ownership of the emulator, keeping its nodes alive as long as any
        // source is kept.
        source.devices = emulator;
        // Known from the webcam itself, also while it is not plugged in.
        v4l2_capability capability{};
        // Read from the webcam rather than its node, so an absent= webcam has a known identity
        // before it is plugged in.
        camera->FillCapabilities(capability, false);
        source.identity.busInfo = reinterpret_cast<const char*>(capability.bus_info);
        source.identity.card = reinterpret_cast<const char*>(capability.card);
    }
}

} // namespace

std::vector<CameraSource> CaptureDeviceSources(IV4l2Api& api, const std::string& folder) {
    std::vector<CameraSource> sources;
    for (const std::string& node : api.VideoNodes(folder)) {
        CameraSource source;
        source.devicePath = node;
        source.identity = IdentityOfNode(api, node, LinkFolderOf(source));
        if (source.identity.IsKnown()) {
            sources.push_back(source);
        }
    }
    return sources;
}

std::optional<CameraSource> FindCameraSource(const CameraSource& source,
                                             const std::set<std::string>& taken) {
    // A test camera has no node to look for and is returned as it is.
    if (source.devicePath.empty()) {
        return source;
    }
    IV4l2Api& api = DeviceCallsOf(source);
    CameraSource found = source;
    if (source.identity.IsKnown()) {
        const std::optional<std::string> node = FindCameraNode(
            api, fs::path(source.devicePath).parent_path().string(), source.identity, taken);
        if (!node) {
            return std::nullopt;
        }
        found.devicePath = *node;
    } else if (taken.contains(source.devicePath)) {
        return std::nullopt;
    }
    // Known from now on, so that it is found again wherever it goes.
    found.identity = IdentityOfNode(api, found.devicePath, LinkFolderOf(found));
    if (!found.identity.IsKnown()) {
        return std::nullopt;
    }
    return found;
}

CameraListParse ParseCameraList(const std::string& list) {
    CameraListParse parse;
    for (const std::string& part : Split(list, ';')) {
        const std::string entry = Trim(part);
        if (entry.empty()) {
            continue;
        }
        if (auto source = ParseEntry(entry)) {
            parse.sources.push_back(*source);
        } else {
            CameraSource unusable;
            // The empty devicePath makes it a test camera that fails to open, so later entries
            // keep their positions.
            unusable.failsToOpen = true;
            parse.sources.push_back(unusable);
            parse.errors.push_back("unknown camera source \"" + entry + "\"");
        }
    }
    return parse;
}

void SetCameraListOverride(const std::optional<std::string>& list) {
    std::lock_guard lock(g_overrideLock);
    g_override = list;
    // Clears the count so that entries counted from the previous list are never opened.
    g_counted.reset();
}

std::vector<CameraSource> CurrentCameraSources(std::vector<std::string>* errors) {
    std::optional<std::string> list;
    {
        std::lock_guard lock(g_overrideLock);
        list = g_override;
    }
    if (!list) {
        if (const char* environment = std::getenv("VISTREL_CAMERAS")) {
            // A set but empty variable gives an empty list and no cameras, not the devices of
            // /dev.
            list = environment;
        }
    }
    if (!list) {
        return CaptureDeviceSources(*CLibV4l2Api::Instance(), "/dev");
    }
    CameraListParse parse = ParseCameraList(*list);
    // errors is written only when a list is read, not when /dev is scanned.
    if (errors) {
        *errors = std::move(parse.errors);
    }
    // Plugged in first, so the emulated sources already carry identities and the loop below skips
    // them.
    PlugInEmulatedWebcams(parse.sources);
    for (CameraSource& source : parse.sources) {
        if (!source.emulated && !source.devicePath.empty()) {
            source.identity =
                IdentityOfNode(DeviceCallsOf(source), source.devicePath, LinkFolderOf(source));
        }
    }
    return parse.sources;
}

std::vector<CameraSource> CountCameraSources(std::vector<std::string>* errors) {
    std::vector<CameraSource> sources = CurrentCameraSources(errors);
    std::lock_guard lock(g_overrideLock);
    // Stored after reading, so a list read while the override changes can still be stored.
    g_counted = sources;
    return sources;
}

std::optional<CameraSource> CountedCameraSource(int index) {
    std::optional<std::vector<CameraSource>> counted;
    {
        std::lock_guard lock(g_overrideLock);
        counted = g_counted;
    }
    // With no count, the list is read anew on each call and is not stored.
    const std::vector<CameraSource> sources = counted ? *counted : CurrentCameraSources();
    if (index < 0 || index >= static_cast<int>(sources.size())) {
        return std::nullopt;
    }
    return sources[static_cast<std::size_t>(index)];
}
