// The property data of other X clients as the backend reads it: the work area kept on the
// screen, the window state read only from its own format, and a selection's text.
// Before the X headers, whose macros (None, Bool, Status) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11PropertyData.h"

#include <X11/Xatom.h>

#include <cstdint>
#include <vector>

namespace {

constexpr RECT kScreen{0, 0, 1920, 1080};

X11PropertyData Longs(const std::vector<long>& items, Atom type = XA_CARDINAL) {
    return {type, 32, items.size(), reinterpret_cast<const unsigned char*>(items.data())};
}

} // namespace

TEST(X11PropertyDataTest, TheWorkAreaIsTheFirstDesktopsAreaWithinTheScreen) {
    const struct {
        std::vector<long> items;
        RECT area;
    } cases[] = {
        {{0, 32, 1920, 1048}, {0, 32, 1920, 1080}},
        {{0, 32, 1920, 1000, 5, 5, 5, 5}, {0, 32, 1920, 1032}},
        // Beyond the screen, or past the 32 bits a CARDINAL holds: cut to the screen.
        {{100, 0, 4000, 900}, {100, 0, 1920, 900}},
        {{0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF}, {0, 0, 1920, 1080}},
        {{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, kScreen},
        // No area left: the screen.
        {{10, 10, 0, 100}, kScreen},
        {{5000, 0, 100, 100}, kScreen},
        {{0, 0, 100}, kScreen},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkAreaFromProperty(Longs(c.items), kScreen), c.area) << c.items.size();
    }
    const unsigned char bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(WorkAreaFromProperty({XA_CARDINAL, 8, 16, bytes}, kScreen), kScreen);
    EXPECT_EQ(WorkAreaFromProperty({}, kScreen), kScreen);
}

TEST(X11PropertyDataTest, TheWindowStateIsIconicOnlyForAStateOfFormat32) {
    EXPECT_TRUE(IsIconicWmState(Longs({3, 0})));
    EXPECT_FALSE(IsIconicWmState(Longs({1, 0})));
    EXPECT_FALSE(IsIconicWmState(Longs({})));
    // One byte of format 8 is not a long to read.
    const unsigned char iconic = 3;
    EXPECT_FALSE(IsIconicWmState({XA_CARDINAL, 8, 1, &iconic}));
    EXPECT_FALSE(IsIconicWmState({}));
}

TEST(X11PropertyDataTest, ASelectionsTextIsUtf8OrLatin1) {
    constexpr Atom kUtf8 = 400;
    const std::string utf8 = "通道 \xff";
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    EXPECT_EQ(SelectionText({kUtf8, 8, utf8.size(), bytes}, kUtf8), L"通道 \xFFFD");
    EXPECT_EQ(SelectionText({XA_STRING, 8, 2, bytes + 6}, kUtf8), L" \xFF");
    EXPECT_EQ(SelectionText({kUtf8, 16, 2, bytes}, kUtf8), L"");
    EXPECT_EQ(SelectionText({kUtf8, 8, 0, nullptr}, kUtf8), L"");
}
