// The settings tab's handler and the holder of the recording folder and settings: the edit
// shows the folder in use, "浏览..." picks another with the folder chooser, "设置路径" keeps it
// and writes it to the settings file. Below it, the free space of the folder's file system
// against the reserve kept there, and the check box that lets the oldest recordings be
// deleted to keep it (written to the settings file at each click).
#pragma once

#include "settings/RecordingFolder.h"

#include "platform/base/Types.h"

#include <cstdint>

class CBkDialogHost;

class CUIHandlerSetting {
public:
    // `dialog` is the main window, whose view holds the tab's elements. The folder is kept in
    // the user's settings file.
    explicit CUIHandlerSetting(CBkDialogHost& dialog);
    // The same, with the folder kept in `settingFile`.
    CUIHandlerSetting(CBkDialogHost& dialog, std::string settingFile);

    // Reads the settings file and shows the folder in use: the saved one, else the default
    // videos folder.
    void OnInit();
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Shows the free space of the folder in use now.
    void ShowFreeSpace();

    // The folder the capture threads record into.
    const CRecordingFolder& Folder() const { return m_folder; }

    // The element ids of the tab.
    static constexpr std::uint32_t kFolderEdit = 10066;
    static constexpr std::uint32_t kBrowseButton = 10067;
    static constexpr std::uint32_t kSaveButton = 10064;
    static constexpr std::uint32_t kDeleteCheck = 10068;
    static constexpr std::uint32_t kFreeSpaceLine = 10069;
    // Its texts in the string table.
    static constexpr std::int32_t kStringFreeSpace = 1008;

private:
    void Browse();
    void Save();
    void SaveDeletion();
    // The folder recordings go to: the saved one, else the default videos folder.
    WString FolderInUse() const;

    CBkDialogHost& m_dialog;
    CRecordingFolder m_folder;
};
