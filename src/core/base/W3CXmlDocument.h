#pragma once

#include "base/AbsVNL.h"
#include "base/VnlXmlTag.h"
#include "base/XmlDom.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QIODevice;

namespace varnel {

// Why a lookup through the reading wrappers failed: the lookup ran on an empty
// wrapper (an element that was not found), or a required attribute is missing.
enum class XmlFailure { MissingElement, MissingAttribute };

// The answer of a lookup that can fail. Readers of other subsystems receive it
// as a plain result (never an exception) and report it as their format says.
template <class T>
class XmlResult final {
public:
    XmlResult(T value)
        : value_(std::move(value))
    {
    }
    XmlResult(XmlFailure failure)
        : failure_(failure)
    {
    }

    bool ok() const { return value_.has_value(); }
    // Only after ok(): reading the value of a failure throws std::bad_optional_access.
    const T& value() const { return value_.value(); }
    const T& operator*() const { return value_.value(); }
    const T* operator->() const { return &value_.value(); }
    XmlFailure failure() const { return failure_; }

private:
    std::optional<T> value_;
    XmlFailure failure_ = XmlFailure::MissingElement;
};

// A short-lived view of one element of a read (or built) document, with the tag
// it was found by or made from; that tag names it when printed. Names are whole
// qualified names as they stand in the file: namespace URIs play no part. The
// wrapper shares ownership of its element, so it may outlive its document.
//
// The empty wrapper (getElementNamed found nothing) answers every lookup and
// getter with XmlFailure::MissingElement; getElementNamed on it gives another
// empty wrapper, so the failure shows at the first real use.
class W3CXmlElement final : public AbsW3CXML {
public:
    W3CXmlElement(std::shared_ptr<XmlNode> element, VnlXmlNameSpace_Tag tag);
    static W3CXmlElement empty(const VnlXmlNameSpace_Tag& tag);

    bool isEmpty() const { return !element_; }
    const std::shared_ptr<XmlNode>& element() const { return element_; }
    const VnlXmlNameSpace_Tag& tag() const { return tag_; }

    // Absent when the attribute is missing or its value is empty.
    XmlResult<std::optional<QString>> getAttributeValue(const VnlXmlNameSpace_Tag& tag) const;
    // First matching descendant at any depth, in document order.
    XmlResult<std::optional<W3CXmlElement>> getChild(const VnlXmlNameSpace_Tag& tag) const;
    W3CXmlElement getElementNamed(const VnlXmlNameSpace_Tag& tag) const;
    // Direct element children, each tagged by parseString of its own name.
    XmlResult<QList<W3CXmlElement>> getChildren() const;
    // Direct element children with the tag's name, each keeping that tag.
    XmlResult<QList<W3CXmlElement>> getChildren(const VnlXmlNameSpace_Tag& tag) const;
    // The attribute must exist (else MissingAttribute); text that is not a number
    // logs E033 and gives -1.0.
    XmlResult<double> getDouble(const VnlXmlNameSpace_Tag& tag) const;
    XmlResult<double> getDoubleValueExcept(const VnlXmlNameSpace_Tag& tag) const { return getDouble(tag); }
    XmlResult<double> getDoubleValueExceptNoNS(const QString& name) const;
    XmlResult<QStringList> getTextChildren() const;
    XmlResult<QString> getTextContent() const;
    // Local names compared, namespaces not.
    bool isNamed(const VnlXmlNameSpace_Tag& tag) const;

    // Both false on the empty wrapper.
    bool setAttribute(const VnlXmlNameSpace_Tag& tag, const QString& value);
    bool appendChild(const W3CXmlElement& child);

    // Prints at out's level in the layout of the written tree, attributes in
    // ascending order of their qualified names.
    void toString(TabbedStream& out) const override;
    using VnlObj::toString;
    void printAttributes(TabbedStream& out) const;
    void printChildren(TabbedStream& out) const override;
    void printLine(TabbedStream&) const override {}

    QString shortName() const override { return QStringLiteral("W3CXmlElement"); }

private:
    XmlResult<double> doubleOf(const QString& qualifiedName) const;

    std::shared_ptr<XmlNode> element_;
    VnlXmlNameSpace_Tag tag_;
};

// A document read through the wrappers (from bytes given when it is made), or
// built to be printed (the settings file). The root is tagged "varnel:document"
// whatever the document element is called.
class W3CXmlDocument final : public AbsW3CXML {
    struct ForWriting {};

public:
    explicit W3CXmlDocument(QByteArray input);
    explicit W3CXmlDocument(ForWriting) {}
    // An empty document whose root element is "varnel:document". Our own tree
    // needs no builder, so this never fails.
    static std::unique_ptr<W3CXmlDocument> newWriteDocment();

    // Parses the input. When the text is not well-formed the description goes to
    // standard error and the document has no root: the caller reports that.
    void parse();

    const std::optional<W3CXmlElement>& root() const { return root_; }
    const XmlDom& document() const { return document_; }

    // Declares the system's namespace ("xmlns:varnel") on the root.
    void addNameSpace();
    // A new element named by the tag's qualified name, attached nowhere.
    W3CXmlElement newElement(const VnlXmlNameSpace_Tag& tag) const;

    void toString(TabbedStream& out) const override;
    using VnlObj::toString;
    // False after logging E029 when a write fails.
    bool prettyPrint(QIODevice& stream) const;

    QString shortName() const override { return QStringLiteral("W3CXmlDocument"); }

private:
    std::optional<QByteArray> input_;
    XmlDom document_;
    std::optional<W3CXmlElement> root_;
};

} // namespace varnel
