/*
 * Runs one camera's capture slot for a recording session: run opens the camera, grabs frames,
 * stamps them and pushes each one as a work item to the dispatch thread, which encodes, flushes
 * and closes the files. The slot has more than one stream encoder, so the dispatch thread can
 * finish one file while the next one starts. m_current indexes the encoder taking frames now, or
 * is -1 when there is none. A file ends at each segment end, on a file failure, when the file is
 * removed, or when the disk reserve calls for a pause; after a failure or pause a new file is
 * tried after kRetryInterval. m_filesLock guards the session pointer and the list of files, which
 * other threads read through Files and FileName.
 */
#include "capture/pipeline/VideoThread.h"

#include "capture/pipeline/Dispatch.h"
#include "capture/pipeline/StreamFileName.h"
#include "log/Log.h"
#include "settings/PrepareVideoFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

// Frames timed to find the rate of a camera that does not tell it.
constexpr int kFramesToMeasureRate = 10;

using SteadyClock = std::chrono::steady_clock;

} // namespace

CVideoThread::CVideoThread() : m_clock(SystemWallClock()) {}

CVideoThread::~CVideoThread() {
    // The flag is cleared before the dispatch waiters are woken, so a run blocked in a dispatch
    // wait wakes to a cleared flag and can return before Join waits for it.
    ClearStarted();
    if (CDispatch* dispatch = m_dispatch.load()) {
        dispatch->WakeWaiters();
    }
    Join();
}

// The atomics need no lock. Only the session pointer shares m_filesLock with the readers that copy
// it. run reads all of these at its start, so a new session takes effect at the next Start.
void CVideoThread::SetSession(CDispatch* dispatch, int cameraIndex, int cameraCount,
                              std::shared_ptr<CRecordingSession> session) {
    m_dispatch.store(dispatch);
    m_cameraIndex.store(cameraIndex);
    m_cameraCount.store(cameraCount);
    std::lock_guard lock(m_filesLock);
    m_session = std::move(session);
}

void CVideoThread::SetFileFailureReport(std::function<void()> report) {
    m_fileFailureReport = std::move(report);
    for (CStreamEncoder& encoder : m_encoders) {
        // Each encoder reports through OnFileFailure, which passes the slot's report on only once
        // until EndFile rearms it.
        encoder.SetFileFailureReport([this] { OnFileFailure(); });
    }
}

void CVideoThread::OnFileFailure() {
    // From the thread that met the failure; a slot that keeps trying a new file every few
    // seconds tells of it once.
    if (!m_failureReported.exchange(true) && m_fileFailureReport) {
        m_fileFailureReport();
    }
}

std::string CVideoThread::FileName() const {
    std::lock_guard lock(m_filesLock);
    // The last entry is the file started last, which may already be finished. The answer is empty
    // before the first file.
    return m_files.empty() ? std::string() : m_files.back().path;
}

std::vector<CVideoThread::RecordedFile> CVideoThread::Files() const {
    std::lock_guard lock(m_filesLock);
    std::vector<RecordedFile> files;
    for (const FileEntry& entry : m_files) {
        // A finished entry keeps the count frozen when its encoder was released. An open entry
        // reads the encoder's live count, because that encoder is reused for later files.
        files.push_back({entry.path, entry.frames >= 0
                                         ? entry.frames
                                         : m_encoders[std::size_t(entry.encoder)].FramesEncoded()});
    }
    return files;
}

std::int64_t CVideoThread::FramesRecorded() const {
    std::int64_t frames = 0;
    for (const RecordedFile& file : Files()) {
        frames += file.frames;
    }
    return frames;
}

void CVideoThread::run() {
    CDispatch* dispatch = m_dispatch.load();
    const int cameraIndex = m_cameraIndex.load();
    std::shared_ptr<CRecordingSession> session;
    {
        std::lock_guard lock(m_filesLock);
        // The list is cleared at each run's start, so Files shows only the current session's
        // recordings.
        m_files.clear();
        session = m_session;
    }
    if (!dispatch || !session) {
        return;
    }
    // The previous session's items may still wait in the queue; the encoders and their files
    // are touched again only after the dispatch thread has finished them.
    if (!dispatch->WaitUntilFinished(cameraIndex, *this)) {
        return;
    }
    // Per-run state is reset only after the previous session's items are finished, because those
    // items point into m_encoders.
    m_failureReported.store(false);
    m_status = CameraStatus::Recording;
    m_queuedAny = false;
    m_current = -1;
    m_retryAt = {};
    m_sentBefore = 0;
    m_framesSent.store(0);
    std::optional<CameraSource> counted = CountedCameraSource(cameraIndex);
    if (!counted) {
        return;
    }
    CameraSource source = *counted;
    // A synthetic test camera has no device that could come back.
    const bool device = !source.devicePath.empty();
    bool finalQueued = false;
    // Each pass opens the camera and records until Record ends. Only a lost real device is tried
    // again, after a Gone report and a wait of kRetryInterval; the loop ends when Pause answers
    // false.
    while (IsStarted()) {
        if (!OpenCamera(source, cameraIndex)) {
            if (!device) {
                break;
            }
            SetStatus(cameraIndex, CameraStatus::Gone);
            if (!Pause(*dispatch, kRetryInterval)) {
                break;
            }
            continue;
        }
        const End end = Record(*dispatch, cameraIndex);
        CloseCamera();
        // Record pushes a final item itself only when it ends as Stopped. Every other end leaves
        // the final item to the code after the loop.
        finalQueued = end == End::Stopped;
        if (end != End::CameraLost || !device || !IsStarted()) {
            break;
        }
        SetStatus(cameraIndex, CameraStatus::Gone);
        if (!Pause(*dispatch, kRetryInterval)) {
            break;
        }
    }
    // The dispatch thread learns that the camera's session is over (and finishes what is
    // still open) from its final item.
    if (m_queuedAny && !finalQueued) {
        // When no file is open, the final item carries a null encoder and still tells the dispatch
        // thread the camera's session is over.
        auto item = std::make_unique<FrameWorkItem>();
        item->encoder = m_current >= 0 ? &m_encoders[std::size_t(m_current)] : nullptr;
        item->cameraIndex = cameraIndex;
        item->cameraCount = m_cameraCount.load();
        item->final = true;
        dispatch->Push(FrameWorkItemPtr(item.release()));
    }
    m_current = -1;
}

bool CVideoThread::OpenCamera(CameraSource& source, int cameraIndex) {
    const std::shared_ptr<CRecordingSession> session = Session();
    // The search skips nodes other slots hold. A node taken between this search and TakeNode makes
    // the take fail, and the open counts as failed.
    const std::optional<CameraSource> found = FindCameraSource(source, session->TakenNodes());
    if (!found) {
        return false;
    }
    if (!found->devicePath.empty()) {
        if (!session->TakeNode(found->devicePath)) {
            return false;
        }
        // m_node is kept only after a successful take, so CloseCamera gives back only a node this
        // slot holds.
        m_node = found->devicePath;
    }
    if (found->devicePath != source.devicePath) {
        LogMessage("Camera %d: %s found again at %s\n", cameraIndex, source.identity.Text().c_str(),
                   found->devicePath.c_str());
    }
    // source is updated so that the next reopen looks for the camera where it was last found.
    source = *found;
    if (!m_camera.Open(source, 640, 480) && !m_camera.Open(source, 320, 240)) {
        // A camera that opens at neither 640x480 nor 320x240 still gives its node back here.
        CloseCamera();
        return false;
    }
    // The probe frame is not recorded; its item goes back to the pool with an image of the
    // camera's size, ready for the first frame.
    const FrameWorkItemPtr probe = m_frames.Acquire();
    if (!m_camera.GrabFrame(probe->image)) {
        CloseCamera();
        return false;
    }
    // The stream states a frame rate, so a camera whose rate can be neither read nor measured
    // counts as not opened.
    m_rate = FrameRateOfCamera(probe->image);
    if (!m_rate.IsKnown()) {
        CloseCamera();
        return false;
    }
    return true;
}

void CVideoThread::CloseCamera() {
    // The closed camera's frames are added to m_sentBefore, so m_framesSent keeps counting across
    // reopens within a run.
    m_sentBefore += m_camera.FramesSent();
    m_camera.Close();
    if (!m_node.empty()) {
        Session()->ReleaseNode(m_node);
        m_node.clear();
    }
}

CameraFrameRate CVideoThread::FrameRateOfCamera(cv::Mat& scratch) {
    if (const CameraFrameRate negotiated = m_camera.FrameRate(); negotiated.IsKnown()) {
        return negotiated;
    }
    const auto first = SteadyClock::now();
    // Times kFramesToMeasureRate grabs into the scratch image. Any failed grab gives an unknown
    // rate.
    for (int i = 0; i < kFramesToMeasureRate; ++i) {
        if (!m_camera.GrabFrame(scratch)) {
            return {};
        }
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - first);
    // Frames per 1000 seconds keeps rates such as 29.97 apart from 30.
    const auto perThousandSeconds =
        kFramesToMeasureRate * 1'000'000'000LL / std::max<std::int64_t>(1, elapsed.count());
    // Example: 10 frames in 333,667 µs give 10,000,000,000 / 333,667 = 29970 frames per 1000 s,
    // that is 29.97 fps. The max with 1 keeps the division off zero, and the clamp keeps the rate
    // between 1 and 240 frames per second.
    return {static_cast<int>(std::clamp<std::int64_t>(perThousandSeconds, 1, 240'000)), 1000};
}

CVideoThread::End CVideoThread::Record(CDispatch& dispatch, int cameraIndex) {
    const std::shared_ptr<CRecordingSession> session = Session();
    std::time_t segmentEnd = 0;
    auto nextReserveCheck = SteadyClock::now();
    bool begun = false;
    while (true) {
        FrameWorkItemPtr item = m_frames.Acquire();
        if (!m_camera.GrabFrame(item->image)) {
            EndFile(dispatch, cameraIndex);
            return End::CameraLost;
        }
        m_framesSent.store(m_sentBefore + m_camera.FramesSent());
        const std::time_t now = m_clock();
        const auto steadyNow = SteadyClock::now();
        if (!begun) {
            m_overlay.Begin(now);
            begun = true;
        }
        // Finished files are noted first, so the session lets the reserve consider them again and
        // StartFile sees their encoders free.
        NoteFinishedFiles();
        if (m_current >= 0) {
            CStreamEncoder& encoder = m_encoders[std::size_t(m_current)];
            // An encoding error ends the camera's recording for the session.
            if (encoder.HasFailed()) {
                return End::EncoderFailed;
            }
            bool pause = false;
            bool removed = false;
            // The reserve and the file's presence are checked only once every kReserveInterval,
            // not on each frame, because both look at the file system.
            if (steadyNow >= nextReserveCheck) {
                nextReserveCheck = steadyNow + kReserveInterval;
                pause = session->CheckReserve() == CDiskReserve::Verdict::Pause;
                removed = WasRemoved(FileName());
            }
            const bool failed = encoder.HasFileFailed() || removed;
            // A file ends at its segment end, on a failure, or on a pause. Only a failure or a
            // pause sets a retry time, so after a plain segment end the next file starts with this
            // same frame.
            if (now >= segmentEnd || failed || pause) {
                EndFile(dispatch, cameraIndex);
                if (failed || pause) {
                    SetStatus(cameraIndex,
                              failed ? CameraStatus::FileFailed : CameraStatus::Paused);
                    m_retryAt = steadyNow + kRetryInterval;
                }
            }
        }
        // The IsStarted check keeps a new file from opening for a frame that will be the final
        // one.
        if (m_current < 0 && steadyNow >= m_retryAt && IsStarted()) {
            if (session->CheckReserve() == CDiskReserve::Verdict::Pause) {
                SetStatus(cameraIndex, CameraStatus::Paused);
                m_retryAt = steadyNow + kRetryInterval;
            } else if (StartFile(dispatch, cameraIndex, now)) {
                SetStatus(cameraIndex, CameraStatus::Recording);
                segmentEnd = NextSegmentStart(now, session->SegmentSeconds());
                // Restarting the interval avoids a second reserve check right after the one just
                // made.
                nextReserveCheck = steadyNow + kReserveInterval;
            } else {
                SetStatus(cameraIndex, CameraStatus::FileFailed);
                m_retryAt = steadyNow + kRetryInterval;
            }
        }
        // While no file is open, the frame still goes to the dispatch thread, with a null encoder
        // and no file to write it to.
        item->encoder = m_current >= 0 ? &m_encoders[std::size_t(m_current)] : nullptr;
        item->cameraIndex = cameraIndex;
        item->cameraCount = m_cameraCount.load();
        m_overlay.Stamp(item->image, cameraIndex, now);
        // The first frame taken after a stop is marked final and ends the run, so the camera's end
        // reaches the dispatch thread after its last frame.
        item->final = !IsStarted();
        const bool final = item->final;
        dispatch.Push(std::move(item));
        m_queuedAny = true;
        if (final) {
            m_current = -1;
            return End::Stopped;
        }
        dispatch.WaitForRoom(cameraIndex, *this);
        m_overlay.FrameTaken(now);
    }
}

bool CVideoThread::StartFile(CDispatch& dispatch, int cameraIndex, std::time_t now) {
    const auto isFree = [](const CStreamEncoder& encoder) { return !encoder.IsInitialised(); };
    // Both still finishing files (two cuts within a few frames): their items are done soon.
    if (std::none_of(m_encoders.begin(), m_encoders.end(), isFree)) {
        // Waiting for the dispatch thread and then noting finished files frees an encoder. If none
        // is free even then, the start fails and Record tries again after kRetryInterval.
        dispatch.WaitUntilFinished(cameraIndex, *this);
        NoteFinishedFiles();
    }
    const auto free = std::find_if(m_encoders.begin(), m_encoders.end(), isFree);
    if (free == m_encoders.end()) {
        return false;
    }
    CStreamEncoder& encoder = *free;
    // The preset comes from the dispatch thread before Init, so the new encoder opens at that
    // preset.
    encoder.SetPreset(dispatch.Preset());
    if (!encoder.Init(AV_CODEC_ID_H264, m_camera.FrameWidth(), m_camera.FrameHeight(),
                      m_cameraCount.load(), m_rate)) {
        return false;
    }
    const std::shared_ptr<CRecordingSession> session = Session();
    const std::string folder = PrepareVideoFolder(session->SavedFolder());
    const std::string name =
        folder.empty() ? std::string() : UnusedStreamFileName(folder, cameraIndex, LocalTime(now));
    // A name that cannot be made is reported as a file that cannot be written.
    if (!encoder.OpenFile(name)) {
        // Close releases what Init set up, so the encoder counts as free again.
        encoder.Close();
        return false;
    }
    m_current = static_cast<int>(free - m_encoders.begin());
    // Registering the path keeps the reserve from deleting the file until NoteFinishedFiles sees
    // its encoder released.
    session->FileOpened(name);
    std::lock_guard lock(m_filesLock);
    // Until NoteFinishedFiles fills in this entry's frame count, Files reads the count from the
    // encoder at this index.
    m_files.push_back({name, m_current});
    return true;
}

void CVideoThread::EndFile(CDispatch& dispatch, int cameraIndex) {
    if (m_current < 0) {
        return;
    }
    CStreamEncoder& encoder = m_encoders[std::size_t(m_current)];
    // A file that ends without a failure rearms OnFileFailure. A slot that keeps failing on new
    // files stays reported only once.
    if (!encoder.HasFileFailed()) {
        m_failureReported.store(false);
    }
    auto item = std::make_unique<FrameWorkItem>();
    item->encoder = &encoder;
    item->cameraIndex = cameraIndex;
    item->cameraCount = m_cameraCount.load();
    // The file is finished by the dispatch thread when it reaches this item, after the frames
    // queued before it.
    item->endsFile = true;
    dispatch.Push(FrameWorkItemPtr(item.release()));
    m_queuedAny = true;
    m_current = -1;
}

bool CVideoThread::WasRemoved(const std::string& path) {
    // Writes to a file whose folder was removed still succeed, into a file nobody will see.
    std::error_code error;
    // An error while checking counts as present, so only a file known to be gone is treated as
    // removed.
    if (std::filesystem::exists(path, error) || error) {
        return false;
    }
    LogMessage("Stream file %s was removed while it was written\n", path.c_str());
    OnFileFailure();
    return true;
}

void CVideoThread::NoteFinishedFiles() {
    std::vector<std::string> finished;
    std::shared_ptr<CRecordingSession> session;
    {
        std::lock_guard lock(m_filesLock);
        session = m_session;
        for (FileEntry& entry : m_files) {
            const CStreamEncoder& encoder = m_encoders[std::size_t(entry.encoder)];
            // An entry is finished once its encoder is no longer current and has been released.
            // Its frame count is frozen then, before the encoder is reused for another file.
            if (entry.open && entry.encoder != m_current && !encoder.IsInitialised()) {
                entry.open = false;
                entry.frames = encoder.FramesEncoded();
                finished.push_back(entry.path);
            }
        }
    }
    // FileClosed is called after m_filesLock is released, so the session's lock is never taken
    // while m_filesLock is held.
    for (const std::string& path : finished) {
        session->FileClosed(path);
    }
}

void CVideoThread::SetStatus(int cameraIndex, CameraStatus status) {
    // Recording is the state a session starts in: it is told only after a problem.
    if (status == m_status) {
        return;
    }
    m_status = status;
    Session()->Report(cameraIndex, status);
}

std::shared_ptr<CRecordingSession> CVideoThread::Session() const {
    // The pointer is copied under the lock, so the session stays alive for the caller even if
    // SetSession replaces it.
    std::lock_guard lock(m_filesLock);
    return m_session;
}

bool CVideoThread::Pause(CDispatch& dispatch, std::chrono::steady_clock::duration time) {
    // The wait runs through the dispatch thread, where the destructor's WakeWaiters can reach it.
    // run stops when this answers false.
    return dispatch.WaitWhileStarted(std::chrono::duration_cast<std::chrono::milliseconds>(time),
                                     *this);
}
