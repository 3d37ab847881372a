/*
 * Parses a png skin's attributes, takes its bitmap from the PNG pool once loading is done, and
 * alpha-blends the whole image or one sub-image column at the rectangle's top-left corner. Draw
 * and NaturalSize read the bitmap's size from the handle on each call, so both give nothing until
 * LoadXml has found an image.
 */
#include "bkwin/skins/BkPngSkin.h"

#include "bkwin/resources/BkPngPool.h"
#include "bkwin/resources/BkValueParsers.h"
#include "bkwin/skins/BkSubImage.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/Blit.h"
#include "platform/draw/DeviceContext.h"

HRESULT CBkPngSkin::ApplyAttribute(std::string_view name, std::string_view value, bool loading) {
    if (SUCCEEDED(CBkSkinBase::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "src") {
        m_src = ParseInt(value);
    } else if (name == "subwidth") {
        m_subWidth = ParseInt(value);
    } else {
        return E_FAIL;
    }
    return S_OK;
}

bool CBkPngSkin::LoadXml(const TiXmlElement& element) {
    CBkSkinBase::LoadXml(element);
    if (m_src != 0) {
        // This runs after the base LoadXml, so m_src already holds the parsed id; src 0 leaves
        // m_image null, and Draw then paints nothing.
        m_image = BkPngPool::Instance().Get(m_src);
    }
    return true;
}

void CBkPngSkin::Draw(HDC dc, const RECT& rect, int state) {
    BITMAP info;
    if (m_image == nullptr || !GetObject(m_image, &info)) {
        return;
    }
    int sourceX = 0;
    int width = info.bmWidth;
    if (m_subWidth != 0) {
        // A divided image draws nothing for an index outside the strip, including -1; for example,
        // state 2 with subwidth 16 on a 40-wide image gives columns 32 to 40, an 8-pixel piece.
        const std::optional<BkSubImageSpan> span = SubImageColumns(state, m_subWidth, info.bmWidth);
        if (!span) {
            return;
        }
        sourceX = span->left;
        width = span->Width();
    }
    CMemoryDC memory(dc);
    SelectObject(memory, m_image);
    // The source and destination sizes are equal, so nothing is stretched; AC_SRC_ALPHA blends
    // with the bitmap's per-pixel alpha at full constant alpha 255.
    AlphaBlend(dc, rect.left, rect.top, width, info.bmHeight, memory, sourceX, 0, width,
               info.bmHeight, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}

SIZE CBkPngSkin::NaturalSize() const {
    BITMAP info;
    if (m_image == nullptr || !GetObject(m_image, &info)) {
        return {};
    }
    return {m_subWidth != 0 ? m_subWidth : info.bmWidth, info.bmHeight};
}
