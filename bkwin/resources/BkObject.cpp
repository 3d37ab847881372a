/*
 * Default XML loading for every loaded object: attributes are offered one by one, results ignored.
 */
#include "bkwin/resources/BkObject.h"

#include <tinyxml.h>

bool CBkObject::LoadXml(const TiXmlElement& element) {
    for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        ApplyAttribute(a->Name(), a->Value(), true);
    }
    return true;
}

// The root knows no attributes.
HRESULT CBkObject::ApplyAttribute(std::string_view, std::string_view, bool) {
    return E_FAIL;
}
