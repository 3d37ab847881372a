#include "settings/RecordingFolder.h"

#include "bkwin/resources/BkXmlDepth.h"
#include "log/Log.h"
#include "settings/ByteSize.h"
#include "settings/ReplaceFileContents.h"
#include "settings/TextEncoding.h"
#include "settings/UserConfigFolder.h"

#include <tinyxml.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A settings file holds one short path; anything much larger is not one.
constexpr off_t kMaxSettingFileSize = 1 << 20;

class CReadOnlyFile {
public:
    // Opening never waits: a FIFO of that name would block until a writer came, and the
    // settings are read on the user-interface thread.
    explicit CReadOnlyFile(const std::string& path)
        : m_fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
    ~CReadOnlyFile() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    CReadOnlyFile(const CReadOnlyFile&) = delete;
    CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

    // The whole file when it is a regular file of at most `limit` bytes, owned by this user
    // when `ownedByUser`.
    std::optional<std::string> ReadRegular(off_t limit, bool ownedByUser) const {
        struct stat status {};
        if (m_fd < 0 || fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_size > limit || (ownedByUser && status.st_uid != geteuid())) {
            return std::nullopt;
        }
        std::string text(std::size_t(status.st_size), '\0');
        std::size_t filled = 0;
        while (filled < text.size()) {
            const ssize_t got = read(m_fd, text.data() + filled, text.size() - filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            filled += std::size_t(got);
        }
        text.resize(filled);
        return text;
    }

private:
    int m_fd;
};

enum class Owner { Anyone, User };

// Reads and parses the settings file, with the nesting limit of all XML from outside. Only a
// regular file is read: a folder, a device or a FIFO of that name is no settings file.
bool LoadSettingFile(TiXmlDocument& document, const std::string& path, Owner owner) {
    const std::optional<std::string> text =
        CReadOnlyFile(path).ReadRegular(kMaxSettingFileSize, owner == Owner::User);
    return text && ParseXmlWithinDepth(*text, kMaxXmlDepth, document);
}

std::string Printed(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

// The recording settings' entries, by name, after the folder's element.
constexpr const char* kSegmentEntry = "SegmentSeconds";
constexpr const char* kKeepFreeEntry = "KeepFree";
constexpr const char* kDeleteEntry = "DeleteOldest";
constexpr const char* kAutomatic = "auto";

// The folder's element: the root's first child element, whatever its name.
TiXmlElement* FolderElement(TiXmlDocument& document) {
    TiXmlElement* root = document.FirstChildElement();
    return root ? root->FirstChildElement() : nullptr;
}

TiXmlElement* EntryElement(TiXmlElement& folderElement, const char* name) {
    for (TiXmlElement* entry = folderElement.NextSiblingElement(); entry;
         entry = entry->NextSiblingElement()) {
        if (entry->ValueStr() == name) {
            return entry;
        }
    }
    return nullptr;
}

// The attribute `value` of a named entry; empty when there is none.
std::string EntryValue(TiXmlElement& folderElement, const char* name) {
    const TiXmlElement* entry = EntryElement(folderElement, name);
    const char* value = entry ? entry->Attribute("value") : nullptr;
    return value ? value : "";
}

RecordingSettings ReadRecording(TiXmlElement& folderElement) {
    RecordingSettings settings;
    if (const auto seconds = ParseSegmentSeconds(EntryValue(folderElement, kSegmentEntry))) {
        settings.segmentSeconds = *seconds;
    }
    settings.keepFree = ParseByteSize(EntryValue(folderElement, kKeepFreeEntry));
    settings.deleteOldest = EntryValue(folderElement, kDeleteEntry) != "false";
    return settings;
}

// Sets each entry of the recording settings, adding the ones the file lacks at the end.
void WriteRecording(TiXmlElement& folderElement, const RecordingSettings& settings) {
    const std::pair<const char*, std::string> entries[] = {
        {kSegmentEntry, std::to_string(settings.segmentSeconds)},
        {kKeepFreeEntry, settings.keepFree ? ByteSizeText(*settings.keepFree) : kAutomatic},
        {kDeleteEntry, settings.deleteOldest ? "true" : "false"},
    };
    for (const auto& [name, value] : entries) {
        TiXmlElement* entry = EntryElement(folderElement, name);
        if (!entry) {
            entry = folderElement.Parent()
                        ->ToElement()
                        ->LinkEndChild(new TiXmlElement(name))
                        ->ToElement();
        }
        entry->SetAttribute("value", value.c_str());
    }
}

TiXmlDocument FreshDocument(const std::string& folder, const RecordingSettings& settings) {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
    auto* root = new TiXmlElement("Setting");
    auto* element = new TiXmlElement("VideoPath");
    element->SetAttribute("value", folder.c_str());
    root->LinkEndChild(element);
    WriteRecording(*element, settings);
    document.LinkEndChild(root);
    return document;
}

// Whether the text, read as the settings file is read, gives the folder and the settings.
bool ReadsBack(const std::string& text, const std::string& folder,
               const RecordingSettings& settings) {
    TiXmlDocument document;
    const bool parsed = ParseXmlWithinDepth(text, kMaxXmlDepth, document);
    TiXmlElement* element = parsed ? FolderElement(document) : nullptr;
    const char* value = element ? element->Attribute("value") : nullptr;
    return value && folder == value && ReadRecording(*element) == settings;
}

// Creates the folder the file goes in, when missing. False, with the reason, when it cannot.
bool MakeFolderOf(const std::string& path, std::string& error) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code failure;
    if (!folder.empty()) {
        fs::create_directories(folder, failure);
    }
    if (failure) {
        error = "cannot create its folder: " + failure.message();
    }
    return !failure;
}

} // namespace

std::string CRecordingFolder::UserSettingFile() {
    const std::string config = UserConfigFolder();
    return config.empty() ? kSettingFileName : config + "/vistrel/" + kSettingFileName;
}

CRecordingFolder::CRecordingFolder() : CRecordingFolder(UserSettingFile(), kSettingFileName) {}

CRecordingFolder::CRecordingFolder(std::string settingFile, std::string earlierFile)
    : m_settingFile(std::move(settingFile)), m_earlierFile(std::move(earlierFile)) {}

bool CRecordingFolder::LoadDocument(TiXmlDocument& document) const {
    std::error_code error;
    // Anything standing at the settings file's name, even a broken link, is the settings file.
    if (m_earlierFile.empty() ||
        fs::symlink_status(m_settingFile, error).type() != fs::file_type::not_found) {
        return LoadSettingFile(document, m_settingFile, Owner::Anyone);
    }
    return LoadSettingFile(document, m_earlierFile, Owner::User);
}

bool CRecordingFolder::Load() {
    TiXmlDocument document;
    if (!LoadDocument(document)) {
        return false;
    }
    TiXmlElement* element = FolderElement(document);
    if (!element) {
        return false;
    }
    const char* value = element->Attribute("value");
    const RecordingSettings recording = ReadRecording(*element);
    std::lock_guard lock(m_lock);
    m_folder = value ? FromUtf8(value) : WString();
    m_recording = recording;
    return value != nullptr;
}

CRecordingFolder::WriteResult CRecordingFolder::WriteFolder() {
    return Write(ToUtf8(VideoPath()), Recording());
}

CRecordingFolder::WriteResult CRecordingFolder::SaveFolder(const WString& folder) {
    const WriteResult result = Write(ToUtf8(folder), Recording());
    if (result != WriteResult::Failed) {
        SetVideoPath(folder);
    }
    return result;
}

CRecordingFolder::WriteResult CRecordingFolder::SaveRecording(const RecordingSettings& settings) {
    const WriteResult result = Write(ToUtf8(VideoPath()), settings);
    if (result != WriteResult::Failed) {
        SetRecording(settings);
    }
    return result;
}

CRecordingFolder::WriteResult CRecordingFolder::Write(const std::string& folder,
                                                      const RecordingSettings& recording) {
    std::string text;
    bool updated = false;
    TiXmlDocument document;
    if (LoadDocument(document)) {
        if (TiXmlElement* element = FolderElement(document)) {
            element->SetAttribute("value", folder.c_str());
            WriteRecording(*element, recording);
            text = Printed(document);
            // A damaged file can parse and yet print as something that reads back otherwise
            // (a broken declaration or attribute): then it is rebuilt rather than kept.
            updated = ReadsBack(text, folder, recording);
        }
    }
    if (!updated) {
        text = Printed(FreshDocument(folder, recording));
    }
    std::string error;
    if (!MakeFolderOf(m_settingFile, error) || !ReplaceFileContents(m_settingFile, text, &error)) {
        LogMessage("Could not write %s (%s)\n", m_settingFile.c_str(), error.c_str());
        return WriteResult::Failed;
    }
    return updated ? WriteResult::Updated : WriteResult::Rebuilt;
}

WString CRecordingFolder::VideoPath() const {
    std::lock_guard lock(m_lock);
    return m_folder;
}

void CRecordingFolder::SetVideoPath(const WString& folder) {
    std::lock_guard lock(m_lock);
    m_folder = folder;
}

RecordingSettings CRecordingFolder::Recording() const {
    std::lock_guard lock(m_lock);
    return m_recording;
}

void CRecordingFolder::SetRecording(const RecordingSettings& settings) {
    std::lock_guard lock(m_lock);
    m_recording = settings;
}
