#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnel {

// One node of the small element tree behind the reading wrappers: an element,
// a run of text, a comment or a processing instruction. A node owns its
// children; the parent link is a plain pointer that the parent sets when it
// takes a child and clears when it lets go of it or dies.
class XmlNode final : public std::enable_shared_from_this<XmlNode> {
    struct Passkey {};

public:
    enum class Kind { Element, Text, Comment, ProcessingInstruction };

    struct Attribute {
        QString name; // qualified, as written
        QString value;
    };

    static std::shared_ptr<XmlNode> newElement(QString qualifiedName, std::vector<Attribute> attributes = {});
    static std::shared_ptr<XmlNode> newText(QString text);
    static std::shared_ptr<XmlNode> newComment(QString text);
    static std::shared_ptr<XmlNode> newProcessingInstruction(QString target, QString data);

    XmlNode(Passkey, Kind kind, QString name, QString value);
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
    ~XmlNode();

    Kind kind() const { return kind_; }
    bool isElement() const { return kind_ == Kind::Element; }
    bool isText() const { return kind_ == Kind::Text; }
    const QString& name() const { return name_; }   // element: qualified name; instruction: target
    const QString& value() const { return value_; } // text, comment or instruction data
    XmlNode* parent() const { return parent_; }
    const std::vector<std::shared_ptr<XmlNode>>& children() const { return children_; }

    // Kept in ascending order of their names in UTF-16 code units.
    const std::vector<Attribute>& attributes() const { return attributes_; }
    // nullptr when the element has no attribute of that name.
    const QString* attribute(const QString& name) const;
    // Replaces the value of an attribute of that name, or adds one in its place.
    void setAttribute(const QString& name, const QString& value);

    // Appends child to an element, taking it from its former parent. False,
    // changing nothing, for a null child, a parent that is not an element, or a
    // child that is this node or one of its ancestors (a cycle).
    bool appendChild(std::shared_ptr<XmlNode> child);
    bool removeChild(const XmlNode* child);
    // Appends text, merged with a text node that is the last child, so that a run
    // of text is one node; empty text adds nothing.
    void appendText(const QString& text);

    // Text of every text node below, in document order.
    QString textContent() const;

private:
    Kind kind_;
    QString name_;
    QString value_;
    XmlNode* parent_ = nullptr;
    std::vector<std::shared_ptr<XmlNode>> children_;
    std::vector<Attribute> attributes_;
};

// A parsed or built document: the owner of its document element.
class XmlDom final {
public:
    // Deeper trees are refused: the files the system reads nest far less, and
    // the tree's own recursion must stay small.
    static constexpr int maxDepth = 512;
    // More attributes (namespace declarations included) on one tag are refused as well.
    static constexpr int maxAttributes = 1000;

    // Parses UTF-8 bytes (bad sequences become U+FFFD; the encoding the
    // declaration names is ignored) without namespace processing. Not
    // validating: a document type declaration is refused, so no entity is
    // ever defined or fetched. nullopt and a description in error when the
    // text is not well-formed, holds a DTD or nests deeper than maxDepth.
    static std::optional<XmlDom> parse(const QByteArray& bytes, QString* error = nullptr);

    const std::shared_ptr<XmlNode>& documentElement() const { return documentElement_; }
    void setDocumentElement(std::shared_ptr<XmlNode> element) { documentElement_ = std::move(element); }
    std::shared_ptr<XmlNode> createElement(const QString& qualifiedName) const
    {
        return XmlNode::newElement(qualifiedName);
    }

private:
    std::shared_ptr<XmlNode> documentElement_;
};

} // namespace varnel
