// The dialog view: layer loading, section layout, back-buffer rendering of the invalid area,
// mouse routing to elements, click notifications, links, header drag and the element
// operations by id, on the headless screen with real drawing.
#include "BkTestDialog.h"
#include "BkTestSurface.h"

#include "bkwin/dialog/BkWinManager.h"
#include "bkwin/elements/BkElementRegistry.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Paint.h"
#include "platform/core/Window.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Pure primary colours let a single pixel read through PaintedAt tell each section and element of
// layout 9300 apart. The checks compare exact values, so any blending of the painted colour would
// fail them.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A header element that is pressed like a button instead of dragging the window.
class CTestButton : public CBkWindow {
public:
    // Reporting the tag "button" is what makes a press on this header element a click instead of a
    // window drag. TheHeaderDragsAndMaximisesWhileItsButtonsArePressed checks this with id 12.
    const char* TagName() const override { return "button"; }
};

// Layout 9300 (350 x 240, header 31, footer 45) shown at (100, 100).
class DialogViewTest : public ::testing::Test {
protected:
    // The layout is loaded and the extra button appended before CreateDialogWindow, so the button
    // is part of the header from the window's creation. Its pos "250,5,280,25" covers the header
    // point (260, 10) that the drag test clicks.
    void SetUp() override {
        ASSERT_TRUE(dialog.LoadLayout());
        auto* button =
            dialog.view.Section(BkSection::Header).AppendChild(std::make_unique<CTestButton>());
        button->id = 12;
        button->ApplyAttribute("pos", "250,5,280,25", true);
        // Only the origin of this rectangle shows up in the checks: the window lands at (100,
        // 100), but its client area is 350 x 240 from the layer, not 10 x 10.
        const RECT place{100, 100, 110, 110};
        hwnd = dialog.CreateDialogWindow(nullptr, &place);
        ASSERT_NE(hwnd, nullptr);
        // Showing the window and pumping lets the first paint fill the back buffer before any
        // check reads a pixel.
        ShowWindow(hwnd, SW_SHOW);
        headless::PumpMessages();
    }
    void TearDown() override {
        // Parking the mouse far outside the window at (100, 100) means the next test starts with
        // nothing hovered and no leftover enter notification.
        headless::MoveMouse(1000, 700);
        headless::PumpMessages();
    }

    // Members are constructed in declaration order and destroyed in reverse, so the manager exists
    // before the dialog and outlives the dialog's window.
    BkWinManager manager;
    CTestDialog dialog{9300};
    HWND hwnd = nullptr;
};

// Parses the layer into a fresh view and returns its attributes by value. EXPECT rather than
// ASSERT lets a failed load still return whatever Layer() holds, so each row's own checks report
// the mismatch.
BkLayerAttributes AttributesOf(const std::string& layer) {
    CBkDialogView view;
    EXPECT_TRUE(view.LoadLayer(layer));
    return view.Layer();
}

} // namespace

// Each row pairs layer markup with the raw style, extended style and maximise flag it must give.
// resize='1' adds three style bits and allows maximising; adding nomaxsize removes one of those
// bits and the flag. nomaxsize alone and the non-numeric resize='x' change nothing. child swaps
// the base 0x80080000 for 0x40080000.
TEST(DialogLayerTest, AttributesGiveTitleSizeAndStyles) {
    struct Case {
        const char* layer;
        DWORD style;
        DWORD exStyle;
        bool canMaximize;
    };
    const Case cases[] = {
        {"<layer/>", 0x80080000, 0x300, false},
        {"<layer appwin='1'/>", 0x80080000, 0x40300, false},
        {"<layer resize='1'/>", 0x80080000 | 0x20000 | 0x10000 | 0x40000, 0x300, true},
        {"<layer resize='1' nomaxsize='1'/>", 0x80080000 | 0x20000 | 0x40000, 0x300, false},
        {"<layer nomaxsize='1'/>", 0x80080000, 0x300, false},
        {"<layer noborder='1'/>", 0x80080000, 0x88, false},
        {"<layer child='1'/>", 0x40080000, 0x100, false},
        {"<layer child='1' noborder='1'/>", 0x40080000, 0x88, false},
        {"<layer resize='x'/>", 0x80080000, 0x300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        const BkLayerAttributes attributes = AttributesOf(c.layer);
        EXPECT_EQ(attributes.windowStyle, c.style);
        EXPECT_EQ(attributes.windowExStyle, c.exStyle);
        EXPECT_EQ(attributes.canMaximize, c.canMaximize);
    }
    // The UTF-8 title must arrive as the same wide string with the braces kept, so loading does no
    // placeholder substitution.
    const BkLayerAttributes sized =
        AttributesOf("<layer title='Ünïcode {1}' width='350' height='240'/>");
    EXPECT_EQ(sized.title, L"Ünïcode {1}");
    EXPECT_EQ(sized.width, 350);
    EXPECT_EQ(sized.height, 240);
}

// A good load comes first, so each bad load must actively reset the view: not loaded, no body, and
// the default style 0x80080000 from the first row above. The bad inputs are an unclosed element, a
// wrong root and empty text.
TEST(DialogLayerTest, AnUnusableLayerLeavesNoSections) {
    CBkDialogView view;
    ASSERT_TRUE(view.LoadLayer("<layer><body width='full' height='full'/></layer>"));
    EXPECT_TRUE(view.HasSection(BkSection::Body));
    for (const char* bad : {"<layer><body>", "<dialog><body/></dialog>", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(view.LoadLayer(bad));
        EXPECT_FALSE(view.IsLayerLoaded());
        EXPECT_FALSE(view.HasSection(BkSection::Body));
        EXPECT_EQ(view.Layer().windowStyle, 0x80080000u);
    }
}

TEST(DialogLayerTest, AnUnloadableLayoutCreatesNoWindow) {
    // For each of these layouts, CreateDialogWindow returns null and initDialogs stays 0, so the
    // dialog's init hook never runs.
    for (const std::uint32_t layout : {0u, 9004u, 9002u, 65000u}) {
        CTestDialog dialog(layout);
        EXPECT_EQ(dialog.CreateDialogWindow(nullptr, nullptr), nullptr) << layout;
        EXPECT_EQ(dialog.initDialogs, 0);
    }
}

// The sections stack in the 350 x 240 client area. The header takes 31 pixels from the top, the
// footer 45 from the bottom (240 - 45 = 195), and the body the rest. Element rects are in client
// coordinates: element 21's top 41 is the body top 31 plus 10. Control id 1000 is what click
// notifications carry as idFrom.
TEST_F(DialogViewTest, SectionsAreLaidOutInTheClientArea) {
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client, (RECT{0, 0, 350, 240}));
    RECT window;
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 100);
    EXPECT_EQ(dialog.initDialogs, 1);
    EXPECT_EQ(GetWindowText(hwnd), L"Test dialog");
    EXPECT_EQ(GetDlgCtrlID(dialog.view.Window()), 1000);
    EXPECT_EQ(dialog.view.Section(BkSection::Header).rect, (RECT{0, 0, 350, 31}));
    EXPECT_EQ(dialog.view.Section(BkSection::Body).rect, (RECT{0, 31, 350, 195}));
    EXPECT_EQ(dialog.view.Section(BkSection::Footer).rect, (RECT{0, 195, 350, 240}));
    EXPECT_EQ(dialog.view.FindElement(21)->rect, (RECT{10, 41, 60, 71}));
}

// Layout 9301 has only a body, which takes the whole 200 x 100 client area. HasSection reports the
// absent header and footer as missing.
TEST(DialogLayoutTest, ABodyOnlyLayerCoversTheWholeClientArea) {
    CTestDialog dialog(9301);
    const HWND hwnd = dialog.CreateDialogWindow(nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(dialog.view.Section(BkSection::Body).rect, (RECT{0, 0, 200, 100}));
    EXPECT_FALSE(dialog.view.HasSection(BkSection::Header));
    EXPECT_FALSE(dialog.view.HasSection(BkSection::Footer));
}

// The six samples cover the header, the plain header element at (305, 10), elements 21 and 22, the
// body and the footer. Changing an element's style repaints nothing by itself; only an invalidated
// area is rendered again.
TEST_F(DialogViewTest, TheBackBufferShowsTheSectionsAndRendersOnlyTheInvalidArea) {
    EXPECT_EQ(PaintedAt(hwnd, 5, 5), kRed);
    EXPECT_EQ(PaintedAt(hwnd, 305, 10), kGreen);
    EXPECT_EQ(PaintedAt(hwnd, 20, 50), kBlue);
    EXPECT_EQ(PaintedAt(hwnd, 120, 50), kCyan);
    EXPECT_EQ(PaintedAt(hwnd, 200, 150), kWhite);
    EXPECT_EQ(PaintedAt(hwnd, 200, 230), kGrey);

    // Both elements change colour, but only the first one's rectangle is invalidated: the
    // second keeps its old pixels in the back buffer.
    CBkWindow* first = dialog.view.FindElement(21);
    CBkWindow* second = dialog.view.FindElement(22);
    first->style.crbg = kGreen;
    second->style.crbg = kRed;
    // InvalidateArea takes client coordinates, the same as element rects, so passing first->rect
    // renders exactly element 21.
    dialog.view.InvalidateArea(first->rect);
    headless::PumpMessages();
    EXPECT_EQ(PaintedAt(hwnd, 20, 50), kGreen);
    EXPECT_EQ(PaintedAt(hwnd, 120, 50), kCyan);

    // Part of a rectangle renders only that part.
    dialog.view.InvalidateArea({100, 41, 120, 71});
    headless::PumpMessages();
    // x 110 lies inside the strip 100..120, so it picks up element 22's new red; x 130 lies
    // outside and keeps the old cyan.
    EXPECT_EQ(PaintedAt(hwnd, 110, 50), kRed);
    EXPECT_EQ(PaintedAt(hwnd, 130, 50), kCyan);

    // Invalidating everything renders element 22 in full, so x 130 finally turns red.
    dialog.view.InvalidateAll();
    headless::PumpMessages();
    EXPECT_EQ(PaintedAt(hwnd, 130, 50), kRed);
}

// A press on element 21 followed by a release over element 22 gives no click, and the pushed
// handle goes back to 0 either way.
TEST_F(DialogViewTest, AClickNeedsTheReleaseOverThePressedElement) {
    // Press on A, move to B, release: nothing.
    MoveTo(hwnd, 20, 50);
    headless::PressButton();
    MoveTo(hwnd, 120, 50);
    headless::ReleaseButton();
    headless::PumpMessages();
    EXPECT_TRUE(dialog.clicks.empty());
    EXPECT_EQ(dialog.view.PushedHandle(), 0u);

    // Press on A, move to B and back onto A, release: A's click. (The press is away from the
    // first one, which would make it a double click.)
    MoveTo(hwnd, 50, 65);
    headless::PressButton();
    headless::PumpMessages();
    // The press alone sets STATE_PUSHED on the element under the mouse; the release clears it
    // whether or not a click follows.
    EXPECT_TRUE(dialog.view.FindElement(21)->state & STATE_PUSHED);
    MoveTo(hwnd, 120, 50);
    MoveTo(hwnd, 25, 55);
    headless::ReleaseButton();
    headless::PumpMessages();
    // A click record names the view's window, its control id 1000, the element id and the
    // element's tag.
    ASSERT_EQ(dialog.clicks.size(), 1u);
    EXPECT_EQ(dialog.clicks[0].from, dialog.view.Window());
    EXPECT_EQ(dialog.clicks[0].idFrom, 1000u);
    EXPECT_EQ(dialog.clicks[0].itemId, 21u);
    EXPECT_EQ(dialog.clicks[0].tag, "dlg");
    EXPECT_FALSE(dialog.view.FindElement(21)->state & STATE_PUSHED);
}

// Hover state moves with each mouse move from element to element, but the view itself reports only
// one enter and one leave. Moving from 21 to 22 adds no view code; leaving the window clears both
// the hover handle and the element's state.
TEST_F(DialogViewTest, HoverFollowsTheMouseAndTheViewReportsEnterAndLeave) {
    MoveTo(hwnd, 20, 50);
    const CBkWindow* first = dialog.view.FindElement(21);
    EXPECT_EQ(dialog.view.HoverHandle(), first->handle);
    EXPECT_TRUE(first->state & STATE_HOVER);
    MoveTo(hwnd, 120, 50);
    EXPECT_FALSE(first->state & STATE_HOVER);
    EXPECT_TRUE(dialog.view.FindElement(22)->state & STATE_HOVER);
    headless::MoveMouse(1000, 700);
    headless::PumpMessages();
    EXPECT_EQ(dialog.view.HoverHandle(), 0u);
    EXPECT_FALSE(dialog.view.FindElement(22)->state & STATE_HOVER);
    EXPECT_EQ(dialog.viewCodes,
              (std::vector<UINT>{NOTIFY_VIEW_MOUSEENTER, NOTIFY_VIEW_MOUSELEAVE}));
}

TEST_F(DialogViewTest, ElementsWithoutIdOrWithLinksSendNothing) {
    // The pid in the directory name keeps concurrent runs apart. A fake xdg-open placed first on
    // PATH writes its arguments to args.tmp and then renames it, so args appears only once it is
    // complete.
    const fs::path dir = fs::temp_directory_path() / ("dialog-link-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (dir / "args.tmp").string()
               << "\"\nmv \"" << (dir / "args.tmp").string() << "\" \"" << (dir / "args").string()
               << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // The element with an href hands its link to the opener instead of sending a click, and the
    // element with id 0 sends nothing at all, so no click is recorded for either.
    ClickAt(hwnd, 20, 100);  // id 23 with href
    ClickAt(hwnd, 120, 100); // id 0 without href
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(dialog.clicks.empty());

    // The opener runs as a separate process, so the check waits for the renamed file. The script
    // writes one argument per line, so a single line means the link was passed as exactly one
    // argument.
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(dir / "args"); }, kWaitLimit));
    std::ifstream args(dir / "args");
    std::stringstream text;
    text << args.rdbuf();
    EXPECT_EQ(text.str(), "https://example.com/vistrel\n");
    fs::remove_all(dir);
}

// A double click delivers two presses and two releases on element 21, yet only one click is
// reported.
TEST_F(DialogViewTest, ADoubleClickYieldsOneClick) {
    const POINT p = ScreenPoint(hwnd, 20, 50);
    headless::DoubleClick(p.x, p.y);
    headless::PumpMessages();
    EXPECT_EQ(dialog.ClickedIds(), (std::vector<std::uint32_t>{21}));
}

// A press on the header background or on a plain header element issues system command 0xF012 and
// sends no click. Only the "button"-tagged element 12 gives a click, and it adds no command.
TEST_F(DialogViewTest, TheHeaderDragsAndMaximisesWhileItsButtonsArePressed) {
    ClickAt(hwnd, 100, 10); // header background
    ClickAt(hwnd, 305, 10); // a plain element in the header
    EXPECT_EQ(dialog.sysCommands, (std::vector<WPARAM>{0xF012, 0xF012}));
    EXPECT_TRUE(dialog.clicks.empty());

    ClickAt(hwnd, 260, 10); // the header's button
    EXPECT_EQ(dialog.ClickedIds(), (std::vector<std::uint32_t>{12}));
    EXPECT_EQ(dialog.sysCommands.size(), 2u);

    // A double click on the header maximises the window with 0xF032. Layout 9302 in the next test
    // shows that this needs a resizable layer.
    const POINT header = ScreenPoint(hwnd, 100, 10);
    headless::DoubleClick(header.x, header.y);
    headless::PumpMessages();
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(dialog.sysCommands.back(), 0xF032u);
    // Maximised: the work area (0, 0, 1280, 760) and one pixel more on every side.
    RECT window;
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(window, (RECT{-1, -1, 1281, 761}));
    // The window has no frame, so the client area is 1282 x 762, and the 45-pixel footer starts at
    // 762 - 45 = 717.
    EXPECT_EQ(dialog.view.Section(BkSection::Footer).rect, (RECT{0, 717, 1282, 762}));

    // No dragging while maximised; a double click restores.
    const std::size_t commands = dialog.sysCommands.size();
    const POINT again = ScreenPoint(hwnd, 100, 10);
    headless::DoubleClick(again.x, again.y);
    headless::PumpMessages();
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_EQ(dialog.sysCommands.size(), commands + 1);
    EXPECT_EQ(dialog.sysCommands.back(), 0xF122u);
}

// On the non-resizable layout 9302, the first press of a double click drags once (0xF012), and the
// second press neither adds a command nor maximises.
TEST(DialogHeaderTest, WithoutResizeADoubleClickOnTheHeaderDoesNothing) {
    CTestDialog dialog(9302);
    const RECT place{100, 100, 110, 110};
    const HWND hwnd = dialog.CreateDialogWindow(nullptr, &place);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    const POINT header = ScreenPoint(hwnd, 50, 10);
    headless::DoubleClick(header.x, header.y);
    headless::PumpMessages();
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_EQ(dialog.sysCommands, (std::vector<WPARAM>{0xF012}));
    // The mouse is parked away as the fixture's TearDown does, because this test has no fixture.
    headless::MoveMouse(1000, 700);
    headless::PumpMessages();
}

// Setting a shorter text shrinks the element. The update region is read before pumping and must
// hold both the strip the old text no longer covers and the new rectangle.
TEST_F(DialogViewTest, SetElementTextRepaintsTheOldAndTheNewRectangle) {
    CBkWindow* text = dialog.view.FindElement(24);
    const RECT before = text->rect;
    ASSERT_GT(before.Width(), 20);
    ASSERT_TRUE(dialog.view.SetElementText(24, L"A"));
    const RECT after = text->rect;
    EXPECT_LT(after.Width(), before.Width());
    const CRegion invalid = GetUpdateRegion(dialog.view.Window());
    EXPECT_TRUE(invalid.Contains({before.right - 1, before.top}));
    EXPECT_TRUE(invalid.Contains({after.left, after.top}));
    EXPECT_EQ(dialog.view.GetElementText(24), L"A");
    headless::PumpMessages();
    // The part the text no longer covers shows the body again.
    EXPECT_EQ(PaintedAt(hwnd, before.right - 1, before.top), kWhite);
}

TEST_F(DialogViewTest, ElementOperationsById) {
    // FindElement also searches the header. For the unknown id 99, every operation returns false,
    // the text reads as empty and the checked state as false.
    EXPECT_EQ(dialog.view.FindElement(99), nullptr);
    EXPECT_EQ(dialog.view.FindElement(11)->id, 11); // in the header
    EXPECT_FALSE(dialog.view.SetElementText(99, L"x"));
    EXPECT_EQ(dialog.view.GetElementText(99), L"");
    EXPECT_FALSE(dialog.view.SetElementAttribute(99, "crbg", "FF0000"));
    EXPECT_FALSE(dialog.view.ShowElement(99, false));
    EXPECT_FALSE(dialog.view.CheckElement(99, true));
    EXPECT_FALSE(dialog.view.IsElementChecked(99));

    ASSERT_TRUE(dialog.view.CheckElement(21, true));
    EXPECT_TRUE(dialog.view.IsElementChecked(21));
    ASSERT_TRUE(dialog.view.CheckElement(21, false));
    EXPECT_FALSE(dialog.view.IsElementChecked(21));

    // A new "pos" places the element again, and both places are repainted.
    ASSERT_TRUE(dialog.view.SetElementAttribute(21, "pos", "200,100,250,130"));
    EXPECT_EQ(dialog.view.FindElement(21)->rect, (RECT{200, 131, 250, 161}));
    headless::PumpMessages();
    EXPECT_EQ(PaintedAt(hwnd, 20, 50), kWhite);
    EXPECT_EQ(PaintedAt(hwnd, 210, 140), kBlue);

    // A hidden element is not painted and not hit.
    ASSERT_TRUE(dialog.view.ShowElement(22, false));
    headless::PumpMessages();
    EXPECT_EQ(PaintedAt(hwnd, 120, 50), kWhite);
    ClickAt(hwnd, 120, 50);
    EXPECT_TRUE(dialog.clicks.empty());
    ASSERT_TRUE(dialog.view.ShowElement(22, true));
    headless::PumpMessages();
    EXPECT_EQ(PaintedAt(hwnd, 120, 50), kCyan);
}

// Malformed markup, an unknown id and the header's button, which takes no children, are each
// rejected. Children are placed relative to container 22 at (100, 41), so pos 20..40 becomes
// 120..140 and 0..20 becomes 41..61.
TEST_F(DialogViewTest, LoadElementChildrenReplacesAContainersChildren) {
    const std::string children = "<dlg id='31' pos='0,0,20,20' crbg='FF0000'/>"
                                 "<dlg id='32' pos='20,0,40,20' crbg='00FF00'/>";
    EXPECT_FALSE(dialog.view.LoadElementChildren(22, "<dlg"));
    EXPECT_FALSE(dialog.view.LoadElementChildren(99, children));
    EXPECT_FALSE(dialog.view.LoadElementChildren(12, children)); // the header's button
    ASSERT_TRUE(dialog.view.LoadElementChildren(22, children));
    ASSERT_NE(dialog.view.FindElement(31), nullptr);
    EXPECT_EQ(dialog.view.FindElement(32)->rect, (RECT{120, 41, 140, 61}));
    headless::PumpMessages();
    EXPECT_EQ(PaintedAt(hwnd, 105, 45), kRed);
    EXPECT_EQ(PaintedAt(hwnd, 125, 45), kGreen);
    // The click also leaves element 32 hovered, which the next part relies on.
    ClickAt(hwnd, 125, 45);
    EXPECT_EQ(dialog.ClickedIds(), (std::vector<std::uint32_t>{32}));

    // Loading again drops the old children, the hovered one among them: the view only holds
    // its handle, which no longer finds it.
    const std::uint32_t hovered = dialog.view.HoverHandle();
    ASSERT_EQ(hovered, dialog.view.FindElement(32)->handle);
    ASSERT_TRUE(dialog.view.LoadElementChildren(22, "<dlg id='33' pos='0,0,5,5'/>"));
    EXPECT_EQ(dialog.view.FindElement(31), nullptr);
    EXPECT_NE(dialog.view.FindElement(33), nullptr);
    // The registry no longer resolves the stale handle. The next move still hovers element 21 and
    // leaving clears the handle to 0, so the dead handle is simply replaced.
    EXPECT_EQ(ElementRegistry::Instance().Lookup(hovered), nullptr);
    MoveTo(hwnd, 20, 50);
    EXPECT_EQ(dialog.view.HoverHandle(), dialog.view.FindElement(21)->handle);
    headless::MoveMouse(1000, 700);
    headless::PumpMessages();
    EXPECT_EQ(dialog.view.HoverHandle(), 0u);
}

// The surface is first filled with RGB(1, 2, 3), so any pixel WM_PRINT failed to draw would keep
// that colour. The drawn pixels must match the on-screen colours.
TEST_F(DialogViewTest, PrintRendersIntoTheGivenContext) {
    CBkTestSurface surface(350, 240, RGB(1, 2, 3));
    SendMessage(dialog.view.Window(), WM_PRINT, WPARAM(surface.Dc()), 0);
    EXPECT_EQ(surface.At(5, 5), kRed);
    EXPECT_EQ(surface.At(20, 50), kBlue);
    EXPECT_EQ(surface.At(200, 230), kGrey);
}

TEST_F(DialogViewTest, LoadingAnotherLayerReplacesTheSectionsAndRepaintsAll) {
    // Hover is set up first, so the checks below show that loading a layer clears it.
    MoveTo(hwnd, 20, 50);
    ASSERT_NE(dialog.view.HoverHandle(), 0u);
    std::string xml;
    ASSERT_TRUE(LoadSkinResource(9301, L"xml", xml));
    ASSERT_TRUE(dialog.LoadLayer(xml));
    EXPECT_EQ(dialog.view.HoverHandle(), 0u);
    EXPECT_FALSE(dialog.view.HasSection(BkSection::Header));
    EXPECT_EQ(dialog.view.FindElement(21), nullptr);
    // The new body is laid out at the next size change.
    dialog.ResizeClient(300, 200, true);
    headless::PumpMessages();
    EXPECT_EQ(dialog.view.Section(BkSection::Body).rect, (RECT{0, 0, 300, 200}));
    EXPECT_EQ(PaintedAt(hwnd, 5, 5), kBlue);
    EXPECT_EQ(PaintedAt(hwnd, 290, 198), kBlue); // where the old footer was
}

// The window region must equal RoundRectRegion of the client rectangle. The cases pin the exact
// cut at each corner, including the last column 349 and last row 239, plus one centre point.
TEST_F(DialogViewTest, TheRoundedRegionCutsTheCorners) {
    CRegion region;
    ASSERT_TRUE(GetWindowRgn(hwnd, &region));
    EXPECT_EQ(region, RoundRectRegion({0, 0, 350, 240}));
    struct Case {
        POINT point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, false},    {{1, 0}, false},   {{2, 0}, true},      {{0, 1}, false},
        {{1, 1}, true},     {{0, 2}, true},    {{349, 0}, false},   {{347, 0}, true},
        {{348, 1}, true},   {{349, 1}, false}, {{0, 239}, false},   {{2, 239}, true},
        {{1, 238}, true},   {{0, 238}, false}, {{349, 238}, false}, {{349, 237}, true},
        {{175, 120}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(region.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}
