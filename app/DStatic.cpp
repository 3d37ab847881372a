/*
 * Subclasses a Static picture control so that it paints itself. Create swaps in Procedure as the
 * window procedure and keeps the old procedure and the object in two window properties. Procedure
 * sends WM_PAINT to Paint, which copies the invalid part of the control's bitmap, or fills the
 * client area grey when there is no bitmap, and then calls the overlay. Every other message goes
 * on to the old procedure, and both properties are removed at WM_NCDESTROY.
 */
#include "app/DStatic.h"

#include "platform/base/WindowStyles.h"
#include "platform/controls/Static.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Paint.h"
#include "platform/core/Window.h"
#include "platform/draw/Gdi.h"

namespace {

const WString kStaticProcedure = L"CDStatic.static";
const WString kStaticObject = L"CDStatic.object";

} // namespace

void CDStatic::Paint() {
    const HWND hwnd = m_hwnd;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const auto bitmap = reinterpret_cast<HBITMAP>(SendMessage(hwnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (bitmap) {
        // The bitmap lies at the client area's top-left corner; only the invalid part is copied.
        const RECT part = IntersectRects(ps.rcPaint, client);
        CMemoryDC memory(hdc);
        const HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(hdc, part.left, part.top, part.Width(), part.Height(), memory, part.left, part.top,
               SRCCOPY);
        SelectObject(memory, previous);
    } else {
        const COLORREF previous = SetBkColor(hdc, kWallBackground);
        // ETO_OPAQUE with an empty string only fills the client rectangle with the background
        // colour set just above.
        ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &client, L"");
        SetBkColor(hdc, previous);
    }
    if (m_overlay) {
        m_overlay(hdc, client);
    }
    EndPaint(hwnd, &ps);
}

CDStatic::~CDStatic() {
    if (m_hwnd && IsWindow(m_hwnd)) {
        DestroyWindow(m_hwnd);
    }
}

bool CDStatic::Create(HWND parent, UINT controlId) {
    m_hwnd = CreateWindowEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 0, 0,
                            parent, controlId, nullptr);
    if (!m_hwnd) {
        return false;
    }
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LPARAM>(&CDStatic::Procedure)));
    SetProp(m_hwnd, kStaticProcedure, reinterpret_cast<void*>(previous));
    SetProp(m_hwnd, kStaticObject, this);
    return true;
}

LRESULT CDStatic::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Read before the switch, so WM_NCDESTROY still reaches the old procedure after its property
    // has been removed.
    const auto previous = reinterpret_cast<WNDPROC>(GetProp(hwnd, kStaticProcedure));
    switch (msg) {
    case WM_PAINT:
        // Without the object property, painting falls through to the old procedure.
        if (auto* self = static_cast<CDStatic*>(GetProp(hwnd, kStaticObject))) {
            self->Paint();
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveProp(hwnd, kStaticProcedure);
        RemoveProp(hwnd, kStaticObject);
        break;
    default:
        break;
    }
    return previous ? CallWindowProc(previous, hwnd, msg, wParam, lParam)
                    : DefWindowProc(hwnd, msg, wParam, lParam);
}
