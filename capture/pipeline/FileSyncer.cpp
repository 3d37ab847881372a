/*
 * Runs one background thread that fdatasyncs every registered descriptor each kInterval, or sooner
 * when a file is finished or a stop is asked for, and closes finished files afterwards. Shared
 * hands out a single instance per process through a weak_ptr, so the syncer lives while any holder
 * does and a fresh one is made after the last lets go. Add registers a private duplicate of the
 * caller's descriptor under a new id, Finish marks that id and wakes the thread, and the
 * destructor stops the thread after one last round.
 */
#include "capture/pipeline/FileSyncer.h"

#include "log/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

std::shared_ptr<CFileSyncer> CFileSyncer::Shared() {
    // Never destroyed: capture threads may still open files while the process exits.
    static auto* const lock = new std::mutex;
    // A weak_ptr, so this static never keeps the syncer alive by itself.
    static auto* const current = new std::weak_ptr<CFileSyncer>;
    std::lock_guard guard(*lock);
    std::shared_ptr<CFileSyncer> syncer = current->lock();
    if (!syncer) {
        syncer = std::make_shared<CFileSyncer>();
        *current = syncer;
    }
    return syncer;
}

CFileSyncer::CFileSyncer() : m_thread([this] { Run(); }) {}

CFileSyncer::~CFileSyncer() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_one();
    // Run's last round still syncs and releases every held file before this join returns.
    m_thread.join();
}

int CFileSyncer::Add(int fd, const std::string& name, std::function<void(int error)> failed) {
    // The duplicate has close-on-exec set, so child processes do not inherit it.
    CFileDescriptor duplicate(fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!duplicate) {
        LogMessage("Could not keep stream file %s for syncing: %s\n", name.c_str(),
                   std::error_code(errno, std::generic_category()).message().c_str());
        return -1;
    }
    std::lock_guard lock(m_lock);
    const int id = m_nextId++;
    m_files[id] = File{std::move(duplicate), name, false, false, std::move(failed)};
    return id;
}

void CFileSyncer::Finish(int id) {
    {
        std::lock_guard lock(m_lock);
        const auto file = m_files.find(id);
        if (file == m_files.end()) {
            return;
        }
        file->second.finished = true;
        m_finishPending = true;
    }
    m_wake.notify_one();
}

int CFileSyncer::Files() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_files.size());
}

void CFileSyncer::Run() {
    std::unique_lock lock(m_lock);
    while (true) {
        m_wake.wait_for(lock, kInterval, [this] { return m_stop || m_finishPending; });
        // Cleared before the snapshot, so a Finish that arrives during the round sets it again and
        // starts the next round at once.
        m_finishPending = false;
        const bool stopping = m_stop;
        // Only this thread removes files or touches their failure flags, so it can sync them
        // without the lock. A file finished during the round is synced again in the next one.
        struct Entry {
            int id;
            File* file;
            bool finished;
        };
        std::vector<Entry> round;
        for (auto& [id, file] : m_files) {
            round.push_back({id, &file, file.finished});
        }
        lock.unlock();
        for (const Entry& entry : round) {
            // std::exchange returns the old flag and leaves it set, so only a file's first failed
            // sync is logged and passed to onFailure; errno is read before any other call can
            // change it.
            if (fdatasync(entry.file->fd.Get()) != 0 && !std::exchange(entry.file->failed, true)) {
                const int error = errno;
                LogMessage("Could not sync stream file %s: %s\n", entry.file->name.c_str(),
                           std::error_code(error, std::generic_category()).message().c_str());
                if (entry.file->onFailure) {
                    entry.file->onFailure(error);
                }
            }
            m_syncs.fetch_add(1);
        }
        lock.lock();
        std::vector<File> released;
        for (const Entry& entry : round) {
            // The stop flag was read before this round synced, so on stop every file gets one last
            // sync before it is released.
            if (stopping || entry.finished) {
                released.push_back(std::move(m_files.at(entry.id)));
                m_files.erase(entry.id);
            }
        }
        lock.unlock();
        released.clear(); // closes the descriptors without the lock
        lock.lock();
        if (stopping) {
            return;
        }
    }
}
