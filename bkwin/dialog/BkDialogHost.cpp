/*
 * Puts a skinned dialog into a borderless window of its own class. The window procedure finds its
 * host through GWLP_USERDATA, set at WM_NCCREATE from the creation parameter. Messages go to the
 * application's chain through RouteMessage, whose last link is ProcessDialogMessage, and otherwise
 * to the default procedure. CreateDialogWindow loads the layer, creates the view as a child and
 * sends WM_INITDIALOG. RunModal wraps that with owner disabling, a nested loop ended by EndModal,
 * and teardown that makes a new window at each run. Both the destructor and WM_NCDESTROY clear the
 * user data.
 */
#include "bkwin/dialog/BkDialogHost.h"

#include "bkwin/dialog/BkWinManager.h"
#include "bkwin/elements/BkElementNotify.h"
#include "bkwin/resources/BkResource.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Window.h"

#include <algorithm>

namespace {

const WString kDialogClass = L"BkDialogWindow";
// Hides the dialog after its run without moving, resizing, activating or reordering it.
constexpr UINT kHideAfterModal =
    SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE; // 0x97

// Absolute difference, so the argument order does not matter.
LONG Distance(LONG a, LONG b) {
    return a > b ? a - b : b - a;
}

} // namespace

CBkDialogHost::CBkDialogHost(std::uint32_t layoutId) : layoutId(layoutId) {}

CBkDialogHost::~CBkDialogHost() {
    if (IsWindow(m_hwnd)) {
        // In this base destructor the derived dialog is already gone, so RouteMessage could not be
        // called. Clearing the pointer sends the destruction's messages to DefWindowProc instead.
        SetWindowLongPtr(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
}

HWND CBkDialogHost::CreateDialogWindow(HWND owner, const RECT* rect) {
    if (!view.IsLayerLoaded()) {
        std::string xml;
        // A layout id of 0 means the caller must have loaded a layer already.
        if (layoutId == 0 || !LoadSkinResource(int(layoutId), L"xml", xml) || !LoadLayer(xml)) {
            return nullptr;
        }
    }
    // Registering again fails harmlessly once the class exists.
    RegisterWindowClass(kDialogClass, &CBkDialogHost::WindowProc,
                        CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_DROPSHADOW, IDC_ARROW);
    const RECT place = rect ? *rect : RECT{};
    const BkLayerAttributes& layer = view.Layer();
    // The host is passed as the creation parameter, and WindowProc stores it at WM_NCCREATE. This
    // lets the messages sent during creation reach the chain.
    m_hwnd = CreateWindowEx(layer.windowExStyle, kDialogClass, layer.title, layer.windowStyle,
                            place.left, place.top, place.Width(), place.Height(), owner, 0, this);
    if (!m_hwnd) {
        return nullptr;
    }
    // The view gets the same size as the window.
    if (!view.Create(m_hwnd, {place.Width(), place.Height()})) {
        DestroyWindow(m_hwnd);
        return nullptr;
    }
    // WM_INITDIALOG runs through the application's chain, where a dialog may set itself up or
    // close itself.
    SendMessage(m_hwnd, WM_INITDIALOG, 0, 0);
    if (!IsWindow(m_hwnd)) {
        return nullptr; // the initialisation closed the dialog
    }
    view.ShowRealWindows(true);
    // A layer with zero width or height keeps the creation size. For example, a box created with a
    // null rectangle starts at 0 x 0 and is resized here to the layer's size, without a redraw.
    if (layer.width != 0 && layer.height != 0) {
        ResizeClient(layer.width, layer.height, false);
    }
    return m_hwnd;
}

std::int32_t CBkDialogHost::RunModal(HWND owner) {
    BkWinManager* manager = BkWinManager::Instance();
    if (!owner && manager) {
        owner = manager->CurrentWindow();
    }
    if (!owner) {
        owner = GetActiveWindow();
    }
    bool ownerDisabled = false;
    // The desktop is never disabled. An owner that was already disabled is left alone and is not
    // re-enabled afterwards.
    if (owner && owner != GetDesktopWindow() && IsWindowEnabled(owner)) {
        EnableWindow(owner, false);
        ownerDisabled = true;
    }

    // Clears any EndModal left from an earlier run, which would otherwise end this one at once.
    endRequested = false;
    modalResult = 0;
    const HWND dialog = CreateDialogWindow(owner, nullptr);
    if (!dialog) {
        if (ownerDisabled) {
            EnableWindow(owner, true);
        }
        return 0;
    }
    // While the run lasts, a nested RunModal with no owner picks this dialog as its owner.
    const HWND previous = manager ? manager->SetCurrentWindow(dialog) : nullptr;
    CentreOn(owner);
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);

    // The loop leaves a WM_QUIT in the queue for the outer loop.
    RunModalLoop([&] { return endRequested || !IsWindow(dialog); },
                 [&](MSG& msg) { return PreTranslateMessage(msg); });

    endRequested = false;
    if (IsWindow(dialog)) {
        // The dialog is hidden before the owner is enabled and activated again.
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0, kHideAfterModal);
    }
    if (ownerDisabled) {
        EnableWindow(owner, true);
    }
    if (owner && GetActiveWindow() == dialog) {
        SetActiveWindow(owner);
    }
    if (manager) {
        manager->SetCurrentWindow(previous);
    }
    if (IsWindow(dialog)) {
        // The window is destroyed after every run, so the host can run again with a fresh window.
        DestroyWindow(dialog);
    }
    return modalResult;
}

void CBkDialogHost::EndModal(std::int32_t code) {
    modalResult = code;
    endRequested = true;
    // An empty message gives the modal loop something to wake on, so it tests endRequested even
    // when no input arrives.
    PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void CBkDialogHost::ResizeClient(int width, int height, bool repaint) {
    // The window size is the client size, because WM_NCCALCSIZE leaves no frame.
    SetWindowPos(m_hwnd, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CBkDialogHost::CentreOn(HWND owner) {
    CentreWindowOn(m_hwnd, owner);
}

LRESULT CBkDialogHost::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Stored before any other message is handled; the host learns its handle here, before
        // CreateWindowEx returns.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, LPARAM(create->lpCreateParams));
        static_cast<CBkDialogHost*>(create->lpCreateParams)->m_hwnd = hwnd;
    }
    auto* host = reinterpret_cast<CBkDialogHost*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!host) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        // From here on Window() is null and the host is no longer reachable from the window.
        host->m_hwnd = nullptr;
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    LRESULT result = 0;
    if (host->RouteMessage(hwnd, msg, wParam, lParam, result)) {
        return result;
    }
    // The view offers the cursor to a resizable dialog first; the default handling would
    // always set the class cursor, hiding every element's cursor.
    if (msg == WM_SETCURSOR && HWND(wParam) == host->view.Window()) {
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool CBkDialogHost::ProcessDialogMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                         LRESULT& result) {
    switch (msg) {
    // Answered without the default handling, so activation changes do not draw a non-client area.
    case WM_NCACTIVATE:
        result = 1;
        return true;
    // The view paints the whole client area, so there is nothing to erase.
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_NCCALCSIZE:
        // A wParam of 1 asks for the client rectangle within the proposed one.
        if (wParam != 1) {
            return false;
        }
        // The proposed window rectangle stays the client area: no frame, no caption.
        result = 0;
        return true;
    case WM_GETMINMAXINFO: {
        MONITORINFO monitor;
        if (GetMonitorInfo(hwnd, &monitor)) {
            const RECT& work = monitor.rcWork;
            const RECT& screen = monitor.rcMonitor;
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // The maximised window overhangs the work area by one pixel on each side.
            // ptMaxPosition is the offset from the monitor's corner. For example, a work area from
            // 0,30 to 1920,1080 on a monitor at 0,0 gives position -1,29 and size 1922 x 1052.
            info->ptMaxPosition = {Distance(work.left, screen.left) - 1,
                                   Distance(work.top, screen.top) - 1};
            info->ptMaxSize = {work.Width() + 2, work.Height() + 2};
            info->ptMaxTrackSize = info->ptMaxSize;
        }
        result = 0;
        return true;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && view.Window()) {
            // Keeps the view covering the client area. Answering false lets the default handling
            // run too.
            MoveWindow(view.Window(), 0, 0, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true);
        }
        return false;
    case WM_KEYDOWN:
        // Escape and Enter act only while the dialog is enabled and Ctrl is up.
        if (IsWindowEnabled(hwnd) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
            if (wParam == VK_ESCAPE) {
                SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
            } else if (wParam == VK_RETURN) {
                SendMessage(hwnd, WM_COMMAND, IDOK, 0);
            }
        }
        return false;
    case WM_CLOSE:
        // Closing goes the same way as Escape and a click on a Cancel element.
        SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
        result = 0;
        return true;
    case WM_COMMAND: {
        const WORD command = LOWORD(wParam);
        if (command != IDOK && command != IDCANCEL) {
            return false;
        }
        // OK and Cancel become a click notification with the command as item id and an empty tag,
        // the same record a click on an element with that id sends. The dialog's answer becomes
        // the result.
        ElementNotify record;
        record.hdr = {hwnd, VIEW_CTRL_ID, NOTIFY_ELEMENT_CLICK};
        record.itemId = command;
        record.itemTag = "";
        result = SendMessage(hwnd, WM_NOTIFY, VIEW_CTRL_ID, LPARAM(&record));
        return true;
    }
    default:
        return false;
    }
}
