/*
 * Connects the settings tab's elements to CRecordingFolder. OnInit loads the file and fills the
 * edit, the check box and the free-space line. ProcessWindowMessage sends clicks to Browse, Save
 * and SaveDeletion. Save and SaveDeletion change the in-memory settings only through SaveFolder
 * and SaveRecording, which succeed only after the file is written. The free-space line is
 * refreshed after each successful folder change.
 */
#include "settings/UIHandlerSetting.h"

#include "bkwin/dialog/BkDialogHost.h"
#include "bkwin/dialog/BkMsgBox.h"
#include "bkwin/elements/BkElementNotify.h"
#include "bkwin/resources/BkString.h"
#include "settings/ByteSize.h"
#include "settings/DefaultVideoFolder.h"
#include "settings/FolderSpace.h"
#include "settings/TextEncoding.h"

#include "platform/base/Utf8.h"
#include "platform/shell/BrowseForFolder.h"

CUIHandlerSetting::CUIHandlerSetting(CBkDialogHost& dialog) : m_dialog(dialog) {}

CUIHandlerSetting::CUIHandlerSetting(CBkDialogHost& dialog, std::string settingFile)
    : m_dialog(dialog), m_folder(std::move(settingFile)) {}

// The file must be loaded before the elements are filled, or they would show the defaults.
void CUIHandlerSetting::OnInit() {
    m_folder.Load();
    m_dialog.view.SetElementText(kFolderEdit, FolderInUse());
    m_dialog.view.CheckElement(kDeleteCheck, m_folder.Recording().deleteOldest);
    ShowFreeSpace();
}

WString CUIHandlerSetting::FolderInUse() const {
    const WString saved = m_folder.VideoPath();
    // An empty saved folder shows the default, which is itself empty when no home folder is known.
    return saved.empty() ? Utf8ToWide(DefaultVideoFolder()) : saved;
}

void CUIHandlerSetting::ShowFreeSpace() {
    // With nearest set, a folder that is not created yet reports the space of its closest existing
    // parent.
    const std::optional<FolderSpace> space = SpaceOfFolder(ToUtf8(FolderInUse()), true);
    WString line;
    if (space) {
        // The reserve uses the saved KeepFree, or the default based on this file system's size.
        const std::uint64_t reserve = ReserveBytes(m_folder.Recording().keepFree, space->size);
        line = FillStringTemplate(BkString::Instance().Text(kStringFreeSpace),
                                  {Utf8ToWide(ReadableByteSize(space->available)),
                                   Utf8ToWide(ReadableByteSize(reserve))});
    }
    // When the space cannot be read, the line is cleared rather than left stale.
    m_dialog.view.SetElementText(kFreeSpaceLine, line);
}

bool CUIHandlerSetting::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam,
                                             LRESULT& result) {
    switch (ClickedElement(msg, wParam, lParam)) {
    case kBrowseButton:
        Browse();
        break;
    case kSaveButton:
        Save();
        break;
    case kDeleteCheck:
        SaveDeletion();
        break;
    default:
        // Any other message or element is left to other handlers.
        return false;
    }
    result = 0;
    return true;
}

void CUIHandlerSetting::Browse() {
    BROWSEINFO info;
    info.hwndOwner = m_dialog.Window();
    info.lpszTitle = L"选择地图所在目录:";
    const CIdListPtr chosen(SHBrowseForFolderW(&info));
    WString path;
    // The edit is changed only when the user picked a folder that maps to a path.
    if (chosen && SHGetPathFromIDListW(chosen.get(), &path)) {
        m_dialog.view.SetElementText(kFolderEdit, path);
    }
}

void CUIHandlerSetting::Save() {
    const HWND owner = m_dialog.Window();
    const WString folder = m_dialog.view.GetElementText(kFolderEdit);
    // A refused folder ("" or "/") is not taken either: recordings would go to the root.
    if (folder.size() <= 1) {
        MsgBox(L"视频路径不能为空！", nullptr, 0, nullptr, owner);
        return;
    }
    // A write that failed leaves the saved folder and the one in use as they were; the user is
    // told, not thanked.
    if (m_folder.SaveFolder(folder) == CRecordingFolder::WriteResult::Failed) {
        MsgBox(L"保存失败！", nullptr, 0, nullptr, owner);
        return;
    }
    // Shows the folder as it was saved before refreshing the space against it.
    m_dialog.view.SetElementText(kFolderEdit, folder);
    ShowFreeSpace();
    MsgBox(L"保存成功！", nullptr, 0, nullptr, owner);
}

void CUIHandlerSetting::SaveDeletion() {
    RecordingSettings settings = m_folder.Recording();
    settings.deleteOldest = m_dialog.view.IsElementChecked(kDeleteCheck);
    // What the box shows is what is saved: a failed write takes the click back.
    if (m_folder.SaveRecording(settings) == CRecordingFolder::WriteResult::Failed) {
        // Unchecks a box that was just checked, or the other way round, so that it matches the
        // unchanged setting.
        m_dialog.view.CheckElement(kDeleteCheck, !settings.deleteOldest);
        MsgBox(L"保存失败！", nullptr, 0, nullptr, m_dialog.Window());
    }
}
