// The video wall's window: a "Static" picture control whose painting shows its bitmap at the
// top-left corner, or grey 110,110,110 while it has none, then whatever its overlay draws on
// top. Only the invalid part is copied, so a frame that changes one tile costs one tile's copy.
#pragma once

#include "platform/base/Types.h"

#include <functional>

class CDStatic {
public:
    CDStatic() = default;
    CDStatic(const CDStatic&) = delete;
    CDStatic& operator=(const CDStatic&) = delete;
    ~CDStatic();

    // Creates the control as a child of `parent` (styles WS_CHILD | WS_VISIBLE | SS_BITMAP) at an
    // empty rectangle; its layout element places it.
    bool Create(HWND parent, UINT controlId);
    HWND Handle() const { return m_hwnd; }
    // Drawn after the picture at every paint, with the client rectangle; clipped to the part
    // being painted.
    void SetOverlay(std::function<void(HDC, const RECT&)> overlay) {
        m_overlay = std::move(overlay);
    }

private:
    static LRESULT Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND m_hwnd = nullptr;
    std::function<void(HDC, const RECT&)> m_overlay;
};

constexpr COLORREF kWallBackground = RGB(110, 110, 110);
