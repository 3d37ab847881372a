// Modal runs of skinned dialogs and the dialog window's keyboard and closing: runs end by
// EndModal, by WM_QUIT (left for the outer loop) and by destroying the window; a dialog opened
// without owner is owned by the thread's current dialog.
#include "BkTestDialog.h"
#include "tests/support/ModalScript.h"

#include "bkwin/dialog/BkWinManager.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Window.h"

#include <gtest/gtest.h>

namespace {

using Steps = std::deque<std::function<void()>>;

class DialogModalTest : public ::testing::Test {
protected:
    BkWinManager manager;
    CTestDialog dialog{9300};
};

} // namespace

// EndModal's code comes back from RunModal. After the run the window is destroyed, the dialog
// holds no handle, the manager has no current window, and endRequested is cleared again, so a
// later run does not end at once.
TEST_F(DialogModalTest, EndModalEndsTheRunWithItsCode) {
    bool shownWhileRunning = false;
    HWND during = nullptr;
    // The step runs while the modal run is going. That is why the window it reads is shown and is
    // the manager's current one.
    CModalScript script(Steps{[&] {
        during = dialog.Window();
        shownWhileRunning = IsWindowVisible(during);
        EXPECT_EQ(manager.CurrentWindow(), during);
        dialog.EndModal(5);
    }});
    EXPECT_EQ(dialog.RunModal(nullptr), 5);
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_FALSE(IsWindow(during));
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_EQ(manager.CurrentWindow(), nullptr);
    EXPECT_FALSE(dialog.endRequested);
}

// A WM_QUIT posted during the run ends it with 0. The quit is left in the queue for an outer loop,
// and removing it here keeps it from ending the rest of the test program.
TEST_F(DialogModalTest, AQuitEndsTheRunAndStaysInTheQueue) {
    HWND during = nullptr;
    CModalScript script(Steps{[&] {
        during = dialog.Window();
        PostQuitMessage(3);
    }});
    EXPECT_EQ(dialog.RunModal(nullptr), 0);
    EXPECT_FALSE(IsWindow(during));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}

// The second run ends by DestroyWindow and returns 0, not the 9 that EndModal gave the first run.
TEST_F(DialogModalTest, DestroyingTheWindowEndsTheRun) {
    // A code from an earlier run is not answered again.
    CModalScript first(Steps{[&] { dialog.EndModal(9); }});
    EXPECT_EQ(dialog.RunModal(nullptr), 9);
    CModalScript second(Steps{[&] { DestroyWindow(dialog.Window()); }});
    EXPECT_EQ(dialog.RunModal(nullptr), 0);
}

// The steps run in order, each from the innermost run going at the time. The first starts the
// inner run. The second runs inside it, while the outer dialog is disabled and owns the inner one.
// The third runs back in the outer run, once the inner one has returned 7.
TEST_F(DialogModalTest, WithoutOwnerTheThreadsCurrentDialogOwnsTheNewOne) {
    CTestDialog inner(9301);
    std::int32_t innerResult = -1;
    CModalScript script(Steps{[&] { innerResult = inner.RunModal(nullptr); },
                              [&] {
                                  const HWND outerWindow = dialog.Window();
                                  EXPECT_FALSE(IsWindowEnabled(outerWindow));
                                  EXPECT_EQ(GetParent(inner.Window()), outerWindow);
                                  EXPECT_EQ(manager.CurrentWindow(), inner.Window());
                                  RECT outerRect;
                                  RECT innerRect;
                                  GetWindowRect(outerWindow, &outerRect);
                                  GetWindowRect(inner.Window(), &innerRect);
                                  // The outer one is centred on the work area (1280 x 760), the
                                  // inner one on it.
                                  EXPECT_EQ(outerRect, (RECT{465, 260, 815, 500}));
                                  EXPECT_EQ(innerRect, (RECT{540, 330, 740, 430}));
                                  inner.EndModal(7);
                              },
                              [&] {
                                  EXPECT_TRUE(IsWindowEnabled(dialog.Window()));
                                  EXPECT_EQ(manager.CurrentWindow(), dialog.Window());
                                  dialog.EndModal(1);
                              }});
    EXPECT_EQ(dialog.RunModal(nullptr), 1);
    EXPECT_EQ(innerResult, 7);
    EXPECT_TRUE(script.Finished());
}

// The owner window exists but is not shown or run. The broken dialog's run returns 0, and the
// owner it disabled for the run must be enabled again.
TEST_F(DialogModalTest, AFailedCreationEnablesTheOwnerAgain) {
    CTestDialog owner(9301);
    const HWND ownerWindow = owner.CreateDialogWindow(nullptr, nullptr);
    ASSERT_NE(ownerWindow, nullptr);
    CTestDialog broken(9002);
    EXPECT_EQ(broken.RunModal(ownerWindow), 0);
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
}

// Enter gives item 1 and Esc item 2. Both clicks carry the same sender id and an empty tag, and
// Esc's item 2 ends the run through endOnCancel.
TEST_F(DialogModalTest, EnterAndEscArriveAsItemsOneAndTwo) {
    CModalScript script(Steps{[&] {
                                  // The view gets the focus so that the keys reach it.
                                  SetFocus(dialog.view.Window());
                                  headless::TapKey(VK_RETURN);
                              },
                              [&] { headless::TapKey(VK_ESCAPE); }});
    EXPECT_EQ(dialog.RunModal(nullptr), 2);
    ASSERT_EQ(dialog.clicks.size(), 2u);
    for (const RecordedClick& click : dialog.clicks) {
        EXPECT_EQ(click.idFrom, 1000u);
        EXPECT_EQ(click.tag, "");
    }
    EXPECT_EQ(dialog.clicks[0].itemId, 1u);
    EXPECT_EQ(dialog.clicks[1].itemId, 2u);
}

// With endOnCancel off, item 2 does not end anything, so all three notifications can be recorded
// on a window that is not running modally.
TEST_F(DialogModalTest, KeysAndClosingOfTheDialogWindowItself) {
    dialog.endOnCancel = false;
    const HWND hwnd = dialog.CreateDialogWindow(nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(hwnd);
    headless::PressKey(VK_CONTROL);
    // Esc with Ctrl held gives no click.
    headless::TapKey(VK_ESCAPE);
    headless::ReleaseKey(VK_CONTROL);
    headless::PumpMessages();
    EXPECT_TRUE(dialog.clicks.empty());
    headless::TapKey(VK_ESCAPE);
    headless::TapKey(VK_RETURN);
    headless::PumpMessages();
    // WM_CLOSE arrives as item 2, and its sender is the dialog window itself rather than the view.
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    ASSERT_EQ(dialog.clicks.size(), 3u);
    EXPECT_EQ(dialog.clicks[0].itemId, 2u);
    EXPECT_EQ(dialog.clicks[1].itemId, 1u);
    EXPECT_EQ(dialog.clicks[2].itemId, 2u);
    EXPECT_EQ(dialog.clicks[2].from, hwnd);
    EXPECT_TRUE(IsWindow(hwnd)); // closing is only a notification
}
