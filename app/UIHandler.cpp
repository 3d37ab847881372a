/*
 * Handles the main window's tray icon clicks, its show, exit and about commands, and the update
 * check's reply, which becomes an update prompt when UpdatePromptMarkup yields markup for it.
 */
#include "app/UIHandler.h"

#include "app/AppCommands.h"
#include "app/AppMessages.h"
#include "app/VistrelMainWnd.h"
#include "bkwin/dialog/BkMsgBox.h"
#include "bkwin/resources/BkMenuResource.h"
#include "update/ClientMain.h"
#include "update/Packets/httpurl.pb.h"
#include "update/UpdateDescriptor.h"

#include "platform/core/Input.h"
#include "platform/core/Window.h"

void CUIHandler::OnInit() {
    CClientMain::Instance()->RegisterProcess(kUpdateCheckMessage, this);
    m_prototypes[kUpdateCheckMessage] = new httpUrl::MsgReqHttpUrl;
}

bool CUIHandler::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) {
    // Returns true only for messages it handled. Other messages and unknown commands go on to the
    // window's other handlers.
    if (msg == WM_TRAY_NOTIFY) {
        OnTrayNotify(lParam);
        result = 0;
        return true;
    }
    if (msg != WM_COMMAND) {
        return false;
    }
    switch (LOWORD(wParam)) {
    case kCommandShowWindow:
        ShowWindow(hwnd, SW_SHOW);
        BringWindowToTop(hwnd);
        break;
    case kCommandExit:
        m_mainWnd.Exit(true);
        break;
    case kCommandAbout: {
        CBkSafeMsgBox about;
        about.boxLayoutId = kAboutLayout;
        about.ShowMsgBox(L"", nullptr, 0, nullptr, hwnd);
        break;
    }
    default:
        return false;
    }
    result = 0;
    return true;
}

void CUIHandler::OnTrayNotify(LPARAM mouseMessage) {
    const HWND hwnd = m_mainWnd.Window();
    if (mouseMessage == WM_LBUTTONDBLCLK) {
        SetForegroundWindow(hwnd);
        // SW_SHOWNORMAL restores a minimised or maximised window to its normal size.
        ShowWindow(hwnd, SW_SHOWNORMAL);
        ShowWindow(hwnd, SW_SHOW);
        BringWindowToTop(hwnd);
    } else if (mouseMessage == WM_RBUTTONUP) {
        // The window is made foreground first so that the tray menu closes when the user clicks
        // elsewhere.
        SetForegroundWindow(hwnd);
        POINT cursor{};
        GetCursorPos(&cursor);
        TrackSkinMenu(kTrayMenu, TPM_BOTTOMALIGN, cursor, hwnd);
    }
}

bool CUIHandler::OnMessage(IMessage*) {
    return true;
}

bool CUIHandler::OnRawMessage(std::int32_t, const char* text) {
    // A null reply is treated as empty. No prompt is shown unless markup comes back, and the reply
    // counts as handled either way.
    if (const auto markup = UpdatePromptMarkup(text ? text : "")) {
        m_mainWnd.ShowUpdatePrompt(*markup);
    }
    return true;
}
