/*
 * Gives typed lookups over an XmlDom tree and prints such a tree back as text. A document either
 * gets bytes, and has no root until parse() succeeds, or comes from newWriteDocment with a root
 * ready to fill. Wrappers share the nodes of the tree, so a change made through one shows in every
 * other wrapper of the same node. Printing runs from the document through the root down to the
 * children, with out.level carrying the depth.
 */
#include "base/W3CXmlDocument.h"

#include "base/Util.h"
#include "base/XmlText.h"

#include <iostream>

namespace varnel {

namespace {

QString blanks(int count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

} // namespace

W3CXmlElement::W3CXmlElement(std::shared_ptr<XmlNode> element, VnlXmlNameSpace_Tag tag)
    : element_(std::move(element))
    , tag_(std::move(tag))
{
}

W3CXmlElement W3CXmlElement::empty(const VnlXmlNameSpace_Tag& tag)
{
    return W3CXmlElement(nullptr, tag);
}

XmlResult<std::optional<QString>> W3CXmlElement::getAttributeValue(const VnlXmlNameSpace_Tag& tag) const
{
    if (!element_)
        return XmlFailure::MissingElement;
    const QString* value = element_->attribute(tag.fullXmlName());
    // A missing and an empty attribute both count as success with nothing inside, so a caller has
    // to test ok() and then the inner optional.
    if (!value || value->isEmpty())
        return std::optional<QString>();
    return std::optional<QString>(*value);
}

XmlResult<std::optional<W3CXmlElement>> W3CXmlElement::getChild(const VnlXmlNameSpace_Tag& tag) const
{
    if (!element_)
        return XmlFailure::MissingElement;
    if (auto found = AbsVNL::getChild(*element_, tag))
        return std::optional<W3CXmlElement>(W3CXmlElement(std::move(found), tag));
    return std::optional<W3CXmlElement>();
}

W3CXmlElement W3CXmlElement::getElementNamed(const VnlXmlNameSpace_Tag& tag) const
{
    const auto found = getChild(tag);
    // A failed lookup and an unsuccessful search both end in an empty wrapper that keeps the
    // wanted tag, which lets calls be chained. ok() must come first, because unpacking a failed
    // result throws; the first star unpacks the result, the second the optional.
    return found.ok() && *found ? **found : empty(tag);
}

XmlResult<QList<W3CXmlElement>> W3CXmlElement::getChildren() const
{
    if (!element_)
        return XmlFailure::MissingElement;
    QList<W3CXmlElement> children;
    for (const auto& child : AbsVNL::getAttributeChildren(*element_))
        children.append(W3CXmlElement(child, AbsVNL::parseString(child->name())));
    return children;
}

XmlResult<QList<W3CXmlElement>> W3CXmlElement::getChildren(const VnlXmlNameSpace_Tag& tag) const
{
    if (!element_)
        return XmlFailure::MissingElement;
    // Whole names are compared, so the tag varnel:File matches "varnel:File" but not "File".
    const QString wanted = tag.fullXmlName();
    QList<W3CXmlElement> children;
    for (const auto& child : AbsVNL::getAttributeChildren(*element_)) {
        if (child->name() == wanted)
            children.append(W3CXmlElement(child, tag));
    }
    return children;
}

XmlResult<double> W3CXmlElement::doubleOf(const QString& qualifiedName) const
{
    if (!element_)
        return XmlFailure::MissingElement;
    const QString* value = element_->attribute(qualifiedName);
    // Unlike in getAttributeValue, a missing attribute is a failure here, while an empty one is
    // present and goes to the conversion. Since text that is no number comes back as -1.0, ok()
    // tells only that the attribute exists.
    if (!value)
        return XmlFailure::MissingAttribute;
    return Util::StringToDouble(*value);
}

XmlResult<double> W3CXmlElement::getDouble(const VnlXmlNameSpace_Tag& tag) const
{
    return doubleOf(tag.fullXmlName());
}

XmlResult<double> W3CXmlElement::getDoubleValueExceptNoNS(const QString& name) const
{
    // The name is used as given: "width" looks for "width", while getDouble with the width tag
    // looks for "varnel:width".
    return doubleOf(name);
}

XmlResult<QStringList> W3CXmlElement::getTextChildren() const
{
    if (!element_)
        return XmlFailure::MissingElement;
    QStringList texts;
    // Only direct text nodes count: for a<b>c</b>d the list is "a", "d", whereas getTextContent
    // gives "acd".
    for (const auto& child : element_->children()) {
        if (child->isText())
            texts.append(child->value());
    }
    return texts;
}

XmlResult<QString> W3CXmlElement::getTextContent() const
{
    if (!element_)
        return XmlFailure::MissingElement;
    return element_->textContent();
}

bool W3CXmlElement::isNamed(const VnlXmlNameSpace_Tag& tag) const
{
    return tag_.localName() == tag.localName();
}

bool W3CXmlElement::setAttribute(const VnlXmlNameSpace_Tag& tag, const QString& value)
{
    if (!element_)
        return false;
    element_->setAttribute(tag.fullXmlName(), value);
    return true;
}

bool W3CXmlElement::appendChild(const W3CXmlElement& child)
{
    // An empty child passes a null node, which XmlNode::appendChild refuses. A child that already
    // has a parent is moved, not copied.
    return element_ && element_->appendChild(child.element_);
}

void W3CXmlElement::toString(TabbedStream& out) const
{
    // The start tag is written without indentation, since printChildren has already written the
    // blanks for it; the root therefore starts at the beginning of its line.
    const int level = out.level;
    out.write("<");
    tag_.printLine(out);
    printAttributes(out);
    const auto texts = getTextChildren();
    const auto children = getChildren();
    // Exactly one text child selects the one-line form. The blanks around a single indented child
    // element make two text nodes, so such an element goes on to the form with children.
    if (texts.ok() && texts->size() == 1) {
        out.write(QLatin1String(">") + XmlText::escapedText(texts->first()) + QLatin1String("</"));
        tag_.printLine(out);
        out.write(">");
        // An empty wrapper fails both lookups and so prints as an empty element under its tag.
        printLineCR(out);
    } else if (!children.ok() || children->isEmpty()) {
        out.write("/>");
        printLineCR(out);
    } else {
        out.write(">");
        printLineCR(out);
        // The level is raised only after the start tag's line has ended, and is put back before
        // the end tag. At level 1 the children are indented by 8 blanks and the end tag by 4.
        out.level = level + 1;
        printChildren(out);
        out.level = level;
        out.write(blanks(4 * level) + QLatin1String("</"));
        tag_.printLine(out);
        out.write(">");
        printLineCR(out);
    }
}

void W3CXmlElement::printAttributes(TabbedStream& out) const
{
    if (!element_)
        return;
    for (const XmlNode::Attribute& attribute : element_->attributes())
        out.write(QLatin1String(" ") + attribute.name + QLatin1String("=\"")
                  + XmlText::escapedAttribute(attribute.value) + QLatin1String("\""));
}

void W3CXmlElement::printChildren(TabbedStream& out) const
{
    const auto children = getChildren();
    if (!children.ok())
        return;
    for (const W3CXmlElement& child : *children) {
        out.write(blanks(4 * out.level));
        child.toString(out);
    }
}

W3CXmlDocument::W3CXmlDocument(QByteArray input)
    : input_(std::move(input))
{
}

std::unique_ptr<W3CXmlDocument> W3CXmlDocument::newWriteDocment()
{
    auto document = std::make_unique<W3CXmlDocument>(ForWriting{});
    W3CXmlElement root = document->newElement(SettingsTags::document());
    // The document and root_ must hold the same node, so that whatever is added through root()
    // belongs to the tree; the node is read before root is moved away.
    document->document_.setDocumentElement(root.element());
    document->root_ = std::move(root);
    return document;
}

void W3CXmlDocument::parse()
{
    // The old root and tree are dropped first, so a failed parse cannot leave results of an
    // earlier one. A document without input parses an empty array, which also fails.
    root_.reset();
    document_ = XmlDom();
    QString error;
    std::optional<XmlDom> parsed = XmlDom::parse(input_.value_or(QByteArray()), &error);
    if (!parsed) {
        std::cerr << "XML parse error: " << error.toStdString() << std::endl;
        return;
    }
    document_ = std::move(*parsed);
    root_.emplace(document_.documentElement(), SettingsTags::document());
}

void W3CXmlDocument::addNameSpace()
{
    // Does nothing without a root. A repeated call overwrites the same attribute, so the
    // declaration appears once.
    if (root_ && root_->element()) {
        const VnlNamespace& ns = VnlNamespaces::varnel();
        root_->element()->setAttribute(QStringLiteral("xmlns:") + ns.prefix(), ns.uri());
    }
}

W3CXmlElement W3CXmlDocument::newElement(const VnlXmlNameSpace_Tag& tag) const
{
    return W3CXmlElement(document_.createElement(tag.fullXmlName()), tag);
}

void W3CXmlDocument::toString(TabbedStream& out) const
{
    out.write(XmlText::declaration());
    out.write(QString(QChar(13)));
    if (root_)
        root_->toString(out);
}

bool W3CXmlDocument::prettyPrint(QIODevice& stream) const
{
    // The whole text is built in memory before the first byte goes to the stream.
    return XmlText::writePrinted(VnlObj::toString(), stream);
}

} // namespace varnel
