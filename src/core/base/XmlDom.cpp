/*
 * Holds XML as a tree of nodes and builds that tree from UTF-8 bytes. Parsing first scans the raw
 * bytes for overfull tags, then runs Qt's stream reader with a stack of open elements, whose top
 * receives each new child. Nodes own their children and point back at the parent with a plain
 * pointer; appending, removing and destroying keep the two in step. Attributes stay sorted by name
 * with no name twice, which the binary searches need. The caller gets a complete tree or a
 * message, not a partial tree.
 */
#include "base/XmlDom.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace varnel {

namespace {

// Whether some tag holds more than bound attributes or namespace declarations. Qt checks them for
// duplicates in quadratic time, so such a tag is refused before Qt sees it. A tag's attributes
// are counted by their "=" outside quoted values; comments, CDATA sections and processing
// instructions are skipped whole.
bool tooManyAttributes(const QByteArray& bytes, int bound)
{
    const qsizetype n = bytes.size();
    // Returns the index just after the end mark, or n when there is none. The scan then stops and
    // leaves the malformed text for the reader to report.
    const auto skipPast = [&](qsizetype from, const char* end) {
        const qsizetype at = bytes.indexOf(end, from);
        return at < 0 ? n : at + qsizetype(qstrlen(end));
    };
    qsizetype i = 0;
    while (i < n) {
        i = bytes.indexOf('<', i);
        if (i < 0)
            return false;
        if (bytes.mid(i, 4) == "<!--") {
            // The search starts behind the opening mark, or the dashes of "<!-->" would already be
            // taken for the end of the comment.
            i = skipPast(i + 4, "-->");
            continue;
        }
        if (bytes.mid(i, 9) == "<![CDATA[") {
            i = skipPast(i + 9, "]]>");
            continue;
        }
        if (bytes.mid(i, 2) == "<?") {
            i = skipPast(i + 2, "?>");
            continue;
        }
        int count = 0;
        for (++i; i < n && bytes[i] != '>'; ++i) {
            const char c = bytes[i];
            if (c == '"' || c == '\'') {
                // Jumps to the closing quote, so a ">" inside a value does not end the tag and a
                // "=" there is not counted: a="x=1>0" b="2" counts 2.
                const qsizetype close = bytes.indexOf(c, i + 1);
                i = close < 0 ? n : close;
            } else if (c == '=' && ++count > bound) {
                return true;
            }
        }
    }
    return false;
}


// The value is ignored, so a search can use a probe with an empty value. The order is by character
// code, upper case before lower case.
bool byName(const XmlNode::Attribute& a, const XmlNode::Attribute& b)
{
    return a.name < b.name;
}

} // namespace

XmlNode::XmlNode(Passkey, Kind kind, QString name, QString value)
    : kind_(kind)
    , name_(std::move(name))
    , value_(std::move(value))
{
}

XmlNode::~XmlNode()
{
    // A child can outlive its parent when someone else, such as a W3CXmlElement, shares it. Its
    // link is cleared, because appendChild later follows parent_ and would reach a destroyed node.
    for (const auto& child : children_) {
        if (child->parent_ == this)
            child->parent_ = nullptr;
    }
}

std::shared_ptr<XmlNode> XmlNode::newElement(QString qualifiedName, std::vector<Attribute> attributes)
{
    auto node = std::make_shared<XmlNode>(Passkey{}, Kind::Element, std::move(qualifiedName), QString());
    // Stable sorting puts equal names side by side in their given order, so comparing with the
    // last stored one is enough: b=1, a=2, b=3 sorts to a=2, b=1, b=3 and ends as a=2, b=3.
    std::stable_sort(attributes.begin(), attributes.end(), byName);
    // A repeated name keeps its last value, as setAttribute would.
    for (auto& attribute : attributes) {
        if (!node->attributes_.empty() && node->attributes_.back().name == attribute.name)
            node->attributes_.back().value = std::move(attribute.value);
        else
            node->attributes_.push_back(std::move(attribute));
    }
    return node;
}

std::shared_ptr<XmlNode> XmlNode::newText(QString text)
{
    return std::make_shared<XmlNode>(Passkey{}, Kind::Text, QString(), std::move(text));
}

std::shared_ptr<XmlNode> XmlNode::newComment(QString text)
{
    return std::make_shared<XmlNode>(Passkey{}, Kind::Comment, QString(), std::move(text));
}

std::shared_ptr<XmlNode> XmlNode::newProcessingInstruction(QString target, QString data)
{
    return std::make_shared<XmlNode>(Passkey{}, Kind::ProcessingInstruction, std::move(target), std::move(data));
}

const QString* XmlNode::attribute(const QString& name) const
{
    // The returned pointer leads into the node's own list; a later setAttribute that inserts a
    // name can invalidate it.
    const auto it = std::lower_bound(attributes_.begin(), attributes_.end(), Attribute{name, QString()}, byName);
    return it != attributes_.end() && it->name == name ? &it->value : nullptr;
}

void XmlNode::setAttribute(const QString& name, const QString& value)
{
    // The search gives either the existing entry or the place where the new name keeps the list
    // sorted.
    const auto it = std::lower_bound(attributes_.begin(), attributes_.end(), Attribute{name, QString()}, byName);
    if (it != attributes_.end() && it->name == name)
        it->value = value;
    else
        attributes_.insert(it, Attribute{name, value});
}

bool XmlNode::appendChild(std::shared_ptr<XmlNode> child)
{
    if (!child || !isElement())
        return false;
    // The walk starts at this node itself, so self-appending is refused along with ancestors, and
    // before anything has changed. A cycle would also keep its nodes alive for good.
    for (const XmlNode* up = this; up; up = up->parent_) {
        if (up == child.get())
            return false;
    }
    // The parameter keeps the child alive while the old parent lets go of it. If this node is
    // already the parent, the child moves to the end.
    if (child->parent_)
        child->parent_->removeChild(child.get());
    // The link is set before the move, which leaves child null.
    child->parent_ = this;
    children_.push_back(std::move(child));
    return true;
}

bool XmlNode::removeChild(const XmlNode* child)
{
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (it == children_.end())
        return false;
    const std::shared_ptr<XmlNode> keep = *it; // the child may have no other owner
    children_.erase(it);
    if (keep->parent_ == this)
        keep->parent_ = nullptr;
    return true;
}

void XmlNode::appendText(const QString& text)
{
    if (text.isEmpty() || !isElement())
        return;
    // The reader may deliver one run of text in pieces, as with a<![CDATA[b]]>, which becomes the
    // single node "ab". W3CXmlElement::toString relies on this when it tests for exactly one text.
    // A comment in between still separates two nodes.
    if (!children_.empty() && children_.back()->isText())
        children_.back()->value_ += text;
    else
        appendChild(newText(text));
}

QString XmlNode::textContent() const
{
    if (isText())
        return value_;
    QString text;
    for (const auto& child : children_) {
        // Comments and processing instructions hold a value too, but add nothing to the text.
        if (child->isText() || child->isElement())
            text += child->textContent();
    }
    return text;
}

std::optional<XmlDom> XmlDom::parse(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& message) -> std::optional<XmlDom> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    if (tooManyAttributes(bytes, maxAttributes))
        return fail(QStringLiteral("more than %1 attributes on one tag").arg(maxAttributes));

    // Decoded here, so the reader sees characters and never consults the
    // declared encoding; fromUtf8 also drops a byte-order mark.
    QXmlStreamReader reader(QString::fromUtf8(bytes));
    // Prefixes stay part of the names and xmlns declarations arrive as ordinary attributes, which
    // lookups by whole qualified name depend on.
    reader.setNamespaceProcessing(false);

    std::shared_ptr<XmlNode> root;
    // Plain pointers are enough here: root owns the tree, and every open element hangs in it.
    std::vector<XmlNode*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("document type declarations are not read (line %1)")
                            .arg(reader.lineNumber()));
        case QXmlStreamReader::StartElement: {
            // Tested before the push, so the tree has at most maxDepth levels. This also bounds
            // the recursion of textContent, printing and destruction.
            if (open.size() >= std::size_t(maxDepth))
                return fail(QStringLiteral("elements nest deeper than %1 levels (line %2)")
                                .arg(maxDepth)
                                .arg(reader.lineNumber()));
            std::vector<XmlNode::Attribute> attributes;
            for (const QXmlStreamAttribute& a : reader.attributes())
                attributes.push_back({a.qualifiedName().toString(), a.value().toString()});
            auto element = XmlNode::newElement(reader.qualifiedName().toString(), std::move(attributes));
            // Taken before the element is moved into root or its parent, since the stack needs it
            // afterwards.
            XmlNode* raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->appendChild(std::move(element));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        // Blanks between elements are kept as text nodes; what stands outside the root is dropped,
        // as are comments and instructions there.
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back()->appendText(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            if (!open.empty())
                open.back()->appendChild(XmlNode::newComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!open.empty())
                open.back()->appendChild(XmlNode::newProcessingInstruction(
                    reader.processingInstructionTarget().toString(), reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            // Only declared entities are reported this way, and nothing declares any.
            return fail(QStringLiteral("unresolved entity reference (line %1)").arg(reader.lineNumber()));
        default:
            break;
        }
    }
    // A read error also ends the loop, possibly with half a tree in root, so it is checked before
    // root is used. The reader's message comes first because it gives the position.
    if (reader.hasError())
        return fail(QStringLiteral("%1 (line %2, column %3)")
                        .arg(reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber()));
    if (!root)
        return fail(QStringLiteral("no document element"));
    XmlDom dom;
    dom.setDocumentElement(std::move(root));
    return dom;
}

} // namespace varnel
