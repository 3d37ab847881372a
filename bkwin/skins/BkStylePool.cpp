/*
 * Holds style classes by name in a process-wide map loaded from an XML resource; the empty name is
 * reserved for the default style that unknown lookups fall back to.
 */
#include "bkwin/skins/BkStylePool.h"

#include <tinyxml.h>

#include "bkwin/resources/BkResource.h"

BkStylePool& BkStylePool::Instance() {
    static BkStylePool instance;
    return instance;
}

const BkStyle& BkStylePool::Get(std::string_view name) {
    auto it = m_styles.find(std::string(name));
    if (it != m_styles.end()) {
        return it->second;
    }
    // operator[] creates the empty-name entry if Load has never run, so Get always has a style to
    // return.
    return m_styles[std::string()];
}

bool BkStylePool::Load(int resourceId) {
    m_styles.clear();
    // The default is added before parsing, so even a failed or empty load leaves Get a fallback.
    m_styles[std::string()] = BkStyle();
    TiXmlDocument document;
    if (!LoadXmlResource(resourceId, document)) {
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || root->ValueStr() != "style") {
        return true;
    }
    for (const TiXmlElement* e = root->FirstChildElement("class"); e != nullptr;
         e = e->NextSiblingElement("class")) {
        const char* name = e->Attribute("name");
        if (name != nullptr) {
            // A class named with the empty string changes the default style itself, which every
            // unknown name then returns.
            m_styles[name].LoadXml(*e);
        }
    }
    return true;
}

bool LoadStyles(int resourceId) {
    return BkStylePool::Instance().Load(resourceId);
}
