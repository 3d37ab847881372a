/*
 * Looks up the program's embedded resources by 16-bit id and case-insensitive type name, then
 * turns their bytes into a bitmap, an icon or a parsed XML document. LoadSkinResource does the
 * search and copies the bytes. The bitmap, icon and XML loaders each call it first and hand the
 * copy to the BMP reader, the PNG reader or TinyXML. An icon resource is read as an icon-file
 * directory, and only the bytes of the chosen entry go to the PNG reader.
 */
#include "bkwin/resources/BkResource.h"

#include <tinyxml.h>

#include "bkwin/resources/BkResourceTable.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/image/BmpRead.h"
#include "platform/draw/image/PngRead.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// Type names are ASCII and compare without regard to case.
bool TypeNameEquals(const WString& wanted, std::string_view stored) {
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    // The four-range std::equal fails when the lengths differ, so "icon" never matches "icons";
    // only ASCII letters are lowered.
    return std::equal(wanted.begin(), wanted.end(), stored.begin(), stored.end(),
                      [&](wchar_t w, char s) {
                          // Going through unsigned char keeps bytes above 127 as 128..255 instead
                          // of negative wide characters.
                          return lower(w) == lower(wchar_t(static_cast<unsigned char>(s)));
                      });
}

} // namespace

bool LoadSkinResource(int id, const WString& type, std::string& bytes) {
    // Embedded ids are WORDs, so a value outside 0..0xFFFF can match no entry.
    if (id < 0 || id > 0xFFFF) {
        return false;
    }
    // The first entry with that id and type decides; if it is empty the answer is false even when
    // a later duplicate has bytes.
    for (const BkEmbeddedResource& resource : ProgramResources()) {
        if (resource.id == id && TypeNameEquals(type, resource.type)) {
            if (resource.size == 0) {
                return false;
            }
            bytes.assign(reinterpret_cast<const char*>(resource.data), resource.size);
            return true;
        }
    }
    return false;
}

HBITMAP LoadSkinBitmap(int id) {
    std::string bytes;
    if (!LoadSkinResource(id, L"bitmap", bytes)) {
        return nullptr;
    }
    return LoadBmpBitmap(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

HICON LoadSkinIcon(int id, int width, int height) {
    std::string bytes;
    // Six bytes hold the directory header: reserved word, type word and entry count.
    if (!LoadSkinResource(id, L"icon", bytes) || bytes.size() < 6) {
        return nullptr;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    auto u16 = [&](std::size_t at) { return std::uint32_t(data[at] | data[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The reserved word must be 0 and the type 1 (icon); a cursor file (type 2) is refused.
    if (u16(0) != 0 || u16(2) != 1) {
        return nullptr;
    }
    // Entries give 0 for 256 pixels. Rank: the wanted size first, then larger sizes from the
    // smallest up, then smaller ones from the largest down.
    const int wanted = std::max(width, height);
    auto rank = [wanted](int size) {
        // With a wanted size of 32: 32 ranks 0, 48 ranks 16, 256 ranks 224, 24 ranks 1008 and 16
        // ranks 1016, so 48 beats 256 and 24 beats 16.
        return size == wanted ? 0 : size > wanted ? size - wanted : 1000 + (wanted - size);
    };
    const std::size_t count = u16(4);
    int bestRank = -1;
    std::size_t bestOffset = 0, bestLength = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * i;
        // A directory cut short by the end of the file ends the scan, but entries already read
        // still count.
        if (entry + 16 > bytes.size()) {
            break;
        }
        const int size = data[entry] == 0 ? 256 : data[entry];
        const std::size_t length = u32(entry + 8), offset = u32(entry + 12);
        // The check is written without adding offset and length, so it cannot overflow; an entry
        // pointing outside the file is skipped.
        if (offset > bytes.size() || length > bytes.size() - offset) {
            continue;
        }
        // With a strict less-than, the earliest of equally ranked entries is kept.
        if (bestRank < 0 || rank(size) < bestRank) {
            bestRank = rank(size);
            bestOffset = offset;
            bestLength = length;
        }
    }
    if (bestRank < 0) {
        return nullptr;
    }
    CGdiHandle<HBITMAP> image(LoadPngBitmap(data + bestOffset, bestLength));
    return image ? CreateIconFromBitmap(image) : nullptr;
}

bool LoadXmlResource(int id, TiXmlDocument& document, const WString& type) {
    std::string bytes;
    if (!LoadSkinResource(id, type, bytes)) {
        return false;
    }
    // TinyXML reads the text up to its first zero byte, so a zero byte inside the resource ends
    // the document there.
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}
