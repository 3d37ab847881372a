/*
 * Runs the main window and its two non-modal boxes. The constructor starts the task runner and
 * builds the three handlers, and the destructor stops the runner before releasing them.
 * ProcessWindowMessage is an ordered chain: header buttons, then the round-rect frame helper, then
 * the three handlers, then this window's own cases, and last the dialog's default handling.
 * Notices reach OnShowNotice as WM_SHOW_NOTICE and are shown in a box that a one-shot timer hides.
 * Both boxes are created at WM_INITDIALOG and hidden by PreTranslateMessage. Whether a tray icon
 * exists decides between hiding and minimising.
 */
#include "app/VistrelMainWnd.h"

#include "app/AppCommands.h"
#include "app/AppMessages.h"
#include "app/MainWindowHandle.h"
#include "app/UINotifyTask.h"
#include "bkwin/elements/BkElementNotify.h"
#include "bkwin/resources/BkIconPool.h"
#include "bkwin/resources/BkMenuResource.h"
#include "bkwin/resources/BkResource.h"
#include "bkwin/resources/BkString.h"

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Timer.h"
#include "platform/core/Window.h"
#include "platform/draw/Icon.h"

namespace {

constexpr int kTrayAttempts = 4;
// How long a notice stays up; each new notice restarts this period, because SetTimer with the same
// id replaces the running timer.
constexpr UINT kNoticeShowMs = 5000;
// Period of the timer whose ticks refresh the tray tip with the product name.
constexpr UINT kTrayTipPeriodMs = 500;

// Whether the box shows and the message is a left-button release over its close button.
bool IsReleaseOverCloseButton(CBkSafeMsgBox2& box, const MSG& msg) {
    const HWND window = box.Window();
    // A hidden box, or a message for a window outside it, is not ours. The view is a child window
    // of the box, so clicks on it arrive with a child as msg.hwnd.
    if (!window || !IsWindowVisible(window) || msg.message != WM_LBUTTONUP ||
        (msg.hwnd != window && !IsChild(window, msg.hwnd))) {
        return false;
    }
    // A layout without the close element cannot be closed this way.
    CBkWindow* close = box.view.FindElement(kBoxCloseButton);
    if (!close) {
        return false;
    }
    // The point is in the client coordinates of msg.hwnd, which may be any child. It goes through
    // screen coordinates into the view's client coordinates, where element rectangles live.
    POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    ClientToScreen(msg.hwnd, &at);
    ScreenToClient(box.view.Window(), &at);
    return close->rect.Contains(at);
}

// Shows a box in front of every other window.
void BringForward(HWND box) {
    SetForegroundWindow(box);
    ShowWindow(box, SW_SHOW);
    BringWindowToTop(box);
}

} // namespace

// The handlers are built in this order, each given this window, after the runner has started.
CVistrelMainWnd::CVistrelMainWnd() : CBkDialogImpl<CVistrelMainWnd>(kMainLayout) {
    m_taskRunner.Start();
    m_handler = std::make_unique<CUIHandler>(*this);
    m_home = std::make_unique<CUIHandlerHome>(*this);
    m_setting = std::make_unique<CUIHandlerSetting>(*this);
}

CVistrelMainWnd::~CVistrelMainWnd() {
    // The task thread goes first, so that no notice reaches a window being taken apart; then
    // the handlers in order (the video tab's finishes the recording session).
    m_taskRunner.Stop();
    m_handler.reset();
    m_home.reset();
    m_setting.reset();
    // Undoes the SetMainWindowHandle made at WM_INITDIALOG, so main's signal handler no longer
    // posts to this window once it is gone.
    SetMainWindowHandle(nullptr);
}

bool CVistrelMainWnd::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                           LRESULT& result) {
    // Only header button clicks are taken here. OnHeaderClick answers false for any other element,
    // which goes on down the chain.
    if (const std::uint32_t element = ClickedElement(msg, wParam, lParam);
        element && OnHeaderClick(element)) {
        result = 0;
        return true;
    }
    if (ProcessRoundRectMessage(hwnd, msg, wParam, lParam, result)) {
        return true;
    }
    if (msg == WM_TIMER) {
        OnMainTimer(wParam); // the timer goes on down the chain
    }
    // The first handler that answers true ends the message; later handlers and the cases below
    // never see it.
    if (m_handler->ProcessWindowMessage(hwnd, msg, wParam, lParam, result) ||
        m_home->ProcessWindowMessage(hwnd, msg, wParam, lParam, result) ||
        m_setting->ProcessWindowMessage(hwnd, msg, wParam, lParam, result)) {
        return true;
    }
    switch (msg) {
    case WM_SHOW_NOTICE:
        OnShowNotice(reinterpret_cast<const wchar_t*>(lParam));
        result = 0;
        return true;
    case WM_INITDIALOG:
        OnInitDialog(hwnd);
        result = 1;
        return true;
    case WM_TRAYHOSTCHANGED:
        OnTrayHostChanged(lParam != 0);
        result = 0;
        return true;
    case WM_SYSCOMMAND:
        // The low four bits of a WM_SYSCOMMAND wParam are used by the system, so they are masked
        // before comparing.
        if ((wParam & 0xFFF0) != SC_CLOSE) {
            break;
        }
        [[fallthrough]];
    case WM_CLOSE:
        // The desktop's close (the system menu, Alt+F4, the window manager) ends the program;
        // the tray icon goes with the process.
        Exit(false);
        result = 0;
        return true;
    default:
        break;
    }
    // WM_CLOSE never gets this far, so the dialog's own WM_CLOSE handling, which sends IDCANCEL,
    // does not run for the main window.
    return ProcessDialogMessage(hwnd, msg, wParam, lParam, result);
}

bool CVistrelMainWnd::OnHeaderClick(std::uint32_t element) {
    const HWND hwnd = Window();
    switch (element) {
    case kCloseButton:
        HideToTray();
        return true;
    case kMinimiseButton:
        // With a tray icon this is a true minimise. Without one, HideToTray minimises as well, so
        // both paths leave the window reachable.
        if (m_tray.Exists()) {
            ShowWindow(hwnd, SW_SHOWMINIMIZED);
        } else {
            HideToTray();
        }
        return true;
    case kMenuButton: {
        RECT client;
        GetClientRect(hwnd, &client);
        // The menu is anchored at a fixed offset from the client area's top-right corner and
        // converted to screen coordinates before it is tracked.
        POINT at{client.right - 138, client.top + 22};
        ClientToScreen(hwnd, &at);
        TrackSkinMenu(kHeaderMenu, 0, at, hwnd);
        return true;
    }
    default:
        return false;
    }
}

void CVistrelMainWnd::HideToTray() {
    // Without a tray icon a hidden window could never be brought back (and a second start is
    // refused), so it is minimised instead.
    ShowWindow(Window(), m_tray.Exists() ? SW_HIDE : SW_SHOWMINIMIZED);
}

void CVistrelMainWnd::OnTrayHostChanged(bool running) {
    m_tray.OnTrayHostChanged(running);
    // A window hidden into a tray that went away could not be brought back: it is minimised,
    // as the close button leaves it while there is no tray.
    const bool hidden = (GetWindowLongPtr(Window(), GWL_STYLE) & WS_VISIBLE) == 0;
    if (!m_tray.Exists() && hidden) {
        ShowWindow(Window(), SW_SHOWMINNOACTIVE);
    }
}

void CVistrelMainWnd::OnMainTimer(UINT_PTR id) {
    if (id == kTimerHideNotice) {
        // The notice timer is one-shot: it is killed at its first tick, and OnShowNotice arms it
        // again.
        KillTimer(Window(), kTimerHideNotice);
        if (m_noticeBox.Window()) {
            ShowWindow(m_noticeBox.Window(), SW_HIDE);
        }
    } else if (id == kTimerTrayTip) {
        m_tray.RefreshTip(BkString::Instance().Text(kStringProductName));
    }
}

void CVistrelMainWnd::OnInitDialog(HWND hwnd) {
    // The handle is published first, so main's signal handler can reach the window from the start
    // of its initialisation.
    SetMainWindowHandle(hwnd);
    SendMessage(hwnd, WM_SETICON, ICON_BIG,
                reinterpret_cast<LPARAM>(BkIconPool::Instance().GetIcon(kLargeIcon)));
    SendMessage(hwnd, WM_SETICON, ICON_SMALL,
                reinterpret_cast<LPARAM>(BkIconPool::Instance().GetIcon(kSmallIcon)));

    m_handler->OnInit();
    PostNotification(L"提示", BkString::Instance().Text(kStringWelcome));
    m_home->OnInit();
    m_setting->OnInit();

    const int iconSize = GetSystemMetrics(SM_CXSMICON);
    m_trayIcon.reset(LoadSkinIcon(kLargeIcon, iconSize, iconSize));
    m_tray.Add(hwnd, WM_TRAY_NOTIFY, m_trayIcon.get(),
               BkString::Instance().Text(kStringProductName), kTrayAttempts);

    // The boxes need this window to exist, because CreateBox makes it their owner.
    CreateBox(m_noticeBox, kNoticeLayout);
    SetTimer(hwnd, kTimerTrayTip, kTrayTipPeriodMs, nullptr);
    CreateBox(m_updatePrompt, kUpdatePromptLayout);
}

// Because the layer is loaded here, CreateDialogWindow finds it loaded and does not load the box's
// own layout id. A null rectangle creates the box with no size, and CreateDialogWindow then sizes
// it from the layer.
bool CVistrelMainWnd::CreateBox(CBkSafeMsgBox2& box, std::uint32_t layout) {
    box.modal = false;
    std::string xml;
    if (!LoadSkinResource(int(layout), L"xml", xml) || !box.LoadLayer(xml)) {
        return false;
    }
    return box.CreateDialogWindow(Window(), nullptr) != nullptr;
}

void CVistrelMainWnd::PostNotification(const WString& title, const WString& text) {
    ::PostNotification(m_taskRunner, title, text);
}

void CVistrelMainWnd::OnShowNotice(const wchar_t* text) {
    const HWND box = m_noticeBox.Window();
    if (!box) {
        return;
    }
    // A null text shows as an empty line.
    WString shown = text ? WString(text) : WString();
    const auto now = std::chrono::steady_clock::now();
    // The window is measured from the last notice shown, not the first. For example, "A" at 0 s
    // and "B" at 0.4 s show "A\nB". "A" again at 0.8 s keeps "A\nB". "C" at 2.0 s replaces
    // everything.
    if (IsWindowVisible(box) && now - m_noticeShownAt < kNoticeJoinWindow) {
        const WString current = m_noticeBox.view.GetElementText(kBoxText);
        // Wrapping both texts in newlines matches whole lines only, so "A" does not count as
        // already shown inside "AB".
        if ((L"\n" + current + L"\n").find(L"\n" + shown + L"\n") != WString::npos) {
            shown = current;
        } else {
            shown = current + L"\n" + shown;
        }
    }
    m_noticeShownAt = now;
    m_noticeBox.view.SetElementText(kBoxText, shown);
    // Placed once, at the bottom-right corner of the work area; afterwards it stays where it
    // is.
    PlaceOnce(box, m_noticePlaced, [](const RECT& work, const RECT& rect) {
        return POINT{work.right - rect.Width(), work.bottom - rect.Height()};
    });
    BringForward(box);
    // Restarts the hide timer, so the joined text stays up for the full period after the latest
    // notice.
    SetTimer(Window(), kTimerHideNotice, kNoticeShowMs, nullptr);
}

void CVistrelMainWnd::PlaceOnce(HWND box, bool& placed,
                                const std::function<POINT(const RECT&, const RECT&)>& place) {
    if (placed) {
        return;
    }
    // The flag is set before the move, so every later call leaves the box wherever the user has
    // put it.
    placed = true;
    MONITORINFO monitor;
    GetMonitorInfo(nullptr, &monitor);
    RECT rect;
    GetWindowRect(box, &rect);
    const POINT at = place(monitor.rcWork, rect);
    SetWindowPos(box, nullptr, at.x, at.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void CVistrelMainWnd::ShowUpdatePrompt(const WString& markup) {
    const HWND box = m_updatePrompt.Window();
    if (!box) {
        return;
    }
    m_updatePrompt.view.SetElementRichText(kPromptRichText, markup);
    // Centred in the work area the first time; afterwards where it was.
    PlaceOnce(box, m_promptPlaced, [](const RECT& work, const RECT& rect) {
        // For example, a 1920-wide work area starting at 0 and a 400-wide box give x = 760.
        return POINT{work.left + (work.Width() - rect.Width()) / 2,
                     work.top + (work.Height() - rect.Height()) / 2};
    });
    BringForward(box);
}

void CVistrelMainWnd::Exit(bool removeTrayIcon) {
    if (removeTrayIcon) {
        m_tray.Remove();
    }
    // main ignores this result and leaves the block holding the window, which destroys it.
    EndModal(2);
}

bool CVistrelMainWnd::PreTranslateMessage(MSG& msg) {
    for (CBkSafeMsgBox2* box : {&m_updatePrompt, &m_noticeBox}) {
        if (IsReleaseOverCloseButton(*box, msg)) {
            ShowWindow(box->Window(), SW_HIDE);
        }
    }
    // The hiding does not consume the message: the release still goes to the framework and the
    // view.
    return CBkDialogImpl<CVistrelMainWnd>::PreTranslateMessage(msg);
}
