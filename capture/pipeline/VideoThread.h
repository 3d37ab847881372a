// One camera's recording loop: opens the camera (640 x 480, else 320 x 240), prepares the
// encoder and the stream file, then grabs every frame into a work item of its own pool, stamps
// the overlay on it and queues it for the dispatch thread, until the started flag is cleared;
// then it queues one last item marked final. The dispatch thread finishes the file on that item. An
// encoding error ends the session the same way, at the next frame.
#pragma once

#include "capture/pipeline/FrameOverlay.h"
#include "capture/pipeline/FramePool.h"
#include "capture/pipeline/StreamEncoder.h"
#include "capture/pipeline/Thread.h"
#include "capture/pipeline/WallClock.h"
#include "capture/sources/CameraDS.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class CDispatch;

class CVideoThread : public CThread {
public:
    CVideoThread();
    ~CVideoThread() override;

    // The session: the queue to push to, this slot's camera, the number of cameras and the
    // recording folder (empty: the default videos folder). Set while the slot is not started.
    void SetSession(CDispatch* dispatch, int cameraIndex, int cameraCount, std::string folder);
    // The clock that names the file and stamps the overlay. Set before Start.
    void SetClock(WallClock clock) { m_clock = std::move(clock); }
    // Called once per session when the stream file cannot be created or written. Set before
    // Start.
    void SetFileFailureReport(std::function<void()> report) {
        m_encoder.SetFileFailureReport(std::move(report));
    }

    // The stream file of the current (or last) session; empty until it is named.
    std::string FileName() const;
    // Frames of the current (or last) session that the encoder has taken.
    std::int64_t FramesRecorded() const { return m_encoder.FramesEncoded(); }

    void run() override;

private:
    // Opens the camera, the encoder and the file, and takes the probe frame. False, with
    // everything it set up released again, when any of them fails.
    bool OpenSession(int cameraIndex);
    std::string BuildFileName(int cameraIndex);
    // The camera's rate: as it negotiated it, else measured over a few frames.
    CameraFrameRate FrameRateOfCamera(cv::Mat& scratch);
    void Capture(CDispatch& dispatch, int cameraIndex);

    CCameraDS m_camera;
    std::atomic<int> m_cameraIndex{0};
    std::atomic<int> m_cameraCount{0};
    // Guarded by m_fileNameLock: the session's recording folder.
    std::string m_folder;

    mutable std::mutex m_fileNameLock;
    std::string m_fileName; // guarded by m_fileNameLock
    std::atomic<CDispatch*> m_dispatch{nullptr};
    CStreamEncoder m_encoder;
    // The work items this slot queues; they come back when the dispatch thread is done.
    CFramePool m_frames;
    WallClock m_clock;
    CFrameOverlay m_overlay;
};
