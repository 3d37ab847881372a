/*
 * Keeps the string table as a map from number to wide text. Load fills it from XML resources, and
 * Get and Text read from it. Several resources can be loaded in turn, and their entries accumulate
 * in the same map. FillStringTemplate substitutes arguments into texts taken from the table.
 */
#include "bkwin/resources/BkString.h"

#include <tinyxml.h>

#include "bkwin/resources/BkResource.h"
#include "bkwin/resources/BkValueParsers.h"
#include "platform/base/Utf8.h"

BkString& BkString::Instance() {
    static BkString instance;
    return instance;
}

bool BkString::Load(int resourceId) {
    TiXmlDocument document;
    if (!LoadXmlResource(resourceId, document)) {
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    // The root is checked before anything is inserted, so a wrong root leaves the table unchanged.
    if (root == nullptr || root->ValueStr() != "string") {
        return false;
    }
    for (const TiXmlElement* s = root->FirstChildElement("s"); s != nullptr;
         s = s->NextSiblingElement("s")) {
        const char* id = s->Attribute("id");
        if (id == nullptr) {
            continue;
        }
        const char* text = s->GetText();
        // ParseInt turns a non-numeric id into 0. An element with no text is stored as empty, and
        // Get still finds it.
        m_texts[ParseInt(id)] = text != nullptr ? Utf8ToWide(text) : WString();
    }
    return true;
}

const WString* BkString::Get(std::int32_t id) const {
    auto it = m_texts.find(id);
    return it != m_texts.end() ? &it->second : nullptr;
}

WString BkString::Text(std::int32_t id) const {
    const WString* text = Get(id);
    return text ? *text : WString();
}

WString FillStringTemplate(const WString& format, std::initializer_list<WString> args) {
    WString out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        // A lone '%' at the very end is copied as it is.
        if (c != L'%' || i + 1 == format.size()) {
            out += c;
        } else if (format[i + 1] == L'%') {
            out += L'%';
            ++i;
        } else if (format[i + 1] == L'd' || format[i + 1] == L's') {
            if (next != args.end()) {
                // Placeholders beyond the arguments vanish, e.g. "%s of %d" with {L"3"} gives "3
                // of ".
                out += *next++;
            }
            ++i;
        } else {
            // For any other "%x", the '%' is copied and x is handled on the next pass.
            out += c;
        }
    }
    return out;
}
