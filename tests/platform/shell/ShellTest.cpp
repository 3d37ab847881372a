#include "tests/support/TestWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WindowOwner.h"

#include "app/AppMessages.h"
#include "platform/core/Backend.h"
#include "platform/core/headless/HeadlessScreen.h"
#include "platform/shell/NotifyIcon.h"
#include "platform/shell/ShellExecute.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The headless screen with a system tray that the tests start and end. Touched on the test's
// thread only.
class CTrayDesktop : public CHeadlessBackend {
public:
    bool DockInTray(HWND) override { return trayRuns; }

    bool trayRuns = false;
};

CTrayDesktop* g_desktop = nullptr;

class CTrayDesktopStartup : public testing::Environment {
public:
    void SetUp() override {
        auto desktop = std::make_unique<CTrayDesktop>();
        g_desktop = desktop.get();
        InstallBackend(std::move(desktop));
    }
};

const testing::Environment* const kStartup =
    testing::AddGlobalTestEnvironment(new CTrayDesktopStartup);

// The tray's host starts or ends, as the backend reports it; the calling thread's queue runs.
void SetTrayRuns(bool running) {
    g_desktop->trayRuns = running;
    TrayHostChanged(running);
    Pump();
}

NOTIFYICONDATA IconOf(HWND owner) {
    NOTIFYICONDATA data;
    data.hWnd = owner;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = WM_TRAY_NOTIFY;
    data.szTip = L"Vistrel";
    return data;
}

// A stand-in opener on PATH that records its arguments, one per line, in a file that appears
// only once it is complete.
class FakeOpener {
public:
    FakeOpener() : m_dir(fs::temp_directory_path() / ("fake-opener-" + std::to_string(getpid()))) {
        fs::create_directories(m_dir);
        std::ofstream script(m_dir / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
               << "mv \"$0.tmp\" \"$0.args\"\n";
        script.close();
        fs::permissions(m_dir / "xdg-open", fs::perms::owner_all);
        m_oldPath = std::getenv("PATH");
        setenv("PATH", (m_dir.string() + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeOpener() {
        setenv("PATH", m_oldPath.c_str(), 1);
        fs::remove_all(m_dir);
    }
    // Waits for the opener to have run and answers what it was given.
    std::string Arguments() {
        const fs::path args = m_dir / "xdg-open.args";
        EXPECT_TRUE(WaitUntil([&] { return fs::exists(args); }, kWaitLimit))
            << "the opener did not run";
        std::ifstream in(args);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path m_dir;
    std::string m_oldPath;
};

TEST(ShellExecuteTest, OpensTheTargetAsOneArgumentWithoutAShell) {
    FakeOpener opener;
    // Shell syntax in the target must reach the opener untouched.
    const WString link = L"https://example.org/a b?x=1;echo 中 $(id)";
    EXPECT_GT(ShellExecute(nullptr, L"open", link, L"", L"", 1), 32);
    EXPECT_EQ(opener.Arguments(), "https://example.org/a b?x=1;echo 中 $(id)\n");
}

TEST(ShellExecuteTest, RefusesOtherVerbsAndEmptyTargets) {
    EXPECT_EQ(ShellExecute(nullptr, L"print", L"file.txt", L"", L"", 1), SE_ERR_NOASSOC);
    EXPECT_EQ(ShellExecute(nullptr, L"open", L"", L"", L"", 1), SE_ERR_FNF);
}

TEST(NotifyIconTest, WithoutATrayAddFailsAndNothingIsLeftBehind) {
    CWindowOwner owner(CreateTestWindow({}, WS_POPUP, {0, 0, 10, 10}));
    const NOTIFYICONDATA data = IconOf(owner);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &data));
    EXPECT_EQ(FindWindow(L"VistrelTrayIcon", nullptr), nullptr);
}

TEST(NotifyIconTest, IconsGoWithTheTrayAndTheirWindowsHearOfEveryNewOne) {
    CMessageLog log;
    // One icon shown in the first tray, one asked for while no tray ran, one deleted.
    CWindowOwner shown(CreateTestWindow({nullptr, &log}, WS_POPUP, {0, 0, 10, 10}));
    CWindowOwner late(CreateTestWindow({nullptr, &log}, WS_POPUP, {0, 0, 10, 10}));
    CWindowOwner deleted(CreateTestWindow({nullptr, &log}, WS_POPUP, {0, 0, 10, 10}));
    const NOTIFYICONDATA shownIcon = IconOf(shown);
    const NOTIFYICONDATA lateIcon = IconOf(late);
    const NOTIFYICONDATA deletedIcon = IconOf(deleted);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &lateIcon));
    g_desktop->trayRuns = true;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &shownIcon));
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &deletedIcon));
    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &deletedIcon));
    const HWND iconWindow = FindWindow(L"VistrelTrayIcon", nullptr);
    ASSERT_NE(iconWindow, nullptr);

    // What each window heard (lParam: whether a tray runs) since the last question.
    const auto heard = [&log] {
        std::map<HWND, std::vector<LPARAM>> running;
        for (const auto& entry : log.Entries()) {
            if (entry.msg == WM_TRAYHOSTCHANGED) {
                EXPECT_EQ(entry.wParam, 1u); // the icon id
                running[entry.hwnd].push_back(entry.lParam);
            }
        }
        log.Clear();
        return running;
    };
    using Heard = std::map<HWND, std::vector<LPARAM>>;
    // The host ends: the icon went with it, and none can be added.
    SetTrayRuns(false);
    EXPECT_FALSE(IsWindow(iconWindow));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &shownIcon));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &shownIcon));
    EXPECT_EQ(heard(), (Heard{{shown, {0}}, {late, {0}}}));

    // A host starts again: both windows hear of it and add their icons.
    SetTrayRuns(true);
    EXPECT_EQ(heard(), (Heard{{shown, {1}}, {late, {1}}}));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &shownIcon));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &lateIcon));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &lateIcon));

    // A host that replaces the running one shows none of the icons docked in the old one.
    SetTrayRuns(true);
    EXPECT_EQ(heard(), (Heard{{shown, {1}}, {late, {1}}}));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &shownIcon));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &lateIcon));
    EXPECT_EQ(FindWindow(L"VistrelTrayIcon", nullptr), nullptr);

    // Deleted icons hear of no tray again.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &shownIcon));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &lateIcon));
    SetTrayRuns(false);
    EXPECT_EQ(heard(), Heard{});
}

} // namespace
