/*
 * Loads the client's string table, default font, skins and styles, in that order.
 */
#include "app/ClientResources.h"

#include "app/AppCommands.h"
#include "bkwin/resources/BkFontPool.h"
#include "bkwin/resources/BkString.h"
#include "bkwin/skins/BkSkinPool.h"
#include "bkwin/skins/BkStylePool.h"

namespace {

constexpr int kStringTable = 102;
constexpr int kSkinList = 100;
constexpr int kStyleList = 101;
constexpr int kDefaultFontHeight = -12;

} // namespace

void LoadClientResources() {
    // The table is loaded first because the default font's face name is read from it.
    BkString::Instance().Load(kStringTable);
    BkFontPool::Instance().SetDefaultFont(BkString::Instance().Get(kStringFontFace),
                                          kDefaultFontHeight);
    LoadSkins(kSkinList);
    LoadStyles(kStyleList);
}
