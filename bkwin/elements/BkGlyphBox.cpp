/*
 * Paints and measures an element made of a glyph and text. The glyph is drawn at the left edge.
 * The base's text painting and measuring then run on a rectangle or size widened by the text
 * indent.
 */
#include "bkwin/elements/BkGlyphBox.h"

#include "bkwin/elements/BkButtonGlyph.h"
#include "bkwin/resources/BkValueParsers.h"
#include "platform/draw/DrawText.h"

#include <algorithm>

HRESULT CBkGlyphBox::ApplyAttribute(std::string_view name, std::string_view value, bool loading) {
    if (SUCCEEDED(CBkWindow::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "check") {
        // Only the number is stored; the checked state comes from `state`.
        checkValue = ParseInt(value);
        return S_OK;
    }
    return E_FAIL;
}

bool CBkGlyphBox::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                LRESULT& result) {
    switch (msg) {
    case WM_PAINT: {
        // For example, an element 24 pixels high with a 13-pixel square glyph gets top = rect.top
        // + 11 / 2 = rect.top + 5.
        const int top =
            m_look.square ? rect.top + (rect.Height() - m_look.glyphSize) / 2 : rect.top;
        const int bottom = m_look.square ? top + m_look.glyphSize : rect.bottom;
        const RECT glyph{rect.left, top, rect.left + m_look.glyphSize, bottom};
        DrawButtonGlyph(HDC(wParam), glyph, m_look.kind, state);
        // DT_BOTTOM is replaced with DT_VCENTER so the text is centred beside the glyph. This
        // change stays in the element's style after painting.
        style.textmode = (style.textmode & ~DT_BOTTOM) | DT_VCENTER | m_look.extraTextMode;
        // The rectangle is shifted only while the base paints, so the text starts right of the
        // glyph. Restoring it keeps the element's own rectangle unchanged for everything else.
        rect.left += m_look.textIndent;
        CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
        rect.left -= m_look.textIndent;
        return true;
    }
    case WM_NCCALCSIZE:
        CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
        if (lParam) {
            auto& size = *reinterpret_cast<SIZE*>(lParam);
            size.cx += m_look.textIndent;
            // The element is at least as high as the glyph, even when the text measures lower.
            size.cy = std::max<LONG>(size.cy, m_look.glyphSize);
        }
        return true;
    default:
        return CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    }
}
