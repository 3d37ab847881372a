/*
 * Parses the line's pen attributes and paints it. PaintRegion tests the line's padded bounds
 * against the repaint region, then sends the element its own WM_PAINT, whose handler draws the
 * segment with a pen made from penStyle, penWidth and the background colour.
 */
#include "bkwin/elements/BkLine.h"

#include "bkwin/resources/BkValueParsers.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Pen.h"
#include "platform/draw/Shapes.h"

#include <algorithm>
#include <array>
#include <utility>

HRESULT CBkLine::ApplyAttribute(std::string_view name, std::string_view value, bool loading) {
    // The base attributes are tried first, so a name the base accepts never reaches the line's own
    // ones.
    if (SUCCEEDED(CBkWindow::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "size") {
        penWidth = ParseInt(value);
        return S_OK;
    }
    if (name == "style") {
        // Only these five words are accepted; any other style leaves penStyle as it was and
        // reports failure.
        static constexpr std::array<std::pair<std::string_view, int>, 5> kStyles{{
            {"solid", PS_SOLID},
            {"dash", PS_DASH},
            {"dot", PS_DOT},
            {"dashdot", PS_DASHDOT},
            {"dashdotdot", PS_DASHDOTDOT},
        }};
        for (const auto& [word, penStyleValue] : kStyles) {
            if (value == word) {
                penStyle = penStyleValue;
                return S_OK;
            }
        }
        return E_FAIL;
    }
    return E_FAIL;
}

bool CBkLine::PaintRegion(HDC dc, HRGN region) {
    // A pen width of 0 or less still counts as 1 pixel of reach, so a zero-height rule keeps a
    // non-empty bounds rectangle. Example: rect {10,20,110,20} with penWidth 3 gives bounds
    // {7,17,113,23}.
    const LONG reach = std::max(penWidth, 1);
    // min and max order the corners, since the line may run in either direction.
    const RECT bounds{
        std::min(rect.left, rect.right) - reach, std::min(rect.top, rect.bottom) - reach,
        std::max(rect.left, rect.right) + reach, std::max(rect.top, rect.bottom) + reach};
    // A null region means paint without testing.
    if (region && !RectInRegion(region, &bounds)) {
        return false;
    }
    SendElementMessage(this, WM_PAINT, WPARAM(dc), 0);
    return true;
}

bool CBkLine::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg != WM_PAINT) {
        return CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    }
    result = 0;
    const HDC dc = HDC(wParam);
    CGdiHandle<HPEN> pen(CreatePen(penStyle, penWidth, style.crbg));
    const HPEN previous = SelectObject(dc, pen.Get());
    MoveToEx(dc, rect.left, rect.top, nullptr);
    LineTo(dc, rect.right, rect.bottom);
    // Puts the context's previous pen back so the caller finds it as it was.
    SelectObject(dc, previous);
    return true;
}
