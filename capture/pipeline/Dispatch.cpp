#include "capture/pipeline/Dispatch.h"

#include "capture/pipeline/StreamEncoder.h"
#include "log/Log.h"

#include <opencv2/core.hpp>

extern "C" {
#include <libavutil/error.h>
}

#include <algorithm>
#include <thread>
#include <vector>

static_assert(CPresetGovernor::kPresetCount == CStreamEncoder::kPresetCount);

namespace {

CPresetGovernor::TimePoint Now() {
    return std::chrono::steady_clock::now();
}

} // namespace

CDispatch::CDispatch()
    : m_workerCount(std::max(1, static_cast<int>(std::thread::hardware_concurrency()))) {}

CDispatch::~CDispatch() {
    ClearStarted();
    { std::lock_guard lock(m_lock); }
    m_itemQueued.notify_all();
    Join();
}

void CDispatch::SetTargetWindow(HWND window) {
    m_wall.SetTargetWindow(window);
}

void CDispatch::PlanSession(int cameras) {
    // Webcams deliver up to 30 frames per second; the governor corrects from what they do.
    constexpr double kPlannedFramesPerSecond = 30;
    std::lock_guard lock(m_lock);
    if (m_recording.empty()) {
        m_preset.store(m_governor.Plan(cameras * kPlannedFramesPerSecond, m_workerCount));
    }
}

void CDispatch::Push(FrameWorkItemPtr item) {
    {
        std::lock_guard lock(m_lock);
        if (m_recording.empty()) {
            // A session begins: the governor starts from what the workers did so far.
            m_governor.Begin({Now(), m_busy, m_encoded, m_queue.size(), m_workerCount, 1});
        }
        ++m_pending[item->cameraIndex];
        m_recording.insert(item->cameraIndex);
        if (item->encoder) {
            m_rates[item->cameraIndex] = item->encoder->FramesPerSecond();
        }
        m_queue.push_back(std::move(item));
    }
    m_itemQueued.notify_one();
}

void CDispatch::WaitForRoom(int camera, const CThread& waiter) {
    std::unique_lock lock(m_lock);
    m_itemDone.wait(
        lock, [&] { return !waiter.IsStarted() || m_pending[camera] <= kMaxPendingPerCamera; });
}

bool CDispatch::WaitUntilFinished(int camera, const CThread& waiter) {
    std::unique_lock lock(m_lock);
    m_itemDone.wait(lock, [&] { return !waiter.IsStarted() || m_pending[camera] == 0; });
    return m_pending[camera] == 0;
}

bool CDispatch::WaitWhileStarted(std::chrono::milliseconds time, const CThread& waiter) {
    std::unique_lock lock(m_lock);
    return !m_itemDone.wait_for(lock, time, [&] { return !waiter.IsStarted(); });
}

void CDispatch::WakeWaiters() {
    // Taking the lock orders the waiters' flag check against this wake-up, so none misses it.
    { std::lock_guard lock(m_lock); }
    m_itemDone.notify_all();
}

std::size_t CDispatch::QueueLength() const {
    std::lock_guard lock(m_lock);
    return m_queue.size();
}

bool CDispatch::IsIdle() const {
    {
        std::lock_guard lock(m_lock);
        if (!m_queue.empty() || !m_busyCameras.empty()) {
            return false;
        }
    }
    return m_wall.IsIdle();
}

void CDispatch::run() {
    std::vector<std::thread> others;
    for (int i = 1; i < m_workerCount; ++i) {
        others.emplace_back([this] { Work(); });
    }
    Work();
    for (std::thread& worker : others) {
        worker.join();
    }
}

void CDispatch::Work() {
    std::unique_lock lock(m_lock);
    while (true) {
        auto next = m_queue.end();
        m_itemQueued.wait(lock, [&] {
            next = std::find_if(m_queue.begin(), m_queue.end(), [&](const FrameWorkItemPtr& item) {
                return !m_busyCameras.contains(item->cameraIndex);
            });
            return next != m_queue.end() || (m_queue.empty() && !IsStarted());
        });
        if (next == m_queue.end()) {
            return; // stopped, and everything queued is done
        }
        FrameWorkItemPtr item = std::move(*next);
        m_queue.erase(next);
        const int camera = item->cameraIndex;
        const bool final = item->final;
        m_busyCameras.insert(camera);
        // Once stopped (the owner is shutting down and may be waiting for this thread), the
        // rest of the queue is still encoded and finished but no longer shown.
        const bool show = IsStarted();
        lock.unlock();

        const auto began = std::chrono::steady_clock::now();
        Process(std::move(item), show);
        const auto spent = std::chrono::steady_clock::now() - began;

        lock.lock();
        m_busy += spent;
        ++m_encoded;
        if (final) {
            m_recording.erase(camera);
            m_rates.erase(camera);
        }
        const bool greyWall = show && final && m_recording.empty() && m_queue.empty();
        const int presetBefore = m_preset.load();
        Govern();
        const int preset = m_preset.load();
        const std::size_t cameras = m_recording.size();
        // Outside the lock, while the camera still counts as busy, so that nobody sees the
        // dispatch idle before the wall has its grey.
        if (greyWall || preset != presetBefore) {
            lock.unlock();
            if (greyWall) {
                m_wall.OfferSolidColour(cv::Scalar(110, 110, 110));
            }
            if (preset != presetBefore) {
                LogMessage("Encoding at preset %s for %zu cameras\n",
                           CStreamEncoder::kPresets[preset], cameras);
            }
            lock.lock();
        }
        --m_pending[camera];
        m_busyCameras.erase(camera);
        m_itemDone.notify_all();
        // The camera is free for another worker, and a worker that stopped may be waiting for
        // the queue to drain.
        m_itemQueued.notify_all();
    }
}

void CDispatch::Govern() {
    if (m_recording.empty()) {
        return;
    }
    double demand = 0;
    for (const auto& [camera, rate] : m_rates) {
        demand += rate;
    }
    m_preset.store(m_governor.Observe({Now(), m_busy, m_encoded, m_queue.size(), m_workerCount,
                                       static_cast<int>(m_recording.size()), demand}));
}

void CDispatch::Process(FrameWorkItemPtr item, bool show) {
    if (CStreamEncoder* encoder = item->encoder) {
        // An encoding error ended this camera's recording and finished its file; what the
        // camera queued before it noticed is dropped.
        if (encoder->HasFailed()) {
            return;
        }
        encoder->SetPreset(m_preset.load());
        int result = item->image.empty() ? 0 : encoder->EncodeFrame(item->image);
        if ((item->final || item->endsFile) && result == 0) {
            result = encoder->Flush();
            encoder->Close();
        }
        if (result < 0) {
            char error[AV_ERROR_MAX_STRING_SIZE] = {};
            av_strerror(result, error, sizeof error);
            LogMessage("Error encoding frame of camera %d: %s\n", item->cameraIndex, error);
            return;
        }
    }
    // An item without an image (its camera stopped delivering, or a file ends between two
    // frames) only finishes the file.
    if (item->image.empty() || !show) {
        return;
    }
    m_wall.Offer(std::move(item));
}
