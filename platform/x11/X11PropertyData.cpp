/*
 * Turns raw window-property bytes from XGetWindowProperty into the backend's values: the work area
 * as a rectangle on the screen, the iconic window state, and selection text as a wide string.
 * LongItems is the shared gate for format 32 reads: callers get a pointer only when the format,
 * item count and data all fit. Any value that does not fit falls back to the screen, to false, or
 * to empty text.
 */
#include "platform/x11/X11PropertyData.h"

#include "platform/base/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// The items of a format 32 property; none for another format.
const long* LongItems(const X11PropertyData& property, unsigned long wanted) {
    // A property of another format, with fewer items than the caller indexes, or with no data
    // gives nullptr, so callers never read past the items.
    if (property.format != 32 || property.count < wanted || !property.data) {
        return nullptr;
    }
    return reinterpret_cast<const long*>(property.data);
}

} // namespace

RECT WorkAreaFromProperty(const X11PropertyData& property, const RECT& screen) {
    const long* v = LongItems(property, 4);
    if (!v) {
        return screen;
    }
    // CARDINALs of 32 bits: their sums cannot overflow 64 bits.
    const auto clampX = [&screen](std::int64_t x) {
        return LONG(std::clamp<std::int64_t>(x, screen.left, screen.right));
    };
    const auto clampY = [&screen](std::int64_t y) {
        return LONG(std::clamp<std::int64_t>(y, screen.top, screen.bottom));
    };
    // Each item sits in a long; narrowing to int32_t keeps a coordinate's sign, and width and
    // height are taken as unsigned. Example: x 100 and width 1820 on a screen from 0 to 1920 give
    // left 100 and right 1920.
    const std::int64_t x = std::int32_t(v[0]);
    const std::int64_t y = std::int32_t(v[1]);
    const RECT work{clampX(x), clampY(y), clampX(x + std::uint32_t(v[2])),
                    clampY(y + std::uint32_t(v[3]))};
    // An x of 2000 on that screen clamps both edges to 1920, giving an empty rectangle, and the
    // whole screen is used instead.
    return work.IsEmpty() ? screen : work;
}

bool IsIconicWmState(const X11PropertyData& property) {
    // The first item of WM_STATE is the state, and 3 is IconicState.
    constexpr long kIconicState = 3;
    const long* v = LongItems(property, 1);
    return v && v[0] == kIconicState;
}

WString SelectionText(const X11PropertyData& property, Atom utf8String) {
    if (property.format != 8 || !property.data) {
        return {};
    }
    const std::string_view bytes(reinterpret_cast<const char*>(property.data), property.count);
    if (property.type == utf8String) {
        return Utf8ToWide(bytes);
    }
    WString text;
    // Latin-1 bytes equal their code points, so each byte widens unchanged.
    for (const unsigned char c : bytes) {
        text.push_back(wchar_t(c));
    }
    return text;
}
