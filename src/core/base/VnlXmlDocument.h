#pragma once

#include "base/AbsVNL.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace varnel {

class VnlNamespace;
class VnlXmlElement;
class VnlXmlNameSpace_Tag;

// One attribute of a written element: a local name in a namespace (or none)
// and its value. Owned by its element, in the element's list.
class VnlXmlAttribute final : public AbsVnlXML {
public:
    VnlXmlAttribute(QString name, QString value, const VnlXmlElement* owner, const VnlNamespace* nameSpace);

    const QString& name() const { return name_; }
    const QString& value() const { return value_; }
    const VnlXmlElement* owner() const { return owner_; }
    const VnlNamespace* nameSpace() const { return nameSpace_; }

    QString shortName() const override { return QStringLiteral("VnlXmlAttribute"); }

private:
    friend class VnlXmlElement;
    QString name_;
    QString value_;
    const VnlXmlElement* owner_;
    const VnlNamespace* nameSpace_;
};

// An element of the write-only tree through which the system writes every XML
// document of its archives. It owns its children and attributes; the parent
// link is a plain pointer set and cleared by the parent. An element carries
// text or children: once text is set (even empty), only the text is printed.
class VnlXmlElement final : public AbsVnlXML {
public:
    explicit VnlXmlElement(const VnlXmlNameSpace_Tag& tag);
    static std::shared_ptr<VnlXmlElement> newElement(const VnlXmlNameSpace_Tag& tag);
    VnlXmlElement(const VnlXmlElement&) = delete;
    VnlXmlElement& operator=(const VnlXmlElement&) = delete;
    ~VnlXmlElement() override;

    const QString& localName() const { return localName_; }
    const VnlNamespace* nameSpace() const { return nameSpace_; }
    VnlXmlElement* parent() const { return parent_; }
    const std::vector<std::shared_ptr<VnlXmlElement>>& children() const { return children_; }
    const std::vector<VnlXmlAttribute>& attributes() const { return attributes_; }

    const std::optional<QString>& text() const { return text_; }
    void setText(std::optional<QString> text) { text_ = std::move(text); }
    const VnlNamespace* defaultNameSpace() const { return defaultNameSpace_; }
    void setDefaultNameSpace(const VnlNamespace* nameSpace) { defaultNameSpace_ = nameSpace; }
    const std::vector<const VnlNamespace*>& nameSpaceDeclarations() const { return declarations_; }
    // A namespace whose prefix is already declared here is not declared twice.
    void addNameSpaceDeclaration(const VnlNamespace& nameSpace);

    // Appends child and becomes its parent, taking it from a former parent.
    // False, changing nothing, for nullptr or for this element or one of its
    // ancestors (a cycle would never print).
    bool appendChild(std::shared_ptr<VnlXmlElement> child);
    // Removes that very object and clears its parent link; false when it is not
    // a child. The caller's pointer keeps it alive for appending again.
    bool removeChild(const VnlXmlElement* child);

    // Appends an attribute in call order. A second call for a name the element
    // already has (same local name and prefix) replaces that attribute's value
    // in its place: a document never carries one attribute twice.
    void setAttribute(const QString& name, const QString& value, const VnlNamespace* nameSpace);
    void setAttribute(const VnlXmlNameSpace_Tag& tag, const QString& value);
    // Takes the attribute of that name out, the others keeping their order; false when the
    // element has none.
    bool removeAttribute(const VnlXmlNameSpace_Tag& tag);

    QStringList getTextChildren() const;
    // True when this element or an ancestor has a default namespace with the
    // prefix of nameSpace; false for nullptr.
    bool isInDefaultNameSpace(const VnlNamespace* nameSpace) const;

    // Prints the element and its subtree at out's level: lines start with 4
    // blanks per level and end with 2 blanks per level and a carriage return.
    void toString(TabbedStream& out) const override;
    using VnlObj::toString;
    void printNameSpaces(TabbedStream& out) const;
    void printAttributes(TabbedStream& out) const;
    void printChildren(TabbedStream& out) const override;
    void printLine(TabbedStream&) const override {}

    QString shortName() const override { return QStringLiteral("VnlXmlElement"); }

private:
    QString localName_;
    std::vector<std::shared_ptr<VnlXmlElement>> children_;
    VnlXmlElement* parent_ = nullptr;
    std::vector<VnlXmlAttribute> attributes_;
    const VnlNamespace* defaultNameSpace_ = nullptr;
    const VnlNamespace* nameSpace_;
    std::vector<const VnlNamespace*> declarations_;
    std::optional<QString> text_;
};

// A document of the write-only tree: the fixed declaration and the root, which
// it owns. Built by one writer, printed once, dropped.
class VnlXmlDocument final : public AbsVnlXML {
public:
    VnlXmlDocument();

    const QString& declaration() const { return declaration_; }
    const std::shared_ptr<VnlXmlElement>& root() const { return root_; }
    void setRoot(std::shared_ptr<VnlXmlElement> root) { root_ = std::move(root); }

    // The declaration, a carriage return, then the root; no line feed anywhere.
    void toString(TabbedStream& out) const override;
    using VnlObj::toString;
    // Writes the printed document to stream. False after logging E029 when a
    // write fails, so the caller does not report a cut-off file as written.
    bool prettyPrint(QIODevice& stream) const;
    // The bytes prettyPrint writes (the UTF-8 of toString), printed straight from the tree.
    QByteArray printed() const;

    QString shortName() const override { return QStringLiteral("VnlXmlDocument"); }

private:
    std::shared_ptr<VnlXmlElement> root_;
    QString declaration_;
};

} // namespace varnel
