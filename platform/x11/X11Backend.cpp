/*
 * Carries the window system's top-level windows onto an X server: each gets an X window, found by
 * handle in m_tops and by X window in m_handles, both filled in TopLevelCreated and emptied in
 * TopLevelDestroyed. The Top* overrides push changes from the window system to the server, while
 * ReadEvents drains the connection and HandleEvent turns server events back into window-system
 * calls and injected input. m_applyingNative is raised around changes that came from the server,
 * so the callbacks they cause are not sent back. The tray is followed through the owner of its
 * selection, and tray icons are embedded with XEmbed.
 */
#include "platform/x11/X11Backend.h"

#include "platform/base/Utf8.h"
#include "platform/core/Input.h"
#include "platform/core/InputInjection.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Paint.h"
#include "platform/core/PaintDC.h"
#include "platform/core/Window.h"
#include "platform/draw/Icon.h"
#include "platform/shell/NotifyIcon.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/X11Presenter.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct CDisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, CDisplayCloser>;

// Per-window state of one top-level; mapped follows both the requests made here and the MapNotify
// and UnmapNotify events the server reports.
struct CTopLevel {
    Window window = None;
    bool overrideRedirect = false;
    bool docked = false; // the system tray maps and places it
    bool mapped = false;
    // Destroyed by the server along with the window of another client that ended (the tray
    // it was docked in): nothing is asked of it any more.
    bool gone = false;
    std::unique_ptr<CX11Presenter> presenter;
};

// Marks window-system changes that came from the display, so they are not sent back to it.
class CApplyingNative {
public:
    // The previous value is restored, not false, so a nested scope leaves an outer one still
    // marked: with the flag already true, the inner destructor sets it back to true.
    explicit CApplyingNative(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~CApplyingNative() { m_flag = m_old; }

private:
    bool& m_flag;
    bool m_old;
};

class CX11Backend : public IBackend {
public:
    explicit CX11Backend(DisplayPtr display);
    ~CX11Backend() override;

    RECT ScreenRect() const override { return m_screen; }
    RECT WorkArea() const override { return m_workArea; }
    void TopLevelCreated(HWND hwnd) override;
    void TopLevelDestroyed(HWND hwnd) override;
    void TopLevelShown(HWND hwnd, bool shown) override;
    void TopLevelMoved(HWND hwnd, const RECT& screenRect) override;
    void TopLevelTitleChanged(HWND hwnd, const WString& title) override;
    void TopLevelIconChanged(HWND hwnd, const CIcon* icon) override;
    void TopLevelRegionChanged(HWND hwnd, const CRegion& region) override;
    void TopLevelRaised(HWND hwnd) override;
    void TopLevelActivated(HWND hwnd) override;
    void BeginUserMove(HWND hwnd) override;
    void GrabInput(HWND hwnd, bool grab) override;
    bool DockInTray(HWND hwnd) override;
    void CursorChanged(HCURSOR cursor) override;
    void SetClipboardText(const WString& text) override { m_clipboard->SetText(text); }
    WString ClipboardText() override { return m_clipboard->Text(); }
    void SurfacePainted(HWND hwnd, const RECT& dirty) override;
    int EventFd() const override { return ConnectionNumber(m_display.get()); }
    void ReadEvents() override;

private:
    // only_if_exists is False, so an atom the server lacks is created and the result is never
    // None.
    Atom A(const char* name) { return XInternAtom(m_display.get(), name, False); }
    CTopLevel* Find(HWND hwnd);
    HWND FindHandle(Window window);
    RECT ReadWorkArea();
    void SetWindowStates(HWND hwnd, const CTopLevel& top);
    // Whether the window manager shows the window (NormalState) or minimises it (IconicState)
    // when it is next mapped.
    void SetInitialState(Window window, int state);
    void SetPlacementHints(Window window, const RECT& r);
    void SendRootMessage(Window window, Atom type, long a, long b, long c, long d, long e);
    void HandleEvent(XEvent& event);
    void HandleConfigure(HWND hwnd, const XConfigureEvent& event);
    void HandleStateChange(HWND hwnd, Window window);
    Window WatchTrayOwner();
    void TrayOwnerChanged();
    POINT ScreenPoint(HWND hwnd, int x, int y);
    Cursor CursorFor(HCURSOR id);

    // Declared first, so it is destroyed after every other member and after the destructor body,
    // which still needs the connection.
    DisplayPtr m_display;
    int m_screenNumber;
    Window m_root;
    RECT m_screen;
    RECT m_workArea;
    Window m_helper; // owns the clipboard
    Atom m_traySelection;
    Window m_trayOwner; // the system tray's manager window, watched for its end; None: no tray
    std::unique_ptr<CX11Keyboard> m_keyboard;
    std::unique_ptr<CX11Clipboard> m_clipboard;
    std::unordered_map<HWND, CTopLevel> m_tops;
    // The reverse of m_tops, from X window to handle; events name X windows, so HandleEvent starts
    // its lookup here.
    std::unordered_map<Window, HWND> m_handles;
    std::map<HCURSOR, Cursor> m_cursors;
    // None at first, so the first CursorChanged defines a cursor on the windows.
    Cursor m_currentCursor = None;
    // Raised by CApplyingNative while HandleConfigure, HandleStateChange or a focus event applies
    // what the server reported; the overrides that would echo such a change back check it.
    bool m_applyingNative = false;
};

CX11Backend::CX11Backend(DisplayPtr display)
    : m_display(std::move(display)), m_screenNumber(DefaultScreen(m_display.get())),
      m_root(RootWindow(m_display.get(), m_screenNumber)),
      m_screen{0, 0, DisplayWidth(m_display.get(), m_screenNumber),
               DisplayHeight(m_display.get(), m_screenNumber)} {
    m_workArea = ReadWorkArea();
    // A tray host that starts announces itself to the root window's structure listeners.
    XSelectInput(m_display.get(), m_root, PropertyChangeMask | StructureNotifyMask);
    // The tray's selection is per screen: on screen 0 the atom is _NET_SYSTEM_TRAY_S0.
    m_traySelection = A(("_NET_SYSTEM_TRAY_S" + std::to_string(m_screenNumber)).c_str());
    m_trayOwner = WatchTrayOwner();
    // An unmapped 1×1 window at -10,-10 that the clipboard owns selections with; nothing here maps
    // it.
    m_helper = XCreateSimpleWindow(m_display.get(), m_root, -10, -10, 1, 1, 0, 0, 0);
    m_keyboard = std::make_unique<CX11Keyboard>(m_display.get());
    m_clipboard = std::make_unique<CX11Clipboard>(m_display.get(), m_helper);
}

// Frees the cached cursors, lets the clipboard and keyboard go before the windows they may refer
// to, and resets each presenter before destroying the X window it draws into.
CX11Backend::~CX11Backend() {
    for (auto& [id, cursor] : m_cursors) {
        XFreeCursor(m_display.get(), cursor);
    }
    m_clipboard.reset();
    m_keyboard.reset();
    for (auto& [hwnd, top] : m_tops) {
        top.presenter.reset();
        XDestroyWindow(m_display.get(), top.window);
    }
    XDestroyWindow(m_display.get(), m_helper);
}

// Reads the first four CARDINALs of _NET_WORKAREA, the x, y, width and height of the first
// desktop, which Xlib hands back as longs for format 32. For 0, 32, 1920, 1048 the area is {0, 32,
// 1920, 1080}; a missing, short or empty value leaves the whole screen.
RECT CX11Backend::ReadWorkArea() {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    RECT area = m_screen;
    if (XGetWindowProperty(m_display.get(), m_root, A("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        const long* v = reinterpret_cast<const long*>(data);
        const RECT work{LONG(v[0]), LONG(v[1]), LONG(v[0] + v[2]), LONG(v[1] + v[3])};
        if (!work.IsEmpty()) {
            area = work;
        }
    }
    if (data) {
        XFree(data);
    }
    return area;
}

// A window the server destroyed (gone) counts as absent, so most overrides do nothing for it;
// TopLevelDestroyed looks in m_tops itself so it can still forget it.
CTopLevel* CX11Backend::Find(HWND hwnd) {
    auto it = m_tops.find(hwnd);
    return it == m_tops.end() || it->second.gone ? nullptr : &it->second;
}

HWND CX11Backend::FindHandle(Window window) {
    auto it = m_handles.find(window);
    return it == m_handles.end() ? nullptr : it->second;
}

void CX11Backend::TopLevelCreated(HWND hwnd) {
    Display* d = m_display.get();
    RECT r;
    GetWindowRect(hwnd, &r);
    const DWORD exStyle = DWORD(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    CTopLevel top;
    // Menus and tooltips never take the focus and are placed exactly: the window manager
    // leaves them alone.
    top.overrideRedirect = (exStyle & WS_EX_NOACTIVATE) != 0;
    // With no background pixmap the server does not clear exposed areas before the presenter
    // draws, and north-west bit gravity keeps the contents in place when the window grows.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = top.overrideRedirect ? True : False;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                            PropertyChangeMask;
    // X rejects a zero width or height, so an empty rectangle becomes 1×1.
    top.window = XCreateWindow(
        d, m_root, int(r.left), int(r.top), unsigned(std::max<LONG>(r.Width(), 1)),
        unsigned(std::max<LONG>(r.Height(), 1)), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask, &attributes);
    // The window manager's close button then arrives as a WM_PROTOCOLS message, which HandleEvent
    // posts as WM_CLOSE.
    Atom protocols[] = {A("WM_DELETE_WINDOW")};
    XSetWMProtocols(d, top.window, protocols, 1);
    // Every window of the client draws its own frame: no decorations.
    const long motif[5] = {2, 0, 0, 0, 0};
    XChangeProperty(d, top.window, A("_MOTIF_WM_HINTS"), A("_MOTIF_WM_HINTS"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    XClassHint classHint{const_cast<char*>("vistrel"), const_cast<char*>("Vistrel")};
    XSetClassHint(d, top.window, &classHint);
    SetPlacementHints(top.window, r);
    const long pid = long(getpid());
    XChangeProperty(d, top.window, A("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // An owner can be named as transient-for only when it already has an X window here.
    if (HWND owner = GetWindow(hwnd, GW_OWNER)) {
        if (CTopLevel* o = Find(owner)) {
            XSetTransientForHint(d, top.window, o->window);
        }
    }
    top.presenter = std::make_unique<CX11Presenter>(d, top.window);
    m_keyboard->WindowCreated(top.window);
    m_handles[top.window] = hwnd;
    // Registered before the title is set, since TopLevelTitleChanged finds the window through
    // m_tops.
    m_tops.emplace(hwnd, std::move(top));
    TopLevelTitleChanged(hwnd, GetWindowText(hwnd));
    XFlush(d);
}

// Works on m_tops directly so a gone window is still forgotten; its X window is not destroyed
// again, since the server already did that. Erasing it from m_handles makes later events for that
// X window fall through FindHandle.
void CX11Backend::TopLevelDestroyed(HWND hwnd) {
    auto it = m_tops.find(hwnd);
    if (it == m_tops.end()) {
        return;
    }
    CTopLevel& top = it->second;
    m_keyboard->WindowDestroyed(top.window);
    top.presenter.reset();
    if (!top.gone) {
        XDestroyWindow(m_display.get(), top.window);
    }
    m_handles.erase(top.window);
    m_tops.erase(it);
    XFlush(m_display.get());
}

// Replaces the whole _NET_WM_STATE list: topmost asks for above, a tool window without
// WS_EX_APPWINDOW stays out of the taskbar and pager, and no such style gives an empty list.
void CX11Backend::SetWindowStates(HWND hwnd, const CTopLevel& top) {
    const DWORD exStyle = DWORD(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    std::vector<Atom> states;
    if (exStyle & WS_EX_TOPMOST) {
        states.push_back(A("_NET_WM_STATE_ABOVE"));
    }
    if ((exStyle & WS_EX_TOOLWINDOW) && !(exStyle & WS_EX_APPWINDOW)) {
        states.push_back(A("_NET_WM_STATE_SKIP_TASKBAR"));
        states.push_back(A("_NET_WM_STATE_SKIP_PAGER"));
    }
    XChangeProperty(m_display.get(), top.window, A("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
}

// Docked windows are left to the tray, and changes arriving from the display are not sent back.
// Otherwise: shown maps the window raised in the normal state; hidden and minimised maps a
// never-mapped window iconic or iconifies a mapped one; anything else, including any hidden
// override-redirect window, is withdrawn.
void CX11Backend::TopLevelShown(HWND hwnd, bool shown) {
    CTopLevel* top = Find(hwnd);
    if (!top || m_applyingNative || top->docked) {
        return;
    }
    Display* d = m_display.get();
    if (shown) {
        // A class may settle its styles while it is being created (the tooltip does), after
        // the X window exists; until it is mapped, the window can still leave the manager.
        const bool noActivate = (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
        if (!top->mapped && noActivate != top->overrideRedirect) {
            top->overrideRedirect = noActivate;
            XSetWindowAttributes attributes{};
            attributes.override_redirect = noActivate ? True : False;
            XChangeWindowAttributes(d, top->window, CWOverrideRedirect, &attributes);
        }
        // The window manager reads the states when the window is mapped.
        SetInitialState(top->window, NormalState);
        SetWindowStates(hwnd, *top);
        XMapRaised(d, top->window);
        top->mapped = true;
    } else if (IsIconic(hwnd) && !top->overrideRedirect && !top->mapped) {
        // A hidden window is minimised by mapping it in the iconic state.
        SetInitialState(top->window, IconicState);
        SetWindowStates(hwnd, *top);
        XMapWindow(d, top->window);
        top->mapped = true;
    } else if (IsIconic(hwnd) && !top->overrideRedirect) {
        XIconifyWindow(d, top->window, m_screenNumber);
    } else {
        XWithdrawWindow(d, top->window, m_screenNumber);
        top->mapped = false;
    }
    XFlush(d);
}

void CX11Backend::SetInitialState(Window window, int state) {
    XWMHints hints{};
    hints.flags = StateHint;
    hints.initial_state = state;
    XSetWMHints(m_display.get(), window, &hints);
}

// The window manager places the window where the program asked, not where it would like.
void CX11Backend::SetPlacementHints(Window window, const RECT& r) {
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PPosition | PSize;
    hints.x = int(r.left);
    hints.y = int(r.top);
    hints.width = int(r.Width());
    hints.height = int(r.Height());
    XSetWMNormalHints(m_display.get(), window, &hints);
}

// The hints are updated too, so a window mapped later opens where it was last moved; a move coming
// from HandleConfigure is skipped because the server already made it.
void CX11Backend::TopLevelMoved(HWND hwnd, const RECT& r) {
    CTopLevel* top = Find(hwnd);
    if (!top || m_applyingNative) {
        return;
    }
    SetPlacementHints(top->window, r);
    XMoveResizeWindow(m_display.get(), top->window, int(r.left), int(r.top),
                      unsigned(std::max<LONG>(r.Width(), 1)),
                      unsigned(std::max<LONG>(r.Height(), 1)));
    XFlush(m_display.get());
}

void CX11Backend::TopLevelTitleChanged(HWND hwnd, const WString& title) {
    CTopLevel* top = Find(hwnd);
    if (!top) {
        return;
    }
    // Set as UTF-8 in _NET_WM_NAME for window managers that read it, and through XStoreName in
    // WM_NAME for those that do not.
    const std::string utf8 = WideToUtf8(title);
    Display* d = m_display.get();
    XChangeProperty(d, top->window, A("_NET_WM_NAME"), A("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    XStoreName(d, top->window, utf8.c_str());
    XFlush(d);
}

void CX11Backend::TopLevelIconChanged(HWND hwnd, const CIcon* icon) {
    CTopLevel* top = Find(hwnd);
    if (!top) {
        return;
    }
    Display* d = m_display.get();
    if (!icon) {
        XDeleteProperty(d, top->window, A("_NET_WM_ICON"));
        XFlush(d);
        return;
    }
    // Width, height, then ARGB pixels, each in a long as format 32 properties are passed.
    std::vector<long> data{long(icon->Width()), long(icon->Height())};
    // For a 16×16 icon the property holds 258 longs: 2 for the size and 256 pixels.
    for (std::uint32_t argb : icon->Pixels()) {
        data.push_back(long(argb));
    }
    XChangeProperty(d, top->window, A("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    XFlush(d);
}

// An empty region clears the bounding shape, so the whole window shows again. Otherwise each
// rectangle goes into X's 16-bit fields, and YXBanded tells the server that they come sorted in
// y-x bands.
void CX11Backend::TopLevelRegionChanged(HWND hwnd, const CRegion& region) {
    CTopLevel* top = Find(hwnd);
    if (!top) {
        return;
    }
    Display* d = m_display.get();
    if (region.IsEmpty()) {
        XShapeCombineMask(d, top->window, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        std::vector<XRectangle> rects;
        for (const RECT& r : region.Rects()) {
            rects.push_back({short(r.left), short(r.top), static_cast<unsigned short>(r.Width()),
                             static_cast<unsigned short>(r.Height())});
        }
        XShapeCombineRectangles(d, top->window, ShapeBounding, 0, 0, rects.data(),
                                int(rects.size()), ShapeSet, YXBanded);
    }
    XFlush(d);
}

// Only a mapped window under the window manager gets the state request; every window still found
// here is raised.
void CX11Backend::TopLevelRaised(HWND hwnd) {
    CTopLevel* top = Find(hwnd);
    if (!top || m_applyingNative) {
        return;
    }
    if (top->mapped && !top->overrideRedirect && !top->docked) {
        // The window manager keeps the state of mapped windows; ask it for "above" to follow
        // the topmost style, which a z-order change may have switched.
        constexpr long kRemove = 0, kAdd = 1;
        const bool topmost = (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        // Data: the action, the atom, no second atom, and 1 marking the request as a normal
        // application's.
        SendRootMessage(top->window, A("_NET_WM_STATE"), topmost ? kAdd : kRemove,
                        long(A("_NET_WM_STATE_ABOVE")), 0, 1, 0);
    }
    XRaiseWindow(m_display.get(), top->window);
    XFlush(m_display.get());
}

// Sent to the root window with the substructure masks, which is how a window manager receives
// client requests; event.window names the window the request is about, not the recipient.
void CX11Backend::SendRootMessage(Window window, Atom type, long a, long b, long c, long d,
                                  long e) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[2] = c;
    event.xclient.data.l[3] = d;
    event.xclient.data.l[4] = e;
    XSendEvent(m_display.get(), m_root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(m_display.get());
}

// Only mapped windows under the window manager can be activated through it; the 1 marks the
// request as a normal application's, sent with no timestamp of its own.
void CX11Backend::TopLevelActivated(HWND hwnd) {
    CTopLevel* top = Find(hwnd);
    if (!top || m_applyingNative || !top->mapped || top->overrideRedirect) {
        return;
    }
    SendRootMessage(top->window, A("_NET_ACTIVE_WINDOW"), 1, CurrentTime, 0, 0, 0);
}

// The client's pointer grab from the button press is released first, since the window manager
// cannot start the drag while another client holds the pointer. The message gives the pointer's
// screen position, the move direction, the button and source 1.
void CX11Backend::BeginUserMove(HWND hwnd) {
    CTopLevel* top = Find(hwnd);
    if (!top) {
        return;
    }
    POINT p;
    GetCursorPos(&p);
    XUngrabPointer(m_display.get(), CurrentTime);
    constexpr long kMove = 8;
    SendRootMessage(top->window, A("_NET_WM_MOVERESIZE"), p.x, p.y, kMove, Button1, 1);
    // The window manager takes the rest of the drag, so this button press ends here.
    InjectMouseButton(MK_LBUTTON, false);
}

// Finds the tray through its selection owner, gives the window size hints and XEmbed info, and
// sends the tray a dock request that names the window. XSync waits until the server has handled
// all of it, so any error is reported before the return. The window is marked docked and mapped,
// so from then on TopLevelShown leaves it to the tray.
bool CX11Backend::DockInTray(HWND hwnd) {
    CTopLevel* top = Find(hwnd);
    if (!top) {
        return false;
    }
    Display* d = m_display.get();
    // The tray cannot end between the question and the request while the server is held.
    XGrabServer(d);
    const Window tray = XGetSelectionOwner(d, m_traySelection);
    if (tray == None) {
        XUngrabServer(d);
        XFlush(d);
        return false;
    }
    // Trays size their icons from the minimum size hint.
    RECT r;
    GetWindowRect(hwnd, &r);
    XSizeHints hints{};
    hints.flags = PMinSize | PBaseSize;
    hints.min_width = hints.base_width = int(r.Width());
    hints.min_height = hints.base_height = int(r.Height());
    XSetWMNormalHints(d, top->window, &hints);
    // XEmbed: version 0, mapped, so the tray shows the icon as soon as it has embedded it.
    const long info[2] = {0, 1};
    XChangeProperty(d, top->window, A("_XEMBED_INFO"), A("_XEMBED_INFO"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = tray;
    event.xclient.message_type = A("_NET_SYSTEM_TRAY_OPCODE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 0; // SYSTEM_TRAY_REQUEST_DOCK
    event.xclient.data.l[2] = long(top->window);
    XSendEvent(d, tray, False, NoEventMask, &event);
    XUngrabServer(d);
    XSync(d, False);
    top->docked = true;
    top->mapped = true;
    return true;
}

// Returns the current owner of the tray selection, or None when there is none, and asks for its
// structure events so that its DestroyNotify reaches HandleEvent.
Window CX11Backend::WatchTrayOwner() {
    Display* d = m_display.get();
    // The owner cannot end between the question and the watch while the server is held.
    XGrabServer(d);
    const Window owner = XGetSelectionOwner(d, m_traySelection);
    if (owner != None) {
        XSelectInput(d, owner, StructureNotifyMask);
    }
    XUngrabServer(d);
    XFlush(d);
    return owner;
}

// The tray host started, restarted, was replaced or ended: the icons docked in the old tray
// went with it, and the window system hears of the change once.
void CX11Backend::TrayOwnerChanged() {
    // Both a MANAGER message and the old owner's DestroyNotify can mark one change, and comparing
    // owners reports it once. When a new tray replaces the old one, the MANAGER message switches
    // m_trayOwner to the new window, so the old window's DestroyNotify no longer matches in
    // HandleEvent.
    const Window owner = WatchTrayOwner();
    if (owner == m_trayOwner) {
        return;
    }
    m_trayOwner = owner;
    TrayHostChanged(owner != None);
}

void CX11Backend::GrabInput(HWND hwnd, bool grab) {
    CTopLevel* top = Find(hwnd);
    if (!top) {
        return;
    }
    Display* d = m_display.get();
    if (grab) {
        // Events over our own windows still go to them; everything else to the grabber.
        XGrabPointer(d, top->window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        XGrabKeyboard(d, top->window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    } else {
        XUngrabPointer(d, CurrentTime);
        XUngrabKeyboard(d, CurrentTime);
    }
    XFlush(d);
}

// Each id maps to a font cursor created on first use and kept until the destructor frees it; an id
// without a case gets the left pointer.
Cursor CX11Backend::CursorFor(HCURSOR id) {
    auto it = m_cursors.find(id);
    if (it != m_cursors.end()) {
        return it->second;
    }
    unsigned shape = XC_left_ptr;
    switch (id) {
    case IDC_HAND:
        shape = XC_hand2;
        break;
    case IDC_IBEAM:
        shape = XC_xterm;
        break;
    case IDC_WAIT:
        shape = XC_watch;
        break;
    case IDC_CROSS:
        shape = XC_crosshair;
        break;
    case IDC_SIZEWE:
        shape = XC_sb_h_double_arrow;
        break;
    case IDC_SIZENS:
        shape = XC_sb_v_double_arrow;
        break;
    case IDC_SIZENWSE:
        shape = XC_bottom_right_corner;
        break;
    case IDC_SIZENESW:
        shape = XC_bottom_left_corner;
        break;
    case IDC_SIZEALL:
        shape = XC_fleur;
        break;
    default:
        break;
    }
    Cursor cursor = XCreateFontCursor(m_display.get(), shape);
    m_cursors[id] = cursor;
    return cursor;
}

// X defines cursors per window, so a change is set on every X window in m_tops; setting the same
// cursor twice is skipped.
void CX11Backend::CursorChanged(HCURSOR id) {
    const Cursor cursor = CursorFor(id);
    if (cursor == m_currentCursor) {
        return;
    }
    m_currentCursor = cursor;
    for (auto& [hwnd, top] : m_tops) {
        XDefineCursor(m_display.get(), top.window, cursor);
    }
    XFlush(m_display.get());
}

// Only mapped windows are presented; an unmapped one is drawn from its surface by the Expose
// events it gets once mapped.
void CX11Backend::SurfacePainted(HWND hwnd, const RECT& dirty) {
    CTopLevel* top = Find(hwnd);
    const CBitmap* surface = GetWindowSurface(hwnd);
    if (top && top->mapped && surface) {
        top->presenter->Present(*surface, dirty);
    }
}

// X gives event positions relative to the X window, which sits at the window rectangle: with the
// window at (100, 50), the point (10, 5) becomes (110, 55).
POINT CX11Backend::ScreenPoint(HWND hwnd, int x, int y) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {r.left + x, r.top + y};
}

// send_event marks a synthetic event from the window manager, whose coordinates are already in the
// root. An unchanged rectangle does nothing; a changed one is applied with m_applyingNative
// raised, so TopLevelMoved does not send it back.
void CX11Backend::HandleConfigure(HWND hwnd, const XConfigureEvent& event) {
    int x = event.x, y = event.y;
    if (!event.send_event) {
        // A real event gives the position in the parent (a frame of the window manager).
        Window child;
        XTranslateCoordinates(m_display.get(), event.window, m_root, 0, 0, &x, &y, &child);
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    if (r.left == x && r.top == y && r.Width() == event.width && r.Height() == event.height) {
        return;
    }
    CApplyingNative applying(m_applyingNative);
    SetWindowPos(hwnd, nullptr, x, y, event.width, event.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// WM_STATE's first long is the state the window manager set, and 3 is IconicState. The window is
// minimised or restored only when that state disagrees with IsIconic, with m_applyingNative raised
// so TopLevelShown does not answer the server.
void CX11Backend::HandleStateChange(HWND hwnd, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom wmState = A("WM_STATE");
    if (XGetWindowProperty(m_display.get(), window, wmState, 0, 2, False, wmState, &type, &format,
                           &count, &after, &data) != Success ||
        !data) {
        return;
    }
    constexpr long kIconicState = 3;
    const bool iconic = count >= 1 && reinterpret_cast<const long*>(data)[0] == kIconicState;
    XFree(data);
    CApplyingNative applying(m_applyingNative);
    if (iconic && !IsIconic(hwnd)) {
        ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    } else if (!iconic && IsIconic(hwnd)) {
        ShowWindow(hwnd, SW_RESTORE);
    }
}

// Handles every event already read or buffered without blocking, since it runs when EventFd turns
// readable; the keyboard sees each event first and consumes those it filters for the input method.
void CX11Backend::ReadEvents() {
    Display* d = m_display.get();
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        if (m_keyboard->Filter(event)) {
            continue;
        }
        HandleEvent(event);
    }
}

// Order: clipboard selection traffic, root properties, tray changes, then events of known windows
// that are not gone; everything else is dropped.
void CX11Backend::HandleEvent(XEvent& event) {
    if (m_clipboard->HandleEvent(event)) {
        return;
    }
    if (event.type == PropertyNotify && event.xproperty.window == m_root) {
        if (event.xproperty.atom == A("_NET_WORKAREA")) {
            m_workArea = ReadWorkArea();
        }
        return;
    }
    // A new tray's MANAGER message names its selection; the old tray's manager window ends.
    if ((event.type == ClientMessage && event.xclient.window == m_root &&
         event.xclient.message_type == A("MANAGER") && event.xclient.format == 32 &&
         Atom(event.xclient.data.l[1]) == m_traySelection) ||
        (event.type == DestroyNotify && m_trayOwner != None &&
         event.xdestroywindow.window == m_trayOwner)) {
        TrayOwnerChanged();
        return;
    }
    const HWND hwnd = FindHandle(event.xany.window);
    // Find rejects gone windows, so the Find calls below never come back null for this event.
    if (!hwnd || !Find(hwnd)) {
        return;
    }
    switch (event.type) {
    case Expose: {
        const RECT area{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                        event.xexpose.y + event.xexpose.height};
        // With a surface the exposed area is presented from it at once; without one the window is
        // asked to paint that area.
        if (const CBitmap* surface = GetWindowSurface(hwnd)) {
            Find(hwnd)->presenter->Present(*surface, area);
        } else {
            InvalidateRect(hwnd, &area, false);
        }
        break;
    }
    case ConfigureNotify:
        HandleConfigure(hwnd, event.xconfigure);
        break;
    case MapNotify:
        Find(hwnd)->mapped = true;
        break;
    case UnmapNotify:
        Find(hwnd)->mapped = false;
        break;
    case DestroyNotify:
        // Not by this program, which forgets its windows before it destroys them.
        Find(hwnd)->gone = true;
        break;
    case PropertyNotify:
        if (event.xproperty.atom == A("WM_STATE")) {
            HandleStateChange(hwnd, event.xproperty.window);
        }
        break;
    case ClientMessage:
        if (event.xclient.message_type == A("WM_PROTOCOLS") &&
            Atom(event.xclient.data.l[0]) == A("WM_DELETE_WINDOW")) {
            PostMessage(hwnd, WM_CLOSE, 0, 0);
        }
        break;
    case FocusIn:
    case FocusOut: {
        // Focus moves caused by grabs, by the pointer, or between a window and its children say
        // nothing about which top-level holds the keyboard focus.
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
            event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) {
            break;
        }
        const bool in = event.type == FocusIn;
        m_keyboard->FocusChanged(event.xfocus.window, in);
        CApplyingNative applying(m_applyingNative);
        if (in) {
            SetActiveWindow(hwnd);
        } else if (GetActiveWindow() == hwnd) {
            SetActiveWindow(nullptr);
        }
        break;
    }
    case MotionNotify: {
        // Only the newest position of a burst matters.
        XEvent next;
        while (XCheckTypedWindowEvent(m_display.get(), event.xmotion.window, MotionNotify, &next)) {
            event = next;
        }
        InjectMouseMove(ScreenPoint(hwnd, event.xmotion.x, event.xmotion.y));
        break;
    }
    case ButtonPress:
    case ButtonRelease: {
        InjectMouseMove(ScreenPoint(hwnd, event.xbutton.x, event.xbutton.y));
        const bool down = event.type == ButtonPress;
        switch (event.xbutton.button) {
        case Button1:
            InjectMouseButton(MK_LBUTTON, down);
            break;
        case Button2:
            InjectMouseButton(MK_MBUTTON, down);
            break;
        case Button3:
            InjectMouseButton(MK_RBUTTON, down);
            break;
        // X reports a wheel notch as a press and release of button 4 (up) or 5 (down); only the
        // press counts, as 120 or -120 per notch.
        case Button4:
            if (down) {
                InjectMouseWheel(120);
            }
            break;
        case Button5:
            if (down) {
                InjectMouseWheel(-120);
            }
            break;
        default:
            break;
        }
        break;
    }
    case LeaveNotify:
        // Crossings caused by grabs, or into a child window, do not take the pointer off this
        // window.
        if (event.xcrossing.mode == NotifyNormal && event.xcrossing.detail != NotifyInferior) {
            // The pointer is now where the display says, over none of this window's pixels.
            InjectMouseMove({event.xcrossing.x_root, event.xcrossing.y_root});
            InjectPointerGone();
        }
        break;
    case EnterNotify:
        InjectMouseMove(ScreenPoint(hwnd, event.xcrossing.x, event.xcrossing.y));
        break;
    case KeyPress:
    case KeyRelease: {
        WPARAM key;
        WString text;
        m_keyboard->Translate(event.xkey, &key, &text);
        InjectKey(key, event.type == KeyPress, text);
        break;
    }
    default:
        break;
    }
}

// A request may name a window that the server destroyed meanwhile, along with another client's
// window that it was docked in; Xlib's own handler would end the program for it (perhaps in
// the middle of a recording). Reported, and the program goes on.
int ReportXError(Display* display, XErrorEvent* error) {
    // Returning 0 lets the program continue; XGetErrorText stops at the 160-byte buffer.
    char text[160];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X11 error: %s (request %d.%d, resource 0x%lx)\n", text,
                 error->request_code, error->minor_code, error->resourceid);
    return 0;
}

} // namespace

// On failure, sets *error and returns null. The locale falls back to C.UTF-8 when the
// environment's locale cannot be set or Xlib does not support it; XInitThreads and the error
// handler both come before the display is opened.
std::unique_ptr<IBackend> OpenX11Backend(std::string* error) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        *error = "no X display: the DISPLAY environment variable is not set";
        return nullptr;
    }
    // Text input needs a UTF-8 locale for the input method and for Xutf8LookupString.
    if (!std::setlocale(LC_CTYPE, "") || !XSupportsLocale()) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    XInitThreads();
    XSetErrorHandler(ReportXError);
    // XOpenDisplay with nullptr reads DISPLAY itself; name is used only in the message.
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        *error = std::string("cannot open the X display \"") + name + "\"";
        return nullptr;
    }
    return std::make_unique<CX11Backend>(std::move(display));
}

// Reports a failure on stderr as "program: reason" and returns false; otherwise it hands the
// backend to InstallBackend.
bool InstallX11Backend(const char* programName) {
    std::string error;
    auto backend = OpenX11Backend(&error);
    if (!backend) {
        std::fprintf(stderr, "%s: %s\n", programName, error.c_str());
        return false;
    }
    InstallBackend(std::move(backend));
    return true;
}
