// The dialog-file include: children from another layout resource, placed and found through
// the include, and the failures of a missing "src", a missing or malformed resource and a
// resource that includes itself.
#include "BkControlTestSupport.h"
#include "BkTestElements.h"

#include "bkwin/elements/BkDialogFile.h"
#include "bkwin/elements/BkElementRegistry.h"

#include <gtest/gtest.h>

namespace {

// What LoadInclude produced: the element made from the root tag, which may be null, and the result
// of its LoadXml. The result stays false when no element was made.
struct Loaded {
    std::unique_ptr<CBkWindow> element;
    bool result = false;
};

// Creates the element that the root's tag name maps to. When there is one, it loads the element
// from that same root node.
Loaded LoadInclude(const char* xml) {
    TiXmlDocument document;
    document.Parse(xml);
    Loaded loaded;
    loaded.element = CreateElementByTag(document.RootElement()->Value());
    if (loaded.element) {
        loaded.result = loaded.element->LoadXml(*document.RootElement());
    }
    return loaded;
}

// Assumes the element is a container and counts only its direct children.
std::size_t ChildCount(const CBkWindow& element) {
    return static_cast<const CBkContainerWnd&>(element).Children().size();
}

} // namespace

// Resource 9501 gives three top-level children, each parented to the include's handle. Placed in a
// 200×200 root, the include takes its pos (10, 20, 110, 70), and the children's positions resolve
// inside it: 91 starts at its top-left and 92 ends at its bottom-right (110, 70).
TEST(BkDialogFileTest, IncludesEveryTopLevelElementOfTheResource) {
    Loaded include = LoadInclude("<dlgfile id='90' pos='10,20,110,70' src='9501'/>");
    ASSERT_TRUE(include.element);
    EXPECT_STREQ(include.element->TagName(), "dlgfile");
    EXPECT_TRUE(include.result);
    auto& file = static_cast<CBkDialogFile&>(*include.element);
    ASSERT_EQ(ChildCount(file), 3u);
    for (const auto& child : file.Children()) {
        EXPECT_EQ(child->parentHandle, file.handle);
    }
    // Positions resolve against the include's rectangle; ids are found through it.
    PlaceRoot(file, 10, 20, 200, 200);
    EXPECT_EQ(file.rect, (RECT{10, 20, 110, 70}));
    EXPECT_EQ(file.FindById(91)->rect, (RECT{10, 20, 30, 30}));
    EXPECT_EQ(file.FindById(92)->rect, (RECT{90, 60, 110, 70}));
    ASSERT_NE(file.FindById(94), nullptr);
    EXPECT_EQ(file.FindById(93)->text, L"three");
    EXPECT_EQ(file.FindById(93)->rect.left, 15);
}

// src 0 and the unknown resource 65000 load as empty includes and succeed. A missing or empty src
// fails, and so does resource 9502. No case ends up with children.
TEST(BkDialogFileTest, MissingAndBrokenResources) {
    struct Case {
        const char* xml;
        bool result;
        std::size_t children;
    };
    const Case cases[] = {
        {"<dlgfile src='0'/>", true, 0},
        {"<dlgfile src='65000'/>", true, 0},
        // Inline children of the element are never loaded.
        {"<dlgfile src='0'><dlg id='1'/><text id='2'>x</text></dlgfile>", true, 0},
        {"<dlgfile/>", false, 0},
        {"<dlgfile src=''/>", false, 0},
        {"<dlgfile src='9502'/>", false, 0},
    };
    for (const Case& c : cases) {
        Loaded include = LoadInclude(c.xml);
        ASSERT_TRUE(include.element) << c.xml;
        EXPECT_EQ(include.result, c.result) << c.xml;
        EXPECT_EQ(ChildCount(*include.element), c.children) << c.xml;
    }
}

// Resource 9503 includes itself. The outer include gets two children, but the inner include 97
// loads none, so the nesting stops one level down. A later load of 9503 succeeds, so nothing from
// the first load blocks it.
TEST(BkDialogFileTest, AnIncludeThatIncludesItselfStopsAtTheSecondLevel) {
    Loaded include = LoadInclude("<dlgfile src='9503'/>");
    EXPECT_TRUE(include.result);
    auto& file = static_cast<CBkDialogFile&>(*include.element);
    ASSERT_EQ(ChildCount(file), 2u);
    CBkWindow* inner = file.FindById(97);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(ChildCount(*inner), 0u);
    // Once done, the same resource may be included again elsewhere.
    EXPECT_TRUE(LoadInclude("<dlgfile src='9503'/>").result);
}

// One CBkDialogFile is loaded twice. Loading the empty resource 65000 drops the three children
// from 9501, and the first child's handle no longer resolves in the registry.
TEST(BkDialogFileTest, LoadingAgainReplacesTheChildren) {
    TiXmlDocument three, none;
    three.Parse("<dlgfile src='9501'/>");
    none.Parse("<dlgfile src='65000'/>");
    CBkDialogFile file;
    ASSERT_TRUE(file.LoadXml(*three.RootElement()));
    const std::uint32_t first = file.Children().front()->handle;
    ASSERT_TRUE(file.LoadXml(*none.RootElement()));
    EXPECT_EQ(ChildCount(file), 0u);
    EXPECT_EQ(ElementRegistry::Instance().Lookup(first), nullptr);
}
