/*
 * Maps the button skin's eight colour attributes onto members and paints in three layers: a
 * background fill over the whole rectangle, a state-coloured vertical gradient inset by two
 * pixels, and a one-pixel border on top.
 */
#include "bkwin/skins/BkSkinButton.h"

#include "bkwin/resources/BkValueParsers.h"
#include "bkwin/skins/BkGradient.h"
#include "platform/draw/Brush.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Pen.h"
#include "platform/draw/Shapes.h"

HRESULT CBkSkinButton::ApplyAttribute(std::string_view name, std::string_view value, bool loading) {
    if (SUCCEEDED(CBkSkinBase::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    // Each attribute name is paired with a pointer to the colour member it sets, so one loop
    // serves every colour, and an unmatched name falls through to E_FAIL.
    const struct {
        std::string_view name;
        COLORREF CBkSkinButton::*field;
    } colours[] = {
        {"bg", &CBkSkinButton::m_background},
        {"border", &CBkSkinButton::m_border},
        {"bgup", &CBkSkinButton::m_up},
        {"bguphover", &CBkSkinButton::m_upHover},
        {"bguppush", &CBkSkinButton::m_upPushed},
        {"bgdown", &CBkSkinButton::m_down},
        {"bgdownhover", &CBkSkinButton::m_downHover},
        {"bgdownpush", &CBkSkinButton::m_downPushed},
    };
    for (const auto& colour : colours) {
        if (name == colour.name) {
            this->*colour.field = ParseColour(value);
            return S_OK;
        }
    }
    return E_FAIL;
}

void CBkSkinButton::Draw(HDC dc, const RECT& rect, int state) {
    {
        CGdiHandle<HBRUSH> brush(CreateSolidBrush(m_background));
        FillRect(dc, &rect, brush);
    }
    if (!(state & STATE_DISABLED)) {
        // Pushed wins over hover, so state 3 (hover and pushed) takes the push colours.
        const bool pushed = state & STATE_PUSHED, hover = state & STATE_HOVER;
        const COLORREF top = pushed ? m_upPushed : hover ? m_upHover : m_up;
        const COLORREF bottom = pushed ? m_downPushed : hover ? m_downHover : m_down;
        // The two-pixel inset leaves room for the border; a rectangle 4 pixels or less across
        // gives an empty face, and no gradient is drawn.
        const RECT face{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
        if (!face.IsEmpty()) {
            FillGradient(dc, face, top, bottom, true);
        }
    }
    CGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, m_border));
    CDcStateSaver saved(dc);
    SelectObject(dc, pen.Get());
    // The null brush leaves the interior unfilled, so Rectangle draws only the outline over the
    // face.
    SelectObject(dc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}
