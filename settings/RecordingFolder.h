// The recording folder and how recordings are kept there: held in memory for the settings tab
// and the capture threads, and kept in the user's XML settings file, "vistrel/setting.xml" in
// the user's configuration folder, which the client and vistrel-record share:
//   <?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
//   <Setting>
//       <VideoPath value="/home/me/Videos" />
//       <SegmentSeconds value="3600" />
//       <KeepFree value="auto" />          (or a size: "12M", "2G")
//       <DeleteOldest value="true" />
//   </Setting>
// The folder is read by position (the root's first child element), whatever the names are;
// the other entries by name among the elements after it. An entry that is missing or does not
// read as a value takes its default.
#pragma once

#include "platform/base/Types.h"
#include "settings/RecordingSettings.h"

#include <mutex>
#include <string>

class TiXmlDocument;

class CRecordingFolder {
public:
    static constexpr const char* kSettingFileName = "setting.xml";

    // $XDG_CONFIG_HOME/vistrel/setting.xml (see UserConfigFolder); "setting.xml" in the current
    // directory when no configuration folder is known.
    static std::string UserSettingFile();

    // The user's settings file, taking over a "setting.xml" in the current directory (where
    // earlier versions kept it) until the user's file exists.
    CRecordingFolder();
    // The settings file `settingFile`. While it does not exist, `earlierFile` (when given) is
    // read in its place, if it belongs to the user running the program (so that a file planted
    // in a shared folder is not taken), and the next write creates `settingFile`.
    explicit CRecordingFolder(std::string settingFile, std::string earlierFile = {});

    // Reads the folder and the recording settings from the settings file. True when a folder
    // was read; a missing or unreadable file, or one without the element, leaves the folder as
    // it is, and an element without the attribute `value` gives an empty folder. The recording
    // settings of a file that was read take their defaults where it has no usable entry.
    bool Load();
    enum class WriteResult {
        // An existing file was parsed and its element updated.
        Updated,
        // The document was built anew (no file, not well-formed, or no element to update).
        Rebuilt,
        // The file could not be written; the file as it was is left untouched. Logged.
        Failed,
    };
    // Writes the folder and the recording settings into the settings file, replacing it whole,
    // so that a crash or a full disk during the write never loses the settings saved before.
    // Other elements of the file are kept. The file's folder is created when missing; an
    // earlier file read in its place is updated into the settings file.
    WriteResult WriteFolder();
    // Writes `folder` into the settings file as WriteFolder does, and only once it is written
    // makes it the folder in use: a failed write changes neither the file nor the folder that
    // recordings go to.
    WriteResult SaveFolder(const WString& folder);
    // The same for the recording settings.
    WriteResult SaveRecording(const RecordingSettings& settings);

    // A copy of the folder; empty until loaded or set. Safe from any thread.
    WString VideoPath() const;
    void SetVideoPath(const WString& folder);
    // The recording settings; the defaults until loaded or set. Safe from any thread.
    RecordingSettings Recording() const;
    void SetRecording(const RecordingSettings& settings);

private:
    // Parses the settings file, or the earlier file while the settings file does not exist.
    bool LoadDocument(TiXmlDocument& document) const;
    WriteResult Write(const std::string& folder, const RecordingSettings& recording);

    std::string m_settingFile;
    std::string m_earlierFile;
    mutable std::mutex m_lock;
    // Guarded by m_lock:
    WString m_folder;
    RecordingSettings m_recording;
};
