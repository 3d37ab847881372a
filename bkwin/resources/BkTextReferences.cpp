/*
 * Expands "%strN%" references in element text by looking each number up in the process-wide string
 * table. Scanning goes left to right and resumes after each inserted string.
 */
#include "bkwin/resources/BkTextReferences.h"

#include "bkwin/resources/BkString.h"

#include <climits>

namespace {

constexpr std::wstring_view kReferenceStart = L"%str";

// An optional sign and decimal digits, as the platform's wide string-to-integer conversion
// reads them; 0 when there are no digits. Saturates rather than overflowing.
long long ReadDecimal(const WString& text, std::size_t at) {
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) {
        negative = text[at] == L'-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        // Clamping at every digit keeps the value from overflowing and lets it fit the int32
        // lookup, so "%str99999999999%" looks up 2147483647.
        value = std::min<long long>(value * 10 + (text[at] - L'0'), INT_MAX);
    }
    return negative ? -value : value;
}

} // namespace

WString ResolveStringReferences(WString text) {
    std::size_t scan = 0;
    while (true) {
        const std::size_t start = text.find(kReferenceStart, scan);
        if (start == WString::npos) {
            break;
        }
        const std::size_t afterStart = start + kReferenceStart.size();
        const long long number = ReadDecimal(text, afterStart);
        // This covers no digits, 0 and negative numbers alike.
        if (number <= 0) {
            break;
        }
        // The reference closes at the first '%' after "%str", not necessarily right after the
        // digits: "%str5abc%" is replaced whole by string 5.
        const std::size_t close = text.find(L'%', afterStart);
        if (close == WString::npos) {
            break;
        }
        const WString* replacement = BkString::Instance().Get(std::int32_t(number));
        const WString inserted = replacement ? *replacement : WString();
        text.replace(start, close + 1 - start, inserted);
        // Resuming after the insertion means a string that refers to itself cannot make the loop
        // run forever.
        scan = start + inserted.size();
    }
    return text;
}
