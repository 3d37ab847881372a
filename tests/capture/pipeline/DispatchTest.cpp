/*
 * Tests CDispatch, which takes frame items pushed by capture threads, encodes each through the
 * item's CStreamEncoder and sends its picture to the target window set with SetTargetWindow. A
 * CFrameWindow records what arrives. Each test pushes items built by Item or by a CProducer
 * thread, starts the dispatch, and waits for the solid grey picture (IsSolid(110)) that follows a
 * final item. It then waits for IsIdle before checking results. On the window, the tests check
 * picture order, gaps and the final flags. In the files written to a per-test temporary folder,
 * they check the picture count, decode errors and the end code.
 */
#include "capture/pipeline/Dispatch.h"

#include "FrameWindow.h"
#include "H264Decoding.h"
#include "TestFrames.h"
#include "capture/pipeline/StreamEncoder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and separate tests out of each
        // other's files; TearDown removes the whole folder.
        m_folder = fs::temp_directory_path() /
                   ("vistrel-dispatch-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string File(const std::string& name) const { return (m_folder / name).string(); }

    // cameraCount is always 2 here. The grey test passes a null encoder, so its items reach only
    // the window and write no file.
    static std::unique_ptr<FrameWorkItem> Item(CStreamEncoder* encoder, int camera, int tag,
                                               bool final = false) {
        auto item = std::make_unique<FrameWorkItem>();
        item->encoder = encoder;
        item->image = MovingFrame(tag);
        // The tag marks the top row, to see the order and the flip.
        item->image.row(0).setTo(cv::Scalar(tag, tag, tag));
        item->cameraIndex = camera;
        item->cameraCount = 2;
        item->final = final;
        return item;
    }

    fs::path m_folder;
};

// A capture thread stand-in that pushes as fast as the queue lets it.
class CProducer : public CThread {
public:
    CProducer(CDispatch& dispatch, CStreamEncoder& encoder)
        : m_dispatch(dispatch), m_encoder(encoder) {}
    // Clearing the started flag makes the next pass of run push a final item and return.
    // WakeWaiters releases a WaitForRoom that would otherwise keep the thread waiting, so Join can
    // return.
    ~CProducer() override {
        ClearStarted();
        m_dispatch.WakeWaiters();
        Join();
    }
    // Tags rise by one per item and wrap at 256 so the row value stays exact. After every
    // non-final push, the thread waits for room for camera 0 and records the longest queue it then
    // sees. Only this thread writes longestQueue, so the load-then-store needs no
    // compare-exchange.
    void run() override {
        for (int tag = 0;; ++tag) {
            auto item = std::make_unique<FrameWorkItem>();
            item->encoder = &m_encoder;
            item->image = MovingFrame(tag);
            item->image.row(0).setTo(cv::Scalar(tag % 256, tag % 256, tag % 256));
            item->cameraCount = 1;
            item->final = !IsStarted();
            // Kept in a local because Push takes the item away; exactly one final item is pushed,
            // and it is the last.
            const bool final = item->final;
            m_dispatch.Push(std::move(item));
            pushed.fetch_add(1);
            if (final) {
                return;
            }
            m_dispatch.WaitForRoom(0, *this);
            longestQueue.store(std::max(longestQueue.load(), m_dispatch.QueueLength()));
        }
    }
    std::atomic<int> pushed{0};
    std::atomic<std::size_t> longestQueue{0};

private:
    CDispatch& m_dispatch;
    CStreamEncoder& m_encoder;
};

// All three channels hold the tag, so reading channel 0 of the first pixel in the last row
// recovers it.
int TopRowTag(const ReceivedItem& item) {
    // Received images are flipped: the tagged top row is now the last.
    return item.image.at<cv::Vec3b>(item.image.rows - 1, 0)[0];
}

} // namespace

TEST_F(DispatchTest, ItemsOfSeveralCamerasAreEncodedInPushOrderAndTheWallShowsTheNewest) {
    CFrameWindow window;
    CStreamEncoder encoders[2];
    for (int camera = 0; camera < 2; ++camera) {
        ASSERT_TRUE(encoders[camera].Init(AV_CODEC_ID_H264, 160, 120));
        ASSERT_TRUE(encoders[camera].OpenFile(File("cam" + std::to_string(camera) + ".avi")));
    }
    // With tags 10 to 19, camera 0 gets 10, 13, 15, 16 and 18, and camera 1 gets 11, 12, 14, 17
    // and 19. That gives five pictures per file, and the last tags are 18 and 19.
    const int cameraOfTag[] = {0, 1, 1, 0, 1, 0, 0, 1, 0, 1};
    CDispatch dispatch;
    dispatch.SetTargetWindow(window.Handle());
    // Queued before the thread starts, so the first final item has the second behind it.
    for (int tag = 0; tag < 10; ++tag) {
        const int camera = cameraOfTag[tag];
        // tag >= 8 marks items 8 and 9 final, one for each camera, since cameraOfTag gives them
        // cameras 0 and 1.
        dispatch.Push(Item(&encoders[camera], camera, 10 + tag, tag >= 8));
    }
    dispatch.Start();
    ASSERT_TRUE(window.WaitFor(
        [](const auto& items) { return !items.empty() && items.back().IsSolid(110); }));
    // Waiting for idle lets both encoders finish and close their files before IsInitialised and
    // the decoding below.
    ASSERT_TRUE(WaitUntil([&] { return dispatch.IsIdle(); }, kEncodingWaitLimit));

    // The wall may skip pictures, never show them out of order; each camera's last picture is
    // its final one, and the grey comes after both.
    const auto items = window.Items();
    for (int camera = 0; camera < 2; ++camera) {
        const auto frames = FramesOf(items, camera);
        ASSERT_FALSE(frames.empty()) << camera;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            EXPECT_LT(TopRowTag(frames[i - 1]), TopRowTag(frames[i])) << camera;
        }
        EXPECT_TRUE(frames.back().final) << camera;
        EXPECT_EQ(TopRowTag(frames.back()), camera == 0 ? 18 : 19);
    }
    // Only the last final item finds the queue empty, so exactly one grey picture is expected.
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const ReceivedItem& item) { return item.IsSolid(110); }),
              1);
    for (int camera = 0; camera < 2; ++camera) {
        const std::string file = File("cam" + std::to_string(camera) + ".avi");
        // After its final item, an encoder is no longer initialised: its file has been closed.
        EXPECT_FALSE(encoders[camera].IsInitialised());
        const DecodedStream stream = DecodeH264File(file);
        EXPECT_EQ(stream.errors, 0);
        EXPECT_EQ(stream.pictures.size(), 5u);
        EXPECT_TRUE(EndsWithEndCode(ReadFileBytes(file)));
    }
}

TEST_F(DispatchTest, WallGreysOnlyWhenTheQueueIsEmptyAtAFinalItem) {
    CFrameWindow window;
    CDispatch dispatch;
    dispatch.SetTargetWindow(window.Handle());
    // Queued before the thread starts: camera 0's final item has camera 1's item behind it.
    dispatch.Push(Item(nullptr, 0, 1, true));
    dispatch.Push(Item(nullptr, 1, 2));
    dispatch.Start();
    ASSERT_TRUE(window.WaitFor([](const auto& items) { return items.size() == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return dispatch.IsIdle(); }, kWaitLimit));
    // Only after the dispatch is idle does this final item meet an empty queue, so it is followed
    // by the grey picture, the fourth item.
    dispatch.Push(Item(nullptr, 1, 3, true));
    ASSERT_TRUE(window.WaitFor([](const auto& items) { return items.size() == 4; }));

    const auto items = window.Items();
    EXPECT_FALSE(items[0].IsSolid(110));
    EXPECT_FALSE(items[1].IsSolid(110));
    // Both cameras' pictures, in either order (each camera has a worker of its own).
    EXPECT_NE(items[0].cameraIndex, items[1].cameraIndex);
    EXPECT_TRUE((items[0].cameraIndex == 0 ? items[0] : items[1]).final);
    EXPECT_TRUE(items[2].final);
    EXPECT_TRUE(items[3].IsSolid(110));
}

TEST_F(DispatchTest, FinalItemWithoutImageFinishesTheFileWithoutShowingAnything) {
    CFrameWindow window;
    CStreamEncoder encoder;
    ASSERT_TRUE(encoder.Init(AV_CODEC_ID_H264, 160, 120));
    ASSERT_TRUE(encoder.OpenFile(File("unplugged.avi")));
    CDispatch dispatch;
    dispatch.SetTargetWindow(window.Handle());
    dispatch.Start();
    for (int tag = 0; tag < 3; ++tag) {
        dispatch.Push(Item(&encoder, 0, tag));
    }
    // The final item carries an encoder but an empty image. It closes the file after the three
    // pictures, and the wall's last frame keeps tag 2.
    auto last = std::make_unique<FrameWorkItem>();
    last->encoder = &encoder;
    last->final = true;
    dispatch.Push(std::move(last));
    ASSERT_TRUE(window.WaitFor(
        [](const auto& items) { return !items.empty() && items.back().IsSolid(110); }));
    ASSERT_TRUE(WaitUntil([&] { return dispatch.IsIdle(); }, kEncodingWaitLimit));

    const auto items = window.Items();
    EXPECT_GE(FramesOf(items, 0).size(), 1u);
    EXPECT_EQ(TopRowTag(FramesOf(items, 0).back()), 2);
    EXPECT_FALSE(encoder.IsInitialised());
    EXPECT_EQ(DecodeH264File(File("unplugged.avi")).pictures.size(), 3u);
    EXPECT_TRUE(EndsWithEndCode(ReadFileBytes(File("unplugged.avi"))));
}

TEST_F(DispatchTest, QueueStaysShortWhenEncodingIsSlowerThanTheCameraAndLosesNothing) {
    CFrameWindow window;
    CStreamEncoder encoder;
    ASSERT_TRUE(encoder.Init(AV_CODEC_ID_H264, 160, 120));
    ASSERT_TRUE(encoder.OpenFile(File("bounded.avi")));
    CDispatch dispatch;
    dispatch.SetTargetWindow(window.Handle());
    dispatch.Start();
    {
        CProducer producer(dispatch, encoder);
        producer.Start();
        // By the time 40 items are pushed, the producer has waited on a full queue many times, so
        // longestQueue shows the bound being kept.
        ASSERT_TRUE(WaitUntil([&] { return producer.pushed.load() >= 40; }, kEncodingWaitLimit));
        EXPECT_LE(producer.longestQueue.load(),
                  static_cast<std::size_t>(CDispatch::kMaxPendingPerCamera));
        producer.ClearStarted();
        dispatch.WakeWaiters();
        producer.Join();
        ASSERT_TRUE(window.WaitFor(
            [](const auto& items) { return !items.empty() && items.back().IsSolid(110); }));
        // pushed counts the final item too, so every item pushed, final one included, must be a
        // picture in the file.
        EXPECT_EQ(DecodeH264File(File("bounded.avi")).pictures.size(),
                  static_cast<std::size_t>(producer.pushed.load()));
    }
}

TEST_F(DispatchTest, AWindowHeldUpForSecondsDropsWallPicturesButNoRecordedFrame) {
    // The window's thread is held up for three seconds at its first picture, as a user
    // interface stuck in a slow call would be.
    std::atomic<bool> heldUp{false};
    CFrameWindow window([&](const FrameWorkItem&) {
        // exchange makes only the first picture sleep; later pictures pass straight through.
        if (!heldUp.exchange(true)) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
        }
    });
    CStreamEncoder encoder;
    ASSERT_TRUE(encoder.Init(AV_CODEC_ID_H264, 160, 120));
    ASSERT_TRUE(encoder.OpenFile(File("held.avi")));
    CDispatch dispatch;
    dispatch.SetTargetWindow(window.Handle());
    dispatch.Start();
    CProducer producer(dispatch, encoder);
    producer.Start();
    ASSERT_TRUE(WaitUntil([&] { return heldUp.load(); }, kEncodingWaitLimit));
    // Encoding goes on while the window is held up.
    const int before = producer.pushed.load();
    // 30 more pushes must happen within 2.5 s, while the window is still inside its 3 s sleep, so
    // encoding cannot be waiting on the window.
    ASSERT_TRUE(WaitUntil([&] { return producer.pushed.load() >= before + 30; },
                          std::chrono::milliseconds(2500)));
    producer.ClearStarted();
    dispatch.WakeWaiters();
    producer.Join();
    ASSERT_TRUE(window.WaitFor(
        [](const auto& items) { return !items.empty() && items.back().IsSolid(110); }));
    const auto items = window.Items();
    // Fewer pictures on the wall than pushed shows dropped wall pictures, while the decoded count
    // below shows no dropped frame.
    EXPECT_LT(FramesOf(items, 0).size(), static_cast<std::size_t>(producer.pushed.load()));
    EXPECT_TRUE(FramesOf(items, 0).back().final);
    EXPECT_EQ(DecodeH264File(File("held.avi")).pictures.size(),
              static_cast<std::size_t>(producer.pushed.load()));
}

TEST_F(DispatchTest, EndingTheThreadStillFinishesEverythingQueued) {
    CStreamEncoder encoder;
    ASSERT_TRUE(encoder.Init(AV_CODEC_ID_H264, 160, 120));
    ASSERT_TRUE(encoder.OpenFile(File("shutdown.avi")));
    {
        // A 20 ms callback keeps items queued when this scope ends, so destroying the dispatch,
        // before the window, must drain them.
        CFrameWindow window([](const FrameWorkItem&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
        CDispatch dispatch;
        dispatch.SetTargetWindow(window.Handle());
        dispatch.Start();
        for (int tag = 0; tag < 6; ++tag) {
            dispatch.Push(Item(&encoder, 0, tag, tag == 5));
        }
    }
    EXPECT_FALSE(encoder.IsInitialised());
    EXPECT_EQ(DecodeH264File(File("shutdown.avi")).pictures.size(), 6u);
    EXPECT_TRUE(EndsWithEndCode(ReadFileBytes(File("shutdown.avi"))));
}
