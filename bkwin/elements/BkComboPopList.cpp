/*
 * Runs the combo's drop-down list as its own top-level pop-up window. The static WindowProc finds
 * the object through the pointer kept in the window's user data and passes each message to Handle.
 * Create must succeed before Open does anything. Open records who had the focus and takes the
 * focus and the mouse capture; Hide gives them back, and Choose, Esc, a right press, losing the
 * focus and Destroy all close through it. Mouse moves, the wheel and arrow keys only move
 * m_current; a choice leaves through Choose as an element message to the combo that the element
 * registry finds by m_owner.
 */
#include "bkwin/elements/BkComboPopList.h"

#include "bkwin/elements/BkComboMessages.h"
#include "bkwin/elements/BkElementRegistry.h"
#include "bkwin/elements/BkRoundRectFrame.h"
#include "bkwin/elements/BkWindow.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Paint.h"
#include "platform/core/Window.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/Blit.h"
#include "platform/draw/Brush.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawText.h"
#include "platform/draw/Font.h"
#include "platform/draw/Pen.h"
#include "platform/draw/Shapes.h"

#include <utility>

namespace {

// The size the window is made with before it first opens.
constexpr RECT kInitialRect{0, 0, 180, 98};
constexpr int kTextIndent = 4;

} // namespace

KComboBoxPopList::~KComboBoxPopList() {
    // Destroy clears the window's user data before destroying it, so no message reaches this
    // object once it is gone.
    Destroy();
}

bool KComboBoxPopList::Create(HWND ownerWindow, std::vector<WString> texts) {
    // Any earlier window is torn down first, so a repeated Create leaves only one window.
    Destroy();
    m_texts = std::move(texts);
    RegisterWindowClass(kWindowClass, &KComboBoxPopList::WindowProc, 0, IDC_ARROW);
    RECT r = kInitialRect;
    if (!m_texts.empty()) {
        // Widens by the first text's length, one font height for each character past two: an
        // 8-character first text gives 180 + (8 - 2) * 16 = 276. A one-character text narrows it
        // instead.
        r.right += (LONG(m_texts.front().size()) - 2) * kFontHeight;
        // One band per item, counted from r.top, which is 0 here: 4 items of height 23 give a
        // bottom of 92. With no texts the height stays 98.
        r.bottom = r.top + LONG(m_texts.size()) * m_itemHeight + r.top;
    }
    // This size is only a first guess, since Open sets the real rectangle; `this` is the create
    // parameter that WindowProc stores at WM_NCCREATE.
    m_hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, r.left,
                            r.top, r.Width(), r.Height(), ownerWindow, 0, this);
    return m_hwnd != nullptr;
}

void KComboBoxPopList::Destroy() {
    if (IsWindow(m_hwnd)) {
        Hide();
        // Cleared before DestroyWindow, so the destroy messages find no object in WindowProc and
        // never reach Handle. For the same reason WM_NCDESTROY cannot reset m_hwnd, so it is reset
        // after the if.
        SetWindowLongPtr(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    m_hwnd = nullptr;
}

bool KComboBoxPopList::IsOpen() const {
    return m_hwnd && IsWindowVisible(m_hwnd);
}

void KComboBoxPopList::Open(const RECT& screenRect, int current) {
    // Does nothing until Create has made the window.
    if (!m_hwnd) {
        return;
    }
    m_current = current;
    SetWindowPos(m_hwnd, HWND_TOP, screenRect.left, screenRect.top, screenRect.Width(),
                 screenRect.Height(), 0);
    // The region is in window coordinates, hence the origin at 0,0. It is rebuilt on each Open
    // because the size can differ each time.
    const CRegion region = RoundRectRegion({0, 0, screenRect.Width(), screenRect.Height()});
    SetWindowRgn(m_hwnd, &region, false);
    InvalidateRect(m_hwnd, nullptr, false);
    // Showing activates the list, which takes the focus from the window that had it.
    m_previousFocus = GetFocus();
    ShowWindow(m_hwnd, SW_SHOW);
    SetFocus(m_hwnd);
    // With the capture, presses outside the list also come here.
    SetCapture(m_hwnd);
}

void KComboBoxPopList::Hide() {
    if (!IsOpen()) {
        return;
    }
    // Read before hiding, since hiding may move the focus. The focus goes back only when the list
    // still held it, so a focus that moved elsewhere is not taken back.
    const bool hadFocus = GetFocus() == m_hwnd;
    ShowWindow(m_hwnd, SW_HIDE);
    if (GetCapture() == m_hwnd) {
        ReleaseCapture();
    }
    // Cleared in every case, so a later Hide never reuses a stale handle.
    const HWND previous = std::exchange(m_previousFocus, nullptr);
    if (hadFocus && IsWindow(previous)) {
        SetFocus(previous);
    }
}

void KComboBoxPopList::SetCurrent(int index) {
    m_current = index;
    if (m_hwnd) {
        InvalidateRect(m_hwnd, nullptr, false);
    }
}

int KComboBoxPopList::ItemAt(int y) const {
    // A zero or negative height answers -1 rather than dividing by it.
    if (m_itemHeight <= 0 || y < kHitOffset) {
        return -1;
    }
    // Bands are counted from kHitOffset: with height 23, y = 4 gives -1, y = 5 to 27 give 0 and y
    // = 28 gives 1. An index past the last item gives -1.
    const int index = (y - kHitOffset) / m_itemHeight;
    return index < int(m_texts.size()) ? index : -1;
}

void KComboBoxPopList::Choose(int index) {
    // Closes first, so the combo handles the choice with the list hidden and the focus back. An
    // index out of range, such as -1 from a miss, only closes the list.
    Hide();
    if (index < 0 || index >= int(m_texts.size())) {
        return;
    }
    if (CBkWindow* combo = m_owner ? ElementRegistry::Instance().Lookup(m_owner) : nullptr) {
        // lparam points into this local copy, so the text pointer is valid only while the send
        // runs.
        const WString text = m_texts[std::size_t(index)];
        SendElementMessage(combo, WM_BK_COMBO_SELECT, WPARAM(index), LPARAM(text.c_str()));
    }
}

void KComboBoxPopList::OnButtonDown(POINT point) {
    RECT client;
    GetClientRect(m_hwnd, &client);
    // A press outside the client area, which arrives here through the capture, counts as -1 and
    // closes the list without a choice.
    Choose(client.Contains(point) ? ItemAt(point.y) : -1);
}

void KComboBoxPopList::OnKey(WPARAM key) {
    // Up stops at 0 and Down at the last item. With nothing highlighted (-1), Down goes to item 0
    // and Up does nothing. With no items, last is -1, so Down never moves; Enter on -1 just closes
    // the list.
    const int last = int(m_texts.size()) - 1;
    switch (key) {
    case VK_UP:
        if (m_current > 0) {
            SetCurrent(m_current - 1);
        }
        break;
    case VK_DOWN:
        if (m_current < last) {
            SetCurrent(m_current + 1);
        }
        break;
    case VK_RETURN:
        Choose(m_current);
        break;
    case VK_ESCAPE:
        Hide();
        break;
    default:
        break;
    }
}

void KComboBoxPopList::Paint() {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(m_hwnd, &ps);
    if (target) {
        RECT client;
        GetClientRect(m_hwnd, &client);
        // Drawn off screen and copied in one piece, so the list never flickers.
        CGdiHandle<HBITMAP> buffer(CreateCompatibleBitmap(target, client.right, client.bottom));
        CMemoryDC dc(target);
        SelectObject(dc, buffer.Get());
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (m_current >= 0) {
            // The band starts at y = 0 without kHitOffset: item 2 of height 23 fills y 46 to 69.
            const RECT band{0, m_current * m_itemHeight, client.right,
                            (m_current + 1) * m_itemHeight};
            CGdiHandle<HBRUSH> highlight(CreateSolidBrush(m_highlight));
            FillRect(dc, &band, highlight);
        }
        LOGFONT description;
        description.lfHeight = kFontHeight;
        description.lfWeight = FW_NORMAL;
        description.lfFaceName = L"微软雅黑";
        CGdiHandle<HFONT> font(CreateFontIndirect(&description));
        SelectObject(dc, font.Get());
        SetBkMode(dc, TRANSPARENT);
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            RECT line{kTextIndent, LONG(i) * m_itemHeight, client.right,
                      LONG(i + 1) * m_itemHeight};
            DrawText(dc, m_texts[i], &line, DT_END_ELLIPSIS | DT_VCENTER | DT_SINGLELINE);
        }
        // The left, bottom and right edges; the top meets the combo.
        CGdiHandle<HPEN> pen(CreatePen(PS_INSIDEFRAME, 1, kFrameColour));
        SelectObject(dc, pen.Get());
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 0, client.bottom - 1);
        LineTo(dc, client.right - 1, client.bottom - 1);
        // Ends at -1 so that the right edge includes row 0, because LineTo leaves out its end
        // point.
        LineTo(dc, client.right - 1, -1);
        // The whole buffer is copied to the screen in one blit.
        BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    }
    EndPaint(m_hwnd, &ps);
}

LRESULT KComboBoxPopList::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Nonzero marks the background as erased, because Paint fills every pixel itself.
        return 1;
    case WM_MOUSEMOVE:
        // Only a move onto a different item repaints; a move over the top strip or below the last
        // item keeps the highlight.
        if (const int index = ItemAt(GET_Y_LPARAM(lParam)); index >= 0 && index != m_current) {
            SetCurrent(index);
        }
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_RBUTTONDOWN:
    // Losing the focus, for example to a click in another window, closes the list without a
    // choice.
    case WM_KILLFOCUS:
        Hide();
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel delta is the signed high word: a turn toward the user is negative and acts
        // like Down.
        OnKey(std::int16_t(HIWORD(wParam)) < 0 ? VK_DOWN : VK_UP);
        return 0;
    case WM_KEYDOWN:
        OnKey(wParam);
        return 0;
    default:
        return DefWindowProc(m_hwnd, msg, wParam, lParam);
    }
}

LRESULT KComboBoxPopList::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages before WM_NCCREATE, and any that arrive after Destroy cleared the user data, find
    // no object and get default handling. WM_NCDESTROY clears m_hwnd, so the object never uses a
    // destroyed handle.
    if (msg == WM_NCCREATE) {
        SetWindowLongPtr(hwnd, GWLP_USERDATA,
                         LPARAM(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<KComboBoxPopList*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!self || msg == WM_NCCREATE) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        self->m_hwnd = nullptr;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    return self->Handle(msg, wParam, lParam);
}
