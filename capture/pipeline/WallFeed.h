// Hands the pictures of every camera to the window that shows them, on a thread of its own, so
// that encoding never waits for the user-interface thread. It keeps the newest picture of each
// camera: while the window's thread is busy, a newer picture replaces one not yet shown, so a
// held-up window drops wall pictures, never recorded frames, and shows the newest picture of
// each camera when it runs again. Pictures are sent with WM_VIDEO_FRAME, bottom row first.
#pragma once

#include "capture/pipeline/FrameWorkItem.h"
#include "platform/base/Types.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

// Paints the whole wall of `window` in one colour: a 1 x 1 image in an item of camera count 1,
// sent with WM_VIDEO_FRAME.
void SendSolidColour(HWND window, const cv::Scalar& colour);

class CWallFeed {
public:
    CWallFeed();
    // Drops what was not shown and ends the thread.
    ~CWallFeed();
    CWallFeed(const CWallFeed&) = delete;
    CWallFeed& operator=(const CWallFeed&) = delete;

    // Without a window, pictures are dropped.
    void SetTargetWindow(HWND window);
    // Takes an encoded frame (top row first) to show; replaces the picture of its camera that
    // was not shown yet.
    void Offer(FrameWorkItemPtr item);
    // Paints the whole wall in one colour once the pictures offered before are shown.
    void OfferSolidColour(const cv::Scalar& colour);
    // Drops the pictures and the colour not yet shown.
    void Clear();
    // Nothing waits to be shown and nothing is being sent.
    bool IsIdle() const;

private:
    void Run();

    std::atomic<HWND> m_target{nullptr};
    mutable std::mutex m_lock;
    // Guarded by m_lock: each camera's picture not shown yet, a pending solid colour, whether
    // the thread is sending, and the stop request.
    std::map<int, FrameWorkItemPtr> m_pictures;
    std::optional<cv::Scalar> m_solidColour;
    bool m_sending = false;
    bool m_stopping = false;
    // The camera after the one sent last, so that every camera takes its turn.
    int m_nextCamera = 0;
    std::condition_variable m_wake;
    std::thread m_thread;
};
