/*
 * Keeps a recording session's shared state. The folder, segment length, report callback and disk
 * reserve are set once, in the constructor. The open-file and taken-node sets change only under
 * m_lock.
 */
#include "capture/pipeline/RecordingSession.h"

#include "settings/DefaultVideoFolder.h"

// An empty saved folder makes the reserve watch DefaultVideoFolder(). SavedFolder still answers
// empty in that case.
CRecordingSession::CRecordingSession(std::string folder, const RecordingSettings& settings,
                                     StatusReport report)
    : m_folder(std::move(folder)), m_segmentSeconds(settings.segmentSeconds),
      m_report(std::move(report)), m_reserve(m_folder.empty() ? DefaultVideoFolder() : m_folder,
                                             settings.keepFree, settings.deleteOldest) {}

CDiskReserve::Verdict CRecordingSession::CheckReserve() {
    std::set<std::string> open;
    {
        std::lock_guard lock(m_lock);
        // The set is copied under the lock, so the reserve's check, which may delete old
        // recordings, runs without holding m_lock.
        open = m_openFiles;
    }
    return m_reserve.Check(open);
}

void CRecordingSession::FileOpened(const std::string& path) {
    std::lock_guard lock(m_lock);
    m_openFiles.insert(path);
}

void CRecordingSession::FileClosed(const std::string& path) {
    std::lock_guard lock(m_lock);
    m_openFiles.erase(path);
}

bool CRecordingSession::TakeNode(const std::string& node) {
    std::lock_guard lock(m_lock);
    // insert's second is false when the node is already in the set, so a second take of the same
    // node fails until it is released.
    return m_takenNodes.insert(node).second;
}

void CRecordingSession::ReleaseNode(const std::string& node) {
    std::lock_guard lock(m_lock);
    m_takenNodes.erase(node);
}

std::set<std::string> CRecordingSession::TakenNodes() const {
    std::lock_guard lock(m_lock);
    return m_takenNodes;
}

void CRecordingSession::Report(int camera, CameraStatus status) const {
    if (m_report) {
        m_report(camera, status);
    }
}
