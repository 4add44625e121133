/*
 * Builds small element trees and checks the exact characters printed for them, the rules for
 * moving children between parents, and the bytes that reach a device. The helper printed() makes
 * an element the root of a new document and checks on the way that its two printing paths agree.
 * The last test goes the whole way: it writes a file, parses it with W3CXmlDocument, and has
 * xmllint judge it where that is installed.
 */
#include "base/VnlXmlDocument.h"
#include "base/VnlXmlTag.h"
#include "base/W3CXmlDocument.h"
#include "base/XmlText.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <ostream>

namespace varnel {
namespace {

using xmltest::FailingDevice;
using xmltest::RecordCodes;

const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r");

// Without a namespace the name prints with no prefix. The name is read as Latin-1, one character
// for each byte.
std::shared_ptr<VnlXmlElement> element(const char* local, const VnlNamespace* ns = nullptr)
{
    return VnlXmlElement::newElement(VnlXmlNameSpace_Tag(QString::fromLatin1(local), ns));
}

// Compared as std::string, so that a failure shows the text. The bytes a save stores are printed
// by their own path: every case checks that they are the text's UTF-8.
std::string printed(const std::shared_ptr<VnlXmlElement>& root)
{
    VnlXmlDocument document;
    document.setRoot(root);
    const QString text = document.toString();
    EXPECT_EQ(document.printed().toStdString(), text.toUtf8().toStdString());
    return text.toStdString();
}

std::string text(const QString& s)
{
    return s.toStdString();
}

TEST(VnlXmlOutput, EmptyRootIsDeclarationAndEmptyElement)
{
    EXPECT_EQ(printed(element("root")), text(decl + QStringLiteral("<root/>\r")));
    // The length leaves out the carriage return that follows the declaration in the output.
    EXPECT_EQ(XmlText::declaration().size(), 38);
}

TEST(VnlXmlOutput, IndentsFourBlanksPerLevelAndTwoBeforeEachLineEnd)
{
    auto root = element("r");
    auto child = element("c");
    child->appendChild(element("g"));
    root->appendChild(child);
    root->appendChild(element("d"));
    // The blanks before a line end grow with the level: g is at level 2, so it has 8 in front and
    // 4 behind, while the root has none on either side.
    EXPECT_EQ(printed(root), text(decl + QStringLiteral("<r>\r"
                                                   "    <c>  \r"
                                                   "        <g/>    \r"
                                                   "    </c>  \r"
                                                   "    <d/>  \r"
                                                   "</r>\r")));
}

TEST(VnlXmlOutput, TextWinsOverChildrenAndEmptyTextIsNotAnEmptyElement)
{
    auto root = element("r");
    auto empty = element("e");
    // Text that is set but empty still counts as text, so the element prints as <e></e>. Without
    // any text it would print as <e/>.
    empty->setText(QString(QLatin1String("")));
    auto both = element("t");
    both->setText(QStringLiteral("x"));
    both->appendChild(element("hidden"));
    root->appendChild(empty);
    root->appendChild(both);
    // The child of t is in the tree but does not show, because the text is printed in its place.
    EXPECT_EQ(printed(root), text(decl + QStringLiteral("<r>\r    <e></e>  \r    <t>x</t>  \r</r>\r")));
    EXPECT_EQ(both->getTextChildren(), QStringList{QStringLiteral("x")});
    EXPECT_TRUE(element("n")->getTextChildren().isEmpty());
}

// The input is kept as UTF-16 units so that a row can hold an unpaired surrogate. The two outputs
// are separate because attribute values escape more than text does.
struct EscapeCase {
    const char16_t* input;
    const char* text;      // as element text
    const char* attribute; // as attribute value
};

// Prints the escaped form, because the raw input may hold characters that cannot be shown in a
// test log.
void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << '"' << c.attribute << '"';
}

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, TextAndAttributeValuesComeOutAsAscii)
{
    const auto& c = GetParam();
    // Not fromUtf16, which would take a leading U+FFFE for a byte-order mark.
    const QString input(reinterpret_cast<const QChar*>(c.input), std::char_traits<char16_t>::length(c.input));
    // The same input goes through both places, so each row states where the two differ: double
    // quotes, tab, line feed and carriage return are escaped only in attributes.
    auto t = element("t");
    t->setText(input);
    auto a = element("a");
    a->setAttribute(QStringLiteral("v"), input, nullptr);
    EXPECT_EQ(printed(t), text(decl + QStringLiteral("<t>") + QString::fromLatin1(c.text) + QStringLiteral("</t>\r")));
    EXPECT_EQ(printed(a), text(decl + QStringLiteral("<a v=\"") + QString::fromLatin1(c.attribute)
                              + QStringLiteral("\"/>\r")));
}

INSTANTIATE_TEST_SUITE_P(Characters, Escaping, ::testing::Values(
    EscapeCase{u"a<b & c>d", "a&lt;b &amp; c&gt;d", "a&lt;b &amp; c&gt;d"},
    EscapeCase{u"say \"hi\" 'x'", "say \"hi\" 'x'", "say &quot;hi&quot; 'x'"},
    EscapeCase{u"caf\u00e9 \u20ac", "caf&#xe9; &#x20ac;", "caf&#xe9; &#x20ac;"},
    EscapeCase{u"\U0001F600", "&#x1f600;", "&#x1f600;"},
    EscapeCase{u"\u007f\u0080\u00a0", "\x7f&#x80;&#xa0;", "\x7f&#x80;&#xa0;"},
    // Whitespace stays in text; in attributes a reader would turn it into blanks.
    EscapeCase{u"a\tb\nc\rd", "a\tb\nc\rd", "a&#x9;b&#xa;c&#xd;d"},
    // Characters XML forbids become blanks, unpaired surrogates U+FFFD.
    EscapeCase{u"\u0001x\u001f\u000b\u000c", " x   ", " x   "},
    EscapeCase{u"\ufffe\uffff\ufffd", "  &#xfffd;", "  &#xfffd;"},
    EscapeCase{u"a\xd800" "b\xdc00" "c\xd83d", "a&#xfffd;b&#xfffd;c&#xfffd;", "a&#xfffd;b&#xfffd;c&#xfffd;"}));

TEST(VnlXmlOutput, ANulCharacterBecomesABlank)
{
    auto t = element("t");
    // This case is not in the table because the length of an input there is counted up to its
    // first zero unit, which would make it an empty string.
    t->setText(QString(QChar(0)) + QStringLiteral("x"));
    EXPECT_EQ(printed(t), text(decl + QStringLiteral("<t> x</t>\r")));
}

TEST(VnlXmlOutput, DefaultNamespaceNamesAreBareAndDeclaredWithoutPrefix)
{
    const VnlNamespace& xhtml = VnlNamespaces::xhtml();
    const VnlNamespace& epub = VnlNamespaces::epub();
    auto html = element("html", &xhtml);
    html->addNameSpaceDeclaration(xhtml);
    html->addNameSpaceDeclaration(epub);
    html->addNameSpaceDeclaration(VnlNamespaces::svg()); // declared, never used: still printed
    html->addNameSpaceDeclaration(xhtml);                // a second declaration is dropped
    // The default is chosen after the declarations and still decides how they print: xhtml becomes
    // a plain xmlns, while epub and svg keep their prefixes. Declarations come out in the order
    // they were added.
    html->setDefaultNameSpace(&xhtml);
    auto body = element("body", &xhtml);
    body->setAttribute(QStringLiteral("type"), QStringLiteral("bodymatter"), &epub);
    // The attribute is in the default namespace, so it prints as class with no prefix, unlike
    // epub:type beside it.
    body->setAttribute(QStringLiteral("class"), QStringLiteral("c"), &xhtml);
    auto svg = element("svg", &VnlNamespaces::svg());
    body->appendChild(svg);
    html->appendChild(body);

    // The default was set on html, two levels up, so the answer comes from the ancestors. The
    // question is which default is in force at this element, not which namespace the element
    // itself has: svg answers true for xhtml and false for its own.
    EXPECT_TRUE(svg->isInDefaultNameSpace(&xhtml));
    EXPECT_FALSE(svg->isInDefaultNameSpace(&VnlNamespaces::svg()));
    EXPECT_FALSE(svg->isInDefaultNameSpace(nullptr));
    EXPECT_EQ(printed(html), text(decl + QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\""
                                    " xmlns:svg=\"http://www.w3.org/2000/svg\">\r"
                                    "    <body epub:type=\"bodymatter\" class=\"c\">  \r"
                                    "        <svg:svg/>    \r"
                                    "    </body>  \r"
                                    "</html>\r")));
}

TEST(VnlXmlOutput, AttributesFollowDeclarationsInCallOrderAndASecondSetReplaces)
{
    const VnlNamespace& varnel = VnlNamespaces::varnel();
    auto root = element("document", &varnel);
    root->setAttribute(QStringLiteral("z"), QStringLiteral("1"), nullptr);
    // Added after an attribute, yet printed before it, because declarations come first whatever
    // the order of the calls.
    root->addNameSpaceDeclaration(varnel);
    root->setAttribute(SettingsTags::x(), QStringLiteral("2"));
    // The second set changes the value in place, so z stays first and prints as 3.
    root->setAttribute(QStringLiteral("z"), QStringLiteral("3"), nullptr);
    root->setAttribute(QStringLiteral("x"), QStringLiteral("4"), nullptr); // no prefix: another name
    EXPECT_EQ(printed(root), text(decl + QStringLiteral("<varnel:document xmlns:varnel=\"http://varneldoc.org/ns/vnl\""
                                                   " z=\"3\" varnel:x=\"2\" x=\"4\"/>\r")));
    // The three are z, varnel:x and x, in that order. Namespace declarations are not counted among
    // the attributes.
    ASSERT_EQ(root->attributes().size(), 3u);
    EXPECT_EQ(root->attributes()[0].owner(), root.get());
    // Spelled with its prefix in the name, it is still the same attribute.
    root->setAttribute(QStringLiteral("varnel:x"), QStringLiteral("5"), nullptr);
    ASSERT_EQ(root->attributes().size(), 3u);
    // Attributes are matched by their full printed name, so varnel:x given as one string finds the
    // entry that was set through the tag.
    EXPECT_EQ(root->attributes()[1].value(), QStringLiteral("5"));
}

TEST(VnlXmlTree, RemovedChildCanBeAppendedAgainAndCyclesAreRefused)
{
    auto root = element("r");
    auto page = element("page");
    auto inner = element("inner");
    page->appendChild(inner);
    root->appendChild(page);
    EXPECT_EQ(page->parent(), root.get());

    // inner is below root already, so accepting root as its child would close a ring of owning
    // pointers that could not be freed or printed to an end.
    EXPECT_FALSE(inner->appendChild(root));
    EXPECT_FALSE(page->appendChild(page));
    EXPECT_FALSE(root->appendChild(nullptr));
    EXPECT_TRUE(root->removeChild(page.get()));
    // The first removal took page out, so the second finds no such child and returns false.
    EXPECT_FALSE(root->removeChild(page.get()));
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_EQ(printed(root), text(decl + QStringLiteral("<r/>\r")));

    // Appending to another parent takes the child from the first.
    auto other = element("o");
    root->appendChild(page);
    other->appendChild(page);
    // A child has one parent at a time. Without this, page would print under both, while parent()
    // could name only one.
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(page->parent(), other.get());
}

TEST(VnlXmlTree, ChildOutlivingItsParentHasNoParent)
{
    // Held here as well as by the parent, so the child lives on when the block ends.
    auto child = element("c");
    {
        auto parent = element("p");
        parent->appendChild(child);
    }
    // The link back to the parent does not own it, so it must be gone once the parent is, or it
    // would point to freed memory.
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(VnlXmlOutput, PrettyPrintWritesThePrintedBytes)
{
    auto root = element("r");
    root->setText(QStringLiteral("\u00e9"));
    VnlXmlDocument document;
    document.setRoot(root);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(document.prettyPrint(buffer));
    EXPECT_EQ(buffer.data(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<r>&#xe9;</r>\r"));
}

TEST(VnlXmlOutput, FailedWriteIsLoggedAndReported)
{
    const RecordCodes log;
    VnlXmlDocument document;
    document.setRoot(element("root"));
    // The device takes 10 bytes and then fails, which is inside the declaration: the error has to
    // be noticed in the middle of the output.
    FailingDevice device(10);
    EXPECT_FALSE(document.prettyPrint(device));
    EXPECT_EQ(device.taken, QByteArray("<?xml vers"));
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E029")});
}

// Everything the printers may meet must give a file that other readers accept
// and that reads back with the same values.
TEST(VnlXmlOutput, WrittenFilesParseElsewhereAndReadBack)
{
    const QString awkward = QStringLiteral("tab\there\nline\rcr \"q\" & <x> \u00e9 \U0001F600 ")
        + QChar(0x1) + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral(" end");
    // U+0001 and U+FFFF each become a blank. With the blank already there, that makes three before
    // U+FFFD, which replaces the unpaired surrogate.
    const QString expected = QStringLiteral("tab\there\nline\rcr \"q\" & <x> \u00e9 \U0001F600   \uFFFD end");

    const VnlNamespace& varnel = VnlNamespaces::varnel();
    const VnlNamespace& xhtml = VnlNamespaces::xhtml();
    auto root = element("document", &varnel);
    for (const VnlNamespace* ns : {&varnel, &VnlNamespaces::svg(), &VnlNamespaces::xlink(), &VnlNamespaces::xml()})
        root->addNameSpaceDeclaration(*ns);
    root->setAttribute(QStringLiteral("id"), QStringLiteral("d1"), &VnlNamespaces::xml());
    auto cell = element("cell", &varnel);
    cell->setAttribute(QStringLiteral("name"), awkward, &varnel);
    cell->setText(awkward);
    root->appendChild(cell);
    auto image = element("image", &VnlNamespaces::svg());
    // The prefix of the attribute is not that of its element: this prints as xlink:href on
    // svg:image.
    image->setAttribute(QStringLiteral("href"), QStringLiteral("images/a b.png"), &VnlNamespaces::xlink());
    root->appendChild(image);
    auto page = element("html", &xhtml);
    page->addNameSpaceDeclaration(xhtml);
    // The default holds only from this element down, so the elements above it keep their varnel
    // prefix in the same file.
    page->setDefaultNameSpace(&xhtml);
    page->appendChild(element("body", &xhtml));
    root->appendChild(page);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("content.xml"));
    {
        // The file is closed when the block ends, so all bytes are on disk before it is read
        // again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        VnlXmlDocument document;
        document.setRoot(root);
        ASSERT_TRUE(document.prettyPrint(file));
    }

    W3CXmlDocument reread(xmltest::readFile(path));
    reread.parse();
    ASSERT_TRUE(reread.root());
    const auto readCell = reread.root()->getChild(VnlXmlNameSpace_Tag(QStringLiteral("cell"), &varnel));
    // A lookup can succeed and still find no such child, so both the result and the pointer in it
    // are checked before use.
    ASSERT_TRUE(readCell.ok() && *readCell);
    // Tab, line feed and carriage return survive here because they were written as references; as
    // plain characters in an attribute, a reader would turn them into blanks. If the attribute
    // were missing, the fallback would show as a mismatch.
    EXPECT_EQ((*readCell)->getAttributeValue(VnlXmlNameSpace_Tag(QStringLiteral("name"), &varnel))->value_or(QString()).toStdU16String(),
              expected.toStdU16String());
    // Text keeps tab and LF; a reader turns the lone CR into LF.
    EXPECT_EQ((*readCell)->getTextContent().value().toStdU16String(),
              QString(expected).replace(QChar(13), QChar(10)).toStdU16String());

    // The values have been compared by now, so a missing tool skips only this last check.
    const auto complaints = xmltest::xmllintComplaints(path);
    if (!complaints)
        GTEST_SKIP() << "xmllint is not installed: the check by another reader was skipped";
    EXPECT_EQ(*complaints, QString());
}

} // namespace
} // namespace varnel
