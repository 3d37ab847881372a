/*
 * Runs one sender thread that takes each camera's newest pending picture in turn, or the pending
 * solid colour once no picture is left, and sends it to the target window after releasing the
 * lock. Offer, OfferSolidColour and Clear only change the pending state under the lock and wake
 * the thread; the destructor sets the stop flag and joins.
 */
#include "capture/pipeline/WallFeed.h"

#include "platform/core/MessageLoop.h"

void SendSolidColour(HWND window, const cv::Scalar& colour) {
    FrameWorkItem item;
    item.image = cv::Mat(1, 1, CV_8UC3, colour);
    item.cameraIndex = 0;
    item.cameraCount = 1;
    // SendMessage returns only after the window has handled the message, so the item on this stack
    // stays valid while the window uses it.
    SendMessage(window, WM_VIDEO_FRAME, reinterpret_cast<WPARAM>(&item), 0);
}

CWallFeed::CWallFeed() : m_thread([this] { Run(); }) {}

CWallFeed::~CWallFeed() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CWallFeed::SetTargetWindow(HWND window) {
    m_target.store(window);
    if (!window) {
        Clear();
    }
}

void CWallFeed::Offer(FrameWorkItemPtr item) {
    if (!m_target.load()) {
        return;
    }
    // The picture replaced goes back to its pool outside the lock.
    FrameWorkItemPtr replaced;
    {
        std::lock_guard lock(m_lock);
        replaced = std::exchange(m_pictures[item->cameraIndex], std::move(item));
    }
    m_wake.notify_one();
}

void CWallFeed::OfferSolidColour(const cv::Scalar& colour) {
    {
        std::lock_guard lock(m_lock);
        m_solidColour = colour;
    }
    m_wake.notify_one();
}

void CWallFeed::Clear() {
    // Declared before the lock guard, so the dropped items are destroyed only after the lock is
    // released.
    std::map<int, FrameWorkItemPtr> dropped;
    std::lock_guard lock(m_lock);
    dropped.swap(m_pictures);
    m_solidColour.reset();
}

bool CWallFeed::IsIdle() const {
    std::lock_guard lock(m_lock);
    return m_pictures.empty() && !m_solidColour && !m_sending;
}

void CWallFeed::Run() {
    std::unique_lock lock(m_lock);
    while (true) {
        m_wake.wait(lock, [&] { return m_stopping || m_solidColour || !m_pictures.empty(); });
        if (m_stopping) {
            std::map<int, FrameWorkItemPtr> dropped;
            dropped.swap(m_pictures);
            lock.unlock();
            return;
        }
        // Every camera's newest picture first, then the colour that ends the session.
        FrameWorkItemPtr picture;
        std::optional<cv::Scalar> solid;
        if (m_pictures.empty()) {
            solid = std::exchange(m_solidColour, std::nullopt);
        } else {
            // With pictures of cameras 0, 2 and 3 pending and camera 2 sent last, m_nextCamera is
            // 3, so camera 3 goes now and the search wraps to camera 0 next time.
            auto next = m_pictures.lower_bound(m_nextCamera);
            if (next == m_pictures.end()) {
                next = m_pictures.begin();
            }
            picture = std::move(next->second);
            m_nextCamera = next->first + 1;
            m_pictures.erase(next);
        }
        // Keeps IsIdle false while the window is being sent to, after the picture has already left
        // the map.
        m_sending = true;
        lock.unlock();
        // The window's thread may be held up for seconds: only this thread waits for it.
        if (solid) {
            SendSolidColour(m_target.load(), *solid);
        } else {
            cv::flip(picture->image, picture->image, 0);
            SendMessage(m_target.load(), WM_VIDEO_FRAME, reinterpret_cast<WPARAM>(picture.get()),
                        0);
            picture.reset();
        }
        lock.lock();
        m_sending = false;
    }
}
