/*
 * Parses the gradation skin's two colours, band size and direction, then fills the whole rectangle
 * with the end colour and paints the gradient band over it from the leading edge.
 */
#include "bkwin/skins/BkSkinGradation.h"

#include "bkwin/resources/BkValueParsers.h"
#include "bkwin/skins/BkGradient.h"
#include "platform/draw/Brush.h"
#include "platform/draw/Shapes.h"

HRESULT CBkSkinGradation::ApplyAttribute(std::string_view name, std::string_view value,
                                         bool loading) {
    if (SUCCEEDED(CBkSkinBase::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "from") {
        m_from = ParseColour(value);
    } else if (name == "to") {
        m_to = ParseColour(value);
    } else if (name == "size") {
        m_size = ParseInt(value);
    } else if (name == "direction" && (value == "horz" || value == "vert")) {
        m_vertical = value == "vert";
    } else {
        return E_FAIL;
    }
    return S_OK;
}

void CBkSkinGradation::Draw(HDC dc, const RECT& rect, int) {
    if (m_to == CLR_INVALID) {
        return;
    }
    {
        CGdiHandle<HBRUSH> brush(CreateSolidBrush(m_to));
        FillRect(dc, &rect, brush);
    }
    // With only the end colour set, the result is a flat fill.
    if (m_from == CLR_INVALID) {
        return;
    }
    CDcStateSaver saved(dc);
    // A size larger than the rectangle makes the band overshoot it; the clip keeps the paint
    // inside.
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    RECT band = rect;
    // With a size of 0 or less the band is the whole rectangle; size 30, vertical, on a 100-high
    // rectangle grades the top 30 rows and leaves the rest in the end colour.
    if (m_size > 0) {
        if (m_vertical) {
            band.bottom = band.top + m_size;
        } else {
            band.right = band.left + m_size;
        }
    }
    FillGradient(dc, band, m_from, m_to, m_vertical);
}
