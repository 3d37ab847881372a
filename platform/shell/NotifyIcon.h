// Icons in the desktop's system tray, with a callback message for the mouse and a tip.
#pragma once

#include "platform/base/Types.h"

class CIcon;

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 0x01;
constexpr UINT NIF_ICON = 0x02;
constexpr UINT NIF_TIP = 0x04;

struct NOTIFYICONDATA {
    HWND hWnd = nullptr; // receives the callback message
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    CIcon* hIcon = nullptr; // copied; the caller keeps its own
    WString szTip;
};

// NIM_ADD fails (false) when no system tray runs or the icon exists; NIM_MODIFY and NIM_DELETE
// fail for an icon that does not exist (never added, or lost with its tray). Mouse input on the
// icon reaches the window as the callback message with wParam = uID and lParam = the mouse
// message (WM_LBUTTONDBLCLK, WM_RBUTTONUP, ...). From NIM_ADD, whether it succeeded or not, to
// NIM_DELETE the window hears of every coming and going of the tray (WM_TRAYHOSTCHANGED).
bool Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data);

// The backend's report that the desktop's system tray changed: its host started, restarted,
// was replaced or ended (`running`: whether one runs now). Every icon goes with the tray that
// showed it; the windows that asked for icons are told. Any thread.
void TrayHostChanged(bool running);

// The tray icon's window class; done by the window system before the first class lookup.
void RegisterTrayIconClass();
