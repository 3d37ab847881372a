// libFuzzer entry for the nesting guard of run-time XML: for any text, the depth the guard
// counts is at least the depth of the tree the XML reader builds from it, and exactly that depth
// when the reader finds no error, with white space condensed or kept.
#include "bkwin/resources/BkXmlDepth.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Deeper texts are not parsed here: the reader would recurse that deep.
constexpr int kParsedDepth = 2000;

// The depth of the element tree, walked without recursion.
int TreeDepth(const TiXmlNode& document) {
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&document, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            if (child->ToElement()) {
                deepest = std::max(deepest, depth + 1);
                pending.emplace_back(child, depth + 1);
            }
        }
    }
    return deepest;
}

void Compare(std::string_view text, int counted, bool condensed) {
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    TiXmlDocument document;
    const bool parsed = ParseXmlWithinDepth(text, kParsedDepth, document);
    const int built = TreeDepth(document);
    if (counted < built || (parsed && counted != built)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int counted = XmlNestingDepth(text);
    if (counted > kParsedDepth) {
        return 0;
    }
    Compare(text, counted, true);
    Compare(text, counted, false);
    return 0;
}
