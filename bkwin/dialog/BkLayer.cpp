/*
 * Turns the attributes of a "layer" element into a BkLayerAttributes, starting from a popup window
 * with a system menu and adding or removing styles for each numeric flag that is non-zero.
 */
#include "bkwin/dialog/BkLayer.h"

#include "bkwin/resources/BkValueParsers.h"
#include "platform/base/Utf8.h"
#include "platform/base/WindowStyles.h"

#include <tinyxml.h>

namespace {

constexpr DWORD kBaseStyle = WS_POPUP | WS_SYSMENU;

// An absent attribute reads as 0, so every flag defaults to off and width and height to 0.
std::int32_t Number(const TiXmlElement& layer, const char* name) {
    const char* value = layer.Attribute(name);
    return value ? ParseInt(value) : 0;
}

} // namespace

BkLayerAttributes ReadLayerAttributes(const TiXmlElement& layer) {
    BkLayerAttributes attributes;
    const char* title = layer.Attribute("title");
    attributes.title = title ? Utf8ToWide(title) : WString();
    attributes.width = Number(layer, "width");
    attributes.height = Number(layer, "height");

    DWORD style = kBaseStyle;
    DWORD exStyle = 0;
    if (Number(layer, "appwin") != 0) {
        exStyle |= WS_EX_APPWINDOW;
    }
    if (Number(layer, "resize") != 0) {
        style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
        attributes.canMaximize = true;
        // Only counts together with resize: it takes back the maximize box added above and clears
        // canMaximize.
        if (Number(layer, "nomaxsize") != 0) {
            style &= ~WS_MAXIMIZEBOX;
            attributes.canMaximize = false;
        }
    }
    // Applies to child windows too; the child case below then removes only WS_EX_CLIENTEDGE, so a
    // child without noborder keeps WS_EX_WINDOWEDGE.
    exStyle |= Number(layer, "noborder") != 0 ? WS_EX_TOOLWINDOW | WS_EX_TOPMOST
                                              : WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE;
    if (Number(layer, "child") != 0) {
        // A child swaps WS_POPUP for WS_CHILD and clears any caption bits, while the resize boxes
        // and frame stay.
        style = (style | WS_CHILD) & ~(WS_POPUP | WS_CAPTION);
        exStyle &= ~WS_EX_CLIENTEDGE;
    }
    attributes.windowStyle = style;
    attributes.windowExStyle = exStyle;
    return attributes;
}
