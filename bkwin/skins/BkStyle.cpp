/*
 * Sets one style attribute from its text. Colours and integers go through two tables of member
 * pointers, while names, hexadecimal flags, fonts, the combined margin and the cursor are handled
 * case by case. Names the base class accepts are taken before any of these.
 */
#include "bkwin/skins/BkStyle.h"

#include "bkwin/resources/BkFontPool.h"
#include "bkwin/resources/BkValueParsers.h"

HRESULT BkStyle::ApplyAttribute(std::string_view attribute, std::string_view value, bool loading) {
    if (SUCCEEDED(CBkObject::ApplyAttribute(attribute, value, loading))) {
        return S_OK;
    }
    const struct {
        std::string_view attribute;
        COLORREF BkStyle::*field;
    } colours[] = {{"crbg", &BkStyle::crbg},
                   {"crbghover", &BkStyle::crbghover},
                   {"crtext", &BkStyle::crtext},
                   {"crhover", &BkStyle::crhover},
                   {"crdisabled", &BkStyle::crdisabled}};
    // A table hit returns at once, so a name appears in at most one table and never reaches the
    // cases below.
    for (const auto& colour : colours) {
        if (attribute == colour.attribute) {
            this->*colour.field = ParseColour(value);
            return S_OK;
        }
    }
    const struct {
        std::string_view attribute;
        int BkStyle::*field;
    } numbers[] = {{"x-margin", &BkStyle::xMargin},
                   {"y-margin", &BkStyle::yMargin},
                   {"spacing", &BkStyle::spacing},
                   {"linespacing", &BkStyle::lineSpacing}};
    for (const auto& number : numbers) {
        if (attribute == number.attribute) {
            this->*number.field = ParseInt(value);
            return S_OK;
        }
    }
    if (attribute == "name") {
        name = value;
    } else if (attribute == "skin") {
        skinName = value;
    } else if (attribute == "textmode") {
        // The text is read as hexadecimal, so "25" gives 0x25.
        textmode = UINT(ParseHex(value));
    } else if (attribute == "font") {
        // The hexadecimal code is narrowed to 16 bits, so 1ABCD becomes ABCD before the pool
        // lookup.
        font = BkFontPool::Instance().GetFont(WORD(ParseHex(value)));
    } else if (attribute == "hoverfont") {
        hoverfont = BkFontPool::Instance().GetFont(WORD(ParseHex(value)));
    } else if (attribute == "margin") {
        // Whichever of margin, x-margin and y-margin is applied last decides each axis.
        xMargin = yMargin = ParseInt(value);
    } else if (attribute == "cursor" && value == "hand") {
        cursor = IDC_HAND;
    } else if (attribute == "cursor" && value == "arrow") {
        cursor = IDC_ARROW;
    } else {
        return E_FAIL;
    }
    return S_OK;
}
