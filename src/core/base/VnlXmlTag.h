#pragma once

#include "base/AbsVNL.h"

#include <QString>

#include <memory>
#include <optional>

namespace varnel {

class XmlDom;

// A namespace of the formats the system reads and writes: a prefix and its URI.
// The ones the system uses are process-wide constants (VnlNamespaces) that the
// XML classes point at and never copy.
class VnlNamespace final : public AbsVnlXML {
public:
    VnlNamespace(QString prefix, QString uri);
    VnlNamespace(const VnlNamespace&) = delete;
    VnlNamespace& operator=(const VnlNamespace&) = delete;

    const QString& prefix() const { return prefix_; }
    const QString& uri() const { return uri_; }

    // False for nullptr; otherwise equal prefixes (URIs play no part).
    bool samePrefixAs(const VnlNamespace* other) const;

    QString shortName() const override { return QStringLiteral("VnlNamespace"); }

private:
    QString prefix_;
    QString uri_;
};

// An element or attribute name: a local name in a namespace (or in none). Every
// qualified name the XML layer writes or looks for is made from a tag by
// fullXmlName, never spelled by hand. A small value: copies are cheap and the
// namespace is only pointed at.
class VnlXmlNameSpace_Tag final : public AbsVnlXML {
public:
    explicit VnlXmlNameSpace_Tag(QString localName, const VnlNamespace* nameSpace = nullptr);

    const QString& localName() const { return localName_; }
    const VnlNamespace* nameSpace() const { return nameSpace_; }
    QString fullXmlName() const { return fullXmlName(localName_, nameSpace_); }

    // "" for an absent name; the bare name without a namespace or with an empty
    // prefix; otherwise prefix, ":" and name.
    static QString fullXmlName(const std::optional<QString>& name, const VnlNamespace* nameSpace);

    // Writes the qualified name, with no line end.
    void printLine(TabbedStream& out) const override;
    // A new element of document named by the local name, attached nowhere: it
    // stands in for a missing section, so that lookups in it find nothing.
    std::shared_ptr<XmlNode> newElement(const XmlDom& document) const;

    QString shortName() const override { return QStringLiteral("VnlXmlNameSpace_Tag"); }

private:
    QString localName_;
    const VnlNamespace* nameSpace_;
};

// The fixed namespaces. The system's own URI is the same in every file it
// writes and reads.
class VnlNamespaces final {
public:
    VnlNamespaces() = delete;

    static const VnlNamespace& varnel();
    static const VnlNamespace& svg();
    static const VnlNamespace& xlink();
    static const VnlNamespace& xml();
    static const VnlNamespace& xhtml();
    static const VnlNamespace& opf();
    static const VnlNamespace& dc();
    static const VnlNamespace& epub();
    static const VnlNamespace& container();
};

// The names of the settings file, all in the system's namespace. "document" is
// also the root of every document the reading wrappers build; "AutoOpen" names
// both an element and its one attribute.
class SettingsTags final {
public:
    SettingsTags() = delete;

    static const VnlXmlNameSpace_Tag& document();
    static const VnlXmlNameSpace_Tag& settings();
    static const VnlXmlNameSpace_Tag& fileChooser();
    static const VnlXmlNameSpace_Tag& mainWindow();
    static const VnlXmlNameSpace_Tag& console();
    static const VnlXmlNameSpace_Tag& coordinates();
    static const VnlXmlNameSpace_Tag& x();
    static const VnlXmlNameSpace_Tag& y();
    static const VnlXmlNameSpace_Tag& width();
    static const VnlXmlNameSpace_Tag& height();
    static const VnlXmlNameSpace_Tag& recentFiles();
    static const VnlXmlNameSpace_Tag& file();
    static const VnlXmlNameSpace_Tag& recentDirectories();
    static const VnlXmlNameSpace_Tag& directory();
    static const VnlXmlNameSpace_Tag& name();
    static const VnlXmlNameSpace_Tag& autoOpen();
};

} // namespace varnel
