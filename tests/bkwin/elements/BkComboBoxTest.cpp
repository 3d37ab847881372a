// The combo element: its items, the pop-up list's geometry, hit testing and painting, choosing
// by click and keys, closing on a press elsewhere, the wheel's limits, the editable mode and
// the tracking tooltip.
#include "BkTestDialog.h"

#include "bkwin/elements/BkComboBox.h"
#include "bkwin/elements/BkComboMessages.h"
#include "bkwin/elements/BkElementRegistry.h"
#include "platform/core/Input.h"
#include "platform/core/InputInjection.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Window.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// Combo 66 of layout 9810 at (10, 120, 200, 142) in a dialog at (100, 100): its text part ends
// at x 174 and its pop-up items are 22 pixels high.
class ComboBoxTest : public ::testing::Test {
protected:
    // The three items are added after the dialog is shown. The pop-up window is fetched only once
    // they are there.
    void SetUp() override {
        hwnd = dialog.LoadAndShow();
        ASSERT_NE(hwnd, nullptr);
        combo = dynamic_cast<CbkCombo*>(dialog.view.FindElement(66));
        ASSERT_NE(combo, nullptr);
        for (const wchar_t* item : {L"One", L"Two", L"Three"}) {
            combo->AddString(item);
        }
        popup = combo->PopList().Window();
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        // Leaves the cursor far outside the dialog, which starts at (100, 100), and pumps before
        // destroying it, so no element is left under the mouse for the next test.
        headless::MoveMouse(1000, 700);
        headless::PumpMessages();
        if (IsWindow(hwnd)) {
            DestroyWindow(hwnd);
        }
    }

    // x 190 lies past the text part's end at 174 but inside the combo's span of 10 to 200, so the
    // press lands on the drop button.
    void OpenByButton() {
        ClickAt(hwnd, 190, 130);
        ASSERT_TRUE(IsWindowVisible(popup));
    }

    CTestDialog dialog{9810};
    HWND hwnd = nullptr;
    CbkCombo* combo = nullptr;
    HWND popup = nullptr;
};

} // namespace

// "two" and "THREE" match existing items when case is ignored, so the list keeps three items. The
// list is 3 × 22 = 66 pixels high and as wide as the combo (200 − 10 = 190), with its top-left at
// the combo's bottom-left (10, 142) in screen coordinates. The open list holds mouse capture.
TEST_F(ComboBoxTest, ItemsAreUniqueWhateverTheirCaseAndThePopUpIsAsHighAsThePosSays) {
    EXPECT_EQ(combo->PopList().ItemHeight(), 22);
    combo->AddString(L"two");
    combo->AddString(L"THREE");
    popup = combo->PopList().Window();
    OpenByButton();
    RECT box;
    GetWindowRect(popup, &box);
    const POINT below = ScreenPoint(hwnd, 10, 142);
    EXPECT_EQ(box, (RECT{below.x, below.y, below.x + 190, below.y + 3 * 22}));
    EXPECT_EQ(GetClassName(popup), L"POPUP_LIST_WND");
    EXPECT_EQ(GetCapture(), popup);
}

// x 100 is left of 174, inside the text part, so the press opens no list. A combo that was
// default-constructed and never loaded or given items has no pop-up window.
TEST_F(ComboBoxTest, APressOnTheTextPartOpensNothingAndAnEmptyComboNeverOpens) {
    ClickAt(hwnd, 100, 130);
    EXPECT_FALSE(IsWindowVisible(popup));
    CbkCombo empty;
    EXPECT_EQ(empty.PopList().Window(), nullptr);
}

TEST_F(ComboBoxTest, AClickOnAnItemChoosesIt) {
    OpenByButton();
    const POINT below = ScreenPoint(hwnd, 10, 142);
    // Items count from 5 pixels down: y 5 + 22 + 3 is inside the second item.
    headless::Click(below.x + 50, below.y + 5 + 22 + 3);
    headless::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_NE(GetCapture(), popup);
    // Index 1 becomes the selection, and its text becomes what the view reports for element 66.
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(dialog.view.GetElementText(66), L"Two");
}

// From item 0, two Down keys reach item 2 and the third stays there. Enter commits Current() as
// the selection. After the list is reopened, Up followed by Escape closes it and the selection
// stays 2.
TEST_F(ComboBoxTest, KeysMoveTheHighlightEnterChoosesAndEscChoosesNothing) {
    combo->SetCurSel(0);
    OpenByButton();
    headless::TapKey(VK_DOWN);
    headless::TapKey(VK_DOWN);
    headless::TapKey(VK_DOWN); // stays at the last item
    headless::PumpMessages();
    EXPECT_EQ(combo->PopList().Current(), 2);
    headless::TapKey(VK_RETURN);
    headless::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(dialog.view.GetElementText(66), L"Three");

    // Away from the first press, which would make this one a double click.
    ClickAt(hwnd, 195, 136);
    ASSERT_TRUE(IsWindowVisible(popup));
    headless::TapKey(VK_UP);
    headless::TapKey(VK_ESCAPE);
    headless::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(combo->GetCurSel(), 2);
}

// The press at (300, 250) goes to the list that holds capture. The list hides and releases capture
// without touching selection 1. The next click reaches the view's elements again.
TEST_F(ComboBoxTest, APressOutsideTheListClosesItAndTheViewTakesClicksAgain) {
    combo->SetCurSel(1);
    OpenByButton();
    ClickAt(hwnd, 300, 250);
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(combo->GetCurSel(), 1);
    dialog.clicks.clear();
    ClickAt(hwnd, 11, 22); // the frame of edit 61
    ASSERT_EQ(dialog.clicks.size(), 1u);
    EXPECT_EQ(dialog.clicks[0].itemId, 61u);
}

// With item 1 current, y 33 in item 1's band shows the highlight colour and y 11 in item 0's band
// is white. The frame colour shows in column 0, in column 189 (width 190 minus one) and in row 65
// (height 66 minus one).
TEST_F(ComboBoxTest, TheListPaintsTheCurrentBandAndItsFrame) {
    combo->SetCurSel(1);
    OpenByButton();
    headless::PumpMessages();
    EXPECT_EQ(PaintedAt(popup, 185, 22 + 11), CbkCombo::kHighlightColour);
    EXPECT_EQ(PaintedAt(popup, 185, 11), 0xFFFFFFu);
    EXPECT_EQ(PaintedAt(popup, 0, 30), KComboBoxPopList::kFrameColour);
    EXPECT_EQ(PaintedAt(popup, 189, 30), KComboBoxPopList::kFrameColour);
    EXPECT_EQ(PaintedAt(popup, 100, 65), KComboBoxPopList::kFrameColour);
    // The mouse moves the highlight.
    const POINT below = ScreenPoint(hwnd, 10, 142);
    // 5 + 3 puts the cursor 3 pixels into the first item, counting from the same 5-pixel start as
    // in the click test. So item 0 becomes current and takes the highlight.
    headless::MoveMouse(below.x + 185, below.y + 5 + 3);
    headless::PumpMessages();
    EXPECT_EQ(combo->PopList().Current(), 0);
    EXPECT_EQ(PaintedAt(popup, 185, 11), CbkCombo::kHighlightColour);
}

namespace {

// One wheel case: the selection before, the delta sent in a single wheel message, and the index
// expected after it.
struct WheelCase {
    std::int32_t start;
    int delta;
    std::int32_t expected;
};

// Reuses the fixture's dialog and three items for each WheelCase.
class ComboWheelTest : public ComboBoxTest, public ::testing::WithParamInterface<WheelCase> {};

} // namespace

// The cursor rests on the text part, and one wheel message is sent. texts[c.expected] also checks
// that the shown text follows the index, so every expected value must be 0 to 2.
TEST_P(ComboWheelTest, TheWheelStepsWithinTheItems) {
    const WheelCase& c = GetParam();
    combo->SetCurSel(c.start);
    MoveTo(hwnd, 100, 130);
    InjectMouseWheel(c.delta);
    headless::PumpMessages();
    EXPECT_EQ(combo->GetCurSel(), c.expected);
    const wchar_t* texts[] = {L"One", L"Two", L"Three"};
    EXPECT_EQ(dialog.view.GetElementText(66), texts[c.expected]);
}

// 120 is one notch up, toward index 0, and −120 one notch down. −360 is three notches in one
// message, yet it moves only from 1 to 2. The starts 5, INT32_MAX and −1 fall outside the three
// items, and they land on the nearest end whichever way the wheel turns.
INSTANTIATE_TEST_SUITE_P(Limits, ComboWheelTest,
                         ::testing::Values(WheelCase{0, 120, 0},  // up at the first item
                                           WheelCase{0, -120, 1}, // down
                                           WheelCase{2, -120, 2}, // down at the last item
                                           WheelCase{2, 120, 1},  // up
                                           WheelCase{1, -360, 2}, // one step per message
                                           // An index outside the items steps to the nearest.
                                           WheelCase{5, 120, 2}, WheelCase{5, -120, 2},
                                           WheelCase{INT32_MAX, 120, 2}, WheelCase{-1, -120, 0},
                                           WheelCase{-1, 120, 0}));

// In editable mode the combo owns a real edit window of class "BkCombo". It holds the chosen
// item's text and is limited to 100 characters. Its box starts 2 pixels inside the combo, at (12,
// 122). It is 174 − 12 = 162 wide, ending at the text part's edge, and 140 − 122 = 18 high,
// leaving 2 pixels above the combo's bottom at 142.
TEST_F(ComboBoxTest, TheEditableModeHasAnEditWindowLeftOfTheButton) {
    combo->SetComboFlags(COMBO_EDITABLE | COMBO_SEPARATOR);
    combo->SetCurSel(1);
    const HWND edit = combo->RealWindow();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetClassName(edit), L"BkCombo");
    EXPECT_EQ(GetWindowText(edit), L"Two");
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 100);
    RECT box;
    GetWindowRect(edit, &box);
    const POINT topLeft = ScreenPoint(hwnd, 12, 122);
    EXPECT_EQ(box, (RECT{topLeft.x, topLeft.y, topLeft.x + 162, topLeft.y + 18}));
    // A click in the window opens the list as wide as the window; typing is the text.
    ClickAt(hwnd, 50, 130);
    headless::PumpMessages();
    EXPECT_TRUE(IsWindowVisible(popup));
    GetWindowRect(popup, &box);
    // A list opened from the edit window is as wide as that window, 162, not the combo's 190.
    EXPECT_EQ(box.Width(), 162);
    headless::TapKey(VK_ESCAPE);
    headless::PumpMessages();
    // Escape closes the list and leaves focus in the edit window, so the typed "x" goes there. The
    // element's text then follows the edit window's text.
    EXPECT_EQ(GetFocus(), edit);
    headless::TypeText(L"x");
    headless::PumpMessages();
    EXPECT_EQ(dialog.view.GetElementText(66), GetWindowText(edit));
    EXPECT_NE(GetWindowText(edit), L"Two");
}

TEST_F(ComboBoxTest, AClickOnTheEditWindowClosesTheListItOpened) {
    combo->SetComboFlags(COMBO_EDITABLE | COMBO_SEPARATOR);
    combo->SetCurSel(1);
    ClickAt(hwnd, 50, 130);
    ASSERT_TRUE(IsWindowVisible(popup));
    // The press goes to the open list, which closes; the release that follows in the edit
    // window opens nothing.
    MoveTo(hwnd, 60, 130);
    headless::PressButton();
    headless::PumpMessages();
    headless::ReleaseButton();
    headless::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(GetCapture(), nullptr);
    // Neither the closing press nor the release changes selection 1, and capture ends up released.
    EXPECT_EQ(combo->GetCurSel(), 1);
    // The next click opens it again.
    ClickAt(hwnd, 100, 130);
    EXPECT_TRUE(IsWindowVisible(popup));
}

TEST_F(ComboBoxTest, TheTrackingTooltipFollowsTheMouseAndHidesAfterADelay) {
    combo->SetComboFlags(COMBO_TRACK_TOOLTIP | COMBO_SEPARATOR);
    combo->tooltipText = L"Pick one";
    MoveTo(hwnd, 100, 130);
    const HWND tip = combo->Tooltip().Window();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT box;
    GetWindowRect(tip, &box);
    // The expected corner comes from the combo's top-left (10, 120), not from the cursor at (100,
    // 130): 10 − 12 + 16 = 14 and 120 − 45 + 16 = 91, in dialog coordinates.
    const POINT at = ScreenPoint(hwnd, 10 - 12 + 16, 120 - 45 + 16);
    EXPECT_EQ(box.left, at.x);
    EXPECT_EQ(box.top, at.y);
    headless::PumpMessages();
    EXPECT_EQ(PaintedAt(tip, 3, 3), KTrackTooltip::kBackground);
    // Column 0 is black while the inside shows the tooltip background, so the tip is drawn with a
    // one-pixel border.
    EXPECT_EQ(PaintedAt(tip, 0, 3), 0x000000u);

    // Leaving the combo does not hide the tip at once. The loop below waits up to 200 × 10 ms = 2
    // s, pumping messages so the delayed hide can run.
    MoveTo(hwnd, 300, 250);
    EXPECT_TRUE(IsWindowVisible(tip)); // not yet
    for (int i = 0; i < 200 && IsWindowVisible(tip); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        headless::PumpMessages();
    }
    EXPECT_FALSE(IsWindowVisible(tip));
}

// Here there is no dialog: the combo is bound to a plain host window before loading, so the
// registry finds it by id 7 under that host. A WM_BK_COMBO_SELECT with index 1 and the text "b"
// sets both the selection and the text, and sends one WM_BK_COMBO_CHOSEN to the host.
TEST(ComboBoxHostTest, AChoiceIsToldToTheHostWindow) {
    CMessageLog log;
    const HWND host = CreateTestWindow({{}, &log}, WS_POPUP | WS_VISIBLE, {50, 50, 350, 250});
    ASSERT_NE(host, nullptr);
    TiXmlDocument document;
    document.Parse("<combo id='7' pos='10,10,110,30'/>");
    CbkCombo combo;
    combo.SetHostWindow(host);
    ASSERT_TRUE(combo.LoadXml(*document.RootElement()));
    // The item height equals the element's height from its pos: 30 − 10 = 20, just as 142 − 120 =
    // 22 in layout 9810.
    EXPECT_EQ(combo.PopList().ItemHeight(), 20);
    EXPECT_EQ(ElementRegistry::Instance().FindElementById(7, host), &combo);
    combo.AddString(L"a");
    combo.AddString(L"b");
    SendElementMessage(&combo, WM_BK_COMBO_SELECT, 1, LPARAM(L"b"));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.text, L"b");
    EXPECT_EQ(log.Count(WM_BK_COMBO_CHOSEN, host), 1);
    // An index past the items is kept but shows nothing new.
    combo.SetCurSel(5);
    EXPECT_EQ(combo.GetCurSel(), 5);
    EXPECT_EQ(combo.text, L"b");

    TiXmlDocument other;
    other.Parse("<select pos='10,10,110,30'/>");
    CbkCombo wrongTag;
    // LoadXml returns false for an element whose tag is "select" rather than "combo".
    EXPECT_FALSE(wrongTag.LoadXml(*other.RootElement()));
    DestroyWindow(host);
}
