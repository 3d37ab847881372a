/*
 * Draws one icon over the element rectangle at each paint, as PaintedIcon picks it: a handle set
 * through "iconhandle" comes first, otherwise the icon of "srcfile" from the shared file icon
 * cache.
 */
#include "bkwin/elements/BkDrawFileIcon.h"

#include "bkwin/resources/BkFileIconCache.h"
#include "bkwin/resources/BkValueParsers.h"

#include <charconv>
#include <cstdint>

HRESULT CBkDrawFileIcon::ApplyAttribute(std::string_view name, std::string_view value,
                                        bool loading) {
    // Base attributes first; only names the base rejects reach the three handled here.
    if (SUCCEEDED(CBkWindow::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "srcfile") {
        if (!value.empty()) {
            srcFile = value;
        }
    } else if (name == "iconhandle") {
        if (!value.empty()) {
            // An address is wider than ParseInt reads: the decimal digits as a whole number.
            std::uintptr_t address = 0;
            // Reads decimal digits only: "12345" gives handle value 12345. On a parse failure the
            // address stays 0, so the handle is null and the file icon is used.
            std::from_chars(value.data(), value.data() + value.size(), address);
            iconHandle = reinterpret_cast<HICON>(address);
        }
    } else if (name == "issmall") {
        if (!value.empty()) {
            smallIcon = ParseInt(value);
        }
    } else {
        return E_FAIL;
    }
    return S_OK;
}

HICON CBkDrawFileIcon::PaintedIcon() const {
    if (iconHandle) {
        return iconHandle;
    }
    // The cache is asked at every paint rather than the icon being kept here; the small flag is
    // any non-zero value.
    return srcFile.empty() ? nullptr : FileIconCache::Instance().Get(srcFile, smallIcon != 0);
}

bool CBkDrawFileIcon::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                    LRESULT& result) {
    if (msg == WM_PAINT) {
        result = 0;
        if (HICON icon = PaintedIcon()) {
            // The size comes from the rectangle, so the icon is scaled to fit it. A paint with no
            // icon is still reported as handled.
            DrawIconEx(HDC(wParam), rect.left, rect.top, icon, rect.Width(), rect.Height(), 0,
                       nullptr, DI_NORMAL);
        }
        return true;
    }
    return CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
}
