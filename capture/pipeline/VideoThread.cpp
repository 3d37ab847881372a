#include "capture/pipeline/VideoThread.h"

#include "capture/pipeline/Dispatch.h"
#include "capture/pipeline/StreamFileName.h"
#include "settings/PrepareVideoFolder.h"

#include <algorithm>
#include <chrono>

namespace {

// Frames timed to find the rate of a camera that does not tell it.
constexpr int kFramesToMeasureRate = 10;

} // namespace

CVideoThread::CVideoThread() : m_clock(SystemWallClock()) {}

CVideoThread::~CVideoThread() {
    ClearStarted();
    if (CDispatch* dispatch = m_dispatch.load()) {
        dispatch->WakeWaiters();
    }
    Join();
}

void CVideoThread::SetSession(CDispatch* dispatch, int cameraIndex, int cameraCount,
                              std::string folder) {
    m_dispatch.store(dispatch);
    m_cameraIndex.store(cameraIndex);
    m_cameraCount.store(cameraCount);
    std::lock_guard lock(m_fileNameLock);
    m_folder = std::move(folder);
}

std::string CVideoThread::FileName() const {
    std::lock_guard lock(m_fileNameLock);
    return m_fileName;
}

void CVideoThread::run() {
    {
        std::lock_guard lock(m_fileNameLock);
        m_fileName.clear();
    }

    CDispatch* dispatch = m_dispatch.load();
    const int cameraIndex = m_cameraIndex.load();
    if (!dispatch) {
        return;
    }
    // The previous session's items may still wait in the queue; the encoder and its file are
    // touched again only after the dispatch thread has finished them.
    if (!dispatch->WaitUntilFinished(cameraIndex, *this)) {
        return;
    }
    if (!OpenSession(cameraIndex)) {
        return;
    }
    Capture(*dispatch, cameraIndex);
    m_camera.Close();
}

bool CVideoThread::OpenSession(int cameraIndex) {
    if (!m_camera.Open(cameraIndex, 640, 480) && !m_camera.Open(cameraIndex, 320, 240)) {
        return false;
    }
    // The probe frame is not recorded; its item goes back to the pool with an image of the
    // camera's size, ready for the first frame.
    const FrameWorkItemPtr probe = m_frames.Acquire();
    if (!m_camera.GrabFrame(probe->image)) {
        m_camera.Close();
        return false;
    }
    const CameraFrameRate rate = FrameRateOfCamera(probe->image);
    if (!rate.IsKnown() || !m_encoder.Init(AV_CODEC_ID_H264, m_camera.FrameWidth(),
                                           m_camera.FrameHeight(), m_cameraCount.load(), rate)) {
        m_camera.Close();
        return false;
    }
    const std::string name = BuildFileName(cameraIndex);
    // Nothing will reach the dispatch thread, so the encoder and the file are released here.
    if (name.empty() || !m_encoder.OpenFile(name)) {
        m_encoder.Close();
        m_camera.Close();
        return false;
    }
    return true;
}

CameraFrameRate CVideoThread::FrameRateOfCamera(cv::Mat& scratch) {
    if (const CameraFrameRate negotiated = m_camera.FrameRate(); negotiated.IsKnown()) {
        return negotiated;
    }
    const auto first = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesToMeasureRate; ++i) {
        if (!m_camera.GrabFrame(scratch)) {
            return {};
        }
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - first);
    // Frames per 1000 seconds keeps rates such as 29.97 apart from 30.
    const auto perThousandSeconds =
        kFramesToMeasureRate * 1'000'000'000LL / std::max<std::int64_t>(1, elapsed.count());
    return {static_cast<int>(std::clamp<std::int64_t>(perThousandSeconds, 1, 240'000)), 1000};
}

std::string CVideoThread::BuildFileName(int cameraIndex) {
    std::string folder;
    {
        std::lock_guard lock(m_fileNameLock);
        folder = PrepareVideoFolder(m_folder);
    }
    if (folder.empty()) {
        return {};
    }
    std::string name = UnusedStreamFileName(folder, cameraIndex, LocalTime(m_clock()));
    std::lock_guard lock(m_fileNameLock);
    m_fileName = name;
    return name;
}

void CVideoThread::Capture(CDispatch& dispatch, int cameraIndex) {
    m_overlay.Begin(m_clock());
    while (true) {
        FrameWorkItemPtr item = m_frames.Acquire();
        item->encoder = &m_encoder;
        item->cameraIndex = cameraIndex;
        item->cameraCount = m_cameraCount.load();
        // A camera that stopped delivering, or an encoder that failed (the dispatch thread has
        // finished its file already), ends the session with a final item without an image, on
        // which the dispatch thread finishes whatever is still open.
        if (m_encoder.HasFailed() || !m_camera.GrabFrame(item->image)) {
            item->image.release();
            item->final = true;
            dispatch.Push(std::move(item));
            return;
        }
        m_overlay.Stamp(item->image, cameraIndex, m_clock());
        item->final = !IsStarted();
        const bool final = item->final;
        dispatch.Push(std::move(item));
        if (final) {
            return;
        }
        dispatch.WaitForRoom(cameraIndex, *this);
        m_overlay.FrameTaken(m_clock());
    }
}
