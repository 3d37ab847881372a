// The frame dispatch thread: the single consumer of every capture thread's frames. It takes
// work items in push order, encodes each into its camera's stream file, finishes the file on
// the camera's final item, and hands the picture to the wall feed, which shows it without
// holding up encoding. Encoding runs on one worker per core, each camera's items in order on
// one worker at a time, and a preset governor steps every encoder's speed to what the machine
// affords. After the final item of the last camera that was recording, with nothing queued
// behind it, the wall turns grey. An encoding error ends only its camera's recording: one log
// line names the camera and the error, and the camera's later items are dropped up to its
// final one.
#pragma once

#include "capture/pipeline/FrameWorkItem.h"
#include "capture/pipeline/PresetGovernor.h"
#include "capture/pipeline/Thread.h"
#include "capture/pipeline/WallFeed.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

class CDispatch : public CThread {
public:
    // A capture thread waits before its next frame while its camera has more than this many
    // items queued or being processed, so memory stays bounded when encoding falls behind for
    // a moment; the preset governor makes encoding fast enough before the queue fills.
    static constexpr int kMaxPendingPerCamera = 8;

    // One encoding worker per core.
    CDispatch();
    // Ends the thread after everything queued has been encoded and its files finished.
    ~CDispatch() override;

    void SetTargetWindow(HWND window);
    // Appends the item; never waits for room, so final items are never held up.
    void Push(FrameWorkItemPtr item);
    // Waits while `camera` has more than kMaxPendingPerCamera items pending, for as long as
    // `waiter` stays started.
    void WaitForRoom(int camera, const CThread& waiter);
    // Waits until nothing of `camera` is pending (its previous session is finished), for as
    // long as `waiter` stays started. True when nothing is pending.
    bool WaitUntilFinished(int camera, const CThread& waiter);
    // Waits `time` while `waiter` stays started (a capture thread that tries its camera or file
    // again later). False when the waiter was stopped.
    bool WaitWhileStarted(std::chrono::milliseconds time, const CThread& waiter);
    // Wakes the capture threads waiting in WaitForRoom, WaitUntilFinished or WaitWhileStarted,
    // after their started flags were cleared.
    void WakeWaiters();
    // Drops the wall pictures not shown yet (a new session blanks the wall).
    void ClearWall() { m_wall.Clear(); }
    // Before a session of `cameras` cameras starts: chooses the preset its encoders open at.
    void PlanSession(int cameras);

    // Items queued and not yet taken.
    std::size_t QueueLength() const;
    // Nothing queued, nothing being processed, and no picture waiting for the wall.
    bool IsIdle() const;
    // The preset the encoders work at now (an index into CStreamEncoder::kPresets).
    int Preset() const { return m_preset.load(); }

    void run() override;

private:
    // One worker: takes the first queued item whose camera no other worker holds.
    void Work();
    // Encodes, finishes and hands over one item; runs without the lock so that capture threads
    // can push meanwhile.
    void Process(FrameWorkItemPtr item, bool show);
    // Feeds the governor (with the lock held) and passes its preset on.
    void Govern();

    const int m_workerCount;
    mutable std::mutex m_lock;
    // Guarded by m_lock: the queue, each camera's items queued or being processed, the cameras
    // a worker holds, and the cameras that have pushed items and whose final item is not done.
    std::deque<FrameWorkItemPtr> m_queue;
    std::map<int, int> m_pending;
    std::set<int> m_busyCameras;
    std::set<int> m_recording;
    // Guarded by m_lock: the frame rate of each recording camera's stream.
    std::map<int, double> m_rates;
    // Guarded by m_lock: the governor and what it reads.
    CPresetGovernor m_governor;
    std::chrono::nanoseconds m_busy{0};
    std::int64_t m_encoded = 0;
    // Signalled on every push, when a camera is free again, and on the stop request.
    std::condition_variable m_itemQueued;
    // Signalled when an item is done and by WakeWaiters.
    std::condition_variable m_itemDone;

    std::atomic<int> m_preset{0};
    CWallFeed m_wall;
};
