// libFuzzer entry for the property data other X clients hand the backend: whatever a client
// wrote (any type, format and length), reading it stays within its items, the work area lies on
// the screen, and a selection's text has at most one character per byte.
#include "platform/x11/X11PropertyData.h"

#include <X11/Xatom.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr Atom kUtf8String = 300;
constexpr RECT kScreen{0, 0, 1920, 1080};

// The items as Xlib hands them over: exactly `count` chars, shorts or longs (32-bit values
// widened to a long, signed or not as the first byte says), and not a byte more.
std::vector<unsigned char> Items(int format, const std::uint8_t* data, std::size_t size,
                                 bool signExtend) {
    std::vector<unsigned char> items;
    if (format == 32) {
        for (std::size_t i = 0; i + 4 <= size; i += 4) {
            std::uint32_t value;
            std::memcpy(&value, data + i, 4);
            const long item = signExtend ? long(std::int32_t(value)) : long(value);
            const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
            items.insert(items.end(), bytes, bytes + sizeof(long));
        }
    } else if (format == 16) {
        items.assign(data, data + size / 2 * 2);
    } else {
        items.assign(data, data + size);
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const int formats[] = {8, 16, 32, 0};
    const int format = formats[choice & 3];
    const Atom type = (choice & 4) ? kUtf8String : ((choice & 8) ? XA_CARDINAL : XA_STRING);
    std::vector<unsigned char> items = Items(format, data + 1, size - 1, choice & 16);
    const unsigned long unit = format == 32 ? sizeof(long) : format == 16 ? 2 : 1;
    // In an allocation of exactly its size, so reading past the items is caught.
    const std::unique_ptr<unsigned char[]> buffer(items.empty() ? nullptr
                                                                : new unsigned char[items.size()]);
    if (buffer) {
        std::memcpy(buffer.get(), items.data(), items.size());
    }
    const X11PropertyData property{type, format, items.size() / unit, buffer.get()};

    const RECT area = WorkAreaFromProperty(property, kScreen);
    if (area.IsEmpty() || area.left < kScreen.left || area.top < kScreen.top ||
        area.right > kScreen.right || area.bottom > kScreen.bottom) {
        std::abort();
    }
    IsIconicWmState(property);
    const WString text = SelectionText(property, kUtf8String);
    if (text.size() > property.count || (format != 8 && !text.empty())) {
        std::abort();
    }
    return 0;
}
