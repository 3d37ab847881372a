/*
 * A skin that draws one CBkImage, set up from XML attributes. The base class gets each attribute
 * first; src, mode, maskcolor and subwidth are handled here. Draw uses the element state as the
 * sub-image index, and NaturalSize reports one sub-image's width.
 */
#include "bkwin/skins/BkImageSkin.h"

#include "bkwin/resources/BkBmpPool.h"
#include "bkwin/resources/BkValueParsers.h"

HRESULT CBkImageSkin::ApplyAttribute(std::string_view name, std::string_view value, bool loading) {
    // The base class's attributes take precedence, so its names never reach the checks below.
    if (SUCCEEDED(CBkSkinBase::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "src") {
        // The id names a shared pool bitmap, which this skin does not own.
        m_image.bitmap = BkBmpPool::Instance().Get(ParseInt(value));
    } else if (name == "mode") {
        if (value == "none") {
            m_image.mode = BkImageOpaque;
        } else if (value == "mask") {
            m_image.mode = BkImageMask;
        } else if (value == "alpha") {
            m_image.mode = BkImageAlpha;
        } else {
            // An unknown mode leaves the current mode in place and reports failure.
            return E_FAIL;
        }
    } else if (name == "maskcolor") {
        m_image.maskColour = ParseColour(value);
    } else if (name == "subwidth") {
        m_image.subWidth = ParseInt(value);
    } else {
        return E_FAIL;
    }
    return S_OK;
}

void CBkImageSkin::Draw(HDC dc, const RECT& rect, int state) {
    // The state value is passed on as the sub-image index, so a state of -1 draws the whole
    // bitmap.
    m_image.Draw(dc, rect.left, rect.top, state);
}

SIZE CBkImageSkin::NaturalSize() const {
    SIZE size = m_image.BitmapSize();
    // Only the width is narrowed, to one sub-image; without a bitmap the size stays 0 x 0 even
    // when subwidth is set.
    if (m_image.bitmap != nullptr && m_image.subWidth != 0) {
        size.cx = m_image.subWidth;
    }
    return size;
}
