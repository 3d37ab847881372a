// The main window's icon in the desktop's system tray: added with a few retries, its tip
// refreshed, added again whenever a tray appears (after its host restarted, or when none ran at
// first), removed on exit. While no tray shows the icon, the window must stay reachable some
// other way.
#pragma once

#include "platform/shell/NotifyIcon.h"

class CTrayIcon {
public:
    CTrayIcon() = default;
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;
    ~CTrayIcon() { Remove(); }

    // Adds the icon (id 1) with the callback message and tip, trying `attempts` times with
    // 100 ms pauses between failures. False when no attempt succeeded; the icon is still asked
    // for, and comes when a tray appears.
    bool Add(HWND window, UINT callbackMessage, CIcon* icon, const WString& tip, int attempts);
    // The tray came or went (WM_TRAYHOSTCHANGED): the icon went with the old tray and is added
    // to a new one.
    void OnTrayHostChanged(bool running);
    // Sets the tip again (a tray restarted since may have lost it).
    void RefreshTip(const WString& tip);
    // The icon is no longer asked for.
    void Remove();
    // Whether a tray shows the icon now.
    bool Exists() const { return m_exists; }

private:
    bool AddOnce();

    NOTIFYICONDATA m_data; // the icon asked for; cleared while none is
    bool m_exists = false;
};
