/*
 * Keeps the tray icon's request in m_data so that it can be added again. Add stores the request
 * and tries AddOnce, OnTrayHostChanged adds it again for a new tray, and Remove deletes it and
 * clears it. Because Add starts with Remove, adding again replaces any earlier icon.
 */
#include "app/TrayIcon.h"

#include <chrono>
#include <thread>

bool CTrayIcon::Add(HWND window, UINT callbackMessage, CIcon* icon, const WString& tip,
                    int attempts) {
    Remove();
    m_data.hWnd = window;
    m_data.uID = 1;
    m_data.uCallbackMessage = callbackMessage;
    m_data.hIcon = icon;
    m_data.szTip = tip;
    // With attempts 3 this makes at most three tries with two 100 ms pauses between them. With 0
    // or fewer it makes no try and returns false.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (AddOnce()) {
            return true;
        }
    }
    return false;
}

bool CTrayIcon::AddOnce() {
    // Set again on each try, because RefreshTip leaves NIF_MESSAGE out of the flags.
    m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_exists = Shell_NotifyIcon(NIM_ADD, &m_data);
    return m_exists;
}

void CTrayIcon::OnTrayHostChanged(bool running) {
    if (!m_data.hWnd) {
        return;
    }
    // A tray that announced itself takes icons at once.
    m_exists = running && AddOnce();
}

void CTrayIcon::RefreshTip(const WString& tip) {
    if (!m_exists) {
        return;
    }
    m_data.szTip = tip;
    m_data.uFlags = NIF_ICON | NIF_TIP;
    Shell_NotifyIcon(NIM_MODIFY, &m_data);
}

void CTrayIcon::Remove() {
    if (m_data.hWnd) {
        // Also for an icon no tray shows: the window stops hearing of trays.
        Shell_NotifyIcon(NIM_DELETE, &m_data);
    }
    m_exists = false;
    m_data = NOTIFYICONDATA{};
}
