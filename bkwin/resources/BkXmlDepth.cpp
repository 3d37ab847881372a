#include "bkwin/resources/BkXmlDepth.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The reader takes the text as a C string and may step a few bytes past its end inside a
// multi-byte character or an entity: it is given the text up to its first zero byte followed by
// this many zero bytes.
constexpr std::size_t kReaderPadding = 8;

// Where the reader gives up: it stops reading there, with or without an error.
constexpr std::size_t kStop = std::string_view::npos;

// The reader's classes of bytes: its own tests below 127 with the C library's (in the
// program's locale, as the reader does), and every byte from 127 on a letter.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool StartsName(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 127 ? std::isalpha(byte) != 0 || c == '_' : true;
}
bool ContinuesName(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 127 ? std::isalnum(byte) != 0 || c == '_' || c == '-' || c == '.' || c == ':'
                      : true;
}

// How far the reader steps over a character that starts with `byte`: a UTF-8 lead byte takes
// the bytes its sequence should have, whatever they are.
std::size_t CharacterLength(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xC2 && byte <= 0xDF) {
        return 2;
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return 3;
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return 4;
    }
    return 1;
}

bool IsDigit(char c, bool hexadecimal) {
    return (c >= '0' && c <= '9') ||
           (hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// One pass over the text that takes every step the XML reader (TinyXML, UTF-8) takes and counts
// the elements it opens: positions are the reader's, kStop where it stops reading. It runs in
// a loop instead of recursing, so any depth is counted.
class CReaderWalk {
public:
    explicit CReaderWalk(std::string_view xml) : m_text(xml.substr(0, xml.find('\0'))) {}

    int Deepest() {
        int depth = 0;
        int deepest = 0;
        std::size_t i = SkipWhiteSpace(0);
        while (i != kStop && At(i) != '\0') {
            if (At(i) != '<') {
                // Outside every element the reader takes markup only; text ends the document.
                if (depth == 0) {
                    break;
                }
                i = ContentText(i);
            } else if (depth > 0 && StartsWith(i, "</")) {
                // The end tag of the open element (a mismatched one stops the reader).
                --depth;
                i = After(i + 2, ">");
            } else if (StartsWithNoCase(i, "<?xml")) {
                i = Declaration(i + 5);
            } else if (StartsWith(i, "<!--")) {
                i = After(i + 4, "-->");
            } else if (StartsWith(i, "<![CDATA[")) {
                i = After(i + 9, "]]>");
            } else if (StartsWith(i, "<!") || !StartsName(At(i + 1))) {
                // Anything else the reader does not know ends at the first '>'.
                i = After(i + 1, ">");
            } else {
                deepest = std::max(deepest, ++depth);
                bool empty = false;
                i = StartTag(i + 1, empty);
                if (empty) {
                    --depth;
                }
            }
            if (i != kStop) {
                i = SkipWhiteSpace(i);
            }
        }
        return deepest;
    }

private:
    // The text as the reader sees it: zero from the end on.
    char At(std::size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }

    bool StartsWith(std::size_t i, std::string_view tag) const {
        return i < m_text.size() && m_text.substr(i).starts_with(tag);
    }
    // Letter case aside, for the ASCII letters only.
    bool StartsWithNoCase(std::size_t i, std::string_view tag) const {
        for (std::size_t k = 0; k < tag.size(); ++k) {
            const auto byte = static_cast<unsigned char>(At(i + k));
            if (byte == 0 || (byte < 128 ? std::tolower(byte) : byte) != tag[k]) {
                return false;
            }
        }
        return true;
    }

    // The position after the first `end` at or after `from`; the reader stops at the text's end
    // when there is none.
    std::size_t After(std::size_t from, std::string_view end) const {
        const std::size_t found = m_text.find(end, std::min(from, m_text.size()));
        return found == std::string_view::npos ? kStop : found + end.size();
    }

    // White space and the byte-order marks the reader skips with it; it stops when there is
    // nothing left to skip from.
    std::size_t SkipWhiteSpace(std::size_t i) const {
        if (At(i) == '\0') {
            return kStop;
        }
        while (At(i) != '\0') {
            if (At(i) == '\xEF' &&
                (StartsWith(i + 1, "\xBB\xBF") || StartsWith(i + 1, "\xBF\xBE") ||
                 StartsWith(i + 1, "\xBF\xBF"))) {
                i += 3;
            } else if (IsSpace(At(i))) {
                ++i;
            } else {
                break;
            }
        }
        return i;
    }

    std::size_t ReadName(std::size_t i) const {
        if (!StartsName(At(i))) {
            return kStop;
        }
        while (At(i) != '\0' && ContinuesName(At(i))) {
            ++i;
        }
        return i;
    }

    // The next ';' at or after `from`. The walk only moves forward, so one search serves every
    // entity before the ';' it found.
    std::size_t NextSemicolon(std::size_t from) {
        if (!m_semicolonSearched || (m_semicolon != std::string_view::npos && m_semicolon < from)) {
            m_semicolon = m_text.find(';', std::min(from, m_text.size()));
            m_semicolonSearched = true;
        }
        return m_semicolon;
    }

    // A character reference runs to the next ';' and is read backwards from it down to its
    // marker ('#', or the 'x' of a hexadecimal one) or the first byte that is no digit, where
    // the reader stops. Named entities are taken whole; any other '&' is one byte.
    std::size_t Entity(std::size_t i) {
        if (At(i + 1) == '#' && At(i + 2) != '\0') {
            const bool hexadecimal = At(i + 2) == 'x';
            const std::size_t first = hexadecimal ? i + 3 : i + 2;
            if (At(first) == '\0') {
                return kStop;
            }
            const std::size_t end = NextSemicolon(first);
            if (end == std::string_view::npos) {
                return kStop;
            }
            for (std::size_t k = end - 1; At(k) != (hexadecimal ? 'x' : '#'); --k) {
                if (!IsDigit(At(k), hexadecimal)) {
                    return kStop;
                }
            }
            return end + 1;
        }
        for (std::string_view named : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
            if (StartsWith(i, named)) {
                return i + named.size();
            }
        }
        return i + 1;
    }

    std::size_t NextCharacter(std::size_t i) {
        const std::size_t length = CharacterLength(At(i));
        if (length == 1 && At(i) == '&') {
            return Entity(i);
        }
        return i + length;
    }

    // Text up to and past the closing `quote`; the reader stops when nothing follows it.
    std::size_t QuotedText(std::size_t i, char quote) {
        while (i != kStop && At(i) != '\0' && At(i) != quote) {
            i = NextCharacter(i);
        }
        if (i == kStop || At(i) == '\0' || At(i + 1) == '\0') {
            return kStop;
        }
        return i + 1;
    }

    // An element's text, up to the next '<'.
    std::size_t ContentText(std::size_t i) {
        while (i != kStop && At(i) != '\0' && At(i) != '<') {
            i = NextCharacter(i);
        }
        if (i == kStop || At(i) == '\0' || At(i + 1) == '\0') {
            return kStop;
        }
        return i;
    }

    // name = "value", 'value' or an unquoted value up to white space, '/' or '>'.
    std::size_t Attribute(std::size_t i) {
        i = SkipWhiteSpace(i);
        i = i == kStop ? kStop : ReadName(i);
        i = i == kStop ? kStop : SkipWhiteSpace(i);
        if (i == kStop || At(i) != '=') {
            return kStop;
        }
        i = SkipWhiteSpace(i + 1);
        if (i == kStop || At(i) == '\0') {
            return kStop;
        }
        if (At(i) == '"' || At(i) == '\'') {
            return QuotedText(i + 1, At(i));
        }
        for (; At(i) != '\0' && !IsSpace(At(i)) && At(i) != '/' && At(i) != '>'; ++i) {
            if (At(i) == '"' || At(i) == '\'') {
                return kStop;
            }
        }
        return i;
    }

    // From after "<?xml": version, encoding and standalone are read as attributes (their
    // quoted values may hold '>'), anything else up to white space or '>'.
    std::size_t Declaration(std::size_t i) {
        while (At(i) != '\0') {
            if (At(i) == '>') {
                return i + 1;
            }
            i = SkipWhiteSpace(i);
            if (At(i) == '\0') {
                return kStop;
            }
            if (StartsWithNoCase(i, "version") || StartsWithNoCase(i, "encoding") ||
                StartsWithNoCase(i, "standalone")) {
                i = Attribute(i);
                if (i == kStop) {
                    return kStop;
                }
            } else {
                while (At(i) != '\0' && At(i) != '>' && !IsSpace(At(i))) {
                    ++i;
                }
            }
        }
        return kStop;
    }

    // From after the '<' of a start tag to after its '>' (then `empty` is false) or "/>".
    std::size_t StartTag(std::size_t i, bool& empty) {
        i = SkipWhiteSpace(i);
        i = i == kStop ? kStop : ReadName(i);
        while (i != kStop) {
            i = SkipWhiteSpace(i);
            if (i == kStop || At(i) == '\0') {
                return kStop;
            }
            if (At(i) == '/') {
                empty = true;
                return At(i + 1) == '>' ? i + 2 : kStop;
            }
            if (At(i) == '>') {
                return i + 1;
            }
            i = Attribute(i);
        }
        return kStop;
    }

    std::string_view m_text;
    std::size_t m_semicolon = std::string_view::npos;
    bool m_semicolonSearched = false;
};

// The text as the reader is given it.
std::string ReaderText(std::string_view xml) {
    std::string text(xml.substr(0, xml.find('\0')));
    text.append(kReaderPadding, '\0');
    return text;
}

} // namespace

int XmlNestingDepth(std::string_view xml) {
    return CReaderWalk(xml).Deepest();
}

bool ParseXmlWithinDepth(std::string_view xml, int maxDepth, TiXmlDocument& document) {
    if (XmlNestingDepth(xml) > maxDepth) {
        return false;
    }
    document.Parse(ReaderText(xml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}
