// What the backend makes of the property data other programs hand it: the window manager's work
// area and window state, and the text of a selection. Each is a function of the bytes alone, as
// XGetWindowProperty returns them, so that whatever another client wrote is read safely (and a
// fuzzer can feed them without an X server).
#pragma once

#include "platform/base/Types.h"

#include <X11/Xlib.h>

// A property's value as XGetWindowProperty returns it: `count` items of `format` bits, each
// item held in a char (8), a short (16) or a long (32).
struct X11PropertyData {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    const unsigned char* data = nullptr;
};

// _NET_WORKAREA (x, y, width and height of each desktop, format 32): the first desktop's area
// within the screen. The screen when the value is not that, or leaves no area on it.
RECT WorkAreaFromProperty(const X11PropertyData& property, const RECT& screen);

// WM_STATE (the state, then the icon window, format 32): whether the window is iconic.
bool IsIconicWmState(const X11PropertyData& property);

// A selection's text (format 8): UTF-8 when the type is `utf8String`, else Latin-1 (STRING).
// Empty for any other format.
WString SelectionText(const X11PropertyData& property, Atom utf8String);
