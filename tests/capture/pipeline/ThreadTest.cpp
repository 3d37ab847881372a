/*
 * Checks how CThread handles Start while a run is active, still finishing, or over, using
 * CCountingThread, whose run() waits for its started flag to clear and then lingers. Its counters
 * record how many runs began and whether two ever overlapped. With them the tests show that a
 * Start behind a finishing run returns at once, runs only after the earlier run returns, and is
 * withdrawn if the flag is cleared first.
 */
#include "capture/pipeline/Thread.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Runs until its started flag is cleared, then lingers a little, as a capture thread finishing
// its last frame does; notes whether two runs ever overlapped.
class CCountingThread : public CThread {
public:
    // Clearing and joining here stops run() from touching these members after the object is gone.
    ~CCountingThread() override {
        ClearStarted();
        Join();
    }
    void run() override {
        // fetch_add returns the earlier count, so anything but 0 means another run was still
        // inside.
        if (m_active.fetch_add(1) != 0) {
            overlapped.store(true);
        }
        runs.fetch_add(1);
        while (IsStarted()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The linger keeps the run alive after the flag is cleared, which is the window the tests
        // start into.
        std::this_thread::sleep_for(std::chrono::milliseconds(lingerMs.load()));
        m_active.fetch_sub(1);
    }
    std::atomic<int> lingerMs{50};
    std::atomic<int> runs{0};
    std::atomic<bool> overlapped{false};

private:
    std::atomic<int> m_active{0};
};

} // namespace

TEST(Thread, StartWhileStartedLeavesTheRunningThreadAlone) {
    CCountingThread thread;
    EXPECT_FALSE(thread.IsStarted());
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.IsStarted());
    // A second Start answers true but adds no run, so runs stays at 1.
    EXPECT_TRUE(thread.Start());
    thread.ClearStarted();
    thread.Join();
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, StartAfterTheFlagWasClearedRunsAFreshThreadOnlyAfterThePreviousRunEnded) {
    CCountingThread thread;
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(WaitUntil([&] { return thread.runs.load() > 0; }, kWaitLimit));
    thread.ClearStarted();
    // The first run is still lingering; the second start is run when it has returned.
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return thread.runs.load() == 2; }, kWaitLimit));
    EXPECT_TRUE(thread.IsStarted());
    thread.ClearStarted();
    thread.Join();
    EXPECT_EQ(thread.runs.load(), 2);
    EXPECT_FALSE(thread.overlapped.load());
}

TEST(Thread, StartBehindARunThatIsStillFinishingReturnsAtOnce) {
    CCountingThread thread;
    // At 1500 ms the linger far outlasts the 200 ms limit, so a Start that waited for it would
    // fail the check.
    thread.lingerMs.store(1500);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(WaitUntil([&] { return thread.runs.load() > 0; }, kWaitLimit));
    thread.ClearStarted();

    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(thread.Start());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
    EXPECT_FALSE(thread.IsStarted()); // the lingering run must not take the flag for its own
    EXPECT_EQ(thread.runs.load(), 1);

    ASSERT_TRUE(WaitUntil([&] { return thread.runs.load() == 2; }, kWaitLimit));
    EXPECT_TRUE(thread.IsStarted());
    // Dropping the linger lets the second run end quickly at Join.
    thread.lingerMs.store(0);
    thread.ClearStarted();
    thread.Join();
    EXPECT_FALSE(thread.overlapped.load());
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, ClearingTheFlagWithdrawsAStartThatWaitsForThePreviousRun) {
    CCountingThread thread;
    thread.lingerMs.store(300);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(WaitUntil([&] { return thread.runs.load() > 0; }, kWaitLimit));
    thread.ClearStarted();
    // This Start waits behind the lingering run; clearing the flag at once withdraws it, so runs
    // stays 1.
    ASSERT_TRUE(thread.Start());
    thread.ClearStarted();
    ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }, kWaitLimit));
    thread.Join();
    EXPECT_EQ(thread.runs.load(), 1);
}
