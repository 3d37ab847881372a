// The V4L2 camera against emulated UVC webcams in virtual time: every wait of the camera moves
// the emulated clock instead of sleeping, so frame timing is exact and the tests are instant.
#include "capture/devices/V4l2Camera.h"
#include "SessionFixture.h"
#include "capture/emulated/EmulatedPicture.h"
#include "capture/emulated/EmulatedV4l2.h"

#include <chrono>
#include <memory>
#include <optional>

namespace {

// One frame time at 30 frames a second: a second in nanoseconds divided by 30, truncated to
// 33333333 ns.
constexpr auto kFramePeriod = std::chrono::nanoseconds(std::chrono::seconds(1)) / 30;

class V4l2CameraTest : public SessionTest {
protected:
    // Every camera a test makes reaches its device through this emulator. Its clock moves when a
    // camera waits or when a test advances it, so the test decides when frames arrive.
    std::shared_ptr<CEmulatedV4l2> m_emulator =
        std::make_shared<CEmulatedV4l2>(CEmulatedClock::Kind::Virtual);

    std::shared_ptr<CEmulatedUvcCamera> AddCamera(const std::string& path,
                                                  EmulatedUvcProfile profile = {},
                                                  std::shared_ptr<CEmulatedUsbBus> bus = nullptr) {
        return m_emulator->AddCamera(path, profile, std::move(bus));
    }
    // The emulator serves as the camera's V4L2 interface, so the descriptors, mappings and
    // bandwidth it counts belong to the camera.
    std::unique_ptr<CV4l2Camera> Camera(const std::string& path) {
        return std::make_unique<CV4l2Camera>(path, m_emulator);
    }
    // The picture the emulated camera paints for frame `number` at the frame's size.
    static cv::Mat Painted(cv::Size size, std::uint32_t number) {
        cv::Mat picture(size, CV_8UC3);
        PaintEmulatedFrame(picture, number);
        return picture;
    }
};

} // namespace

TEST_F(V4l2CameraTest, OpensAt640x480AndGrabsUncompressedFramesTopRowFirst) {
    AddCamera("/dev/video0");
    auto camera = Camera("/dev/video0");
    ASSERT_TRUE(camera->Open(640, 480));
    EXPECT_EQ(camera->Width(), 640);
    EXPECT_EQ(camera->Height(), 480);
    EXPECT_FALSE(camera->IsCompressed());
    cv::Mat frame;
    for (std::uint32_t number = 0; number < 3; ++number) {
        ASSERT_TRUE(camera->Grab(frame));
        ASSERT_EQ(frame.size(), cv::Size(640, 480));
        // A NORM_INF of 0 means no byte differs. Uncompressed frames therefore come through
        // unconverted, top row first, numbered 0, 1 and 2 in order.
        EXPECT_EQ(cv::norm(frame, Painted({640, 480}, number), cv::NORM_INF), 0.0) << number;
    }
}

TEST_F(V4l2CameraTest, OpensAtTheNearestSizeTheDeviceOffers) {
    const struct {
        std::vector<cv::Size> offered;
        cv::Size requested;
        cv::Size opened;
    } cases[] = {
        {{{1280, 720}, {640, 480}, {320, 240}}, {640, 480}, {640, 480}},
        {{{1280, 720}, {320, 240}}, {640, 480}, {320, 240}},
        {{{1280, 720}, {320, 240}}, {1000, 700}, {1280, 720}},
        {{{160, 120}}, {640, 480}, {160, 120}},
        {{{640, 480}, {320, 240}}, {320, 240}, {320, 240}},
    };
    // When 640x480 is offered it is taken as asked; without it, 320x240 is chosen. A request of
    // 1000x700 opens at 1280x720, and a device offering only 160x120 opens there. The grab
    // confirms that frames come at the opened size.
    for (const auto& c : cases) {
        EmulatedUvcProfile profile;
        profile.sizes = c.offered;
        AddCamera("/dev/video0", profile);
        auto camera = Camera("/dev/video0");
        ASSERT_TRUE(camera->Open(c.requested.width, c.requested.height)) << c.requested;
        EXPECT_EQ(cv::Size(camera->Width(), camera->Height()), c.opened) << c.requested;
        cv::Mat frame;
        ASSERT_TRUE(camera->Grab(frame));
        EXPECT_EQ(frame.size(), c.opened);
    }
}

TEST_F(V4l2CameraTest, CopiesOnlyThePictureOfLinesWiderThanIt) {
    EmulatedUvcProfile profile;
    profile.sizes = {{320, 240}};
    profile.linePadding = 40; // the emulator leaves padding bytes at 0x5A
    AddCamera("/dev/video0", profile);
    auto camera = Camera("/dev/video0");
    ASSERT_TRUE(camera->Open(320, 240));
    cv::Mat frame;
    ASSERT_TRUE(camera->Grab(frame));
    ASSERT_TRUE(frame.isContinuous());
    // Each device line carries 40 padding bytes after the picture. A continuous frame equal to the
    // painted one shows that no padding was copied.
    EXPECT_EQ(cv::norm(frame, Painted({320, 240}, 0), cv::NORM_INF), 0.0);
}

TEST_F(V4l2CameraTest, RefusesBuffersTooSmallForTheReportedLineStride) {
    EmulatedUvcProfile profile;
    profile.oversizedLines = true;
    AddCamera("/dev/video0", profile);
    auto camera = Camera("/dev/video0");
    EXPECT_FALSE(camera->Open(640, 480));
    EXPECT_EQ(camera->Width(), 0);
    // The buffers hold 640 × 480 × 3 = 921600 bytes, but lines of 1984 bytes (64 more than 1920)
    // need 1984 × 480 = 952320. The refusal leaves no descriptor open and no buffer mapped.
    EXPECT_NE(LoggedText().find("Camera /dev/video0: buffers of 921600 bytes cannot hold 640x480 "
                                "frames of 1984-byte lines"),
              std::string::npos)
        << LoggedText();
    EXPECT_EQ(m_emulator->OpenFiles(), 0);
    EXPECT_EQ(m_emulator->Mappings(), 0);
}

TEST_F(V4l2CameraTest, RefusesFramesWiderOrHigherThan8192RightAfterTheFormat) {
    const struct {
        cv::Size offered;
        bool opens;
    } cases[] = {
        {{8192, 2}, true},
        {{2, 8192}, true},
        {{8193, 2}, false},
        {{2, 8193}, false},
    };
    // 8192 in either direction is the largest size that opens. 8193 is refused as soon as the
    // format comes back, before any buffer is requested.
    for (const auto& c : cases) {
        EmulatedUvcProfile profile;
        profile.sizes = {c.offered};
        AddCamera("/dev/video0", profile);
        auto camera = Camera("/dev/video0");
        EXPECT_EQ(camera->Open(c.offered.width, c.offered.height), c.opens) << c.offered;
        if (!c.opens) {
            const std::string logged =
                "Camera /dev/video0: offers " + std::to_string(c.offered.width) + "x" +
                std::to_string(c.offered.height) + " frames, larger than 8192x8192";
            EXPECT_NE(LoggedText().find(logged), std::string::npos) << LoggedText();
            // Refused before any buffer was asked for.
            EXPECT_EQ(m_emulator->Mappings(), 0);
            EXPECT_EQ(m_emulator->OpenFiles(), 0);
        }
    }
}

TEST_F(V4l2CameraTest, HandsOutTheNewestQueuedFrameAndRequeuesTheOthers) {
    auto device = AddCamera("/dev/video0");
    auto camera = Camera("/dev/video0");
    ASSERT_TRUE(camera->Open(640, 480));
    cv::Mat frame;
    ASSERT_TRUE(camera->Grab(frame));
    EXPECT_EQ(ReadEmulatedFrameNumber(frame), 0u);
    // After the first grab, all four buffers are queued again for the next frames.
    EXPECT_EQ(device->QueuedBuffers(), 4);

    // Five frame times pass: frames 1 to 4 fill the four buffers, frame 5 finds none and is
    // lost.
    m_emulator->Clock().Advance(5 * kFramePeriod);
    EXPECT_EQ(device->QueuedBuffers(), 0);
    ASSERT_TRUE(camera->Grab(frame));
    // Frame 4 is the newest of frames 1 to 4, so it is handed out and the other three buffers are
    // queued again. The six frames produced are 0 to 5, the lost one included.
    EXPECT_EQ(ReadEmulatedFrameNumber(frame), 4u);
    EXPECT_EQ(device->QueuedBuffers(), 4);
    EXPECT_EQ(device->FramesProduced(), 6u);

    // The next grab waits for the next frame, 6.
    ASSERT_TRUE(camera->Grab(frame));
    EXPECT_EQ(ReadEmulatedFrameNumber(frame), 6u);
    EXPECT_EQ(device->QueuedBuffers(), 4);
}

namespace {

// A driver in front of an emulated webcam that, once a frame was dequeued, answers every further
// VIDIOC_DQBUF with that frame again (a thousand times in a row at most, so a camera that keeps
// asking ends all the same).
class CEndlessFrames : public IV4l2Api {
public:
    explicit CEndlessFrames(std::shared_ptr<IV4l2Api> device) : m_device(std::move(device)) {}

    std::vector<std::string> VideoNodes(const std::string& folder) override {
        return m_device->VideoNodes(folder);
    }
    int Open(const std::string& path, int flags) override { return m_device->Open(path, flags); }
    int Close(int fd) override { return m_device->Close(fd); }
    // Every request but VIDIOC_DQBUF passes through. The first dequeue goes to the device and its
    // buffer is kept. Calls 2 to 1000 replay that buffer, and call 1001 reaches the device again.
    int Ioctl(int fd, unsigned long request, void* argument) override {
        if (request != VIDIOC_DQBUF) {
            return m_device->Ioctl(fd, request, argument);
        }
        ++dequeued;
        if (m_filled && dequeued <= 1000) {
            *static_cast<v4l2_buffer*>(argument) = *m_filled;
            return 0;
        }
        const int result = m_device->Ioctl(fd, request, argument);
        if (result == 0) {
            m_filled = *static_cast<const v4l2_buffer*>(argument);
        }
        return result;
    }
    void* Map(int fd, std::size_t length, std::int64_t offset) override {
        return m_device->Map(fd, length, offset);
    }
    int Unmap(void* start, std::size_t length) override { return m_device->Unmap(start, length); }
    int WaitForFrame(int fd, std::chrono::milliseconds timeout) override {
        return m_device->WaitForFrame(fd, timeout);
    }

    // Counts every VIDIOC_DQBUF request received, replays included; the test reads it after a
    // grab.
    int dequeued = 0;

private:
    std::shared_ptr<IV4l2Api> m_device;
    std::optional<v4l2_buffer> m_filled;
};

} // namespace

TEST_F(V4l2CameraTest, AsksForNoMoreWaitingFramesThanItHasBuffers) {
    AddCamera("/dev/video0");
    auto driver = std::make_shared<CEndlessFrames>(m_emulator);
    CV4l2Camera camera("/dev/video0", driver);
    ASSERT_TRUE(camera.Open(640, 480));
    cv::Mat frame;
    // A camera that kept dequeuing while frames seemed to wait would reach a thousand requests
    // here.
    EXPECT_TRUE(camera.Grab(frame));
    // The newest frame, then at most three more behind it (four buffers).
    EXPECT_LE(driver->dequeued, 4);
}

TEST_F(V4l2CameraTest, SkipsADamagedFrame) {
    const struct {
        const char* name;
        void (*damage)(EmulatedUvcProfile&);
        const char* logged;
    } cases[] = {
        {"flagged", [](EmulatedUvcProfile& s) { s.errorFrame = 1; }, "(flagged as an error)"},
        {"too large", [](EmulatedUvcProfile& s) { s.oversizedFrame = 1; },
         "(more bytes than its buffer holds)"},
    };
    for (const auto& c : cases) {
        EmulatedUvcProfile profile;
        c.damage(profile);
        const std::string path = std::string("/dev/") + c.name;
        AddCamera(path, profile);
        auto camera = Camera(path);
        ASSERT_TRUE(camera->Open(640, 480)) << c.name;
        cv::Mat frame;
        ASSERT_TRUE(camera->Grab(frame)) << c.name;
        // Frame 1 is the damaged one. The first grab gives frame 0, and the second skips 1 and
        // gives frame 2, painted correctly. The log names frame 1 with its cause.
        EXPECT_EQ(ReadEmulatedFrameNumber(frame), 0u) << c.name;
        ASSERT_TRUE(camera->Grab(frame)) << c.name;
        EXPECT_EQ(ReadEmulatedFrameNumber(frame), 2u) << c.name;
        EXPECT_EQ(cv::norm(frame, Painted({640, 480}, 2), cv::NORM_INF), 0.0) << c.name;
        EXPECT_NE(LoggedText().find("Camera " + path + ": damaged frame 1 skipped " + c.logged),
                  std::string::npos)
            << LoggedText();
    }
}

TEST_F(V4l2CameraTest, ABurstOfDamagedFramesIsSkippedAndOnlyTwoSecondsOfThemEndTheStream) {
    const struct {
        int damaged;
        bool survives;
    } cases[] = {
        {20, true}, // two thirds of a second at 30 frames per second
        {55, true},
        {70, false}, // more than two seconds
    };
    // Frames from 1 onward are damaged, as many as the case says. Runs of 20 or 55 are skipped,
    // and the grab gives frame damaged + 1 (21 or 56). A run of 70, over the two seconds the test
    // name allows at 30 frames a second, ends the stream.
    for (const auto& c : cases) {
        EmulatedUvcProfile profile;
        profile.errorFrame = 1;
        profile.errorFrames = c.damaged;
        const std::string path = "/dev/burst" + std::to_string(c.damaged);
        AddCamera(path, profile);
        auto camera = Camera(path);
        ASSERT_TRUE(camera->Open(640, 480));
        cv::Mat frame;
        ASSERT_TRUE(camera->Grab(frame));
        EXPECT_EQ(camera->Grab(frame), c.survives) << c.damaged;
        if (c.survives) {
            EXPECT_EQ(ReadEmulatedFrameNumber(frame), std::uint32_t(c.damaged + 1)) << c.damaged;
        } else {
            EXPECT_NE(LoggedText().find("Camera " + path + ": stopped: only damaged frames"),
                      std::string::npos)
                << LoggedText();
        }
    }
}

TEST_F(V4l2CameraTest, EndsWhenTheDeviceIsUnpluggedOrFallsSilent) {
    const struct {
        const char* path;
        void (*fault)(EmulatedUvcProfile&);
        const char* logged;
        bool reopens;
    } cases[] = {
        {"/dev/unplugged", [](EmulatedUvcProfile& s) { s.unplugAfter = 3; },
         "Camera /dev/unplugged: stopped: No such device", false},
        {"/dev/silent", [](EmulatedUvcProfile& s) { s.stallAfter = 3; },
         "Camera /dev/silent: stopped: no frame for two seconds", true},
    };
    for (const auto& c : cases) {
        EmulatedUvcProfile profile;
        c.fault(profile);
        AddCamera(c.path, profile);
        auto camera = Camera(c.path);
        ASSERT_TRUE(camera->Open(640, 480)) << c.path;
        cv::Mat frame;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(camera->Grab(frame)) << c.path << " " << i;
        }
        // Three grabs succeed before the fault. The fourth fails and so does the fifth, so a
        // stopped camera stays stopped.
        EXPECT_FALSE(camera->Grab(frame)) << c.path;
        EXPECT_FALSE(camera->Grab(frame)) << c.path;
        EXPECT_NE(LoggedText().find(c.logged), std::string::npos) << LoggedText();
        // The old camera goes first, so its descriptor and mappings are released before the path
        // is opened anew.
        camera.reset();
        // An unplugged camera's node is gone; a silent one streams again when opened anew.
        EXPECT_EQ(Camera(c.path)->Open(640, 480), c.reopens) << c.path;
        EXPECT_EQ(m_emulator->OpenFiles(), 0) << c.path;
        EXPECT_EQ(m_emulator->Mappings(), 0) << c.path;
    }
    EXPECT_NE(LoggedText().find("Camera /dev/unplugged: cannot open the device: No such file or "
                                "directory"),
              std::string::npos);
}

TEST_F(V4l2CameraTest, StreamsMjpegWhenTheBusHasNoRoomForUncompressedVideo) {
    auto bus = std::make_shared<CEmulatedUsbBus>();
    AddCamera("/dev/video0", {}, bus);
    AddCamera("/dev/video2", {}, bus);
    auto first = Camera("/dev/video0");
    ASSERT_TRUE(first->Open(640, 480));
    EXPECT_FALSE(first->IsCompressed());
    // A 640x480 uncompressed stream reserves 3072 on the bus. The second camera falls back to
    // MJPEG at the same size, which reserves 1024.
    EXPECT_EQ(bus->Reserved(), 3072);

    auto second = Camera("/dev/video2");
    ASSERT_TRUE(second->Open(640, 480));
    EXPECT_TRUE(second->IsCompressed());
    EXPECT_EQ(second->Width(), 640);
    EXPECT_EQ(second->Height(), 480);
    EXPECT_EQ(bus->Reserved(), 3072 + 1024);
    EXPECT_NE(LoggedText().find("Camera /dev/video2: not enough USB bandwidth to stream 640x480 "
                                "uncompressed, trying MJPEG"),
              std::string::npos)
        << LoggedText();

    cv::Mat frame;
    for (std::uint32_t number = 0; number < 3; ++number) {
        ASSERT_TRUE(second->Grab(frame));
        ASSERT_EQ(frame.size(), cv::Size(640, 480));
        // CV_8UC3 shows that MJPEG frames are decoded to the same three-channel pictures an
        // uncompressed camera gives.
        ASSERT_EQ(frame.type(), CV_8UC3);
        EXPECT_EQ(ReadEmulatedFrameNumber(frame), number);
        // Decoded JPEG: close to the picture, colours included.
        EXPECT_GT(cv::PSNR(frame, Painted({640, 480}, number)), 30.0) << number;
    }
    second.reset();
    first.reset();
    // Destroying both cameras gives back every reservation on the bus.
    EXPECT_EQ(bus->Reserved(), 0);
}

TEST_F(V4l2CameraTest, GivesUpWithAReasonWhenNotEvenMjpegFits) {
    auto bus = std::make_shared<CEmulatedUsbBus>();
    std::vector<std::unique_ptr<CV4l2Camera>> cameras;
    // One uncompressed and two MJPEG streams take 5120 of the 6000 bytes a microframe.
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/dev/video" + std::to_string(2 * i);
        AddCamera(path, {}, bus);
        cameras.push_back(Camera(path));
        ASSERT_TRUE(cameras.back()->Open(640, 480)) << i;
        EXPECT_EQ(cameras.back()->IsCompressed(), i > 0) << i;
    }
    AddCamera("/dev/video6", {}, bus);
    auto last = Camera("/dev/video6");
    // With 5120 reserved, 880 of the 6000 remain, and neither size the fourth camera asks for
    // fits, compressed or not.
    EXPECT_FALSE(last->Open(640, 480));
    EXPECT_FALSE(last->Open(320, 240));
    EXPECT_NE(LoggedText().find("Camera /dev/video6: not enough USB bandwidth to stream 640x480, "
                                "not even as MJPEG"),
              std::string::npos)
        << LoggedText();
    EXPECT_NE(LoggedText().find("Camera /dev/video6: not enough USB bandwidth to stream 320x240, "
                                "not even as MJPEG"),
              std::string::npos);
    // Failed opens reserve nothing; the total is still that of the three open cameras.
    EXPECT_EQ(bus->Reserved(), 5120);
    // Once another camera lets its bandwidth go, this one fits.
    cameras.front().reset();
    // Freeing the first camera's 3072 leaves 3952, enough for 640x480 uncompressed.
    EXPECT_TRUE(last->Open(640, 480));
    EXPECT_FALSE(last->IsCompressed());
}

TEST_F(V4l2CameraTest, WithoutMjpegFallsBackToTheSmallerSizeThatFits) {
    // Older webcams send only uncompressed video: a second one on the bus fits at 320 x 240.
    auto bus = std::make_shared<CEmulatedUsbBus>();
    EmulatedUvcProfile profile;
    profile.offersMjpeg = false;
    AddCamera("/dev/video0", profile, bus);
    AddCamera("/dev/video2", profile, bus);
    auto first = Camera("/dev/video0");
    ASSERT_TRUE(first->Open(640, 480));
    auto second = Camera("/dev/video2");
    // The first camera holds 3072 of the bus. With no MJPEG to fall back on, the second fails at
    // 640x480, then opens uncompressed at the smaller size.
    EXPECT_FALSE(second->Open(640, 480));
    EXPECT_NE(LoggedText().find("Camera /dev/video2: offers no MJPEG frames"), std::string::npos)
        << LoggedText();
    ASSERT_TRUE(second->Open(320, 240));
    EXPECT_FALSE(second->IsCompressed());
    cv::Mat frame;
    ASSERT_TRUE(second->Grab(frame));
    EXPECT_EQ(frame.size(), cv::Size(320, 240));
}

TEST_F(V4l2CameraTest, ClosingReleasesDescriptorsMappingsAndBandwidth) {
    auto bus = std::make_shared<CEmulatedUsbBus>();
    auto device = AddCamera("/dev/video0", {}, bus);
    auto camera = Camera("/dev/video0");
    ASSERT_TRUE(camera->Open(640, 480));
    // An open camera holds one descriptor and four mapped buffers, and leaves the device
    // streaming.
    EXPECT_EQ(m_emulator->OpenFiles(), 1);
    EXPECT_EQ(m_emulator->Mappings(), 4);
    EXPECT_TRUE(device->IsStreaming());
    // Opening again starts over on the same device.
    ASSERT_TRUE(camera->Open(320, 240));
    // The second Open replaced the first: there is still one descriptor, and the bus holds only
    // the 320x240 reservation of 1024.
    EXPECT_EQ(m_emulator->OpenFiles(), 1);
    EXPECT_EQ(bus->Reserved(), 1024);
    // Destroying the camera stops the stream and gives back its descriptor, mappings and
    // bandwidth.
    camera.reset();
    EXPECT_EQ(m_emulator->OpenFiles(), 0);
    EXPECT_EQ(m_emulator->Mappings(), 0);
    EXPECT_FALSE(device->IsStreaming());
    EXPECT_EQ(bus->Reserved(), 0);
}

TEST_F(V4l2CameraTest, FailsToOpenANodeThatIsNoCamera) {
    auto device = AddCamera("/dev/video0");
    m_emulator->AddMetadataNode("/dev/video1", device);
    // The metadata node opens but refuses the format with EINVAL. /dev/video9 does not exist, so
    // it fails at open, and neither attempt leaves a descriptor behind.
    EXPECT_FALSE(Camera("/dev/video1")->Open(640, 480));
    EXPECT_FALSE(Camera("/dev/video9")->Open(640, 480));
    EXPECT_NE(LoggedText().find("Camera /dev/video1: cannot set the format: Invalid argument"),
              std::string::npos)
        << LoggedText();
    EXPECT_EQ(m_emulator->OpenFiles(), 0);
}
