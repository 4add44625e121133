/*
 * Checks the building blocks beneath the element wrappers: splitting and joining qualified names,
 * looking up namespaces by prefix, and walking a parsed tree for elements. Text becomes a tag
 * through AbsVNL::parseString, and that tag's full name is what the tree search matches. Unknown
 * prefixes are discarded on the way in, so a name does not necessarily survive a round trip.
 * Absent input is passed as nullopt or a null pointer and gets a defined answer.
 */
#include "base/AbsVNL.h"
#include "base/VnlXmlTag.h"
#include "base/XmlDom.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace varnel {
namespace {

TEST(XmlTag, FullNameJoinsPrefixOnlyWhenThereIsOne)
{
    // Has a URI but no prefix, to show that the prefix alone decides whether a colon is written.
    const VnlNamespace noPrefix(QString(), QStringLiteral("urn:x"));
    EXPECT_EQ(VnlXmlNameSpace_Tag::fullXmlName(QStringLiteral("Coordinates"), &VnlNamespaces::varnel()),
              QStringLiteral("varnel:Coordinates"));
    EXPECT_EQ(VnlXmlNameSpace_Tag::fullXmlName(QStringLiteral("x"), nullptr), QStringLiteral("x"));
    // Without a local name the result is empty; the prefix is not printed on its own.
    EXPECT_EQ(VnlXmlNameSpace_Tag::fullXmlName(std::nullopt, &VnlNamespaces::varnel()), QString());
    EXPECT_EQ(VnlXmlNameSpace_Tag::fullXmlName(QStringLiteral("b"), &noPrefix), QStringLiteral("b"));
    EXPECT_EQ(SettingsTags::autoOpen().fullXmlName(), QStringLiteral("varnel:AutoOpen"));
}

// One input name with the parts expected from it. full differs from text wherever the prefix is
// dropped, as in foo:bar, which comes back as bar.
struct ParseCase {
    const char* text;
    const char* local;
    const char* prefix; // nullptr: no namespace
    const char* full;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside ParseCase.
// Without it, failures would show the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ParseString : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseString, SplitsAtTheFirstColonAndKeepsOnlyKnownPrefixes)
{
    const auto& c = GetParam();
    const VnlXmlNameSpace_Tag tag = AbsVNL::parseString(QString::fromUtf8(c.text));
    EXPECT_EQ(tag.localName(), QString::fromUtf8(c.local));
    if (c.prefix) {
        // Asserted rather than expected, because the next line dereferences the pointer.
        ASSERT_NE(tag.nameSpace(), nullptr);
        EXPECT_EQ(tag.nameSpace()->prefix(), QString::fromUtf8(c.prefix));
    } else {
        EXPECT_EQ(tag.nameSpace(), nullptr);
    }
    EXPECT_EQ(tag.fullXmlName(), QString::fromUtf8(c.full));
}

// A colon at the very start does not split, so :File stays whole. In a:b:c the first colon splits,
// the unknown a is dropped, and b:c remains as the local name.
INSTANTIATE_TEST_SUITE_P(Names, ParseString, ::testing::Values(
    ParseCase{"varnel:File", "File", "varnel", "varnel:File"},
    ParseCase{"File", "File", nullptr, "File"},
    ParseCase{":File", ":File", nullptr, ":File"},
    ParseCase{"foo:bar", "bar", nullptr, "bar"},
    ParseCase{"a:b:c", "b:c", nullptr, "b:c"},
    ParseCase{"xhtml:p", "p", nullptr, "p"},
    ParseCase{"svg:rect", "rect", "svg", "svg:rect"}));

TEST(XmlTag, PrefixLookupIsExactAndLeavesOutXhtml)
{
    EXPECT_EQ(AbsVNL::nameSpaceForPrefix(QStringLiteral("svg")), &VnlNamespaces::svg());
    for (const char* known : {"varnel", "svg", "xlink", "container", "xml", "opf", "epub", "dc"})
        EXPECT_NE(AbsVNL::nameSpaceForPrefix(QString::fromLatin1(known)), nullptr) << known;
    // xhtml is treated like an unknown prefix, which is why parseString turns xhtml:p into plain
    // p.
    EXPECT_EQ(AbsVNL::nameSpaceForPrefix(QStringLiteral("xhtml")), nullptr);
    EXPECT_EQ(AbsVNL::nameSpaceForPrefix(QStringLiteral("Varnel")), nullptr);
    EXPECT_EQ(AbsVNL::nameSpaceForPrefix(QString()), nullptr);
    EXPECT_EQ(AbsVNL::nameSpaceForPrefix(std::nullopt), nullptr);
}

TEST(XmlTag, SamePrefixIgnoresTheUri)
{
    const VnlNamespace a(QStringLiteral("p"), QStringLiteral("urn:one"));
    const VnlNamespace b(QStringLiteral("p"), QStringLiteral("urn:two"));
    const VnlNamespace none1(QString(), QStringLiteral("urn:one"));
    // An empty prefix counts as the same as the null one above.
    const VnlNamespace none2(QStringLiteral(""), QStringLiteral("urn:two"));
    EXPECT_TRUE(a.samePrefixAs(&b));
    EXPECT_TRUE(none1.samePrefixAs(&none2));
    EXPECT_FALSE(a.samePrefixAs(&VnlNamespaces::svg()));
    EXPECT_FALSE(a.samePrefixAs(nullptr));
}

TEST(XmlTag, PreferredViewNamesAreExact)
{
    // Recognised names map to 1 through 5. Wrong case, an empty string and nullopt all give -1.
    const std::pair<const char*, int> cases[] = {{"onePage", 1}, {"twoPage", 2}, {"fourPage", 3}, {"eightPage", 4},
                                                 {"book", 5},    {"TwoPage", -1}, {"", -1}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(AbsVNL::preferredViewFromVNL(QString::fromLatin1(name)), code) << name;
    EXPECT_EQ(AbsVNL::preferredViewFromVNL(std::nullopt), -1);
}

TEST(XmlTag, ElementChildrenSkipTextAndComments)
{
    const auto dom = XmlDom::parse("<r>text<a/><!--note--><b/></r>");
    ASSERT_TRUE(dom);
    // Despite its name, this returns child elements, in document order.
    const auto children = AbsVNL::getAttributeChildren(*dom->documentElement());
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0]->name(), QStringLiteral("a"));
    EXPECT_EQ(children[1]->name(), QStringLiteral("b"));
}

TEST(XmlTag, GetChildSearchesEveryDepthInDocumentOrder)
{
    // The search goes depth first: the nested n="1" is met before its parent's sibling n="2",
    // which a level-by-level search would have returned.
    const auto dom = XmlDom::parse("<r><a><varnel:x n=\"1\"/></a><varnel:x n=\"2\"/></r>");
    ASSERT_TRUE(dom);
    const auto found = AbsVNL::getChild(*dom->documentElement(), SettingsTags::x());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found->attribute(QStringLiteral("n")), QStringLiteral("1"));
    EXPECT_EQ(AbsVNL::getChild(*dom->documentElement(), SettingsTags::y()), nullptr);
    // The element itself is not one of its descendants.
    EXPECT_EQ(AbsVNL::getChild(*found, SettingsTags::x()), nullptr);
}

TEST(XmlTag, NewElementStandsInForAMissingSection)
{
    // An empty document is enough to create an element from.
    const XmlDom dom;
    const auto element = SettingsTags::console().newElement(dom);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->name(), QStringLiteral("Console"));
    // The new element is not attached to any tree.
    EXPECT_EQ(element->parent(), nullptr);
    EXPECT_EQ(AbsVNL::getChild(*element, SettingsTags::coordinates()), nullptr);
}

} // namespace
} // namespace varnel
