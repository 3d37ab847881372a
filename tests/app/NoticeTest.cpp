// The notice box of the main window on the headless screen: placed once at the bottom-right
// corner of the work area, shown for five seconds, replaced and timed anew by a second notice,
// and shown from inside a modal loop.
#include "ClientFixture.h"
#include "tests/support/ModalScript.h"

#include "app/AppCommands.h"
#include "app/AppMessages.h"
#include "bkwin/resources/BkString.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/Window.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class NoticeTest : public ClientTest {
protected:
    bool NoticeShown() {
        const HWND box = m_main->NoticeBox().Window();
        return box && IsWindowVisible(box);
    }
    WString NoticeText() { return m_main->NoticeBox().view.GetElementText(kBoxText); }
    RECT NoticeRect() {
        RECT rect{};
        GetWindowRect(m_main->NoticeBox().Window(), &rect);
        return rect;
    }
    // Waits for the notice with this text.
    testing::AssertionResult WaitForNotice(const WString& text) {
        return PumpUntil([&] { return NoticeShown() && NoticeText() == text; });
    }
    // Whether the notice box shows this line, among others or alone.
    bool NoticeHasLine(const WString& line) {
        return (L"\n" + NoticeText() + L"\n").find(L"\n" + line + L"\n") != WString::npos;
    }
    testing::AssertionResult WaitForNoticeLine(const WString& line) {
        return PumpUntil([&] { return NoticeShown() && NoticeHasLine(line); });
    }
};

TEST_F(NoticeTest, TheWelcomeNoticeSitsAtTheBottomRightCornerOfTheWorkArea) {
    const RECT workAreas[] = {
        CTestDesktop::kFullWorkArea,
        {64, 27, 1280, 800}, // a dock at the left, a bar at the top
        {0, 0, 1200, 740},   // a dock at the right, a panel at the bottom
    };
    for (const RECT& workArea : workAreas) {
        TestDesktop().workArea = workArea;
        OpenMainWindow();
        ASSERT_TRUE(WaitForNotice(BkString::Instance().Text(kStringWelcome)));
        const RECT rect = NoticeRect();
        EXPECT_EQ(rect.right, workArea.right) << workArea.left << "," << workArea.top;
        EXPECT_EQ(rect.bottom, workArea.bottom) << workArea.left << "," << workArea.top;
        EXPECT_GT(rect.Width(), 0);
        CloseMainWindow();
    }
}

TEST_F(NoticeTest, ANoticeGoesAfterFiveSeconds) {
    OpenMainWindow();
    ASSERT_TRUE(WaitForNotice(BkString::Instance().Text(kStringWelcome)));
    const auto shown = Clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !NoticeShown(); }, milliseconds(10000)));
    const auto elapsed = Clock::now() - shown;
    EXPECT_GE(elapsed, milliseconds(4900));
    // Generous above: a sanitizer build on a busy machine wakes late.
    EXPECT_LT(elapsed, milliseconds(8000));
}

TEST_F(NoticeTest, ASecondNoticeReplacesTheTextInPlaceAndRestartsTheFiveSeconds) {
    OpenMainWindow();
    ASSERT_TRUE(WaitForNotice(BkString::Instance().Text(kStringWelcome)));
    const auto first = Clock::now();
    const RECT place = NoticeRect();
    PumpFor(milliseconds(2500));

    m_main->PostNotification(L"提示", L"第二条通知");
    ASSERT_TRUE(WaitForNotice(L"第二条通知"));
    const auto second = Clock::now();
    EXPECT_EQ(NoticeRect(), place);

    ASSERT_TRUE(PumpUntil([&] { return !NoticeShown(); }, milliseconds(9000)));
    const auto hidden = Clock::now();
    // Well past the first notice's five seconds, five seconds after the second.
    EXPECT_GE(hidden - first, milliseconds(7000));
    EXPECT_GE(hidden - second, milliseconds(4900));
    EXPECT_LT(hidden - second, milliseconds(6500));
}

TEST_F(NoticeTest, ANoticePostedDuringAModalLoopShowsWhileThatLoopRuns) {
    CVistrelMainWnd& main = OpenMainWindow();
    ASSERT_TRUE(WaitForNotice(BkString::Instance().Text(kStringWelcome)));

    // The about box is the modal loop; it ends once the notice shows, or after a second.
    const auto endAboutBox = [] {
        const WString title = L"关于";
        if (CBkDialogHost* about = DialogOf(FindWindow(L"BkDialogWindow", &title))) {
            about->EndModal(2);
        }
    };
    bool shownInsideTheLoop = false;
    std::deque<std::function<void()>> steps{
        [&] { main.PostNotification(L"提示", L"模态中的通知"); }};
    for (int i = 0; i < 200; ++i) {
        steps.push_back([&] {
            // Close behind the welcome, it joins it in the box.
            if (!shownInsideTheLoop && NoticeShown() && NoticeHasLine(L"模态中的通知")) {
                shownInsideTheLoop = true;
                endAboutBox();
            }
        });
    }
    steps.push_back(endAboutBox);
    CModalScript script(std::move(steps));
    SendMessage(main.Window(), WM_COMMAND, kCommandAbout, 0);
    EXPECT_TRUE(shownInsideTheLoop);
}

TEST_F(NoticeTest, AStreamFileThatCannotBeWrittenIsNamedInANotice) {
    CVistrelMainWnd& main = OpenMainWindow();
    ASSERT_TRUE(WaitForNotice(BkString::Instance().Text(kStringWelcome)));
    PostMessage(main.Window(), WM_STREAM_FILE_FAILED, 2, 0);
    EXPECT_TRUE(WaitForNoticeLine(L"通道2的录像文件无法写入！"));
}

TEST_F(NoticeTest, NoticesThatArriveTogetherAreJoinedIntoOneAndNoneIsLost) {
    CVistrelMainWnd& main = OpenMainWindow();
    ASSERT_TRUE(WaitForNotice(BkString::Instance().Text(kStringWelcome)));
    PumpFor(milliseconds(1500));

    // Sixteen cameras whose files cannot be written, one after another: one line names them
    // all.
    for (int camera = 15; camera >= 0; --camera) {
        PostMessage(main.Window(), WM_STREAM_FILE_FAILED, WPARAM(camera), 0);
    }
    ASSERT_TRUE(
        WaitForNotice(L"通道0、1、2、3、4、5、6、7、8、9、10、11、12、13、14、15的录像文件无法"
                      L"写入！"));
    // Others that come close behind join the box, a line each, the same line once.
    main.PostNotification(L"提示", L"第二条通知");
    main.PostNotification(L"提示", L"第三条通知");
    main.PostNotification(L"提示", L"第二条通知");
    ASSERT_TRUE(WaitForNoticeLine(L"第三条通知"));
    EXPECT_EQ(NoticeText(),
              L"通道0、1、2、3、4、5、6、7、8、9、10、11、12、13、14、15的录像文件无法"
              L"写入！\n第二条通知\n第三条通知");
}

TEST_F(NoticeTest, ACameraStatusStaysOnTheVideoTabUntilClearedAndIsAnnounced) {
    CVistrelMainWnd& main = OpenMainWindow();
    ASSERT_TRUE(WaitForNotice(BkString::Instance().Text(kStringWelcome)));
    PumpFor(milliseconds(1500));
    const WString gone = BkString::Instance().Text(kStringCameraGone);
    const WString failing = BkString::Instance().Text(kStringFileRetrying);
    main.Home().SetCameraStatus(3, 4, gone);
    main.Home().SetCameraStatus(1, 4, gone);
    main.Home().SetCameraStatus(2, 4, failing);
    EXPECT_EQ(main.view.GetElementText(kStatusLine),
              L"通道1：" + gone + L"\n通道2：" + failing + L"\n通道3：" + gone);
    ASSERT_TRUE(WaitForNoticeLine(L"通道1、3：" + gone));
    EXPECT_TRUE(WaitForNoticeLine(L"通道2：" + failing));

    // Set again, it is not announced again; cleared, it leaves the line.
    main.Home().SetCameraStatus(3, 4, gone);
    main.Home().ClearCameraStatus(1);
    main.Home().ClearCameraStatus(2);
    EXPECT_EQ(main.view.GetElementText(kStatusLine), L"通道3：" + gone);
    main.Home().ClearCameraStatus(3);
    EXPECT_EQ(main.view.GetElementText(kStatusLine), L"");
}

} // namespace

TEST_F(NoticeTest, TheCaptureSlotsStatusesShowAndGoOnTheVideoTab) {
    CVistrelMainWnd& main = OpenMainWindow();
    ASSERT_TRUE(WaitForNotice(BkString::Instance().Text(kStringWelcome)));
    const struct {
        CameraStatus status;
        std::int32_t text;
    } cases[] = {
        {CameraStatus::Gone, kStringCameraGone},
        {CameraStatus::FileFailed, kStringFileRetrying},
        {CameraStatus::Paused, kStringRecordingPaused},
    };
    for (const auto& c : cases) {
        const WString line = L"通道2：" + BkString::Instance().Text(c.text);
        PostMessage(main.Window(), WM_CAMERA_STATUS, 2, LPARAM(c.status));
        ASSERT_TRUE(PumpUntil([&] { return main.view.GetElementText(kStatusLine) == line; }));
        PostMessage(main.Window(), WM_CAMERA_STATUS, 2, LPARAM(CameraStatus::Recording));
        ASSERT_TRUE(PumpUntil([&] { return main.view.GetElementText(kStatusLine).empty(); }));
    }
    // A camera gone is announced too.
    EXPECT_TRUE(WaitForNoticeLine(L"通道2：" + BkString::Instance().Text(kStringCameraGone)));
}
