// One camera's recording loop for a whole session: opens the camera (640 x 480, else 320 x
// 240), then grabs every frame into a work item of its own pool, stamps the overlay on it and
// queues it for the dispatch thread, until the started flag is cleared; then it queues one last
// item marked final. The frames go into stream files, one after another:
// - a new file at every multiple of the session's file length on the local clock (each full
//   hour by default), the frame at the cut being the first of the new file;
// - a camera that stops (unplugged, silent, damaged frames) or cannot be opened has its file
//   finished and is looked for again every few seconds, by its identity, also at another node
//   and never at one another slot records; once back it records into a new file;
// - a file that cannot be created or written is finished as far as it was written, and a new
//   one is tried every few seconds, the pictures still going to the wall meanwhile;
// - before each new file and every few seconds the disk reserve is checked: at the reserve the
//   file is finished and recording pauses until space is back.
// Each change of the camera's lasting state is reported to the session. An encoding error ends
// the camera's recording for the session, as does the end of a synthetic test camera, which
// has no device to come back.
#pragma once

#include "capture/pipeline/FrameOverlay.h"
#include "capture/pipeline/FramePool.h"
#include "capture/pipeline/RecordingSession.h"
#include "capture/pipeline/StreamEncoder.h"
#include "capture/pipeline/Thread.h"
#include "capture/pipeline/WallClock.h"
#include "capture/sources/CameraDS.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDispatch;

class CVideoThread : public CThread {
public:
    // A slot whose camera or file failed tries again after this long.
    static constexpr std::chrono::seconds kRetryInterval{2};
    // A slot that records looks at the disk reserve this often.
    static constexpr std::chrono::seconds kReserveInterval{5};

    struct RecordedFile {
        std::string path;
        // Frames the encoder took for it (still growing while it is being finished).
        std::int64_t frames = 0;
    };

    CVideoThread();
    ~CVideoThread() override;

    // The session: the queue to push to, this slot's camera, the number of cameras and what the
    // session's slots share. Set while the slot is not started.
    void SetSession(CDispatch* dispatch, int cameraIndex, int cameraCount,
                    std::shared_ptr<CRecordingSession> session);
    // The clock that names the files, stamps the overlay and cuts the files. Set before Start.
    void SetClock(WallClock clock) { m_clock = std::move(clock); }
    // Called when a stream file cannot be created or written, once until a file of the slot is
    // finished without trouble again (and at most once per session while the slot keeps
    // trying). Set before Start.
    void SetFileFailureReport(std::function<void()> report);

    // The stream file of the current (or last) session opened last; empty until one is named.
    std::string FileName() const;
    // Every stream file of the current (or last) session, in order.
    std::vector<RecordedFile> Files() const;
    // Frames of the current (or last) session that the encoders have taken.
    std::int64_t FramesRecorded() const;
    // Frames the camera sent in the current (or last) session while it was open, by its own
    // count: what recording could have taken.
    std::int64_t FramesSent() const { return m_framesSent.load(); }

    void run() override;

private:
    enum class End { Stopped, CameraLost, EncoderFailed };

    // Finds the camera (where it is now, for a device) and opens it, with the probe frame and
    // its rate. False, with nothing held, when it is not there or does not open.
    bool OpenCamera(CameraSource& source, int cameraIndex);
    void CloseCamera();
    // The camera's rate: as it negotiated it, else measured over a few frames.
    CameraFrameRate FrameRateOfCamera(cv::Mat& scratch);
    // Records the open camera until it stops delivering or the slot is stopped.
    End Record(CDispatch& dispatch, int cameraIndex);
    // Opens the next stream file on a free encoder, named after `now`. False (reported) when
    // it cannot be created.
    bool StartFile(CDispatch& dispatch, int cameraIndex, std::time_t now);
    // Queues the end of the file being written; the dispatch thread finishes it.
    void EndFile(CDispatch& dispatch, int cameraIndex);
    // Whether the file being written is gone from its folder (the folder was removed, say);
    // reported as a failure of the file.
    bool WasRemoved(const std::string& path);
    // Forgets the files whose encoders the dispatch thread has finished.
    void NoteFinishedFiles();
    void SetStatus(int cameraIndex, CameraStatus status);
    // Waits `time`, or until the slot is stopped. False when stopped.
    bool Pause(CDispatch& dispatch, std::chrono::steady_clock::duration time);
    void OnFileFailure();
    std::shared_ptr<CRecordingSession> Session() const;

    CCameraDS m_camera;
    // The node the open camera was found at and taken; empty for none.
    std::string m_node;
    std::atomic<int> m_cameraIndex{0};
    std::atomic<int> m_cameraCount{0};
    std::atomic<CDispatch*> m_dispatch{nullptr};
    // Two encoders in turn: the next file starts on one while the dispatch thread still
    // finishes the other's, so no frame waits at a cut.
    std::array<CStreamEncoder, 2> m_encoders;
    // The encoder of the file being written; -1 while none is.
    int m_current = -1;
    CameraFrameRate m_rate;
    // Frames sent by the camera's earlier openings of the session, and by all of them.
    std::int64_t m_sentBefore = 0;
    std::atomic<std::int64_t> m_framesSent{0};
    std::function<void()> m_fileFailureReport;
    // A failure was reported and no file has been finished well since.
    std::atomic<bool> m_failureReported{false};
    CameraStatus m_status = CameraStatus::Recording;
    std::chrono::steady_clock::time_point m_retryAt;
    bool m_queuedAny = false;

    mutable std::mutex m_filesLock;
    // Guarded by m_filesLock: the session's shared part and its files, each with the encoder
    // that writes it and whether it is still registered as open.
    std::shared_ptr<CRecordingSession> m_session;
    struct FileEntry {
        std::string path;
        int encoder = 0;
        std::int64_t frames = -1; // known once the encoder went on to another file
        bool open = true;
    };
    std::vector<FileEntry> m_files;

    // The work items this slot queues; they come back when the dispatch thread is done.
    CFramePool m_frames;
    WallClock m_clock;
    CFrameOverlay m_overlay;
};
