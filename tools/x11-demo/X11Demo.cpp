// A small program on the real display for trying the window system by hand and for the X11
// tests: a borderless window with rounded corners holding a picture and an edit box. A right
// click opens a pop-up menu; the tray icon reports its clicks and comes back with a new tray.
// Everything it observes is printed on standard output, one line per event, for the test driver to
// read.
#include "platform/base/Utf8.h"
#include "platform/controls/Menu.h"
#include "platform/controls/StandardClasses.h"
#include "platform/controls/Static.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Paint.h"
#include "platform/core/Window.h"
#include "platform/draw/Gdi.h"
#include "platform/shell/NotifyIcon.h"
#include "platform/x11/X11Backend.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The same size is given to the window and to its rounded region.
constexpr int kWidth = 360;
constexpr int kHeight = 240;
constexpr int kEditId = 101;
constexpr int kPictureId = 102;
// The tray icon sends this message to the main window with the icon's id in wParam and the mouse
// message in lParam.
constexpr UINT kTrayCallback = 2024;
// The numbers are also written out in the "menu: …" lines of MainProc, so changing an id means
// changing its text too.
constexpr UINT_PTR kCommandHello = 32775;
constexpr UINT_PTR kCommandQuit = 32774;
constexpr UINT_PTR kCommandMove = 32776;

constexpr COLORREF kHeader = RGB(0x1F, 0x5F, 0xA8);
constexpr COLORREF kBody = RGB(0xF2, 0xF4, 0xF7);

// Flushing each line lets a driver reading a pipe see every event as soon as it happens.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Every corner loses two pixels on the outer row and one on the next, as the skinned dialogs'
// frames do.
CRegion RoundedFrame(int w, int h) {
    // The body leaves out two rows at the top and at the bottom; the bands put them back narrower.
    // For 360 by 240, row 0 spans x 2 to 358, row 1 spans x 1 to 359, and rows 2 to 238 are full
    // width.
    CRegion r({0, 2, w, h - 2});
    for (const RECT& band : {RECT{2, 0, w - 2, 1}, RECT{2, h - 1, w - 2, h}, RECT{1, 1, w - 1, 2},
                             RECT{1, h - 2, w - 1, h - 1}}) {
        r = r.Union(CRegion(band));
    }
    return r;
}

// A picture with four coloured quarters, so screenshots show where it landed.
HBITMAP MakePicture(int w, int h) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, w, h);
    const std::uint32_t colours[4] = {0xE04040, 0x40B040, 0x4060E0, 0xE0C040};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            *bitmap->Span32(x, y) = colours[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
        }
    }
    return bitmap;
}

HMENU g_menu = nullptr;
// It is global because WM_TRAYHOSTCHANGED adds the same data again that main filled in.
NOTIFYICONDATA g_tray; // added again whenever a new tray appears

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) {
            RECT client;
            GetClientRect(hwnd, &client);
            CGdiHandle<HBRUSH> body(CreateSolidBrush(kBody));
            CGdiHandle<HBRUSH> header(CreateSolidBrush(kHeader));
            FillRect(dc, &client, body);
            // The header is 32 pixels high; WM_LBUTTONDOWN uses the same height for dragging.
            RECT bar{0, 0, client.right, 32};
            FillRect(dc, &bar, header);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
            SelectObject(dc, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
            RECT title{10, 0, client.right, 32};
            DrawText(dc, L"Vistrel 窗口系统", &title, DT_SINGLELINE | DT_VCENTER);
        }
        // EndPaint runs even when BeginPaint gave no context.
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (GET_Y_LPARAM(lParam) < 32) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0); // drag by the header
        }
        return 0;
    case WM_RBUTTONUP: {
        // TrackPopupMenu takes screen coordinates, and the click arrives in client coordinates.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        // Submenu 0 is the popup that main builds.
        TrackPopupMenu(GetSubMenu(g_menu, 0), 0, p.x, p.y, 0, hwnd, nullptr);
        return 0;
    }
    case WM_COMMAND:
        // The edit notification is matched by control id and code; menu commands compare the whole
        // wParam.
        if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) {
            Say("edit: " + WideToUtf8(GetWindowText(reinterpret_cast<HWND>(lParam))));
        } else if (wParam == kCommandHello) {
            Say("menu: 32775");
        } else if (wParam == kCommandMove) {
            Say("menu: 32776");
            SetWindowPos(hwnd, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        } else if (wParam == kCommandQuit) {
            Say("menu: 32774");
            // Destroying the window posts the quit message in WM_DESTROY, which ends the loop in
            // main.
            DestroyWindow(hwnd);
        }
        return 0;
    case kTrayCallback:
        // Mouse moves are left out so the output holds only clicks.
        if (lParam != WM_MOUSEMOVE) {
            Say("tray: id=" + std::to_string(wParam) + " msg=" + std::to_string(lParam));
        }
        if (lParam == WM_RBUTTONUP) {
            POINT p;
            GetCursorPos(&p);
            // The window is brought to the front before the menu opens from the tray.
            SetForegroundWindow(hwnd);
            TrackPopupMenu(GetSubMenu(g_menu, 0), 0x20, p.x, p.y, 0, hwnd, nullptr);
        }
        return 0;
    case WM_TRAYHOSTCHANGED:
        // An lParam of 0 means the tray went away; any other value means a new one, where the icon
        // is added again.
        if (lParam == 0) {
            Say("tray: gone");
        } else {
            Say(Shell_NotifyIcon(NIM_ADD, &g_tray) ? "tray: added again" : "tray: unavailable");
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

std::unique_ptr<CIcon> MakeTrayIcon() {
    // Each pixel is opaque; a white square covers rows and columns 4 to 11.
    std::vector<std::uint32_t> pixels(16 * 16, 0xFF1F5FA8);
    for (int i = 4; i < 12; ++i) {
        for (int j = 4; j < 12; ++j) {
            pixels[size_t(i * 16 + j)] = 0xFFFFFFFF;
        }
    }
    return std::make_unique<CIcon>(16, 16, std::move(pixels));
}

} // namespace

int main() {
    InitStandardClasses();
    // Without the backend the demo exits before any window is made.
    if (!InstallX11Backend("vistrel-x11-demo")) {
        return 1;
    }
    RegisterWindowClass(L"VistrelX11Demo", MainProc, CS_DBLCLKS, IDC_ARROW);

    g_menu = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, kCommandHello, L"窗口");
    AppendMenu(popup, MF_STRING, kCommandMove, L"移动");
    AppendMenu(popup, MF_SEPARATOR, 0, L"");
    AppendMenu(popup, MF_STRING, kCommandQuit, L"退出");
    // The popup becomes submenu 0 of g_menu, which both menu handlers retrieve.
    AppendMenu(g_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"TrayMenu");

    HWND main =
        CreateWindowEx(WS_EX_APPWINDOW, L"VistrelX11Demo", L"Vistrel demo",
                       WS_POPUP | WS_CLIPCHILDREN, 100, 100, kWidth, kHeight, nullptr, 0, nullptr);
    // The icon is handed out as a raw pointer to the window and the tray, so it is kept until main
    // returns.
    auto icon = MakeTrayIcon();
    SendMessage(main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));
    const CRegion frame = RoundedFrame(kWidth, kHeight);
    SetWindowRgn(main, &frame, false);
    HWND picture = CreateWindowEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 20, 50, 120,
                                  90, main, kPictureId, nullptr);
    HBITMAP image = MakePicture(120, 90);
    SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image));
    HWND edit = CreateWindowEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x80, 160, 80,
                               180, 26, main, kEditId, nullptr);
    // If the edit box cannot be made, the demo goes on without it.
    Say(edit ? "edit: created" : "edit: unavailable");
    ShowWindow(main, SW_SHOW);
    if (edit) {
        SetFocus(edit);
    }

    g_tray.hWnd = main;
    g_tray.uID = 1;
    g_tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    g_tray.uCallbackMessage = kTrayCallback;
    g_tray.hIcon = icon.get();
    g_tray.szTip = L"Vistrel";
    Say(Shell_NotifyIcon(NIM_ADD, &g_tray) ? "tray: added" : "tray: unavailable");
    Say("ready");

    MSG msg;
    // The loop ends when WM_DESTROY posts the quit message.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The icon is removed from the tray before the icon object is destroyed at the end of main.
    Shell_NotifyIcon(NIM_DELETE, &g_tray);
    DeleteObject(image);
    DestroyMenu(g_menu);
    Say("bye");
    return 0;
}
