#include "settings/RecordingFolder.h"

#include "log/Log.h"
#include "settings/ByteSize.h"
#include "settings/ReplaceFileContents.h"
#include "settings/TextEncoding.h"
#include "settings/UserConfigFolder.h"

#include <tinyxml.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A settings file holds one short path; anything much larger is not one.
constexpr off_t kMaxSettingFileSize = 1 << 20;
// The XML reader may step over the end of a text that ends inside a multi-byte character (by
// up to the character's length): the text read is followed by this many zero bytes.
constexpr std::size_t kReaderPadding = 8;

enum class Owner { Anyone, User };

// Reads and parses the settings file. Only a regular file is read: a folder or a device of
// that name would read as a file of endless length.
bool LoadSettingFile(TiXmlDocument& document, const std::string& path, Owner owner) {
    const std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path.c_str(), "rb"));
    struct stat status {};
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kMaxSettingFileSize ||
        (owner == Owner::User && status.st_uid != geteuid())) {
        return false;
    }
    std::string text(std::size_t(status.st_size), '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    text.append(kReaderPadding, '\0');
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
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
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlElement* element = document.Error() ? nullptr : FolderElement(document);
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
