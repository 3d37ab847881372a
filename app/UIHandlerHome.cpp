/*
 * Runs the video tab. Window messages from the capture pipeline draw frames, track each camera's
 * lasting problem and queue notices, and the start and stop buttons drive the camera manager. A
 * camera's problem text is kept in m_statuses and mirrored on its wall tile and in the status
 * line. Notices are gathered in m_cameraNotices for kCameraNoticeDelayMs and then posted as one.
 * Both timers are killed when they fire, so the update check and each notice post happen once per
 * SetTimer.
 */
#include "app/UIHandlerHome.h"

#include "app/AppCommands.h"
#include "app/AppMessages.h"
#include "app/VistrelMainWnd.h"
#include "bkwin/elements/BkElementNotify.h"
#include "bkwin/resources/BkFontPool.h"
#include "bkwin/resources/BkString.h"
#include "capture/pipeline/CameraManager.h"
#include "log/Log.h"
#include "update/ClientMain.h"
#include "update/Packets/httpurl.pb.h"

#include "platform/core/Timer.h"

namespace {

// Long enough for every queued frame to be encoded and every file finished: sixteen cameras
// finish in about half a second on two busy cores, and a camera stuck in a grab gives up after
// two seconds; short enough that exit never hangs on a camera that does not answer.
constexpr DWORD kExitWaitMs = 10000;
// The update check is requested this long after OnInit, once, by the WM_TIMER handler.
constexpr UINT kUpdateCheckDelayMs = 10000;
// The statuses on the tiles: the bold font of the client's captions.
constexpr WORD kStatusFont = 0x0004;

// "1、3、5" for the cameras of a notice.
WString CameraList(const std::set<int>& cameras) {
    WString list;
    for (const int camera : cameras) {
        list += (list.empty() ? L"" : L"、") + std::to_wstring(camera);
    }
    return list;
}

} // namespace

CUIHandlerHome::~CUIHandlerHome() {
    // StopAllAndWait returns false when the time ran out; the handler is destroyed anyway after
    // logging.
    if (!CCameraManager::Instance()->StopAllAndWait(kExitWaitMs)) {
        LogMessage("Exit: the recording did not finish within %u ms; files still open may lack "
                   "their last frames\n",
                   static_cast<unsigned>(kExitWaitMs));
    }
}

void CUIHandlerHome::OnInit() {
    m_wall.Create(m_mainWnd.view.Window(), kVideoWall);
    m_wall.SetStatusFont(BkFontPool::Instance().GetFont(kStatusFont));
    // Called for its effect only; the result is unused.
    CClientMain::Instance();
    SetTimer(m_mainWnd.Window(), kTimerUpdateCheck, kUpdateCheckDelayMs, nullptr);
    // The manager gets the address of the settings' folder, not a copy of it.
    CCameraManager::Instance()->SetOwner(m_mainWnd.Window(), &m_mainWnd.Settings().Folder());
}

bool CUIHandlerHome::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                          LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_TIMER:
        // Every timer stops here; only the update check's acts.
        if (wParam == kTimerUpdateCheck) {
            // Killed first because Windows timers repeat until killed.
            KillTimer(hwnd, kTimerUpdateCheck);
            CClientMain::Instance()->PostRequest(new httpUrl::MsgReqHttpUrl);
        } else if (wParam == kTimerCameraNotices) {
            KillTimer(hwnd, kTimerCameraNotices);
            PostCameraNotices();
        }
        return true;
    case WM_VIDEO_FRAME:
        m_wall.OnVideoFrame(reinterpret_cast<const FrameWorkItem*>(wParam));
        return true;
    case WM_NO_CAMERA:
        m_mainWnd.PostNotification(L"提示", BkString::Instance().Text(kStringNoCamera));
        return true;
    case WM_CAMERA_STATUS:
        OnCameraStatus(int(wParam), static_cast<CameraStatus>(lParam));
        return true;
    case WM_STREAM_FILE_FAILED:
        QueueCameraNotice(BkString::Instance().Text(kStringFileFailed), int(wParam));
        return true;
    default:
        break;
    }
    switch (ClickedElement(msg, wParam, lParam)) {
    case kStartButton:
        // Statuses are cleared before starting, so any status the new session reports during
        // StartAll stays. On stop they are cleared only after the manager has stopped.
        ClearCameraStatuses();
        CCameraManager::Instance()->StartAll();
        return true;
    case kStopButton:
        CCameraManager::Instance()->StopAll();
        ClearCameraStatuses();
        return true;
    default:
        return false;
    }
}

void CUIHandlerHome::OnCameraStatus(int cameraIndex, CameraStatus status) {
    const int count = CCameraManager::Instance()->CameraCount();
    switch (status) {
    case CameraStatus::Recording:
        // Recording again means the camera's problem has ended.
        ClearCameraStatus(cameraIndex);
        break;
    case CameraStatus::Gone:
        SetCameraStatus(cameraIndex, count, BkString::Instance().Text(kStringCameraGone));
        break;
    case CameraStatus::FileFailed:
        // The file's failure has a notice of its own (WM_STREAM_FILE_FAILED).
        SetCameraStatus(cameraIndex, count, BkString::Instance().Text(kStringFileRetrying), false);
        break;
    case CameraStatus::Paused:
        SetCameraStatus(cameraIndex, count, BkString::Instance().Text(kStringRecordingPaused));
        break;
    }
}

void CUIHandlerHome::ClearCameraStatuses() {
    m_statuses.clear();
    m_wall.ClearCameraStatuses();
    ShowStatusLine();
}

void CUIHandlerHome::SetCameraStatus(int cameraIndex, int cameraCount, const WString& text,
                                     bool announce) {
    const auto found = m_statuses.find(cameraIndex);
    // The same text again changes nothing: there is no repaint and no repeated notice.
    if (found != m_statuses.end() && found->second == text) {
        return;
    }
    m_statuses[cameraIndex] = text;
    m_wall.SetCameraStatus(cameraIndex, cameraCount, text);
    ShowStatusLine();
    if (announce) {
        // The camera slot is filled with "%d" so that PostCameraNotices can later fill it with the
        // list of cameras. The whole line is the key, so cameras with the same text share one
        // line.
        QueueCameraNotice(
            FillStringTemplate(BkString::Instance().Text(kStringCameraStatusLine), {L"%d", text}),
            cameraIndex);
    }
}

void CUIHandlerHome::ClearCameraStatus(int cameraIndex) {
    // Nothing to repaint when the camera had no status.
    if (m_statuses.erase(cameraIndex) == 0) {
        return;
    }
    m_wall.ClearCameraStatus(cameraIndex);
    ShowStatusLine();
}

void CUIHandlerHome::ShowStatusLine() {
    WString lines;
    // One line per camera in ascending index order. With no statuses, the status line is emptied.
    for (const auto& [camera, text] : m_statuses) {
        lines += (lines.empty() ? L"" : L"\n") +
                 FillStringTemplate(BkString::Instance().Text(kStringCameraStatusLine),
                                    {std::to_wstring(camera), text});
    }
    m_mainWnd.view.SetElementText(kStatusLine, lines);
}

void CUIHandlerHome::QueueCameraNotice(const WString& line, int cameraIndex) {
    // The first one sets the time, so that a stream of them cannot put the notice off.
    if (m_cameraNotices.empty()) {
        SetTimer(m_mainWnd.Window(), kTimerCameraNotices, kCameraNoticeDelayMs, nullptr);
    }
    // A set, so a camera queued twice for the same line is listed once.
    m_cameraNotices[line].insert(cameraIndex);
}

void CUIHandlerHome::PostCameraNotices() {
    WString text;
    // Lines come in the order of their text. For example, cameras 3 and 1 queued for the same line
    // give one line listing 1 and then 3.
    for (const auto& [line, cameras] : m_cameraNotices) {
        text += (text.empty() ? L"" : L"\n") + FillStringTemplate(line, {CameraList(cameras)});
    }
    // Cleared here so that the next queued line sets the timer again.
    m_cameraNotices.clear();
    if (!text.empty()) {
        m_mainWnd.PostNotification(L"提示", text);
    }
}
