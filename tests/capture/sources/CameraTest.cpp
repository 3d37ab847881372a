/*
 * Tests how the camera list text is parsed into CameraSource entries, how CCameraDS opens and
 * grabs from listed cameras, and how an emulated webcam is found again after it unplugs and
 * returns. CameraList sets the process-wide list override for as long as it lives and clears it
 * when destroyed, so each test sees only its own list. TestSource and EmulatedSource build
 * expected sources field by field, so they can be compared whole with what ParseCameraList
 * returns.
 */
#include "capture/sources/CameraDS.h"
#include "capture/sources/CameraDeviceFactory.h"
#include "capture/sources/CameraSource.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Sets the process's camera list for one test.
class CameraList {
public:
    explicit CameraList(const std::string& list) { SetCameraListOverride(list); }
    // Passing nullopt clears the override, so a later test does not inherit this list.
    ~CameraList() { SetCameraListOverride(std::nullopt); }
};

// The defaults match a bare "test" entry: 640 x 480, not limited to that size, opens, and -1 for
// no frame limit.
CameraSource TestSource(int width = 640, int height = 480, bool only = false, bool fails = false,
                        int limit = -1) {
    CameraSource source;
    source.width = width;
    source.height = height;
    source.onlyThisSize = only;
    source.failsToOpen = fails;
    source.frameLimit = limit;
    return source;
}

// The device path is the whole entry text, as the cases show, and -1 marks each option the entry
// leaves unset.
CameraSource EmulatedSource(const std::string& entry, int bus = -1, int unplugAfter = -1,
                            int stallAfter = -1, int replugAfter = -1) {
    CameraSource source;
    source.devicePath = entry;
    source.emulated = EmulatedUvcProfile{};
    source.emulated->unplugAfter = unplugAfter;
    source.emulated->stallAfter = stallAfter;
    source.emulated->replugAfter = replugAfter;
    source.usbBus = bus;
    return source;
}

} // namespace

// Each case must yield exactly these sources and no errors. Surrounding spaces and empty entries
// between semicolons are dropped, and an empty list gives no sources.
TEST(CameraList, ParsesEveryKindOfSource) {
    CameraSource device;
    device.devicePath = "/dev/video2";
    const struct {
        const char* list;
        std::vector<CameraSource> sources;
    } cases[] = {
        {"test", {TestSource()}},
        {"test:320x240", {TestSource(320, 240, true)}},
        {"test:fail", {TestSource(640, 480, false, true)}},
        {"test:frames=40", {TestSource(640, 480, false, false, 40)}},
        {"test:320x240,frames=100", {TestSource(320, 240, true, false, 100)}},
        {"/dev/video2", {device}},
        {"emulated", {EmulatedSource("emulated")}},
        {"emulated:bus=1", {EmulatedSource("emulated:bus=1", 1)}},
        {"emulated:bus=1,unplug=90", {EmulatedSource("emulated:bus=1,unplug=90", 1, 90)}},
        {"emulated:stall=5", {EmulatedSource("emulated:stall=5", -1, -1, 5)}},
        {"emulated:unplug=60,replug=45",
         {EmulatedSource("emulated:unplug=60,replug=45", -1, 60, -1, 45)}},
        {"emulated:absent=30", {[] {
             CameraSource source = EmulatedSource("emulated:absent=30");
             // absentFor has no parameter of its own in EmulatedSource, so it is set on the source
             // afterwards.
             source.emulated->absentFor = 30;
             return source;
         }()}},
        {"emulated;test", {EmulatedSource("emulated"), TestSource()}},
        {" test ;; test:fail ;", {TestSource(), TestSource(640, 480, false, true)}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const CameraListParse parse = ParseCameraList(c.list);
        EXPECT_EQ(parse.sources, c.sources) << c.list;
        EXPECT_TRUE(parse.errors.empty()) << c.list;
    }
}

TEST(CameraList, UnknownEntriesKeepTheirPlaceAsCamerasThatCannotOpen) {
    for (const char* bad :
         {"camera", "test:abc", "test:0x240", "test:321x240", "test:frames=-1", "test:frames=x",
          "test:frames=", "test:320x240,loud", "testing", "emulated:", "emulatedx",
          "emulated:bus=x", "emulated:unplug=-1", "emulated:stall=-1", "emulated:replug=-1",
          "emulated:replug=", "emulated:loud", "emulated:320x240"}) {
        // Placing the bad entry between two good ones checks that it keeps its place as a source
        // and does not affect the entry after it.
        const CameraListParse parse = ParseCameraList(std::string("test;") + bad + ";test");
        ASSERT_EQ(parse.sources.size(), 3u) << bad;
        EXPECT_TRUE(parse.sources[1].failsToOpen) << bad;
        EXPECT_FALSE(parse.sources[2].failsToOpen) << bad;
        // Each bad entry gives exactly one error.
        EXPECT_EQ(parse.errors.size(), 1u) << bad;
    }
}

TEST(CameraDS, CountsTheListedCameras) {
    CameraList list("test;test:fail;test:320x240");
    // The entry that fails to open is counted too.
    EXPECT_EQ(CCameraDS::CountDevices(), 3);
}

TEST(CameraDS, OpensAtTheRequestedSizeOrReportsTheSizeDelivered) {
    CameraList list("test;test:320x240;test:fail");
    const struct {
        int index;
        int width;
        int height;
        bool opens;
        int deliveredWidth;
        int deliveredHeight;
    } cases[] = {
        {0, 640, 480, true, 640, 480},
        {0, 320, 240, true, 640, 480}, // a single-size camera opens at its own size
        {1, 640, 480, false, 0, 0},    // refuses every size but its own
        {1, 320, 240, true, 320, 240},
        {2, 640, 480, false, 0, 0},
        {3, 640, 480, false, 0, 0}, // no such camera
        {-1, 640, 480, false, 0, 0},
    };
    // A fresh camera for each case, so a failed open is seen to report 0 x 0.
    for (const auto& c : cases) {
        CCameraDS camera;
        EXPECT_EQ(camera.Open(c.index, c.width, c.height), c.opens) << c.index << " " << c.width;
        EXPECT_EQ(camera.FrameWidth(), c.deliveredWidth);
        EXPECT_EQ(camera.FrameHeight(), c.deliveredHeight);
    }
}

TEST(CameraDS, EachGrabWritesAFreshMovingPictureIntoTheCallersImage) {
    CameraList list("test:160x120");
    CCameraDS camera;
    ASSERT_TRUE(camera.Open(0, 160, 120));
    cv::Mat frame;
    ASSERT_TRUE(camera.GrabFrame(frame));
    ASSERT_EQ(frame.size(), cv::Size(160, 120));
    ASSERT_EQ(frame.type(), CV_8UC3);
    const cv::Mat before = frame.clone();
    // Kept to compare the buffer the next grab writes into.
    const uchar* buffer = frame.data;
    ASSERT_TRUE(camera.GrabFrame(frame));
    // The same buffer: a grab into an image of the camera's size allocates nothing.
    EXPECT_EQ(frame.data, buffer);
    // A nonzero L1 distance means the second picture differs from the first.
    EXPECT_GT(cv::norm(before, frame, cv::NORM_L1), 0.0);
    // Top row first: the plain grey band of the picture is at the top.
    EXPECT_EQ(frame.at<cv::Vec3b>(0, 80), cv::Vec3b(128, 128, 128));
    EXPECT_NE(frame.at<cv::Vec3b>(119, 80), cv::Vec3b(128, 128, 128));
    // An image of another size is made to fit.
    cv::Mat small(10, 10, CV_8UC3);
    ASSERT_TRUE(camera.GrabFrame(small));
    EXPECT_EQ(small.size(), cv::Size(160, 120));
    camera.Close();
    // After Close, grabs fail and the width reads 0.
    EXPECT_FALSE(camera.GrabFrame(frame));
    EXPECT_EQ(camera.FrameWidth(), 0);
}

TEST(CameraDS, TestCameraStopsAfterItsFrameLimitAsIfUnplugged) {
    CameraList list("test:160x120,frames=3");
    CCameraDS camera;
    ASSERT_TRUE(camera.Open(0, 160, 120));
    cv::Mat frame;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(camera.GrabFrame(frame)) << i;
    }
    // The fourth grab fails because the limit of 3 has been reached.
    EXPECT_FALSE(camera.GrabFrame(frame));
    // A new session opens it afresh.
    ASSERT_TRUE(camera.Open(0, 160, 120));
    // Reopening resets the frame count, so grabbing works again.
    EXPECT_TRUE(camera.GrabFrame(frame));
}

TEST(CameraDS, CameraThatGoesAwayAfterCountingFailsWithoutShiftingTheOthers) {
    const fs::path gone = fs::temp_directory_path() / "vistrel-unplugged-video-device";
    setenv("VISTREL_CAMERAS", (gone.string() + ";test:320x240").c_str(), 1);
    // The count is taken while both entries are listed.
    ASSERT_EQ(CCameraDS::CountDevices(), 2);
    // The first camera leaves the list after counting; the second keeps its position.
    setenv("VISTREL_CAMERAS", "test:320x240", 1);
    CCameraDS camera;
    // Index 0 now names nothing, yet index 1 still opens the 320 x 240 camera at the position it
    // was counted in.
    EXPECT_FALSE(camera.Open(0, 320, 240));
    EXPECT_TRUE(camera.Open(1, 320, 240));
    EXPECT_EQ(camera.FrameWidth(), 320);
    unsetenv("VISTREL_CAMERAS");
    SetCameraListOverride(std::nullopt); // forgets the count
}

TEST(CameraList, EmulatedWebcamsAreFoundAgainAtTheNodeTheyComeBackAt) {
    // Unplugged after three frames, back six frames' time later, at the next free nodes.
    CameraList list("emulated:unplug=3,replug=6;test;emulated");
    const std::vector<CameraSource> sources = CountCameraSources();
    ASSERT_EQ(sources.size(), 3u);
    // The first webcam's capture and metadata nodes are video0 and video1, so the other webcam's
    // capture node is video2; the test entry takes no node.
    EXPECT_EQ(sources[0].devicePath, "emulated/video0");
    EXPECT_EQ(sources[2].devicePath, "emulated/video2");
    EXPECT_TRUE(sources[0].identity.IsKnown());
    EXPECT_NE(sources[0].identity, sources[2].identity);
    EXPECT_EQ(sources[0].devices, sources[2].devices); // one set of nodes for the list
    // A test camera is always where it was; a node another slot records is not taken.
    EXPECT_EQ(FindCameraSource(sources[1], {}), sources[1]);
    // A source whose own node is in the set of recorded nodes is not found, while excluding some
    // other node leaves it found.
    EXPECT_EQ(FindCameraSource(sources[2], {"emulated/video2"}), std::nullopt);
    EXPECT_EQ(FindCameraSource(sources[2], {"emulated/video0"}), sources[2]);

    CCameraDS camera;
    ASSERT_TRUE(camera.Open(0, 640, 480));
    cv::Mat frame;
    int frames = 0;
    // The cap of 100 ends the loop if the camera never unplugs; it stops after its 3 frames.
    while (frames < 100 && camera.GrabFrame(frame)) {
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    camera.Close();
    std::optional<CameraSource> back;
    // Waits in real time for the webcam to come back, up to kWaitLimit.
    ASSERT_TRUE(WaitUntil([&] { return (back = FindCameraSource(sources[0], {})).has_value(); },
                          kWaitLimit));
    // The node it returns at differs from video0, yet its identity is unchanged.
    EXPECT_EQ(back->devicePath, "emulated/video4");
    EXPECT_EQ(back->identity, sources[0].identity);
    // The found source opens and grabs, so the new node is usable.
    const auto device = MakeCameraDevice(*back);
    ASSERT_TRUE(device->Open(640, 480));
    EXPECT_TRUE(device->Grab(frame));
}
