/*
 * Implements the image element, plus the sizing rule it shares with the image list: a skin's
 * non-zero natural dimensions replace the measured ones.
 */
#include "bkwin/elements/BkImg.h"

#include "bkwin/resources/BkValueParsers.h"
#include "bkwin/skins/BkSkinPool.h"

#include <string>

void ApplySkinNaturalSize(const CBkSkinBase* skin, SIZE& size) {
    if (!skin) {
        return;
    }
    const SIZE natural = skin->NaturalSize();
    // For example, a natural size of {32, 0} turns a measured {10, 20} into {32, 20}.
    if (natural.cx != 0) {
        size.cx = natural.cx;
    }
    if (natural.cy != 0) {
        size.cy = natural.cy;
    }
}

HRESULT CBkImageWnd::ApplyAttribute(std::string_view name, std::string_view value, bool loading) {
    if (SUCCEEDED(CBkWindow::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "skin") {
        skin = BkSkinPool::Instance().Get(value);
        return S_OK;
    }
    if (name == "sub") {
        subImage = ParseInt(value);
        return S_OK;
    }
    return E_FAIL;
}

bool CBkImageWnd::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                LRESULT& result) {
    if (msg == WM_PAINT) {
        result = 0;
        if (skin) {
            // PaintedSubImage is virtual, so the image button's state-based choice applies here
            // too.
            skin->Draw(HDC(wParam), rect, PaintedSubImage());
        }
        return true;
    }
    // The base measures first, and the skin's natural size then overrides its result.
    const bool handled = CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    if (msg == WM_NCCALCSIZE && lParam) {
        ApplySkinNaturalSize(skin, *reinterpret_cast<SIZE*>(lParam));
    }
    return handled;
}
