/*
 * Finds font files for a family through fontconfig. Config loads one configuration on first use,
 * the system's with the shipped file added, and keeps it for the process. MatchFaces builds a
 * pattern, lets that configuration and the defaults fill it in, and turns fontconfig's sorted,
 * trimmed list into CFaceSource entries. Each entry holds its own reference to its face's
 * character set.
 */
#include "platform/draw/fonts/FontConfig.h"

#include <filesystem>
#include <system_error>

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

constexpr const char* kConfigFileName = "vistrel-fonts.conf";

// The system configuration plus the shipped face mappings, loaded once.
FcConfig* Config() {
    // A function-local static, so the configuration is built once and C++ makes that first build
    // thread-safe; a null from fontconfig is kept, and MatchFaces then returns nothing.
    static const ConfigPtr config = [] {
        ConfigPtr made(FcInitLoadConfigAndFonts());
        if (made) {
            const std::string path = ShippedFontConfigPath();
            if (!path.empty()) {
                // Loaded on top of the system files, so its rules add to theirs; FcFalse means a
                // missing file is not complained about.
                FcConfigParseAndLoad(made.get(), reinterpret_cast<const FcChar8*>(path.c_str()),
                                     FcFalse);
            }
        }
        return made;
    }();
    return config.get();
}

// The charset belongs to a pattern in the sorted set, which MatchFaces destroys on return;
// FcCharSetCopy takes a new reference so the shared pointer can outlive that set, and
// FcCharSetDestroy drops it.
std::shared_ptr<FcCharSet> SharedCharset(FcCharSet* charset) {
    if (!charset) {
        return nullptr;
    }
    return std::shared_ptr<FcCharSet>(FcCharSetCopy(charset), FcCharSetDestroy);
}

} // namespace

bool CFaceSource::HasChar(char32_t c) const {
    return charset && FcCharSetHasChar(charset.get(), FcChar32(c));
}

std::string ShippedFontConfigPath() {
    std::error_code error;
    // Follows /proc/self/exe to the running executable; for /opt/app/bin/prog the file is looked
    // for under /opt/app/share.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            exe.parent_path().parent_path() / "share" / "vistrel" / kConfigFileName;
        if (std::filesystem::exists(installed, error)) {
            return installed.string();
        }
    }
#ifdef VISTREL_FONTCONFIG_SOURCE
    // Otherwise the copy in the source tree named at build time, if it still exists; empty when
    // neither is found.
    if (std::filesystem::exists(VISTREL_FONTCONFIG_SOURCE, error)) {
        return VISTREL_FONTCONFIG_SOURCE;
    }
#endif
    return {};
}

std::vector<CFaceSource> MatchFaces(const std::string& family, bool bold, bool italic) {
    FcConfig* config = Config();
    if (!config) {
        return {};
    }
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(
        pattern.get(), FC_FAMILY,
        reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Configuration rules first, then defaults for anything still unset, as fontconfig needs
    // before matching.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    // Trimmed: a later face is listed only when it adds characters the earlier ones lack.
    FontSetPtr sorted(FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
    std::vector<CFaceSource> faces;
    if (!sorted) {
        return faces;
    }
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        CFaceSource face;
        face.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        // Demibold and heavier count as bold; any slant other than roman, oblique included, counts
        // as italic.
        face.bold = weight >= FC_WEIGHT_DEMIBOLD;
        face.italic = slant != FC_SLANT_ROMAN;
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch) {
            face.charset = SharedCharset(charset);
        }
        faces.push_back(std::move(face));
    }
    return faces;
}
