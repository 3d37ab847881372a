/*
 * Loads a dlgfile's children from a separate layout resource. A process-wide stack holds the ids
 * of the resources being loaded, so a resource that includes itself, directly or through others,
 * is refused instead of recursing.
 */
#include "bkwin/elements/BkDialogFile.h"

#include "bkwin/resources/BkResource.h"
#include "bkwin/resources/BkValueParsers.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

namespace {

// The resources whose children are being loaded, outermost first. Elements are loaded on the
// UI thread only.
std::vector<int>& IncludesInProgress() {
    static std::vector<int> includes;
    return includes;
}

class CIncludeGuard {
public:
    explicit CIncludeGuard(int resourceId) { IncludesInProgress().push_back(resourceId); }
    ~CIncludeGuard() { IncludesInProgress().pop_back(); }
    CIncludeGuard(const CIncludeGuard&) = delete;
    CIncludeGuard& operator=(const CIncludeGuard&) = delete;
};

} // namespace

bool CBkDialogFile::LoadXml(const TiXmlElement& element) {
    if (!CBkWindow::LoadXml(element)) {
        return false;
    }
    const char* src = element.Attribute("src");
    if (!src || !*src) {
        return false;
    }
    const int resourceId = ParseInt(src);
    // An id already on the stack means this element lies inside its own resource.
    if (std::ranges::find(IncludesInProgress(), resourceId) != IncludesInProgress().end()) {
        return false;
    }
    std::string bytes;
    if (!LoadSkinResource(resourceId, L"xml", bytes)) {
        // A missing resource drops any earlier children and still counts as loaded.
        SendElementMessage(this, WM_DESTROY, 0, 0);
        return true;
    }
    TiXmlDocument document;
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        return false;
    }
    // Pushed only around the children's load; the destructor pops it even if loading unwinds, so
    // the stack follows the nesting.
    const CIncludeGuard guard(resourceId);
    LoadChildren(document.FirstChildElement());
    return true;
}
