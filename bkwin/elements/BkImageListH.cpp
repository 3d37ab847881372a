/*
 * Implements the horizontal image list. Skins and sub-images for each index live in two maps with
 * keys "skin<i>" and "sub<i>", filled from the skinlist and sublist attributes. LoadXml gives each
 * index an empty entry and then merges the stored lists again. Painting draws each index that has
 * a skin, from left to right.
 */
#include "bkwin/elements/BkImageListH.h"

#include "bkwin/elements/BkImg.h"
#include "bkwin/resources/BkValueParsers.h"
#include "bkwin/skins/BkSkinPool.h"

#include <algorithm>
#include <string>

namespace {

// Calls `apply` (key, value) for each "key=value" item of a comma-separated list. Empty items
// and items whose "=" is missing or first are skipped; blanks are kept.
template <class Apply> void ForEachListItem(std::string_view list, Apply apply) {
    // For example, "a=1,,=2,b" gives only ("a", "1"): the empty item and "b" have no "=", and "=2"
    // has it first.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        // Without a further comma this item is the last one, so the list is emptied and the loop
        // ends.
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos && equals != 0) {
            apply(std::string(item.substr(0, equals)), item.substr(equals + 1));
        }
    }
}

std::string IndexedKey(const char* prefix, int index) {
    // For example, ("skin", 3) gives "skin3".
    return prefix + std::to_string(index);
}

} // namespace

void CBkImageListHWnd::MergeSkinList(std::string_view list) {
    ForEachListItem(list, [this](std::string key, std::string_view name) {
        // A later item with the same key overwrites an earlier one.
        skins[std::move(key)] = BkSkinPool::Instance().Get(name);
    });
}

void CBkImageListHWnd::MergeSubList(std::string_view list) {
    ForEachListItem(list, [this](std::string key, std::string_view number) {
        subImages[std::move(key)] = ParseInt(number);
    });
}

bool CBkImageListHWnd::LoadXml(const TiXmlElement& element) {
    if (!CBkWindow::LoadXml(element)) {
        return false;
    }
    // Clearing drops the entries merged while the attributes were applied. The defaults are set
    // first and the lists merged after them, so list values always override the defaults.
    skins.clear();
    subImages.clear();
    for (int i = 0; i < imageCount; ++i) {
        skins[IndexedKey("skin", i)] = nullptr;
        subImages[IndexedKey("sub", i)] = -1;
    }
    MergeSkinList(skinList);
    MergeSubList(subList);
    return true;
}

HRESULT CBkImageListHWnd::ApplyAttribute(std::string_view name, std::string_view value,
                                         bool loading) {
    if (SUCCEEDED(CBkWindow::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "skin") {
        skin = BkSkinPool::Instance().Get(value);
    } else if (name == "sub") {
        subImage = ParseInt(value);
    } else if (name == "imagecount") {
        // For example, 1000 becomes 256 and -3 becomes 0.
        imageCount = std::clamp(ParseInt(value), 0, kMaxImageCount);
    } else if (name == "skinlist") {
        // An empty value leaves the stored list and the maps as they were.
        if (!value.empty()) {
            skinList = value;
            MergeSkinList(value);
        }
    } else if (name == "sublist") {
        if (!value.empty()) {
            subList = value;
            MergeSubList(value);
        }
    } else {
        return E_FAIL;
    }
    return S_OK;
}

bool CBkImageListHWnd::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result) {
    if (msg == WM_PAINT) {
        result = 0;
        RECT area = rect;
        for (int i = 0; i < imageCount; ++i) {
            // Only keys for indexes 0 to imageCount - 1 are looked up, so other list keys are
            // never drawn.
            const auto found = skins.find(IndexedKey("skin", i));
            if (found == skins.end() || !found->second) {
                continue;
            }
            const auto sub = subImages.find(IndexedKey("sub", i));
            // An index without a "sub" entry is drawn with sub-image -1.
            found->second->Draw(HDC(wParam), area, sub == subImages.end() ? -1 : sub->second);
            // Only the left edge moves on, by the skin's natural width; each skin draws into the
            // rest of the row.
            area.left += found->second->NaturalSize().cx;
        }
        return true;
    }
    const bool handled = CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    if (msg == WM_NCCALCSIZE && lParam) {
        // The measured size follows the single `skin` attribute, not the skins of the list.
        ApplySkinNaturalSize(skin, *reinterpret_cast<SIZE*>(lParam));
    }
    return handled;
}
