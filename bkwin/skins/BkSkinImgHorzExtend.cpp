/*
 * Draws a horizontally stretchable bar. It picks a sub-image from the element state, splits it
 * into a left cap, one middle column and a right cap, and stretches the middle column so the caps
 * meet the rectangle's edges. Attributes that neither the base nor the embedded image skin takes
 * are checked for left.
 */
#include "bkwin/skins/BkSkinImgHorzExtend.h"

#include "bkwin/resources/BkValueParsers.h"
#include "bkwin/skins/BkSubImage.h"

#include <algorithm>

HRESULT CBkSkinImgHorzExtend::ApplyAttribute(std::string_view name, std::string_view value,
                                             bool loading) {
    if (SUCCEEDED(CBkSkinBase::ApplyAttribute(name, value, loading)) ||
        SUCCEEDED(m_skin.ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "left") {
        m_left = ParseInt(value);
        return S_OK;
    }
    return E_FAIL;
}

void CBkSkinImgHorzExtend::Draw(HDC dc, const RECT& rect, int state) {
    const CBkImage& image = m_skin.Image();
    if (image.bitmap == nullptr) {
        return;
    }
    // state & STATE_HOVER gives only 0 or 1 because hover is bit value 1; state 6 (pushed and
    // checked) gives 2.
    const int index = state == -1                ? -1
                      : (state & STATE_DISABLED) ? 3
                      : (state & STATE_PUSHED)   ? 2
                                                 : (state & STATE_HOVER);
    const SIZE size = image.BitmapSize();
    int width = size.cx;
    const int height = size.cy;
    RECT dest = rect;
    // The minimum is the whole bitmap's width, measured before any sub-image is chosen.
    if (dest.Width() < width) {
        dest.right = dest.left + width;
    }
    int offset = 0;
    if (image.subWidth > 0) {
        // The whole bitmap (-1) uses the geometry of the first bar.
        const std::optional<BkSubImageSpan> span =
            SubImageColumns(index == -1 ? 0 : index, image.subWidth, width);
        // An index past the strip, such as 3 for a two-bar bitmap, gives no span, and nothing is
        // drawn.
        if (!span) {
            return;
        }
        offset = span->left;
        width = span->Width();
    }
    // A cap as wide as the bar would leave no middle column to stretch.
    const int l = std::clamp(m_left, 0, width - 1);
    // A 20-wide bar with left 8 gives caps of 8 and 11 around middle column 8; left 25 is clamped
    // to 19, leaving a right cap of 0.
    const int capRight = width - l - 1;
    image.DrawPart(dc, {dest.left, dest.top, dest.left + l, dest.top + height},
                   {offset, 0, offset + l, height});
    image.DrawPart(dc, {dest.right - capRight, dest.top, dest.right, dest.top + height},
                   {offset + l + 1, 0, offset + width, height});
    // The middle ends at dest.right - capRight, because width - l - 1 equals capRight, so it meets
    // the right cap exactly.
    image.DrawPart(dc, {dest.left + l, dest.top, dest.right - width + l + 1, dest.top + height},
                   {offset + l, 0, offset + l + 1, height});
}

SIZE CBkSkinImgHorzExtend::NaturalSize() const {
    return {0, m_skin.Image().BitmapSize().cy};
}
