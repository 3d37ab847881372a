// Keeps free space on the recording folder's file system for days of unattended recording: the
// reserve is a configured size, or by default the larger of 1 GiB and 2 % of the file system.
// Close to the reserve (half a margin above it) the oldest recordings of this program are
// deleted, oldest first, until the reserve is free with a margin: only the stream files it names
// ("通道N_YYYYMMDD-HHMMSS.avi" and its "_2", "_3", ... copies) directly in the folder, never a file
// still being written, never anything else. When nothing more may be deleted (or deletion is off),
// recording must pause; it may go on again once the reserve and the margin are free. Safe from any
// thread.
#pragma once

#include "settings/FolderSpace.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>

// Whether a file name is one this program gives a stream file.
bool IsOwnRecordingName(const std::string& fileName);

class CDiskReserve {
public:
    // Above the reserve, what deleting or resuming aims for: a quarter of the reserve more, so
    // that recording does not stop and start again for every few kilobytes.
    static std::uint64_t MarginOf(std::uint64_t reserve) { return reserve / 4; }

    CDiskReserve(std::string folder, std::optional<std::uint64_t> keepFree, bool deleteOldest);

    enum class Verdict { Record, Pause };
    // Compares the free space with the reserve and deletes old recordings where needed and
    // allowed, never one of `openFiles` (full paths of the files being written). Record also
    // when the space cannot be read: writing then fails and says why.
    Verdict Check(const std::set<std::string>& openFiles);

    const std::string& Folder() const { return m_folder; }

private:
    // Deletes the oldest own recordings not in `openFiles` until `target` bytes are free or
    // none is left. Answers the space afterwards.
    FolderSpace DeleteOldest(FolderSpace space, std::uint64_t target,
                             const std::set<std::string>& openFiles);

    const std::string m_folder;
    const std::optional<std::uint64_t> m_keepFree;
    const bool m_deleteOldest;
    std::mutex m_lock;
    bool m_paused = false; // guarded by m_lock; deletions too run under it, one at a time
};
