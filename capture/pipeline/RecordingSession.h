// What the capture slots of one recording session share: the recording folder and how files
// are kept there (their length, the disk reserve), the stream files being written (which the
// reserve never deletes), the camera nodes being recorded (which no other slot may take), and
// where the slots report their cameras' lasting states. Safe from any thread; the slots of a
// session that was stopped may still hold it while they finish.
#pragma once

#include "capture/pipeline/CaptureMessages.h"
#include "capture/pipeline/DiskReserve.h"
#include "settings/RecordingSettings.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>

class CRecordingSession {
public:
    using StatusReport = std::function<void(int camera, CameraStatus status)>;

    // `folder`: the saved recording folder (UTF-8), empty for the default one.
    CRecordingSession(std::string folder, const RecordingSettings& settings, StatusReport report);

    const std::string& SavedFolder() const { return m_folder; }
    int SegmentSeconds() const { return m_segmentSeconds; }

    // Whether a slot may record now, after deleting old recordings where that is allowed.
    CDiskReserve::Verdict CheckReserve();
    // The files being written, by full path.
    void FileOpened(const std::string& path);
    void FileClosed(const std::string& path);

    // Takes the camera node for one slot; false when another slot records it.
    bool TakeNode(const std::string& node);
    void ReleaseNode(const std::string& node);
    std::set<std::string> TakenNodes() const;

    void Report(int camera, CameraStatus status) const;

private:
    const std::string m_folder;
    const int m_segmentSeconds;
    const StatusReport m_report;
    CDiskReserve m_reserve;
    mutable std::mutex m_lock;
    // Guarded by m_lock:
    std::set<std::string> m_openFiles;
    std::set<std::string> m_takenNodes;
};
