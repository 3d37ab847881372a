// The main window on the headless screen: the header's close and minimise buttons with and
// without a system tray, the icon following the tray's host as it ends and starts, the tray's
// double-click, the ways that end the program's modal run,
// and exit while recording, which finishes every stream file before the window goes.
#include "ClientFixture.h"
#include "H264Decoding.h"
#include "tests/support/ModalScript.h"

#include "app/AppCommands.h"
#include "app/AppMessages.h"
#include "capture/pipeline/CameraManager.h"
#include "capture/sources/CameraSource.h"
#include "settings/RecordingFolder.h"
#include "settings/TextEncoding.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/Window.h"
#include "platform/shell/NotifyIcon.h"

#include <filesystem>
#include <fstream>

namespace {

using std::chrono::milliseconds;

// Whether the tray shows the main window's icon (id 1), asked of the tray itself.
bool TrayShowsIconOf(HWND window) {
    NOTIFYICONDATA data;
    data.hWnd = window;
    data.uID = 1;
    return Shell_NotifyIcon(NIM_MODIFY, &data);
}

using MainWindowTest = ClientTest;

TEST_F(MainWindowTest, HeaderButtonsHideToTheTrayOnlyWhenThereIsATray) {
    const struct {
        bool trayRuns;
        std::uint32_t button;
        bool shown; // hidden to the tray, or shown (also when minimised)
        bool minimised;
    } cases[] = {
        {true, kCloseButton, false, false},
        {true, kMinimiseButton, true, true},
        // Without a tray a hidden window could not be brought back.
        {false, kCloseButton, true, true},
        {false, kMinimiseButton, true, true},
    };
    for (const auto& c : cases) {
        TestDesktop().trayRuns = c.trayRuns;
        CVistrelMainWnd& main = OpenMainWindow();
        const HWND hwnd = main.Window();
        EXPECT_EQ(main.HasTrayIcon(), c.trayRuns);
        EXPECT_EQ(TrayShowsIconOf(hwnd), c.trayRuns);
        InjectClickOnElement(main, c.button);
        headless::PumpMessages();
        EXPECT_EQ((GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) != 0, c.shown)
            << c.trayRuns << " " << c.button;
        EXPECT_EQ(IsIconic(hwnd), c.minimised) << c.trayRuns << " " << c.button;
        CloseMainWindow();
    }
}

TEST_F(MainWindowTest, ATrayDoubleClickBringsTheHiddenWindowBack) {
    TestDesktop().trayRuns = true;
    CVistrelMainWnd& main = OpenMainWindow();
    const HWND hwnd = main.Window();
    InjectClickOnElement(main, kCloseButton);
    headless::PumpMessages();
    ASSERT_FALSE(IsWindowVisible(hwnd));
    SendMessage(hwnd, WM_TRAY_NOTIFY, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_FALSE(IsIconic(hwnd));
}

// The tray's host starts or ends, as the backend reports it.
void SetTrayRuns(bool running) {
    TestDesktop().trayRuns = running;
    TrayHostChanged(running);
    headless::PumpMessages();
}

TEST_F(MainWindowTest, TheIconFollowsTheTrayHostAndTheWindowStaysReachable) {
    TestDesktop().trayRuns = true;
    CVistrelMainWnd& main = OpenMainWindow();
    const HWND hwnd = main.Window();
    ASSERT_TRUE(main.HasTrayIcon());
    // Shown, also when minimised (which IsWindowVisible does not count).
    const auto shown = [hwnd] { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; };
    const auto closeFromHeader = [&] {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        // A press on the footer first, so that two closes make no double click.
        RECT r;
        GetWindowRect(hwnd, &r);
        headless::Click(r.left + 100, r.bottom - 10);
        InjectClickOnElement(main, kCloseButton);
        headless::PumpMessages();
    };

    // The host ends while the window is hidden in its tray: the window comes back minimised.
    closeFromHeader();
    ASSERT_FALSE(shown());
    SetTrayRuns(false);
    EXPECT_FALSE(main.HasTrayIcon());
    EXPECT_FALSE(TrayShowsIconOf(hwnd));
    EXPECT_TRUE(shown());
    EXPECT_TRUE(IsIconic(hwnd));
    // While no tray runs, the close button minimises.
    closeFromHeader();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(IsIconic(hwnd));

    // A host starts again: the icon is back, the close button hides the window into it, and a
    // double click on the icon brings the window back.
    SetTrayRuns(true);
    EXPECT_TRUE(main.HasTrayIcon());
    EXPECT_TRUE(TrayShowsIconOf(hwnd));
    closeFromHeader();
    EXPECT_FALSE(shown());
    SendMessage(hwnd, WM_TRAY_NOTIFY, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(IsIconic(hwnd));
}

TEST_F(MainWindowTest, ATrayThatStartsAfterTheProgramShowsItsIcon) {
    TestDesktop().trayRuns = false;
    CVistrelMainWnd& main = OpenMainWindow();
    ASSERT_FALSE(main.HasTrayIcon());
    SetTrayRuns(true);
    EXPECT_TRUE(main.HasTrayIcon());
    EXPECT_TRUE(TrayShowsIconOf(main.Window()));
}

TEST_F(MainWindowTest, SystemCloseAndTheTrayExitEndTheModalRunWithTwo) {
    const struct {
        const char* name;
        UINT msg;
        WPARAM wParam;
        bool iconRemains;
    } cases[] = {
        {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE, true},
        {"SC_CLOSE with the low bits set", WM_SYSCOMMAND, SC_CLOSE | 0x3, true},
        {"WM_CLOSE", WM_CLOSE, 0, true},
        {"tray exit", WM_COMMAND, kCommandExit, false},
    };
    TestDesktop().trayRuns = true;
    for (const auto& c : cases) {
        m_main = std::make_unique<CVistrelMainWnd>();
        HWND hwnd = nullptr;
        bool iconWhileRunning = false;
        CModalScript script({[&] {
            hwnd = m_main->Window();
            iconWhileRunning = TrayShowsIconOf(hwnd);
            PostMessage(hwnd, c.msg, c.wParam, 0);
        }});
        EXPECT_EQ(m_main->RunModal(nullptr), 2) << c.name;
        EXPECT_TRUE(iconWhileRunning) << c.name;
        EXPECT_EQ(m_main->HasTrayIcon(), c.iconRemains) << c.name;
        EXPECT_EQ(TrayShowsIconOf(hwnd), c.iconRemains) << c.name;
        CloseMainWindow();
        // The icon goes with the main window in every case.
        EXPECT_FALSE(TrayShowsIconOf(hwnd)) << c.name;
    }
}

TEST_F(MainWindowTest, OtherSystemCommandsDoNotEndTheRun) {
    m_main = std::make_unique<CVistrelMainWnd>();
    bool minimised = false;
    CModalScript script({
        [&] { PostMessage(m_main->Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0); },
        [] {},
        [&] {
            minimised = IsIconic(m_main->Window());
            PostMessage(m_main->Window(), WM_CLOSE, 0, 0);
        },
    });
    EXPECT_EQ(m_main->RunModal(nullptr), 2);
    EXPECT_TRUE(minimised);
}

TEST_F(MainWindowTest, ExitWhileRecordingFinishesEveryStreamFile) {
    const std::filesystem::path recordings = m_directory / "recordings";
    std::filesystem::create_directories(recordings);
    CRecordingFolder setting;
    setting.SetVideoPath(FromUtf8(recordings.string()));
    ASSERT_NE(setting.WriteFolder(), CRecordingFolder::WriteResult::Failed);
    SetCameraListOverride("test:320x240;test:320x240;test:320x240");

    CVistrelMainWnd& main = OpenMainWindow();
    InjectClickOnElement(main, kStartButton);
    CCameraManager& manager = *CCameraManager::Instance();
    const auto recorded = [&manager](int camera) {
        const std::string file = manager.Slot(camera).FileName();
        std::error_code error;
        return !file.empty() && std::filesystem::file_size(file, error) > 2000;
    };
    ASSERT_TRUE(
        PumpUntil([&] { return recorded(0) && recorded(1) && recorded(2); }, kEncodingWaitLimit));
    std::vector<std::string> files;
    for (int camera = 0; camera < 3; ++camera) {
        EXPECT_TRUE(manager.Slot(camera).IsRunning());
        files.push_back(manager.Slot(camera).FileName());
        EXPECT_EQ(std::filesystem::path(files.back()).parent_path(), recordings);
    }

    const auto before = std::chrono::steady_clock::now();
    CloseMainWindow();
    EXPECT_LT(std::chrono::steady_clock::now() - before, milliseconds(10500));

    EXPECT_TRUE(manager.IsDrained());
    for (const std::string& file : files) {
        const DecodedStream stream = DecodeH264File(file);
        EXPECT_TRUE(stream.opened) << file;
        EXPECT_EQ(stream.errors, 0) << file;
        EXPECT_FALSE(stream.pictures.empty()) << file;
        EXPECT_TRUE(EndsWithEndCode(ReadFileBytes(file))) << file;
    }
}

} // namespace
