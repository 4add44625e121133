/*
 * Feeds byte strings to the XML document class and queries the result through its element
 * wrappers, then builds documents through the same classes and compares their printed form byte
 * for byte. Lookups carry two layers: an outcome that fails when the wrapper holds no element, and
 * inside it a value that may be absent. Tests therefore assert the root first, then check ok() or
 * value() depending on which layer they are about. Names are matched through tags, either the
 * predefined SettingsTags or namespace-free ones made on the spot.
 */
#include "base/VnlXmlTag.h"
#include "base/W3CXmlDocument.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>

namespace varnel {
namespace {

using xmltest::RecordCodes;

// Construction alone does not parse, so parse() has to run before root() is asked. Refused input
// gives an empty optional, which is why callers assert the result before dereferencing it.
std::optional<W3CXmlElement> rootOf(const QByteArray& bytes)
{
    W3CXmlDocument document(bytes);
    document.parse();
    return document.root(); // the wrapper keeps its element alive
}

// Allows comparison with u"" literals, so non-ASCII expectations can be spelled as exact code
// units.
std::u16string u16(const QString& s)
{
    return s.toStdU16String();
}

VnlXmlNameSpace_Tag plain(const char* name)
{
    return VnlXmlNameSpace_Tag(QString::fromLatin1(name));
}

TEST(W3CXmlRead, WhiteSpaceOnlyTextIsKept)
{
    // The no-break space is written as a character reference, so this also covers white space that
    // exists only after the reference is expanded.
    const auto root = rootOf("<r><a> </a><b>&#xa0;</b><c>\t\n</c></r>");
    ASSERT_TRUE(root);
    const std::pair<const char*, std::u16string> cases[] = {{"a", u" "}, {"b", u"\u00a0"}, {"c", u"\t\n"}};
    for (const auto& [name, text] : cases) {
        const W3CXmlElement e = root->getElementNamed(plain(name));
        EXPECT_EQ(u16(e.getTextContent().value()), text) << name;
        // The count shows that the blank text is stored as a real node, not just reported as
        // content.
        EXPECT_EQ(e.getTextChildren().value().size(), 1) << name;
    }
}

TEST(W3CXmlRead, ARunOfTextIsOneNodeUntilSomethingElseSplitsIt)
{
    // In a, the plain text, the expanded &amp; and the CDATA section merge into one node,
    // "x&y<z>". In b, the comment separates "1" from "2". The "3" belongs to the nested i, so it
    // shows up in the text content "123" but not among b's own text children.
    const auto root = rootOf("<r><a>x&amp;y<![CDATA[<z>]]></a><b>1<!--c-->2<i>3</i></b></r>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getElementNamed(plain("a")).getTextChildren().value(), QStringList{QStringLiteral("x&y<z>")});
    const W3CXmlElement b = root->getElementNamed(plain("b"));
    EXPECT_EQ(b.getTextChildren().value(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(b.getTextContent().value(), QStringLiteral("123"));
}

TEST(W3CXmlRead, BytesAreUtf8WhateverTheDeclarationSays)
{
    // Read as ISO-8859-1, the bytes C3 A9 would be two characters; as UTF-8 they are one é. FF and
    // FE can never occur in UTF-8, and each becomes its own U+FFFD. The letter after \xfe must not
    // be a hex digit, or the compiler would take it into the escape.
    const auto root = rootOf("\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xc3\xa9\">x\xff\xfey</r>");
    ASSERT_TRUE(root);
    EXPECT_EQ(u16(root->getAttributeValue(plain("a"))->value()), u"\u00e9");
    EXPECT_EQ(u16(root->getTextContent().value()), u"x\ufffd\ufffdy");
}

TEST(W3CXmlRead, RefusedInputLeavesNoRoot)
{
    QByteArray deep;
    for (int i = 0; i < XmlDom::maxDepth + 1; ++i)
        deep += "<d>";
    // Entities are refused even when the document declares them itself, and a DOCTYPE with an
    // external identifier is refused although the element after it is well formed.
    const QByteArray cases[] = {
        "",
        "not xml",
        "<r><a></r>",
        "<r a=\"1\" a=\"2\"/>",
        "<r>\x01</r>",
        "<r/><s/>",
        "<r>&undeclared;</r>",
        "<!DOCTYPE r [<!ENTITY e \"expanded\">]><r>&e;</r>",
        "<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r/>",
        deep,
    };
    for (const QByteArray& bytes : cases) {
        W3CXmlDocument document(bytes);
        document.parse();
        // The message is cut to 60 bytes because the nested input grows with maxDepth.
        EXPECT_FALSE(document.root()) << bytes.left(60).toStdString();
    }
    // The limit is inclusive: exactly maxDepth nested elements, properly closed, still parse.
    QByteArray allowed;
    for (int i = 0; i < XmlDom::maxDepth; ++i)
        allowed += "<d>";
    for (int i = 0; i < XmlDom::maxDepth; ++i)
        allowed += "</d>";
    EXPECT_TRUE(rootOf(allowed));
}

TEST(W3CXmlRead, ATagWithTooManyAttributesIsRefusedBeforeItIsParsed)
{
    // Numbered names (a0, a1, ...) keep the duplicate-attribute rule from causing the refusal.
    // Each attribute contributes two equals signs, so a check that simply counted them would reach
    // twice the real number.
    const auto tag = [](int attributes, const QByteArray& before = QByteArray()) {
        QByteArray bytes = before + "<r";
        for (int i = 0; i < attributes; ++i)
            bytes += " a" + QByteArray::number(i) + "=\"=\"";
        return bytes + "/>";
    };
    EXPECT_TRUE(XmlDom::parse(tag(XmlDom::maxAttributes))); // "=" inside values is not counted
    EXPECT_FALSE(XmlDom::parse(tag(XmlDom::maxAttributes + 1)));
    EXPECT_FALSE(XmlDom::parse(tag(50000)));
    // Comments and instructions are no tags.
    EXPECT_TRUE(XmlDom::parse("<?pi " + QByteArray("a=1 ").repeated(2000) + "?><!--" + QByteArray("b=2 ").repeated(2000) + "--><r/>"));
}

TEST(W3CXmlRead, RootIsTaggedAsTheSystemDocumentWhateverItsName)
{
    // The prefix is never declared, yet the document parses. The wrapper's tag is fixed for a
    // root, while the underlying element keeps the name from the source.
    const auto root = rootOf("<other:root/>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag().fullXmlName(), QStringLiteral("varnel:document"));
    EXPECT_EQ(root->element()->name(), QStringLiteral("other:root"));
}

TEST(W3CXmlRead, LookupsCompareQualifiedNames)
{
    // Matching goes by the prefix as written, not by the URI: varnel is bound to urn:a here and
    // still matches, while v:File does not count as varnel:File.
    const auto root = rootOf("<varnel:document xmlns:varnel=\"urn:a\" xmlns:v=\"urn:b\">"
                             "<varnel:File varnel:name=\"\" x=\"1\"/><foo:bar/><v:File/>"
                             "<g><varnel:File varnel:name=\"deep\"/></g></varnel:document>");
    ASSERT_TRUE(root);
    const auto file = root->getChild(SettingsTags::file());
    // ok() says the lookup could run; the inner value says whether anything was found.
    ASSERT_TRUE(file.ok() && *file);
    // An empty value reads as absent, like a missing attribute.
    EXPECT_FALSE(file.value()->getAttributeValue(SettingsTags::name()).value());
    // The attribute is written as x without a prefix, so asking for varnel:x misses it.
    EXPECT_FALSE(file.value()->getAttributeValue(SettingsTags::x()).value());
    EXPECT_EQ(file.value()->getAttributeValue(plain("x")).value(), QStringLiteral("1"));

    // getChild looks at every depth, getChildren (tag) only at direct children.
    const auto direct = root->getChildren(SettingsTags::file()).value();
    // Leaves out both v:File, whose prefix differs, and the varnel:File nested inside g.
    ASSERT_EQ(direct.size(), 1);
    EXPECT_TRUE(root->getElementNamed(plain("g")).getChildren(SettingsTags::directory()).value().isEmpty());
    const auto deep = root->getElementNamed(plain("g")).getChild(SettingsTags::file());
    EXPECT_EQ(deep.value()->getAttributeValue(SettingsTags::name()).value(), QStringLiteral("deep"));
    // Finding nothing under a real element is an empty value, not a failure.
    EXPECT_FALSE(root->getChild(SettingsTags::console()).value());

    const auto all = root->getChildren().value();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].tag().localName(), QStringLiteral("File"));
    EXPECT_EQ(all[0].tag().nameSpace(), &VnlNamespaces::varnel());
    EXPECT_EQ(all[1].tag().localName(), QStringLiteral("bar"));
    // foo is not a known prefix, so it is dropped from the tag, and the element prints as bar.
    EXPECT_EQ(all[1].tag().nameSpace(), nullptr);
    EXPECT_EQ(all[1].toString().toStdString(), "<bar/>\r");

    // A tag in another namespace with the same local name is "named" alike.
    const W3CXmlElement named(nullptr, VnlXmlNameSpace_Tag(QStringLiteral("name"), &VnlNamespaces::varnel()));
    // isNamed looks only at the local name, case-sensitively, and works on a wrapper without an
    // element.
    EXPECT_TRUE(named.isNamed(plain("name")));
    EXPECT_TRUE(named.isNamed(VnlXmlNameSpace_Tag(QStringLiteral("name"), &VnlNamespaces::svg())));
    EXPECT_FALSE(named.isNamed(plain("Name")));
}

TEST(W3CXmlRead, DoublesNeedTheAttributeAndLogBadNumbers)
{
    // Must exist before the reads below, since codes() is checked after each of them.
    const RecordCodes log;
    const auto root = rootOf("<r varnel:x=\" 12.5 \" varnel:y=\"abc\" plain=\"-8\"/>");
    ASSERT_TRUE(root);
    // Blanks around the number are tolerated and log nothing.
    EXPECT_EQ(root->getDouble(SettingsTags::x()).value(), 12.5);
    EXPECT_TRUE(log.codes().isEmpty());
    // An unreadable number still yields a value, -1.0, and the logged code is what marks it as
    // bad.
    EXPECT_EQ(root->getDoubleValueExcept(SettingsTags::y()).value(), -1.0);
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E033")});
    EXPECT_EQ(root->getDoubleValueExceptNoNS(QStringLiteral("plain")).value(), -8.0);
    // Unlike getAttributeValue, which reports a missing attribute as an absent value, getDouble
    // fails.
    const auto missing = root->getDouble(SettingsTags::width());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure(), XmlFailure::MissingAttribute);
}

TEST(W3CXmlRead, EveryLookupOnTheEmptyWrapperFails)
{
    const auto root = rootOf("<r/>");
    ASSERT_TRUE(root);
    // A missing child gives an empty wrapper that still carries the requested tag, so lookups can
    // be chained and the failure shows only when data is read.
    const W3CXmlElement none = root->getElementNamed(SettingsTags::console());
    ASSERT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.isNamed(SettingsTags::console()));
    const W3CXmlElement deeper = none.getElementNamed(SettingsTags::coordinates());
    EXPECT_TRUE(deeper.isEmpty());

    const XmlFailure failures[] = {
        none.getAttributeValue(SettingsTags::x()).failure(),   none.getChild(SettingsTags::x()).failure(),
        none.getChildren().failure(),                          none.getChildren(SettingsTags::x()).failure(),
        none.getDouble(SettingsTags::x()).failure(),           none.getDoubleValueExceptNoNS(QStringLiteral("x")).failure(),
        none.getTextChildren().failure(),                      none.getTextContent().failure(),
    };
    for (const XmlFailure f : failures)
        EXPECT_EQ(f, XmlFailure::MissingElement);
    EXPECT_FALSE(none.getAttributeValue(SettingsTags::x()).ok());
    EXPECT_FALSE(none.getChild(SettingsTags::x()).ok());
    EXPECT_FALSE(none.getDouble(SettingsTags::x()).ok());
    // Writing through an empty wrapper reports false.
    W3CXmlElement writable = none;
    EXPECT_FALSE(writable.setAttribute(SettingsTags::x(), QStringLiteral("1")));
}

TEST(W3CXmlWrite, BuiltDocumentPrintsSortedAttributesInTheSharedLayout)
{
    auto document = W3CXmlDocument::newWriteDocment();
    ASSERT_TRUE(document && document->root());
    document->addNameSpace();
    // This is a copy of the wrapper, but both refer to the same element, so children appended here
    // appear in the document's output.
    W3CXmlElement root = *document->root();
    W3CXmlElement coordinates = document->newElement(SettingsTags::coordinates());
    // Set in a different order from the expected output, which lists height, width, x, y.
    for (const auto* tag : {&SettingsTags::x(), &SettingsTags::y(), &SettingsTags::width(), &SettingsTags::height()})
        coordinates.setAttribute(*tag, QStringLiteral("1.0"));
    coordinates.setAttribute(SettingsTags::y(), QStringLiteral("2.0")); // replaces
    W3CXmlElement file = document->newElement(SettingsTags::file());
    // Covers attribute escaping: & and the quotes become named entities, while é and the tab
    // become hexadecimal references.
    file.setAttribute(SettingsTags::name(), QStringLiteral("/a&b/caf\u00e9\t\"x\".vnl"));
    W3CXmlElement list = document->newElement(SettingsTags::recentFiles());
    list.appendChild(file);
    root.appendChild(coordinates);
    root.appendChild(list);
    root.appendChild(document->newElement(SettingsTags::recentDirectories()));

    // Lines end in a bare carriage return. Each level adds four spaces in front and two behind, so
    // the File line at depth two has eight and four.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"
        "<varnel:document xmlns:varnel=\"http://varneldoc.org/ns/vnl\">\r"
        "    <varnel:Coordinates varnel:height=\"1.0\" varnel:width=\"1.0\" varnel:x=\"1.0\" varnel:y=\"2.0\"/>  \r"
        "    <varnel:RecentFiles>  \r"
        "        <varnel:File varnel:name=\"/a&amp;b/caf&#xe9;&#x9;&quot;x&quot;.vnl\"/>    \r"
        "    </varnel:RecentFiles>  \r"
        "    <varnel:RecentDirectories/>  \r"
        "</varnel:document>\r";
    EXPECT_EQ(document->toString().toStdString(), expected);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(document->prettyPrint(buffer));
    EXPECT_EQ(buffer.data().toStdString(), expected);
}

TEST(W3CXmlWrite, OneTextChildPrintsAsTextOtherwiseChildrenDecide)
{
    // Exactly one text child prints as text and hides sibling elements, so n loses its i. With two
    // text children, m prints only its elements and drops x and y. Quotes stay unescaped in text,
    // unlike in attributes.
    const auto root = rootOf("<r><t>a&lt;\"b\"</t><m>x<i/>y</m><n>x<i/></n><e/></r>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->toString().toStdString(), "<varnel:document>\r"
                                              "    <t>a&lt;\"b\"</t>  \r"
                                              "    <m>  \r"
                                              "        <i/>    \r"
                                              "    </m>  \r"
                                              "    <n>x</n>  \r"
                                              "    <e/>  \r"
                                              "</varnel:document>\r");
}

} // namespace
} // namespace varnel
