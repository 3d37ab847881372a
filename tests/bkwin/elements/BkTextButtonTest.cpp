// Text, link and button elements, and images and image buttons: tags, painting, natural
// sizes, state-dependent sub-images and clicks through a real dialog view.
#include "BkControlTestSupport.h"
#include "BkTestDialog.h"

#include "bkwin/elements/BkImageButton.h"
#include "bkwin/skins/BkSkinPool.h"
#include "tests/support/WindowOwner.h"

#include <gtest/gtest.h>

namespace {

// Every surface starts out white, so a region that is still white afterwards was never drawn on.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// These are the colours the skins loaded from 9020 paint: the image test finds green for sub-image
// 1 of "states", and in dialog 9400 the image button shows red when normal, green on hover and
// blue while pushed.
constexpr COLORREF kSkinRed = RGB(200, 0, 0);
constexpr COLORREF kSkinGreen = RGB(0, 200, 0);
constexpr COLORREF kSkinBlue = RGB(0, 0, 200);

// Every test first loads skin set 9020 so that names like "states" resolve; if that load fails,
// the ASSERT in SetUp ends the test before its body runs.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadSkins(9020)); }
};

} // namespace

TEST_F(ControlTest, EachTagMakesItsOwnKindOfElement) {
    // Each tag is loaded on its own. TagName must give it back unchanged, and IsTag compares
    // case-sensitively, so "Text" matches none of the five tags, "text" included.
    for (const char* tag : {"text", "link", "button", "img", "imgbtn"}) {
        const std::string xml = std::string("<") + tag + "/>";
        std::unique_ptr<CBkWindow> element = LoadElement(xml.c_str());
        ASSERT_NE(element, nullptr) << tag;
        EXPECT_STREQ(element->TagName(), tag);
        EXPECT_TRUE(element->IsTag(tag));
        EXPECT_FALSE(element->IsTag("Text"));
    }
}

// Only the two button kinds report true, and giving a text a background colour does not change its
// answer.
TEST_F(ControlTest, OnlyButtonsAndImageButtonsAlwaysRepaintOnStateChange) {
    struct Case {
        const char* xml;
        bool repaints;
    } cases[] = {{"<text/>", false}, {"<link/>", false},  {"<button/>", true},
                 {"<img/>", false},  {"<imgbtn/>", true}, {"<text crbg=\"FF0000\"/>", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(LoadElement(c.xml)->RepaintsOnStateChange(), c.repaints) << c.xml;
    }
}

TEST_F(ControlTest, TextAndButtonDrawTheirTextAsTheBase) {
    for (const char* tag : {"text", "link", "button"}) {
        CBkTestSurface surface(40, 20, kWhite);
        // The text is an encoded character pair drawn in red on white; the check only needs one
        // red pixel anywhere, so any glyph drawn in crtext passes.
        const std::string xml = std::string("<") + tag + " pos=\"0,0,40,20\" crtext=\"FF0000\">" +
                                "\xE2\x96\x88\xE2\x96\x88</" + tag + ">";
        std::unique_ptr<CBkWindow> element = LoadElement(xml.c_str());
        // LoadElement does not place the element, so the rectangle is set by hand before painting.
        element->rect = {0, 0, 40, 20};
        element->PaintRegion(surface.Dc(), nullptr);
        EXPECT_TRUE(AnyPixelIs(surface, {0, 0, 40, 20}, RGB(255, 0, 0))) << tag;
    }
}

TEST_F(ControlTest, AnImageDrawsItsSkinWithItsSubImageOrNothing) {
    CBkTestSurface surface(20, 10, kWhite);
    std::unique_ptr<CBkWindow> image = LoadElement("<img skin=\"states\" sub=\"1\"/>");
    image->rect = {2, 2, 12, 8};
    image->PaintRegion(surface.Dc(), nullptr);
    // A skin list draws its 2 x 2 sub-image at the rectangle's top-left corner.
    EXPECT_TRUE(AllPixelsAre(surface, {2, 2, 4, 4}, kSkinGreen));
    // The area from x 4 to the right stays white, so the 2 x 2 sub-image is not stretched to fill
    // the 10 x 6 rectangle.
    EXPECT_TRUE(AllPixelsAre(surface, {4, 0, 20, 10}, kWhite));

    CBkTestSurface empty(20, 10, kWhite);
    std::unique_ptr<CBkWindow> unknown = LoadElement("<img skin=\"nosuchskin\"/>");
    // An unknown skin name leaves the pointer null, and painting then draws nothing at all.
    EXPECT_EQ(static_cast<CBkImageWnd&>(*unknown).skin, nullptr);
    unknown->rect = {0, 0, 20, 10};
    unknown->PaintRegion(empty.Dc(), nullptr);
    EXPECT_TRUE(AllPixelsAre(empty, {0, 0, 20, 10}, kWhite));
}

TEST_F(ControlTest, TheSkinsNaturalSizeReplacesTheMeasuredComponentsItGives) {
    CRecordingSkin skin;
    for (const char* tag : {"img", "imgbtn"}) {
        const std::string xml = std::string("<") + tag + " pos=\"0,0,40,30\"/>";
        std::unique_ptr<CBkWindow> element = LoadElement(xml.c_str());
        auto& image = static_cast<CBkImageWnd&>(*element);
        // With no skin, the natural size is the 40 x 30 extent that pos gives. Each non-zero
        // component of the skin's size replaces the matching one, so {12, 0} yields 12 x 30.
        EXPECT_EQ(NaturalSize(image), (SIZE{40, 30})) << tag;
        image.skin = &skin;
        skin.natural = {12, 0};
        EXPECT_EQ(NaturalSize(image), (SIZE{12, 30})) << tag;
        skin.natural = {0, 7};
        EXPECT_EQ(NaturalSize(image), (SIZE{40, 7})) << tag;
        skin.natural = {5, 6};
        EXPECT_EQ(NaturalSize(image), (SIZE{5, 6})) << tag;
    }
    // A measured image takes the skin list's own size (2 x 2 sub-images of "states").
    std::unique_ptr<CBkWindow> measured = LoadElement("<img pos=\"3,4\" skin=\"states\"/>");
    // pos="3,4" gives only a corner, so both components are measured and come from the skin.
    EXPECT_EQ(NaturalSize(*measured), (SIZE{2, 2}));
}

TEST_F(ControlTest, AnImageButtonChoosesItsSubImageByState) {
    struct Case {
        int state;
        int sub;
    } cases[] = {{0, 0},
                 {STATE_HOVER, 1},
                 {STATE_PUSHED, 2},
                 {STATE_HOVER | STATE_PUSHED, 2},
                 {STATE_DISABLED, 3},
                 {STATE_DISABLED | STATE_HOVER, 3},
                 {STATE_DISABLED | STATE_HOVER | STATE_PUSHED, 3},
                 {STATE_CHECKED, 0}};
    CRecordingSkin skin;
    // The sub attribute is accepted but never drawn.
    std::unique_ptr<CBkWindow> element = LoadElement("<imgbtn sub=\"5\"/>");
    auto& button = static_cast<CBkImageBtnWnd&>(*element);
    EXPECT_EQ(button.subImage, 5);
    button.skin = &skin;
    button.rect = {1, 2, 3, 4};
    CBkTestSurface surface(4, 4, kWhite);
    // Disabled wins over every other state, pushed wins over hover, and checked is ignored
    // (sub-image 0). Each paint draws exactly one sub-image.
    for (const Case& c : cases) {
        button.state = c.state;
        skin.states.clear();
        button.PaintRegion(surface.Dc(), nullptr);
        EXPECT_EQ(skin.states, (std::vector<int>{c.sub})) << c.state;
    }
    // The skin is drawn into the button's own rectangle.
    EXPECT_EQ(skin.rects.back(), (RECT{1, 2, 3, 4}));
}

TEST_F(ControlTest, ClicksThroughTheViewCarryEachControlsTag) {
    CTestDialog dialog{9400};
    CWindowOwner hwnd(dialog.LoadAndShow());
    ASSERT_NE(hwnd, nullptr);

    // The image button shows its normal, hover and pushed sub-images.
    EXPECT_EQ(PaintedAt(hwnd, 191, 11), kSkinRed);
    // This pixel reads blue before any mouse input, so it does not depend on hover or press.
    EXPECT_EQ(PaintedAt(hwnd, 221, 11), kSkinBlue);
    // Hovering switches the button's pixel to green, and it stays blue from the press until the
    // release.
    MoveTo(hwnd, 200, 20);
    EXPECT_EQ(PaintedAt(hwnd, 191, 11), kSkinGreen);
    headless::PressButton();
    headless::PumpMessages();
    EXPECT_EQ(PaintedAt(hwnd, 191, 11), kSkinBlue);
    headless::ReleaseButton();
    headless::PumpMessages();

    // Four clicks produce five records: the press and release above count as a click on image
    // button 34 and come first.
    ClickAt(hwnd, 20, 20);
    ClickAt(hwnd, 80, 20);
    ClickAt(hwnd, 140, 20);
    ClickAt(hwnd, 230, 20);
    std::vector<std::pair<std::uint32_t, std::string>> got;
    for (const RecordedClick& click : dialog.clicks) {
        got.emplace_back(click.itemId, click.tag);
    }
    EXPECT_EQ(got, (std::vector<std::pair<std::uint32_t, std::string>>{
                       {34, "imgbtn"}, {31, "text"}, {32, "link"}, {33, "button"}, {35, "img"}}));
    // Moving the pointer away ends the hover before the dialog is destroyed.
    headless::MoveMouse(1000, 700);
    headless::PumpMessages();
}

TEST_F(ControlTest, InTheHeaderATextDragsTheWindowWhileLinksAndButtonsClick) {
    // In layout 9402 the link at x 90 and the button at x 150 each record a click with no system
    // command. A press on the text at x 30 records no click and sends exactly one system command.
    CTestDialog dialog{9402};
    CWindowOwner hwnd(dialog.LoadAndShow());
    ASSERT_NE(hwnd, nullptr);
    ClickAt(hwnd, 90, 20);
    ClickAt(hwnd, 150, 20);
    EXPECT_TRUE(dialog.sysCommands.empty());
    ClickAt(hwnd, 30, 20);
    std::vector<std::string> tags;
    for (const RecordedClick& click : dialog.clicks) {
        tags.push_back(click.tag);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"link", "button"}));
    ASSERT_EQ(dialog.sysCommands.size(), 1u);
    // The low four bits of a system command are masked off, leaving SC_MOVE.
    EXPECT_EQ(dialog.sysCommands[0] & 0xFFF0, WPARAM(SC_MOVE));
    headless::MoveMouse(1000, 700);
    headless::PumpMessages();
}
