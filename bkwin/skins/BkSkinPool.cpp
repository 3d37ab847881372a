/*
 * Builds the process-wide skin map from an XML resource. Each child of a skins root is created by
 * its tag, configured through LoadXml and stored under its name attribute. Get then returns a
 * pointer owned by the map, which stays valid until the next Load clears it.
 */
#include "bkwin/skins/BkSkinPool.h"

#include <tinyxml.h>

#include "bkwin/resources/BkResource.h"
#include "bkwin/skins/BkImageSkin.h"
#include "bkwin/skins/BkPngSkin.h"
#include "bkwin/skins/BkSkinButton.h"
#include "bkwin/skins/BkSkinGradation.h"
#include "bkwin/skins/BkSkinImgFrame.h"
#include "bkwin/skins/BkSkinImgHorzExtend.h"

namespace {

// The skin kinds by XML tag, tried in this order.
std::unique_ptr<CBkSkinBase> CreateSkin(std::string_view tag) {
    // Only exact tag matches create a skin; any other tag gives null, and Load skips that element.
    if (tag == CBkImageSkin::kTag) {
        return std::make_unique<CBkImageSkin>();
    }
    if (tag == CBkSkinImgFrame::kTag) {
        return std::make_unique<CBkSkinImgFrame>();
    }
    if (tag == CBkSkinButton::kTag) {
        return std::make_unique<CBkSkinButton>();
    }
    if (tag == CBkSkinImgHorzExtend::kTag) {
        return std::make_unique<CBkSkinImgHorzExtend>();
    }
    if (tag == CBkSkinGradation::kTag) {
        return std::make_unique<CBkSkinGradation>();
    }
    if (tag == CBkPngSkin::kTag) {
        return std::make_unique<CBkPngSkin>();
    }
    return nullptr;
}

} // namespace

BkSkinPool& BkSkinPool::Instance() {
    // The function-local static is constructed on the first call, and C++11 makes that
    // initialisation thread-safe.
    static BkSkinPool instance;
    return instance;
}

CBkSkinBase* BkSkinPool::Get(std::string_view name) const {
    // The map is keyed by std::string, so the view is copied for the lookup.
    auto it = m_skins.find(std::string(name));
    return it != m_skins.end() ? it->second.get() : nullptr;
}

bool BkSkinPool::Load(int resourceId) {
    // The map is cleared first, so a failed load leaves it empty rather than holding the old
    // skins, and pointers from earlier Get calls no longer refer to live skins.
    m_skins.clear();
    TiXmlDocument document;
    if (!LoadXmlResource(resourceId, document)) {
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || root->ValueStr() != "skins") {
        return true;
    }
    for (const TiXmlElement* e = root->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        // An element without a name could never be looked up, so no skin is created for it.
        if (name == nullptr) {
            continue;
        }
        std::unique_ptr<CBkSkinBase> skin = CreateSkin(e->ValueStr());
        if (skin == nullptr) {
            continue;
        }
        skin->LoadXml(*e);
        // A repeated name replaces the earlier skin, so the last declaration wins.
        m_skins[name] = std::move(skin);
    }
    return true;
}

bool LoadSkins(int resourceId) {
    return BkSkinPool::Instance().Load(resourceId);
}
