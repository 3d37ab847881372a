// Finding the cameras among the device nodes, and finding one again after it went away: a fake
// /dev folder whose entries are served by emulated webcams.
#include "capture/devices/LibV4l2Api.h"
#include "capture/devices/V4l2Camera.h"
#include "capture/emulated/EmulatedV4l2.h"
#include "capture/sources/CameraSource.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class CameraEnumerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dev = fs::temp_directory_path() /
                ("vistrel-dev-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dev);
        fs::create_directories(m_dev);
    }
    void TearDown() override { fs::remove_all(m_dev); }

    // An entry of the fake /dev listing.
    std::string Entry(const std::string& name) const {
        const std::string path = (m_dev / name).string();
        std::ofstream(path).put('\n');
        return path;
    }
    std::vector<std::string> Found() {
        std::vector<std::string> paths;
        for (const CameraSource& source : CaptureDeviceSources(m_emulator, m_dev.string())) {
            EXPECT_FALSE(source.emulated);
            paths.push_back(source.devicePath);
        }
        return paths;
    }

    fs::path m_dev;
    CEmulatedV4l2 m_emulator{CEmulatedClock::Kind::Virtual};
};

} // namespace

TEST_F(CameraEnumerationTest, FindsCaptureNodesInNodeOrderAndSkipsMetadataNodes) {
    // Three UVC webcams, each with its metadata node right after its capture node, the third
    // plugged in last at a two-digit number.
    for (const auto& [capture, metadata] :
         {std::pair{"video0", "video1"}, {"video2", "video3"}, {"video10", "video11"}}) {
        auto camera = m_emulator.AddCamera(Entry(capture), {});
        m_emulator.AddMetadataNode(Entry(metadata), camera);
    }
    EXPECT_EQ(Found(),
              (std::vector<std::string>{(m_dev / "video0").string(), (m_dev / "video2").string(),
                                        (m_dev / "video10").string()}));
    EXPECT_EQ(m_emulator.OpenFiles(), 0);
}

TEST_F(CameraEnumerationTest, TheDevicesAreTheVideoNodesOfTheFolderInNumberOrder) {
    for (const char* name : {"video10", "video2", "video0", "video", "videoX", "video-1", "video+1",
                             "video1x", "media0", "v4l-subdev0", "vbi0"}) {
        Entry(name);
    }
    EXPECT_EQ(CLibV4l2Api::Instance()->VideoNodes(m_dev.string()),
              (std::vector<std::string>{(m_dev / "video0").string(), (m_dev / "video2").string(),
                                        (m_dev / "video10").string()}));
    EXPECT_TRUE(CLibV4l2Api::Instance()->VideoNodes((m_dev / "missing").string()).empty());
}

TEST_F(CameraEnumerationTest, UnpluggedCamerasAndOtherFoldersGiveNothingForThem) {
    EmulatedUvcProfile unplugged;
    unplugged.unplugAfter = 0;
    auto gone = m_emulator.AddCamera(Entry("video0"), unplugged);
    m_emulator.AddMetadataNode(Entry("video1"), gone);
    // Unplugged at its first frame: streaming makes it go.
    const int fd = m_emulator.Open((m_dev / "video0").string(), O_RDWR);
    v4l2_requestbuffers request{};
    request.count = 2;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    ASSERT_EQ(m_emulator.Ioctl(fd, VIDIOC_REQBUFS, &request), 0);
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ASSERT_EQ(m_emulator.Ioctl(fd, VIDIOC_STREAMON, &type), 0);
    m_emulator.Clock().Advance(std::chrono::seconds(1));
    m_emulator.AddCamera(Entry("video2"), {});
    EXPECT_EQ(Found(), std::vector<std::string>{(m_dev / "video2").string()});
    m_emulator.Close(fd);

    EXPECT_TRUE(CaptureDeviceSources(m_emulator, (m_dev / "other").string()).empty());
}

namespace {

// Cameras that go and come back: emulated webcams in virtual time, in a fake /dev with the
// udev links a real one has.
class CameraIdentityTest : public CameraEnumerationTest {
protected:
    static constexpr auto kFramePeriod = std::chrono::nanoseconds(std::chrono::seconds(1)) / 30;

    std::string Node(const std::string& name) const { return (m_dev / name).string(); }
    // Streams the camera at `node` until it is unplugged; answers the frames it gave.
    int StreamUntilUnplugged(const std::string& node) {
        CV4l2Camera camera(node, std::shared_ptr<IV4l2Api>(&m_emulator, [](IV4l2Api*) {}));
        if (!camera.Open(640, 480)) {
            return -1;
        }
        cv::Mat frame;
        int frames = 0;
        while (frames < 1000 && camera.Grab(frame)) {
            ++frames;
        }
        return frames;
    }
    void Link(const std::string& kind, const std::string& name, const std::string& node) const {
        fs::create_directories(m_dev / "v4l" / kind);
        fs::remove(m_dev / "v4l" / kind / name);
        fs::create_symlink("../../" + node, m_dev / "v4l" / kind / name);
    }
};

} // namespace

TEST_F(CameraIdentityTest, IsTheUdevLinkElseTheBusInformationAndCard) {
    for (int n = 0; n < 6; n += 2) {
        auto camera = m_emulator.AddCamera(Entry("video" + std::to_string(n)), {});
        m_emulator.AddMetadataNode(Entry("video" + std::to_string(n + 1)), camera);
    }
    Link("by-id", "usb-Vendor_Cam_SN1-video-index0", "video0");
    Link("by-id", "usb-Vendor_Cam_SN1-video-index1", "video1");
    Link("by-path", "pci-0000:00:14.0-usb-0:1:1.0-video-index0", "video0");
    Link("by-path", "pci-0000:00:14.0-usb-0:2:1.0-video-index0", "video2");
    const std::string links = (m_dev / "v4l").string();

    const CameraIdentity byId = IdentityOfNode(m_emulator, Node("video0"), links);
    EXPECT_EQ(byId.link, (m_dev / "v4l/by-id/usb-Vendor_Cam_SN1-video-index0").string());
    const CameraIdentity byPath = IdentityOfNode(m_emulator, Node("video2"), links);
    EXPECT_EQ(byPath.link,
              (m_dev / "v4l/by-path/pci-0000:00:14.0-usb-0:2:1.0-video-index0").string());
    const CameraIdentity byBus = IdentityOfNode(m_emulator, Node("video4"), links);
    EXPECT_EQ(byBus.link, "");
    EXPECT_EQ(byBus.busInfo, "usb-0000:00:14.0-3");
    EXPECT_EQ(byBus.card, "Emulated UVC Webcam");
    EXPECT_EQ(byBus.Text(), "Emulated UVC Webcam (usb-0000:00:14.0-3)");
    // Each camera answers a bus information of its own.
    EXPECT_EQ(IdentityOfNode(m_emulator, Node("video0"), {}).busInfo, "usb-0000:00:14.0-1");
    // A metadata node, or no node at all, is no camera.
    EXPECT_FALSE(IdentityOfNode(m_emulator, Node("video1"), links).IsKnown());
    EXPECT_FALSE(IdentityOfNode(m_emulator, Node("video9"), links).IsKnown());
    // Enumerated cameras carry their identities.
    const auto sources = CaptureDeviceSources(m_emulator, m_dev.string());
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].identity, byId);
    EXPECT_EQ(sources[1].identity, byPath);
    EXPECT_EQ(sources[2].identity, byBus);
}

TEST_F(CameraIdentityTest, AReplugggedWebcamIsFoundAtItsNewNodeByItsBusInformation) {
    EmulatedUvcProfile replugging;
    replugging.unplugAfter = 5;
    replugging.replugAfter = 10;
    auto first = m_emulator.AddCamera(Node("video0"), replugging);
    m_emulator.AddMetadataNode(Node("video1"), first);
    auto other = m_emulator.AddCamera(Node("video2"), {});
    m_emulator.AddMetadataNode(Node("video3"), other);
    const CameraIdentity identity = IdentityOfNode(m_emulator, Node("video0"), {});
    const CameraIdentity otherIdentity = IdentityOfNode(m_emulator, Node("video2"), {});
    ASSERT_TRUE(identity.IsKnown());
    ASSERT_NE(identity, otherIdentity);
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {}), Node("video0"));

    EXPECT_EQ(StreamUntilUnplugged(Node("video0")), 5);
    EXPECT_EQ(m_emulator.VideoNodes(m_dev.string()),
              (std::vector<std::string>{Node("video2"), Node("video3")}));
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {}), std::nullopt);
    // Not before its time.
    m_emulator.Clock().Advance(kFramePeriod * 9);
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {}), std::nullopt);
    m_emulator.Clock().Advance(kFramePeriod);
    EXPECT_EQ(
        m_emulator.VideoNodes(m_dev.string()),
        (std::vector<std::string>{Node("video2"), Node("video3"), Node("video4"), Node("video5")}));
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {}), Node("video4"));
    EXPECT_EQ(IdentityOfNode(m_emulator, Node("video4"), {}), identity);
    // A node another slot records is never taken, nor another camera.
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {Node("video4")}), std::nullopt);
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), otherIdentity, {}), Node("video2"));

    // It streams from its first frame again, and after its next unplug comes back once more.
    EXPECT_EQ(StreamUntilUnplugged(Node("video4")), 5);
    m_emulator.Clock().Advance(kFramePeriod * 10);
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {}), Node("video6"));
    EXPECT_EQ(m_emulator.OpenFiles(), 0);
}

TEST_F(CameraIdentityTest, ACameraNamedByALinkIsWhereItsLinkPoints) {
    EmulatedUvcProfile unplugging;
    unplugging.unplugAfter = 3;
    auto camera = m_emulator.AddCamera(Entry("video0"), unplugging);
    m_emulator.AddMetadataNode(Entry("video1"), camera);
    Link("by-id", "usb-Vendor_Cam_SN1-video-index0", "video0");
    const CameraIdentity identity =
        IdentityOfNode(m_emulator, Node("video0"), (m_dev / "v4l").string());
    ASSERT_FALSE(identity.link.empty());

    EXPECT_EQ(StreamUntilUnplugged(Node("video0")), 3);
    fs::remove(identity.link);
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {}), std::nullopt);
    // Plugged back into another port: udev points the link at the new node, whose bus
    // information differs.
    auto back = m_emulator.AddCamera(Entry("video4"), {});
    m_emulator.AddMetadataNode(Entry("video5"), back);
    auto stranger = m_emulator.AddCamera(Entry("video6"), {});
    Link("by-id", "usb-Vendor_Cam_SN1-video-index0", "video4");
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {}), Node("video4"));
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {Node("video4")}), std::nullopt);
    // A link that points at a metadata node finds no camera.
    Link("by-id", "usb-Vendor_Cam_SN1-video-index0", "video5");
    EXPECT_EQ(FindCameraNode(m_emulator, m_dev.string(), identity, {}), std::nullopt);
}
