/*
 * Draws a CBkImage's bitmap through a memory DC. Draw picks either the whole bitmap or the column
 * span of one sub-image. Alpha images are then blended directly, while opaque and masked ones go
 * through DrawPart. DrawPart can also stretch any part of the bitmap into any rectangle.
 */
#include "bkwin/skins/BkImage.h"

#include "bkwin/skins/BkSubImage.h"

#include "platform/draw/Bitmap.h"
#include "platform/draw/Blit.h"
#include "platform/draw/DeviceContext.h"

SIZE CBkImage::BitmapSize() const {
    BITMAP info;
    // GetObject returns 0 when the handle is not a valid bitmap, giving 0 x 0.
    if (bitmap == nullptr || !GetObject(bitmap, &info)) {
        return {};
    }
    return {info.bmWidth, info.bmHeight};
}

void CBkImage::Draw(HDC dc, int x, int y, int index) const {
    if (bitmap == nullptr || (subWidth == 0 && index != -1)) {
        return;
    }
    const SIZE size = BitmapSize();
    RECT source{0, 0, size.cx, size.cy};
    if (index != -1) {
        const std::optional<BkSubImageSpan> span = SubImageColumns(index, subWidth, size.cx);
        // No span means the index does not fit the bitmap, and nothing is drawn.
        if (!span) {
            return;
        }
        source.left = span->left;
        source.right = span->right;
    }
    // The destination keeps the source's size, so Draw never stretches.
    const RECT dest{x, y, x + source.Width(), y + source.Height()};
    if (mode == BkImageAlpha) {
        CMemoryDC memory(dc);
        // Selecting the bitmap into the memory DC is what lets the blit read its pixels.
        SelectObject(memory, bitmap);
        AlphaBlend(dc, dest.left, dest.top, dest.Width(), dest.Height(), memory, source.left,
                   source.top, source.Width(), source.Height(),
                   BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
        return;
    }
    DrawPart(dc, dest, source);
}

void CBkImage::DrawPart(HDC dc, const RECT& dest, const RECT& source) const {
    // Negative sizes would mirror the copy; they only arise from frames larger than the area.
    if (bitmap == nullptr || dest.IsEmpty() || source.IsEmpty()) {
        return;
    }
    CMemoryDC memory(dc);
    SelectObject(memory, bitmap);
    // An alpha image matches neither branch, so DrawPart copies nothing for it.
    if (mode == BkImageOpaque) {
        StretchBlt(dc, dest.left, dest.top, dest.Width(), dest.Height(), memory, source.left,
                   source.top, source.Width(), source.Height(), SRCCOPY);
    } else if (mode == BkImageMask) {
        // Pixels equal to maskColour are skipped and leave the destination as it was.
        TransparentBlt(dc, dest.left, dest.top, dest.Width(), dest.Height(), memory, source.left,
                       source.top, source.Width(), source.Height(), maskColour);
    }
}
