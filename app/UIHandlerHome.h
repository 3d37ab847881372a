// The video tab's handler: the start and stop buttons, the video wall, the cameras' lasting
// problems (on their tiles and in the tab's status line), the notices about cameras and the
// delayed update check.
#pragma once

#include "app/VideoWall.h"
#include "capture/pipeline/CaptureMessages.h"

#include <map>
#include <set>

class CVistrelMainWnd;

class CUIHandlerHome {
public:
    explicit CUIHandlerHome(CVistrelMainWnd& mainWnd) : m_mainWnd(mainWnd) {}
    // Stops the recording session and waits (handling the frames sent meanwhile, at most about
    // ten seconds) until every camera's file is finished.
    ~CUIHandlerHome();
    CUIHandlerHome(const CUIHandlerHome&) = delete;
    CUIHandlerHome& operator=(const CUIHandlerHome&) = delete;

    // Creates the wall window in the element view, sets the update check's timer and binds the
    // recording session controller to the main window.
    void OnInit();
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // A lasting problem of camera `cameraIndex` (of `cameraCount`): `text` stays on its tile
    // and in the status line until cleared, and, with `announce`, a notice tells of it.
    void SetCameraStatus(int cameraIndex, int cameraCount, const WString& text,
                         bool announce = true);
    void ClearCameraStatus(int cameraIndex);
    // Every camera's status goes (a session starts or ends).
    void ClearCameraStatuses();
    CVideoWall& Wall() { return m_wall; }

    // Notices about cameras that arrive within this time are gathered into one: the cameras
    // with the same news in one line.
    static constexpr UINT kCameraNoticeDelayMs = 250;

private:
    // WM_CAMERA_STATUS from a capture slot.
    void OnCameraStatus(int cameraIndex, CameraStatus status);
    // Queues a notice line for the camera; `line` holds "%d" where the cameras go.
    void QueueCameraNotice(const WString& line, int cameraIndex);
    void PostCameraNotices();
    void ShowStatusLine();

    CVistrelMainWnd& m_mainWnd;
    CVideoWall m_wall;
    std::map<int, WString> m_statuses;
    // Notice lines waiting for kTimerCameraNotices, each with its cameras.
    std::map<WString, std::set<int>> m_cameraNotices;
};
