/*
 * Sets the XML reader's process-wide white-space mode; run it before any parse.
 */
#include "bkwin/resources/BkStartup.h"

#include <tinyxml.h>

void BkInitFramework() {
    TiXmlBase::SetCondenseWhiteSpace(false);
}
