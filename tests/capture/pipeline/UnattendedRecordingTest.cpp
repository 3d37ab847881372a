// A capture slot left to record on its own: emulated webcams that go and come back, files cut
// by the clock, a small real file system that fills up, a write that fails. The emulated
// webcams run in real time; the wall clock is a test clock.
#include "capture/pipeline/VideoThread.h"

#include "FrameWindow.h"
#include "ScratchFileSystem.h"
#include "SessionFixture.h"
#include "capture/emulated/EmulatedPicture.h"
#include "capture/pipeline/Dispatch.h"
#include "capture/pipeline/RecordingSession.h"
#include "tests/support/WaitUntil.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;
constexpr auto kLongWait = std::chrono::seconds(30);

class UnattendedRecordingTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        m_dispatch.SetTargetWindow(m_window.Handle());
        m_dispatch.Start();
        // Every file is named after the same second unless a test moves the clock.
        m_clock.Freeze();
        m_slot.SetClock(m_clock.Clock());
    }
    void TearDown() override {
        Stop();
        SessionTest::TearDown();
    }

    void Start(const std::string& folder, const RecordingSettings& settings = WithoutReserve()) {
        m_folderInUse = folder;
        m_slot.SetSession(
            &m_dispatch, 0, 1,
            std::make_shared<CRecordingSession>(folder, settings, [this](int, CameraStatus status) {
                std::lock_guard lock(m_lock);
                m_statuses.push_back(status);
            }));
        ASSERT_TRUE(m_slot.Start());
    }
    void Stop() {
        m_slot.ClearStarted();
        m_dispatch.WakeWaiters();
        m_slot.Join();
        EXPECT_TRUE(WaitUntil([this] { return m_dispatch.IsIdle(); }, kEncodingWaitLimit));
    }

    std::vector<CameraStatus> Statuses() const {
        std::lock_guard lock(m_lock);
        return m_statuses;
    }
    testing::AssertionResult WaitForStatus(CameraStatus status) {
        return WaitUntil(
            [&] {
                const auto statuses = Statuses();
                return !statuses.empty() && statuses.back() == status;
            },
            kLongWait);
    }
    // Waits until the slot has `count` files in the folder of this start, and the last has
    // `frames` frames.
    testing::AssertionResult WaitForFiles(std::size_t count, std::int64_t frames = 5) {
        return WaitUntil(
            [&] {
                const auto files = m_slot.Files();
                return files.size() >= count && files[0].path.starts_with(m_folderInUse + "/") &&
                       files[count - 1].frames >= frames;
            },
            kLongWait);
    }
    // The frame numbers the pictures of a finished file show.
    static std::vector<std::uint32_t> FrameNumbers(const std::string& path) {
        std::vector<std::uint32_t> numbers;
        for (const DecodedPicture& picture : FinishedStream(path)) {
            numbers.push_back(ReadEmulatedFrameNumber(picture.y));
        }
        return numbers;
    }
    static bool Increasing(const std::vector<std::uint32_t>& numbers) {
        return std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<>()) ==
               numbers.end();
    }

    CSteppingClock m_clock{2026, 3, 1, 9, 30, 0};
    std::string m_folderInUse;
    CFrameWindow m_window;
    CDispatch m_dispatch;
    CVideoThread m_slot;
    mutable std::mutex m_lock;
    std::vector<CameraStatus> m_statuses; // guarded by m_lock
};

} // namespace

TEST_F(UnattendedRecordingTest, AWebcamUnpluggedAndPluggedBackAtAnotherNodeRecordsIntoASecondFile) {
    // Gone after 20 frames, back a third of a second later as emulated/video2.
    UseCameras("emulated:unplug=20,replug=10");
    Start(Folder());
    ASSERT_TRUE(WaitForFiles(2));
    Stop();

    const auto files = m_slot.Files();
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files[0].path, Folder() + "/通道0_20260301-093000.avi");
    EXPECT_EQ(files[1].path, Folder() + "/通道0_20260301-093000_2.avi");
    for (const auto& file : files) {
        const auto numbers = FrameNumbers(file.path);
        EXPECT_EQ(static_cast<std::int64_t>(numbers.size()), file.frames) << file.path;
        // Each plugging streams from frame 0 again; the probe frame is not recorded.
        EXPECT_TRUE(Increasing(numbers)) << file.path;
        EXPECT_LT(numbers.back(), 20u) << file.path;
    }
    // Each plugging sent its probe frame and every frame recorded, by the camera's own count.
    EXPECT_GE(m_slot.FramesSent(), files[0].frames + files[1].frames + 2);
    const auto statuses = Statuses();
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], CameraStatus::Gone);
    EXPECT_EQ(statuses[1], CameraStatus::Recording);
    EXPECT_NE(LoggedText().find("found again at emulated/video2"), std::string::npos)
        << LoggedText();
}

TEST_F(UnattendedRecordingTest, ACameraThatCannotBeOpenedAtTheStartIsPickedUpWhenItAppears) {
    UseCameras("emulated:absent=20");
    Start(Folder());
    ASSERT_TRUE(WaitForFiles(1));
    Stop();
    const auto statuses = Statuses();
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], CameraStatus::Gone);
    EXPECT_EQ(statuses[1], CameraStatus::Recording);
    const auto files = m_slot.Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(FrameNumbers(files[0].path).size(), static_cast<std::size_t>(files[0].frames));
}

TEST_F(UnattendedRecordingTest, FilesAreCutAtEachMultipleOfTheirLengthWithNoFrameLostOrRepeated) {
    const struct {
        int hour, minute, second;
        int segmentSeconds;
        const char* firstFile;
        const char* secondFile;
        std::int64_t framesInFirst;
    } cases[] = {
        // The clock moves a second per frame.
        {10, 59, 52, 3600, "通道0_20260301-105952.avi", "通道0_20260301-110000.avi", 8},
        {10, 0, 5, 10, "通道0_20260301-100005.avi", "通道0_20260301-100010.avi", 5},
        {23, 59, 57, 86400, "通道0_20260301-235957.avi", "通道0_20260302-000000.avi", 3},
    };
    UseCameras("emulated");
    for (const auto& c : cases) {
        const std::string folder = Folder() + "/" + std::to_string(c.segmentSeconds);
        CSteppingClock clock(2026, 3, 1, c.hour, c.minute, c.second);
        m_slot.SetClock(clock.Clock());
        RecordingSettings settings = WithoutReserve();
        settings.segmentSeconds = c.segmentSeconds;
        Start(folder, settings);
        ASSERT_TRUE(WaitForFiles(2));
        Stop();

        const auto files = m_slot.Files();
        ASSERT_GE(files.size(), 2u);
        EXPECT_EQ(files[0].path, folder + "/" + c.firstFile);
        EXPECT_EQ(files[1].path, folder + "/" + c.secondFile);
        // Each file decodes on its own from its first byte and ends in the end code; the frames
        // go on from one file into the next.
        const auto first = FrameNumbers(files[0].path);
        const auto second = FrameNumbers(files[1].path);
        EXPECT_EQ(static_cast<std::int64_t>(first.size()), c.framesInFirst) << c.firstFile;
        EXPECT_EQ(static_cast<std::int64_t>(second.size()), files[1].frames) << c.secondFile;
        std::vector<std::uint32_t> all = first;
        all.insert(all.end(), second.begin(), second.end());
        EXPECT_TRUE(Increasing(all)) << c.firstFile;
        EXPECT_EQ(m_slot.FramesRecorded(), files[0].frames + files[1].frames);
    }
}

TEST_F(UnattendedRecordingTest, AFolderRemovedWhileRecordingIsMadeAgainForANewFile) {
    UseCameras("emulated");
    const std::string folder = Folder() + "/录像";
    Start(folder);
    ASSERT_TRUE(WaitForFiles(1));
    // Writes into the removed folder's file still succeed, and go nowhere.
    fs::remove_all(folder);
    ASSERT_TRUE(WaitForStatus(CameraStatus::FileFailed));
    ASSERT_TRUE(WaitForStatus(CameraStatus::Recording));
    ASSERT_TRUE(WaitForFiles(2));
    Stop();
    // The new file is in the folder made again (under the first file's name: the clock stands).
    const auto files = m_slot.Files();
    EXPECT_EQ(fs::path(files[1].path).parent_path(), fs::path(folder));
    EXPECT_EQ(FinishedStream(files[1].path).size(), static_cast<std::size_t>(files[1].frames));
    EXPECT_NE(LoggedText().find("Stream file " + files[0].path + " was removed"),
              std::string::npos);
}

namespace {

// The slot on a small file system of its own that fills up.
class FullDiskTest : public UnattendedRecordingTest {
protected:
    void SetUp() override {
        UnattendedRecordingTest::SetUp();
        if (!m_disk.Mounted()) {
            GTEST_SKIP() << m_disk.SkipReason();
        }
        UseCameras("emulated");
    }
    std::string PathOf(const std::string& name) const { return m_disk.Path() + "/" + name; }
    void Write(const std::string& name, std::uint64_t bytes) const {
        ASSERT_TRUE(WriteFileOfSize(PathOf(name), bytes)) << name;
    }
    // Another program's file that leaves `available` bytes free.
    void FillUntil(std::uint64_t available) const {
        fs::remove(PathOf("other-program.dat"));
        const std::uint64_t now = m_disk.Available();
        ASSERT_GE(now, available);
        Write("other-program.dat", now - available);
    }
    // Another program's file that takes whatever is left (the recording may take the last
    // bytes itself meanwhile).
    void FillUp() const { WriteFileOfSize(PathOf("other-program.dat"), m_disk.Available()); }
    static RecordingSettings Reserve(std::uint64_t bytes, bool deleteOldest) {
        RecordingSettings settings;
        settings.keepFree = bytes;
        settings.deleteOldest = deleteOldest;
        return settings;
    }

    CScratchFileSystem m_disk{16 * kMiB};
    int m_failureReports = 0; // guarded by m_lock
};

} // namespace

TEST_F(FullDiskTest, BelowTheReserveTheOldestOwnRecordingsGoFirstAndRecordingGoesOn) {
    for (const char* name : {"通道0_20250101-080000.avi", "通道1_20250101-080000.avi",
                             "通道0_20250102-080000.avi", "notes.txt", "通道0_x.avi"}) {
        Write(name, kMiB);
    }
    // 4 MiB reserved: the first file finds the disk below it, and deleting two recordings
    // brings the space back above reserve and margin (5 MiB).
    FillUntil(4 * kMiB - 200 * kKiB);
    Start(m_disk.Path(), Reserve(4 * kMiB, true));
    ASSERT_TRUE(WaitForFiles(1, 10));
    Stop();

    EXPECT_FALSE(fs::exists(PathOf("通道0_20250101-080000.avi")));
    EXPECT_FALSE(fs::exists(PathOf("通道1_20250101-080000.avi")));
    for (const char* kept :
         {"通道0_20250102-080000.avi", "notes.txt", "通道0_x.avi", "other-program.dat"}) {
        EXPECT_TRUE(fs::exists(PathOf(kept))) << kept;
    }
    EXPECT_TRUE(Statuses().empty()); // recording never stopped
    const auto files = m_slot.Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(FinishedStream(files[0].path).size(), static_cast<std::size_t>(files[0].frames));
    EXPECT_NE(LoggedText().find("Disk reserve: deleted " + PathOf("通道0_20250101-080000.avi")),
              std::string::npos)
        << LoggedText();
}

TEST_F(FullDiskTest, WithoutDeletionRecordingPausesAtTheReserveAndResumesWhenSpaceIsFreed) {
    Write("通道0_20250101-080000.avi", kMiB);
    // Just above the reserve: the recording itself takes the disk below it.
    FillUntil(2 * kMiB + 16 * kKiB);
    Start(m_disk.Path(), Reserve(2 * kMiB, false));
    ASSERT_TRUE(WaitForStatus(CameraStatus::Paused));
    ASSERT_EQ(m_slot.Files().size(), 1u);
    const std::string paused = m_slot.Files()[0].path;

    fs::remove(PathOf("other-program.dat"));
    ASSERT_TRUE(WaitForStatus(CameraStatus::Recording));
    ASSERT_TRUE(WaitForFiles(2));
    Stop();
    EXPECT_TRUE(fs::exists(PathOf("通道0_20250101-080000.avi"))); // nothing deleted
    for (const auto& file : m_slot.Files()) {
        EXPECT_EQ(FinishedStream(file.path).size(), static_cast<std::size_t>(file.frames))
            << file.path;
    }
    EXPECT_EQ(m_slot.Files()[0].path, paused);
}

TEST_F(FullDiskTest, AWriteThatFailsInTheMiddleOfASessionRecoversIntoANewFile) {
    m_slot.SetFileFailureReport([this] {
        std::lock_guard lock(m_lock);
        ++m_failureReports;
    });
    Start(m_disk.Path());
    // The encoder has handed out packets (it holds the first frames back for a while).
    ASSERT_TRUE(WaitUntil(
        [this] {
            const auto files = m_slot.Files();
            std::error_code error;
            return !files.empty() && fs::file_size(files[0].path, error) > 20 * kKiB;
        },
        kLongWait));
    // Another program takes every byte left: the next write fails.
    FillUp();
    ASSERT_TRUE(WaitForStatus(CameraStatus::FileFailed));
    fs::remove(PathOf("other-program.dat"));
    ASSERT_TRUE(WaitForStatus(CameraStatus::Recording));
    ASSERT_TRUE(WaitForFiles(2));
    Stop();

    const auto files = m_slot.Files();
    ASSERT_GE(files.size(), 2u);
    // The failed file holds whole packets up to the failure, decodable from its first byte.
    const DecodedStream failed = DecodeH264File(files[0].path);
    EXPECT_EQ(failed.errors, 0);
    EXPECT_GE(failed.pictures.size(), 5u);
    EXPECT_EQ(FinishedStream(files[1].path).size(), static_cast<std::size_t>(files[1].frames));
    std::lock_guard lock(m_lock);
    EXPECT_EQ(m_failureReports, 1);
}
