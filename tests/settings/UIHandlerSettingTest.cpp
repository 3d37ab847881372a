// The settings tab on the headless screen with the program's layouts: the edit shows the saved
// folder or the default one, "设置路径" writes the settings file and confirms it, and a folder
// too short or a file that cannot be written is refused with its own message box and changes
// neither the file nor the folder recordings go to.
#include "ClientFixture.h"
#include "tests/support/ModalScript.h"

#include "app/AppCommands.h"
#include "bkwin/dialog/BkDialogImpl.h"
#include "settings/DefaultVideoFolder.h"
#include "settings/TextEncoding.h"
#include "settings/UIHandlerSetting.h"

#include "platform/core/Window.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kTabControl = 10101;
constexpr int kSettingsTab = 1;

// The main window's layout with only the settings tab's handler.
class CSettingsDialog : public CBkDialogImpl<CSettingsDialog> {
public:
    explicit CSettingsDialog(const std::string& settingFile)
        : CBkDialogImpl<CSettingsDialog>(kMainLayout), handler(*this, settingFile) {}

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return handler.ProcessWindowMessage(hwnd, msg, wParam, lParam, result) ||
               ProcessDialogMessage(hwnd, msg, wParam, lParam, result);
    }

    CUIHandlerSetting handler;
};

class SettingsTabTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        m_settingFile = (m_directory / "setting.xml").string();
    }
    void TearDown() override {
        for (auto& dialog : m_dialogs) {
            DestroyWindow(dialog->Window());
        }
        m_dialogs.clear();
        ClientTest::TearDown();
    }

    // A start of the program: the tab shown and initialised from the settings file.
    CSettingsDialog& Open(const std::string& settingFile) {
        auto& dialog = *m_dialogs.emplace_back(std::make_unique<CSettingsDialog>(settingFile));
        const HWND hwnd = dialog.CreateDialogWindow(nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        dialog.handler.OnInit();
        EXPECT_TRUE(dialog.view.SelectTab(kTabControl, kSettingsTab));
        headless::PumpMessages();
        return dialog;
    }
    static WString EditText(CSettingsDialog& dialog) {
        return dialog.view.GetElementText(CUIHandlerSetting::kFolderEdit);
    }

    // Clicks "设置路径" and answers the text of the message box it shows, which is closed.
    static WString SaveAndReadTheBox(CSettingsDialog& dialog) {
        WString shown;
        std::deque<std::function<void()>> steps;
        for (int i = 0; i < 100; ++i) {
            steps.push_back([&] {
                CBkDialogHost* box = DialogOf(GetActiveWindow());
                if (shown.empty() && box && box != &dialog) {
                    shown = box->view.GetElementText(kBoxText);
                    box->EndModal(1);
                }
            });
        }
        CModalScript script(std::move(steps));
        InjectClickOnElement(dialog, CUIHandlerSetting::kSaveButton);
        EXPECT_TRUE(PumpUntil([&] { return !shown.empty(); }));
        headless::PumpMessages();
        return shown;
    }

    std::string m_settingFile;
    std::vector<std::unique_ptr<CSettingsDialog>> m_dialogs;
};

TEST_F(SettingsTabTest, WithoutASettingFileTheEditShowsTheDefaultVideosFolder) {
    const CScopedEnvironment videos("XDG_VIDEOS_DIR", (m_directory / "videos").c_str());
    CSettingsDialog& dialog = Open(m_settingFile);
    EXPECT_EQ(EditText(dialog), FromUtf8(DefaultVideoFolder()));
    EXPECT_EQ(EditText(dialog), FromUtf8((m_directory / "videos" / "Vistrel").string()));
    EXPECT_TRUE(dialog.handler.Folder().VideoPath().empty());
}

TEST_F(SettingsTabTest, SetPathWritesTheFileConfirmsAndTheNextStartShowsTheFolder) {
    const WString folder = FromUtf8((m_directory / "录像").string());
    CSettingsDialog& first = Open(m_settingFile);
    // As the folder chooser leaves it.
    first.view.SetElementText(CUIHandlerSetting::kFolderEdit, folder);

    EXPECT_EQ(SaveAndReadTheBox(first), L"保存成功！");
    EXPECT_EQ(first.handler.Folder().VideoPath(), folder);
    EXPECT_EQ(EditText(first), folder);
    CRecordingFolder saved(m_settingFile);
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.VideoPath(), folder);

    CSettingsDialog& next = Open(m_settingFile);
    EXPECT_EQ(EditText(next), folder);
    EXPECT_EQ(next.handler.Folder().VideoPath(), folder);
}

TEST_F(SettingsTabTest, AFolderTooShortOrAFileThatCannotBeWrittenIsRefused) {
    const struct {
        const char* name;
        WString folder;
        std::string settingFile; // relative to the test's folder
        const wchar_t* box;
        WString inUse; // the folder recordings go to afterwards
    } cases[] = {
        {"one character", L"/", "setting.xml", L"视频路径不能为空！", L""},
        {"empty", L"", "setting.xml", L"视频路径不能为空！", L""},
        {"file where its folder should be", L"/srv/videos", "blocked/setting.xml", L"保存失败！",
         L""},
    };
    std::ofstream(m_directory / "blocked") << "in the way";
    for (const auto& c : cases) {
        const std::string file = (m_directory / c.settingFile).string();
        CSettingsDialog& dialog = Open(file);
        dialog.view.SetElementText(CUIHandlerSetting::kFolderEdit, c.folder);
        EXPECT_EQ(SaveAndReadTheBox(dialog), c.box) << c.name;
        EXPECT_EQ(dialog.handler.Folder().VideoPath(), c.inUse) << c.name;
        EXPECT_FALSE(fs::exists(file)) << c.name;
    }
}

TEST_F(SettingsTabTest, AFailedSaveKeepsRecordingIntoTheFolderSavedBefore) {
    const fs::path config = m_directory / "config";
    fs::create_directories(config);
    const std::string file = (config / "setting.xml").string();
    CRecordingFolder before(file);
    ASSERT_NE(before.SaveFolder(L"/srv/before"), CRecordingFolder::WriteResult::Failed);
    CSettingsDialog& dialog = Open(file);
    ASSERT_EQ(dialog.handler.Folder().VideoPath(), L"/srv/before");

    // The settings file's folder is gone (a file stands in its place): nothing can be written.
    fs::remove_all(config);
    std::ofstream(config.string()) << "not a folder";
    dialog.view.SetElementText(CUIHandlerSetting::kFolderEdit, L"/srv/after");
    EXPECT_EQ(SaveAndReadTheBox(dialog), L"保存失败！");
    EXPECT_EQ(dialog.handler.Folder().VideoPath(), L"/srv/before");
}

TEST_F(SettingsTabTest, ShowsTheFreeSpaceAgainstTheReserveAndSavesTheDeletionAtEachClick) {
    std::ofstream(m_settingFile)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
        << "<Setting><VideoPath value=\"" << m_directory.string()
        << "/not-yet-made\" /><KeepFree value=\"12M\" />"
        << "<DeleteOldest value=\"false\" /></Setting>\n";
    CSettingsDialog& dialog = Open(m_settingFile);
    // The folder is made at the first recording: its parent's file system is the one.
    const WString line = dialog.view.GetElementText(CUIHandlerSetting::kFreeSpaceLine);
    EXPECT_TRUE(line.starts_with(L"可用空间：")) << WideToUtf8(line);
    EXPECT_TRUE(line.ends_with(L"（保留12.0 MB）")) << WideToUtf8(line);
    EXPECT_FALSE(dialog.view.IsElementChecked(CUIHandlerSetting::kDeleteCheck));

    for (const bool deleteOldest : {true, false}) {
        // Clicks apart, not a double click.
        PumpFor(std::chrono::milliseconds(800));
        InjectClickOnElement(dialog, CUIHandlerSetting::kDeleteCheck);
        headless::PumpMessages();
        EXPECT_EQ(dialog.view.IsElementChecked(CUIHandlerSetting::kDeleteCheck), deleteOldest);
        CRecordingFolder saved(m_settingFile);
        ASSERT_TRUE(saved.Load());
        EXPECT_EQ(saved.Recording().deleteOldest, deleteOldest);
        EXPECT_EQ(saved.Recording().keepFree, 12u << 20);
        EXPECT_EQ(dialog.handler.Folder().Recording().deleteOldest, deleteOldest);
    }
    // Without a setting, the box is checked: deletion is on by default.
    fs::remove(m_settingFile);
    EXPECT_TRUE(Open(m_settingFile).view.IsElementChecked(CUIHandlerSetting::kDeleteCheck));
}

} // namespace
