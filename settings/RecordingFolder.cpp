#include "settings/RecordingFolder.h"

#include "app/Log.h"
#include "bkwin/BkXmlDepth.h"
#include "settings/ReplaceFileContents.h"
#include "settings/TextEncoding.h"

#include <tinyxml.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

    // The whole file when it is a regular file of at most `limit` bytes.
    std::optional<std::string> ReadRegular(off_t limit) const {
        struct stat status {};
        if (m_fd < 0 || fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_size > limit) {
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

// Reads and parses the settings file, with the nesting limit of all XML from outside. Only a
// regular file is read: a folder, a device or a FIFO of that name is no settings file.
bool LoadSettingFile(TiXmlDocument& document, const std::string& path) {
    const std::optional<std::string> text = CReadOnlyFile(path).ReadRegular(kMaxSettingFileSize);
    return text && ParseXmlWithinDepth(*text, kMaxXmlDepth, document);
}

std::string Printed(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

TiXmlDocument FreshDocument(const std::string& folder) {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
    auto* root = new TiXmlElement("Setting");
    auto* element = new TiXmlElement("VideoPath");
    element->SetAttribute("value", folder.c_str());
    root->LinkEndChild(element);
    document.LinkEndChild(root);
    return document;
}

// Whether the text, read as the settings file is read, gives the folder.
bool ReadsBackFolder(const std::string& text, const std::string& folder) {
    TiXmlDocument document;
    const bool parsed = ParseXmlWithinDepth(text, kMaxXmlDepth, document);
    const TiXmlElement* root = parsed ? document.FirstChildElement() : nullptr;
    const TiXmlElement* element = root ? root->FirstChildElement() : nullptr;
    const char* value = element ? element->Attribute("value") : nullptr;
    return value && folder == value;
}

} // namespace

CRecordingFolder::CRecordingFolder(std::string settingFile)
    : m_settingFile(std::move(settingFile)) {}

bool CRecordingFolder::Load() {
    TiXmlDocument document;
    if (!LoadSettingFile(document, m_settingFile)) {
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement();
    const TiXmlElement* element = root ? root->FirstChildElement() : nullptr;
    if (!element) {
        return false;
    }
    const char* value = element->Attribute("value");
    SetVideoPath(value ? FromUtf8(value) : WString());
    return value != nullptr;
}

CRecordingFolder::WriteResult CRecordingFolder::WriteFolder() {
    const std::string folder = ToUtf8(VideoPath());
    std::string text;
    bool updated = false;
    TiXmlDocument document;
    if (LoadSettingFile(document, m_settingFile)) {
        TiXmlElement* root = document.FirstChildElement();
        if (TiXmlElement* element = root ? root->FirstChildElement() : nullptr) {
            element->SetAttribute("value", folder.c_str());
            text = Printed(document);
            // A damaged file can parse and yet print as something that reads back otherwise
            // (a broken declaration or attribute): then it is rebuilt rather than kept.
            updated = ReadsBackFolder(text, folder);
        }
    }
    if (!updated) {
        text = Printed(FreshDocument(folder));
    }
    std::string error;
    if (!ReplaceFileContents(m_settingFile, text, &error)) {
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
