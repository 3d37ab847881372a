// The stream file as written: every packet in the file as soon as the encoder hands it out,
// synced to the disk every few seconds, and a file that cannot be written reported once.
#include "FrameWindow.h"
#include "FullFileSystem.h"
#include "SessionFixture.h"
#include "TestFrames.h"
#include "capture/pipeline/CameraManager.h"
#include "capture/pipeline/FileSyncer.h"
#include "capture/pipeline/StreamEncoder.h"
#include "capture/pipeline/StreamFileName.h"
#include "capture/pipeline/WallClock.h"
#include "settings/RecordingFolder.h"
#include "settings/TextEncoding.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Checks every 5 ms until `done` holds, for at most `timeout`; answers `done`.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int OpenDescriptors() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

class StreamFileTest : public SessionTest {
protected:
    std::string File(const std::string& name) const { return Folder() + "/" + name; }
};

} // namespace

TEST_F(StreamFileTest, EveryPacketIsInTheFileWhenTheEncoderReturns) {
    constexpr int kFrames = 40;
    const cv::Size size(320, 240);
    const std::string file = File("written.avi");
    CStreamEncoder encoder;
    ASSERT_TRUE(encoder.Init(AV_CODEC_ID_H264, size.width, size.height));
    ASSERT_TRUE(encoder.OpenFile(file));
    std::vector<int> decodable;
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_EQ(encoder.EncodeFrame(MovingFrame(i, size)), 0);
        // Read as a crash would leave it: whole packets only, nothing missing.
        const DecodedStream stream = DecodeH264File(file);
        EXPECT_EQ(stream.errors, 0) << i;
        decodable.push_back(static_cast<int>(stream.pictures.size()));
    }
    // The encoder holds back a fixed number of frames; each frame it has let out is there.
    const int delay = kFrames - decodable.back();
    ASSERT_GT(delay, 0);
    ASSERT_LT(delay, kFrames / 2);
    for (int i = 0; i < kFrames; ++i) {
        EXPECT_EQ(decodable[static_cast<std::size_t>(i)], std::max(0, i + 1 - delay)) << i;
    }
    ASSERT_EQ(encoder.Flush(), 0);
    encoder.Close();
    EXPECT_EQ(FinishedStream(file).size(), static_cast<std::size_t>(kFrames));
}

TEST_F(StreamFileTest, FileIsSyncedWhileWrittenAndOnceMoreWhenFinished) {
    // Holding the process's syncer keeps it (and its counts) across the encoder's file.
    const std::shared_ptr<CFileSyncer> syncer = CFileSyncer::Shared();
    const std::uint64_t before = syncer->Syncs();
    const int descriptors = OpenDescriptors();
    CStreamEncoder encoder;
    ASSERT_TRUE(encoder.Init(AV_CODEC_ID_H264, 160, 120));
    ASSERT_TRUE(encoder.OpenFile(File("synced.avi")));
    EXPECT_EQ(syncer->Files(), 1);
    EXPECT_EQ(OpenDescriptors(), descriptors + 2); // the encoder's and the syncer's duplicate
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(encoder.EncodeFrame(MovingFrame(i)), 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return syncer->Syncs() > before; },
                          CFileSyncer::kInterval + std::chrono::seconds(3)));
    ASSERT_EQ(encoder.Flush(), 0);
    const std::uint64_t beforeClose = syncer->Syncs();
    encoder.Close();
    // The syncer lets a finished file go only after a sync that began after it was finished.
    EXPECT_TRUE(WaitUntil([&] { return syncer->Files() == 0; }, std::chrono::seconds(3)));
    EXPECT_GT(syncer->Syncs(), beforeClose);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(FinishedStream(File("synced.avi")).size(), 5u);
}

TEST_F(StreamFileTest, AFileThatCannotBeWrittenIsReportedOnceAndEncodingGoesOn) {
    const CFullFileSystem full(File("full"));
    if (!full.Mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    const struct {
        const char* name;
        std::string path;
        bool opens;
        std::string logged;
    } cases[] = {
        {"disk full", File("full/通道0.avi"), true,
         "Could not write stream file " + File("full/通道0.avi") + ": No space left on device"},
        {"folder removed", File("removed/通道0.avi"), false,
         "Could not create stream file " + File("removed/通道0.avi") +
             ": No such file or directory"},
        {"no name", "", false,
         "Could not name a stream file: no folder to record into, or a folder name too long"},
    };
    for (const auto& c : cases) {
        int reports = 0;
        CStreamEncoder encoder;
        encoder.SetFileFailureReport([&reports] { ++reports; });
        ASSERT_TRUE(encoder.Init(AV_CODEC_ID_H264, 160, 120)) << c.name;
        EXPECT_EQ(encoder.OpenFile(c.path), c.opens) << c.name;
        for (int i = 0; i < 30; ++i) {
            ASSERT_EQ(encoder.EncodeFrame(MovingFrame(i)), 0) << c.name;
        }
        EXPECT_EQ(encoder.Flush(), 0) << c.name;
        EXPECT_FALSE(encoder.HasFailed()) << c.name;
        encoder.Close();
        EXPECT_EQ(reports, 1) << c.name;
        EXPECT_EQ(Occurrences(LoggedText(), c.logged), 1) << LoggedText();
    }
}

TEST_F(StreamFileTest, ALinkPlantedUnderTheNextNameIsNeitherFollowedNorOverwritten) {
    const std::tm time = LocalTime(1'780'000'000);
    const std::string name = StreamFileName(Folder(), 0, time);
    const std::string victim = File("victim.txt");
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, name);

    // The name is taken, so the next one is used; the link itself is never opened.
    const std::string unused = UnusedStreamFileName(Folder(), 0, time);
    EXPECT_EQ(unused, name.substr(0, name.size() - 4) + "_2.avi");
    CStreamEncoder encoder;
    ASSERT_TRUE(encoder.Init(AV_CODEC_ID_H264, 160, 120));
    EXPECT_FALSE(encoder.OpenFile(name));
    EXPECT_TRUE(encoder.OpenFile(unused));
    encoder.Close();
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");

    // A link that points nowhere is taken as a file all the same.
    fs::remove(victim);
    EXPECT_EQ(UnusedStreamFileName(Folder(), 0, time), name.substr(0, name.size() - 4) + "_3.avi");
    EXPECT_FALSE(fs::exists(victim));
}

TEST_F(StreamFileTest, TheOwnerHearsOncePerSessionWhichCameraCannotRecord) {
    CSteppingClock clock(2026, 5, 4, 8, 0, 0);
    CRecordingFolder recordingFolder("unused-setting.xml");
    // The folder cannot be made: a file stands where its parent should be.
    std::ofstream(File("blocked")) << "in the way";
    recordingFolder.SetVideoPath(FromUtf8(File("blocked/videos")));
    recordingFolder.SetRecording(WithoutReserve());
    CFrameWindow window;
    CCameraManager manager;
    manager.SetOwner(window.Handle(), &recordingFolder);
    manager.SetClock(clock.Clock());
    UseCameras("test:320x240;test:320x240");

    for (int session = 1; session <= 2; ++session) {
        manager.StartAll();
        EXPECT_TRUE(WaitUntil([&] { return window.FileFailures().size() >= 2u * session; },
                              std::chrono::seconds(10)));
        manager.StopAll();
        EXPECT_TRUE(WaitUntil([&] { return manager.IsDrained(); }, std::chrono::seconds(60)));
        auto failures = window.FileFailures();
        std::sort(failures.begin(), failures.end());
        std::vector<int> expected;
        for (int camera = 0; camera < 2; ++camera) {
            expected.insert(expected.end(), static_cast<std::size_t>(session), camera);
        }
        EXPECT_EQ(failures, expected);
    }
    EXPECT_GE(Occurrences(LoggedText(), "Could not create stream file " + File("blocked/videos")),
              4)
        << LoggedText();
}
