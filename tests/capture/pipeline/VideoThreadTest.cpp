/*
 * Tests one recording slot (CVideoThread) that grabs frames from the cameras chosen with
 * UseCameras and queues them through a CDispatch to a test window. Each test gives the slot a
 * session with SetSession(dispatch, camera index, camera count, session) and starts it. It then
 * either stops the slot with Stop or lets the run end by itself, and waits until the dispatch is
 * idle. Only then does it check the window's items, the slot's file names and frame counts, and
 * the finished streams on disk. The window callback and the session's status callback both write
 * under m_buffersLock, since they may run off the test's thread.
 */
#include "capture/pipeline/VideoThread.h"

#include "FrameWindow.h"
#include "SessionFixture.h"
#include "capture/pipeline/Dispatch.h"
#include "capture/pipeline/RecordingSession.h"
#include "tests/support/WaitUntil.h"

#include <cstdlib>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

class VideoThreadTest : public SessionTest {
protected:
    // The dispatch is given its target window before Start, so it starts with somewhere to send
    // the slot's items.
    void SetUp() override {
        SessionTest::SetUp();
        m_dispatch.SetTargetWindow(m_window.Handle());
        m_dispatch.Start();
    }

    // Clearing the started flag asks the run to end, and waking the dispatch's waiters lets a slot
    // blocked there see it; Join then returns once the run's thread has ended.
    void Stop() {
        m_slot.ClearStarted();
        m_dispatch.WakeWaiters();
        m_slot.Join();
    }
    // Returns an AssertionResult so that ASSERT_TRUE reports a timeout; it waits at most
    // kEncodingWaitLimit.
    testing::AssertionResult WaitUntilIdle() {
        return WaitUntil([this] { return m_dispatch.IsIdle(); }, kEncodingWaitLimit);
    }
    // Counts only the window items of m_camera, so tests that record another index set m_camera
    // first.
    bool WaitForFrames(std::size_t count) {
        return m_window.WaitFor(
            [&](const auto& items) { return FramesOf(items, m_camera).size() >= count; });
    }

    // What the slots of a session share, recording into `folder`; the statuses reported are
    // kept in m_statuses.
    std::shared_ptr<CRecordingSession>
    Session(const std::string& folder, const RecordingSettings& settings = WithoutReserve()) {
        // Every status the session reports is appended under the same lock that guards m_buffers.
        return std::make_shared<CRecordingSession>(folder, settings,
                                                   [this](int camera, CameraStatus status) {
                                                       std::lock_guard lock(m_buffersLock);
                                                       m_statuses.emplace_back(camera, status);
                                                   });
    }
    // Returns a copy taken under the lock, so the caller reads a snapshot while the slot may still
    // be reporting.
    std::vector<std::pair<int, CameraStatus>> Statuses() const {
        std::lock_guard lock(m_buffersLock);
        return m_statuses;
    }

    // The image buffers of the frames the window received.
    std::set<const uchar*> Buffers() const {
        std::lock_guard lock(m_buffersLock);
        return m_buffers;
    }

    // The camera index that WaitForFrames counts; the test at 162 sets it to 3.
    int m_camera = 0;
    mutable std::mutex m_buffersLock;
    // Guarded by m_buffersLock:
    std::set<const uchar*> m_buffers;
    std::vector<std::pair<int, CameraStatus>> m_statuses;
    // The data pointer of each received image goes into a set, so the set's size is the number of
    // distinct buffers the frames travelled in.
    CFrameWindow m_window{[this](const FrameWorkItem& item) {
        std::lock_guard lock(m_buffersLock);
        m_buffers.insert(item.image.data);
    }};
    CDispatch m_dispatch;
    // Declared last, so it is destroyed before the dispatch and the window it was given.
    CVideoThread m_slot;
};

} // namespace

TEST_F(VideoThreadTest, RecordsUntilStoppedAndQueuesExactlyOneFinalItemLast) {
    // Refuses 640 x 480, so the thread's second try at 320 x 240 is what records.
    UseCameras("test:320x240");
    // Camera index 0 of 1, which the frames carry as cameraCount 1.
    m_slot.SetSession(&m_dispatch, 0, 1, Session(Folder()));
    ASSERT_TRUE(m_slot.Start());
    ASSERT_TRUE(WaitForFrames(4));
    Stop();
    ASSERT_TRUE(WaitUntilIdle());

    const auto frames = FramesOf(m_window.Items(), 0);
    ASSERT_GE(frames.size(), 4u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Only the last frame of the run is final; e.g. with 6 frames, only index 5 is.
        EXPECT_EQ(frames[i].final, i + 1 == frames.size()) << i;
        EXPECT_EQ(frames[i].image.size(), cv::Size(320, 240));
        EXPECT_EQ(frames[i].cameraCount, 1);
    }
    EXPECT_TRUE(m_window.Items().back().IsSolid(110));

    // The name is the prefix in the regex, the camera index, eight digits, a dash, six digits and
    // .avi, and it lies directly in the session folder.
    const std::string file = m_slot.FileName();
    EXPECT_TRUE(std::regex_match(fs::path(file).filename().string(),
                                 std::regex("通道0_\\d{8}-\\d{6}\\.avi")))
        << file;
    EXPECT_EQ(fs::path(file).parent_path(), m_folder);
    // Every frame queued is in the file, whatever the wall showed of them.
    const auto pictures = FinishedStream(file);
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(m_slot.FramesRecorded()));
    EXPECT_EQ(pictures[0].y.size(), cv::Size(320, 240));
    // Yellow overlay text in the top-left corner, on both lines; plain grey further right.
    EXPECT_LT(MinU(pictures[0], {18, 6, 16, 16}), 64.0);
    EXPECT_LT(MinU(pictures[0], {18, 26, 150, 16}), 64.0);
    EXPECT_GT(MinU(pictures[0], {240, 8, 60, 40}), 120.0);
}

TEST_F(VideoThreadTest, FramesAreGrabbedIntoAFewImagesUsedAgainAndAgain) {
    UseCameras("test:320x240");
    m_slot.SetSession(&m_dispatch, 0, 1, Session(Folder()));
    ASSERT_TRUE(m_slot.Start());
    ASSERT_TRUE(WaitForFrames(15));
    Stop();
    ASSERT_TRUE(WaitUntilIdle()); // the final item is encoded before the slot goes
    // No more than the frames in flight at once: those queued or being encoded, the one
    // waiting for the wall, and the one being grabbed.
    EXPECT_LE(Buffers().size(), static_cast<std::size_t>(CDispatch::kMaxPendingPerCamera + 3));
    // The window must still have seen at least the 15 frames waited for, so the buffer bound is
    // not met by recording fewer frames.
    EXPECT_GE(FramesOf(m_window.Items(), 0).size(), 15u);
}

TEST_F(VideoThreadTest, CameraThatStopsDeliveringStillGetsItsFileFinished) {
    // With frames=4 the file gets 3 frames, because the probe frame is not recorded.
    UseCameras("test:320x240,frames=4"); // the probe frame, then three frames
    m_slot.SetSession(&m_dispatch, 0, 1, Session(Folder()));
    ASSERT_TRUE(m_slot.Start());
    m_slot.Join(); // ends on its own
    ASSERT_TRUE(WaitUntilIdle());

    const auto items = m_window.Items();
    EXPECT_EQ(m_slot.FramesRecorded(), 3);
    EXPECT_TRUE(items.back().IsSolid(110));
    EXPECT_EQ(FinishedStream(m_slot.FileName()).size(), 3u);

    // The next session starts clean.
    UseCameras("test:320x240,frames=3");
    // The first run ended by itself, so the flag is cleared here as Stop would clear it before the
    // slot is started again.
    m_slot.ClearStarted();
    ASSERT_TRUE(m_slot.Start());
    m_slot.Join();
    ASSERT_TRUE(WaitUntilIdle());
    // frames=3 less the probe frame leaves 2 in the new file.
    EXPECT_EQ(FinishedStream(m_slot.FileName()).size(), 2u);
}

TEST_F(VideoThreadTest, ACameraWithoutAProbeFrameLeavesNoFile) {
    // With no frame at all there is no probe frame, so nothing is queued, no name is chosen and
    // nothing is written.
    UseCameras("test:320x240,frames=0");
    m_slot.SetSession(&m_dispatch, 0, 1, Session(Folder()));
    ASSERT_TRUE(m_slot.Start());
    m_slot.Join();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(m_window.Items().empty());
    EXPECT_TRUE(m_slot.FileName().empty());
    EXPECT_TRUE(fs::is_empty(m_folder));
}

TEST_F(VideoThreadTest, CameraThatCannotOpenQueuesNothingAndNamesNoFile) {
    UseCameras("test:fail");
    m_slot.SetSession(&m_dispatch, 0, 1, Session(Folder()));
    // Start still succeeds; the camera's failure to open shows only in the run's results.
    ASSERT_TRUE(m_slot.Start());
    m_slot.Join();
    EXPECT_TRUE(m_slot.FileName().empty());
    EXPECT_TRUE(fs::is_empty(m_folder));
}

TEST_F(VideoThreadTest, SessionStartedAtNewYearsEveNamesItsFilesByTheirStartingSeconds) {
    m_camera = 3;
    // The first three entries fail, so index 3 of 4 is the one camera that records.
    UseCameras("test:fail;test:fail;test:fail;test:320x240,frames=3");
    // One second per frame: the second frame comes at midnight, a full hour, and starts a new
    // file.
    CSteppingClock clock(2026, 12, 31, 23, 59, 59);
    m_slot.SetClock(clock.Clock());
    // The clock must be set before the session starts so that file names take their seconds from
    // it.
    m_slot.SetSession(&m_dispatch, 3, 4, Session(Folder()));
    ASSERT_TRUE(m_slot.Start());
    m_slot.Join();
    ASSERT_TRUE(WaitUntilIdle());
    const auto files = m_slot.Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, Folder() + "/通道3_20261231-235959.avi");
    EXPECT_EQ(files[1].path, Folder() + "/通道3_20270101-000000.avi");
    EXPECT_EQ(m_slot.FileName(), files[1].path);
    const auto frames = FramesOf(m_window.Items(), 3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].cameraCount, 4);
    // Each file holds exactly one frame, and FramesRecorded totals the two.
    for (const auto& file : files) {
        EXPECT_EQ(FinishedStream(file.path).size(), 1u) << file.path;
        EXPECT_EQ(file.frames, 1) << file.path;
    }
    EXPECT_EQ(m_slot.FramesRecorded(), 2);
}

TEST_F(VideoThreadTest, RestartWhileStoppingWaitsForThePreviousRunAndNeverOverwritesItsFile) {
    UseCameras("test:320x240");
    // A frozen clock: both sessions start in the same second.
    CSteppingClock clock(2026, 6, 1, 12, 0, 0);
    // Frozen, both runs get the same second in their names, so the second name needs the _2 suffix
    // not to replace the first file.
    clock.Freeze();
    m_slot.SetClock(clock.Clock());
    m_slot.SetSession(&m_dispatch, 0, 1, Session(Folder()));
    ASSERT_TRUE(m_slot.Start());
    ASSERT_TRUE(WaitForFrames(2));
    const std::string first = m_slot.FileName();
    m_slot.ClearStarted();
    m_dispatch.WakeWaiters();
    // No Join before this Start, so the slot has to wait for the first run itself.
    ASSERT_TRUE(m_slot.Start()); // the first run may not have ended yet
    ASSERT_TRUE(m_window.WaitFor([](const auto& items) {
        int finals = 0;
        for (const auto& item : items) {
            finals += item.final;
        }
        // Exactly one final item means the first run has finished; a non-final newest frame means
        // the second run is still recording.
        return finals == 1 && FramesOf(items, 0).back().final == false &&
               FramesOf(items, 0).size() >= 5;
    }));
    const std::string second = m_slot.FileName();
    Stop();
    ASSERT_TRUE(WaitUntilIdle());

    EXPECT_EQ(second, Folder() + "/通道0_20260601-120000_2.avi");
    EXPECT_EQ(first, Folder() + "/通道0_20260601-120000.avi");
    const auto frames = FramesOf(m_window.Items(), 0);
    std::size_t firstFinal = 0;
    // Finds the first run's final frame; e.g. if it is index 3 of 10 frames, the first file holds
    // 4 frames and the second 6.
    while (!frames[firstFinal].final) {
        ++firstFinal;
    }
    EXPECT_EQ(FinishedStream(first).size(), firstFinal + 1);
    EXPECT_EQ(FinishedStream(second).size(), frames.size() - firstFinal - 1);
    // After Stop, the second run's last frame is final too.
    EXPECT_TRUE(frames.back().final);
}

TEST_F(VideoThreadTest, EmptyRecordingFolderRecordsIntoTheUsersVideosFolder) {
    const std::string videos = Folder() + "/videos";
    const char* old = std::getenv("XDG_VIDEOS_DIR");
    // The value is copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_VIDEOS_DIR", videos.c_str(), 1);
    UseCameras("test:320x240,frames=2");
    m_slot.SetSession(&m_dispatch, 0, 1, Session(""));
    ASSERT_TRUE(m_slot.Start());
    m_slot.Join();
    ASSERT_TRUE(WaitUntilIdle());
    // Puts the variable back as it was, or removes it if it was unset.
    if (old) {
        setenv("XDG_VIDEOS_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_VIDEOS_DIR");
    }
    // An empty folder makes the slot record into a Vistrel folder under the path XDG_VIDEOS_DIR
    // names.
    EXPECT_EQ(fs::path(m_slot.FileName()).parent_path(), fs::path(videos) / "Vistrel");
    EXPECT_EQ(FinishedStream(m_slot.FileName()).size(), 1u);
}

TEST_F(VideoThreadTest, ASavedFolderThatIsMissingIsCreatedWhenTheRecordingStarts) {
    // Saved before it was ever recorded into: neither it nor its parent exists yet.
    const std::string saved = Folder() + "/not yet/录像";
    UseCameras("test:320x240,frames=2");
    m_slot.SetSession(&m_dispatch, 0, 1, Session(saved));
    ASSERT_TRUE(m_slot.Start());
    m_slot.Join();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(fs::path(m_slot.FileName()).parent_path(), fs::path(saved));
    // frames=2 less the probe frame leaves one recorded frame.
    EXPECT_EQ(FinishedStream(m_slot.FileName()).size(), 1u);
}
