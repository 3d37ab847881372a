// The memory image: a caller's bitmap given by its decimal address, stretched or at its own
// size, and nothing for other size modes or an address that is no live bitmap.
#include "BkControlTestSupport.h"

#include "bkwin/elements/BkMemoryImage.h"
#include "bkwin/resources/BkResource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSkinRed = RGB(200, 0, 0);
constexpr COLORREF kSkinGreen = RGB(0, 200, 0);
constexpr COLORREF kSkinBlue = RGB(0, 0, 200);

// The test bitmap 9101: three 2 x 2 squares, red, green and blue.
class MemoryImageTest : public ::testing::Test {
protected:
    // A failed bitmap load stops each test before any element is built.
    void SetUp() override { ASSERT_NE(strips.Get(), nullptr); }

    // The element finds the bitmap through the decimal address in mempointer, so the address of
    // the live bitmap is written into the XML; mode is extra attribute text, or empty for the
    // default.
    std::unique_ptr<CBkWindow> Load(const char* mode) {
        const std::string xml = "<memimage mempointer=\"" +
                                std::to_string(reinterpret_cast<std::uintptr_t>(strips.Get())) +
                                "\" " + mode + "/>";
        std::unique_ptr<CBkWindow> element = LoadElement(xml.c_str());
        // A 12 by 4 rectangle: the 6 by 2 bitmap stretched to it doubles in both directions, so
        // each 2 by 2 square becomes 4 by 4, as the first test checks.
        element->rect = {2, 1, 14, 5};
        return element;
    }

    // Owned by the fixture, so the bitmap outlives every element made from its address in a test.
    CGdiHandle<HBITMAP> strips{LoadSkinBitmap(9101)};
};

} // namespace

TEST_F(MemoryImageTest, StretchedToTheElementByDefault) {
    std::unique_ptr<CBkWindow> element = Load("");
    EXPECT_EQ(static_cast<CBkMemoryImage&>(*element).image, strips.Get());
    CBkTestSurface surface(16, 6, kWhite);
    element->PaintRegion(surface.Dc(), nullptr);
    EXPECT_TRUE(AllPixelsAre(surface, {2, 1, 6, 5}, kSkinRed));
    EXPECT_TRUE(AllPixelsAre(surface, {6, 1, 10, 5}, kSkinGreen));
    EXPECT_TRUE(AllPixelsAre(surface, {10, 1, 14, 5}, kSkinBlue));
    EXPECT_TRUE(AllPixelsAre(surface, {14, 0, 16, 6}, kWhite));
}

TEST_F(MemoryImageTest, AtItsOwnSizeWithSizeModeZero) {
    std::unique_ptr<CBkWindow> element = Load("autosize=\"0\"");
    CBkTestSurface surface(16, 6, kWhite);
    element->PaintRegion(surface.Dc(), nullptr);
    // At its own size the bitmap covers only x 2 to 8 and y 1 to 3: red at 2 to 4, green between,
    // blue at 6 to 8.
    EXPECT_TRUE(AllPixelsAre(surface, {2, 1, 4, 3}, kSkinRed));
    EXPECT_TRUE(AllPixelsAre(surface, {6, 1, 8, 3}, kSkinBlue));
    EXPECT_TRUE(AllPixelsAre(surface, {8, 0, 16, 6}, kWhite));
    EXPECT_TRUE(AllPixelsAre(surface, {0, 3, 16, 6}, kWhite));
    // An empty value leaves the mode as it is.
    element->ApplyAttribute("autosize", "", false);
    EXPECT_EQ(static_cast<CBkMemoryImage&>(*element).sizeMode, 0);
}

// Size mode 2 is neither stretching nor own size, mempointer 0 clears the image, and 4096 is an
// address that is no live bitmap; each must leave the whole surface white.
TEST_F(MemoryImageTest, NothingForOtherModesClearedOrDeadImages) {
    std::unique_ptr<CBkWindow> odd = Load("autosize=\"2\"");
    std::unique_ptr<CBkWindow> cleared = Load("");
    cleared->ApplyAttribute("mempointer", "0", false);
    EXPECT_EQ(static_cast<CBkMemoryImage&>(*cleared).image, nullptr);
    std::unique_ptr<CBkWindow> bogus = LoadElement("<memimage mempointer=\"4096\"/>");
    bogus->rect = {2, 1, 14, 5};
    for (CBkWindow* element : {odd.get(), cleared.get(), bogus.get()}) {
        CBkTestSurface surface(16, 6, kWhite);
        element->PaintRegion(surface.Dc(), nullptr);
        EXPECT_TRUE(AllPixelsAre(surface, {0, 0, 16, 6}, kWhite));
    }
}
