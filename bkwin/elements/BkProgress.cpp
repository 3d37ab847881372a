/*
 * Draws the progress bar at WM_PAINT: the background skin or a rounded grey frame, then the filled
 * part sized by NormalisedRatio. The percentage is drawn twice, once over the whole rectangle
 * before the bar and once clipped to the filled part in the inverse colour. NormalisedRatio also
 * writes the ordered range and clamped value back into the fields. With a background skin,
 * measuring takes the skin's natural height as the element's height.
 */
#include "bkwin/elements/BkProgress.h"

#include "bkwin/resources/BkValueParsers.h"
#include "bkwin/skins/BkSkinPool.h"
#include "platform/draw/Brush.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawText.h"
#include "platform/draw/Pen.h"
#include "platform/draw/Shapes.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr COLORREF kFrameGrey = RGB(112, 112, 112);
constexpr COLORREF kBarBlue = RGB(66, 97, 144);
constexpr UINT kPercentFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

} // namespace

HRESULT CBkProgress::ApplyAttribute(std::string_view name, std::string_view text, bool loading) {
    if (SUCCEEDED(CBkWindow::ApplyAttribute(name, text, loading))) {
        return S_OK;
    }
    // Skins are looked up by name in the shared pool.
    if (name == "bgskin") {
        backgroundSkin = BkSkinPool::Instance().Get(text);
    } else if (name == "posskin") {
        positionSkin = BkSkinPool::Instance().Get(text);
    } else if (name == "min") {
        min = ParseInt(text);
    } else if (name == "max") {
        max = ParseInt(text);
    } else if (name == "value") {
        value = ParseInt(text);
    } else if (name == "showpercent") {
        showPercent = ParseInt(text);
    } else {
        return E_FAIL;
    }
    return S_OK;
}

double CBkProgress::NormalisedRatio() {
    // An empty range has no fill, which also keeps the division below away from zero.
    if (max == min) {
        return 0;
    }
    // As unsigned numbers a negative bound compares above every non-negative one. Example: min
    // -10, max 50 become 4294967286 and 50, so they are swapped and stored back as min 50, max
    // -10.
    auto low = std::uint32_t(min);
    auto high = std::uint32_t(max);
    if (high < low) {
        std::swap(low, high);
        min = std::int32_t(low);
        max = std::int32_t(high);
    }
    // Example: min 0, max 200, value 50 gives 0.25; a value of 300 is clamped, stored as 200 and
    // gives 1.
    const std::uint32_t position = std::clamp(std::uint32_t(value), low, high);
    value = std::int32_t(position);
    return double(position - low) / double(high - low);
}

void CBkProgress::Paint(HDC dc) {
    CDcStateSaver saver(dc);
    SelectTextLook(dc);
    CGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, kFrameGrey));
    const HPEN previousPen = SelectObject(dc, pen.Get());

    if (backgroundSkin) {
        backgroundSkin->Draw(dc, rect, 0);
    } else {
        RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 2, 2);
    }

    const double ratio = NormalisedRatio();
    WString percentText;
    // The text goes down before the bar, so the bar covers it where filled, and the clipped
    // drawing below shows that part again.
    if (showPercent) {
        wchar_t buffer[16];
        // The percentage is truncated, not rounded: a ratio of 0.999 shows 99%.
        std::swprintf(buffer, std::size(buffer), L"%d%%", int(ratio * 100.0));
        percentText = buffer;
        RECT box = rect;
        DrawText(dc, percentText, &box, kPercentFormat);
    }

    RECT bar = rect;
    if (positionSkin) {
        // The skin bar is centred vertically at the skin's natural height; dy is negative when the
        // skin is taller than the element. Example: rect height 20, skin height 8 gives dy 6.
        const LONG dy = (rect.Height() - positionSkin->NaturalSize().cy) / 2;
        bar = {bar.left + 2, bar.top + dy, bar.right - 2, bar.bottom - dy};
        // The fill width is the inset width times the ratio, truncated: inset width 96 at ratio
        // 0.25 gives 24.
        bar.right = bar.left + LONG(bar.Width() * ratio);
        positionSkin->Draw(dc, bar, 0);
    } else {
        // Without a skin the bar keeps a 2-pixel gap inside the frame on every side.
        bar = {bar.left + 2, bar.top + 2, bar.right - 2, bar.bottom - 2};
        bar.right = bar.left + LONG(bar.Width() * ratio);
        CGdiHandle<HBRUSH> fill(CreateSolidBrush(kBarBlue));
        FillRect(dc, &bar, fill.Get());
    }
    SelectObject(dc, previousPen);

    if (showPercent) {
        // The part of the text over the bar in the inverse colour.
        CDcStateSaver clipSaver(dc);
        // The clip limits this second drawing to the part over the filled bar.
        IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
        // The background colour serves as the inverse text colour, white when none is set.
        SetTextColor(dc, style.crbg != CLR_INVALID ? style.crbg : RGB(255, 255, 255));
        RECT box = rect;
        DrawText(dc, percentText, &box, kPercentFormat);
    }
}

bool CBkProgress::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                LRESULT& result) {
    if (msg == WM_PAINT) {
        result = 0;
        Paint(HDC(wParam));
        return true;
    }
    const bool handled = CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    // After the base measures, lParam is read as a SIZE and its height replaced by the background
    // skin's natural height.
    if (msg == WM_NCCALCSIZE && lParam && backgroundSkin) {
        reinterpret_cast<SIZE*>(lParam)->cy = backgroundSkin->NaturalSize().cy;
    }
    return handled;
}
