/*
 * Keeps one process-wide manager pointer and a map from thread id to that thread's current window.
 * The pointer is set and cleared by compare-exchange, so only the first live manager registers and
 * only that manager can clear it. A mutex guards the map.
 */
#include "bkwin/dialog/BkWinManager.h"

#include "platform/core/MessageLoop.h"

#include <atomic>

namespace {
std::atomic<BkWinManager*> g_manager{nullptr};
} // namespace

BkWinManager::BkWinManager() {
    BkWinManager* none = nullptr;
    g_manager.compare_exchange_strong(none, this);
}

BkWinManager::~BkWinManager() {
    BkWinManager* self = this;
    g_manager.compare_exchange_strong(self, nullptr);
}

BkWinManager* BkWinManager::Instance() {
    return g_manager.load();
}

HWND BkWinManager::SetCurrentWindow(HWND window) {
    const std::lock_guard<std::mutex> guard(m_windowsLock);
    // operator[] creates the entry if it is missing; a null window then erases it, so the map
    // holds only threads with a current window.
    HWND& current = m_windows[GetCurrentThreadId()];
    HWND previous = current;
    current = window;
    if (!window) {
        m_windows.erase(GetCurrentThreadId());
    }
    return previous;
}

HWND BkWinManager::CurrentWindow() const {
    const std::lock_guard<std::mutex> guard(m_windowsLock);
    const auto found = m_windows.find(GetCurrentThreadId());
    return found == m_windows.end() ? nullptr : found->second;
}
