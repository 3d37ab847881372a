/*
 * Keeps a real child window of the host in step with its layout element. Position changes move it
 * through PlaceRealWindow and tell the host, show messages show or hide it, destruction hides it,
 * and painting does nothing. The window is found again at each use by the element's id among the
 * host's children.
 */
#include "bkwin/elements/BkRealWnd.h"

#include "bkwin/elements/BkElementNotify.h"
#include "platform/base/WindowStyles.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Paint.h"
#include "platform/core/Window.h"

HWND CBkRealWnd::RealWindow() const {
    // Without a host window there is nothing to look up, so the answer is null.
    return hostWindow ? GetDlgItem(hostWindow, id) : nullptr;
}

void CBkRealWnd::ShowRealWindows(bool show) {
    if (HWND child = RealWindow()) {
        ShowWindow(child, show ? SW_SHOW : SW_HIDE);
    }
}

void PlaceRealWindow(const CBkWindow& element, HWND child, const RECT& windowRect, HWND insertAfter,
                     UINT flags) {
    const RECT& r = windowRect;
    if (child) {
        // SetWindowPos takes a width and height, so they are derived from the rectangle's corners.
        SetWindowPos(child, insertAfter, r.left, r.top, r.Width(), r.Height(), flags);
    }
    if (element.hostWindow) {
        RealWndNotify notify;
        // The host is told even when there is no child window, so it learns the rectangle anyway.
        notify.hdr = {element.hostWindow, VIEW_CTRL_ID, NOTIFY_REALWND_RESIZED};
        notify.itemId = std::uint32_t(element.id);
        notify.rect = r;
        SendMessage(element.hostWindow, WM_NOTIFY, VIEW_CTRL_ID, LPARAM(&notify));
    }
    // A hidden window is not redrawn here.
    if (child && IsWindowVisible(child)) {
        InvalidateRect(child, nullptr, true);
        // With the move, size and z-order flags all set, only the frame recalculation and the show
        // take effect.
        SetWindowPos(child, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
}

void CBkRealWnd::OnPositionChanged(const WINDOWPOS* pos) {
    // The rectangle is compared before and after the base handles the move, so an unchanged layout
    // leaves the real window where it is.
    const RECT old = rect;
    LRESULT ignored = 0;
    CBkWindow::HandleMessage(hostWindow, WM_WINDOWPOSCHANGED, 0, LPARAM(pos), ignored);
    if (rect != old) {
        // HWND_TOP raises the window over its siblings; SWP_NOREDRAW skips the move's own redraw,
        // and PlaceRealWindow redraws a visible window afterwards.
        PlaceRealWindow(*this, RealWindow(), rect, HWND_TOP, SWP_NOREDRAW);
    }
}

bool CBkRealWnd::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_PAINT:
        // The real window draws itself; the element paints nothing.
        result = 0;
        return true;
    case WM_WINDOWPOSCHANGED:
        result = 0;
        if (lParam) {
            OnPositionChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
        }
        return true;
    case WM_SHOWWINDOW:
        CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
        // A window inside a hidden container stays hidden until the container is shown.
        if (wParam && Parent() && !Parent()->IsVisibleDeep()) {
            return true;
        }
        ShowRealWindows(wParam != 0);
        return true;
    case WM_DESTROY:
        // The window is only hidden, not destroyed; IsWindow skips a handle whose window is
        // already gone.
        if (HWND child = RealWindow(); child && IsWindow(child)) {
            ShowWindow(child, SW_HIDE);
        }
        return CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    default:
        return CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    }
}
