/*
 * Turns pairs of local name and namespace into the qualified names used for writing and finding
 * XML, and supplies the fixed namespaces and settings tags. A tag only points at its namespace;
 * fullXmlName joins the two and printLine writes the result. The namespaces and settings tags are
 * function-local statics, built on first use, so every caller shares one object and may keep its
 * address while the process runs.
 */
#include "base/VnlXmlTag.h"

#include "base/XmlDom.h"

namespace varnel {

VnlNamespace::VnlNamespace(QString prefix, QString uri)
    : prefix_(std::move(prefix))
    , uri_(std::move(uri))
{
}

bool VnlNamespace::samePrefixAs(const VnlNamespace* other) const
{
    return other && prefix_ == other->prefix_;
}

// Only the pointer is stored, so the namespace must outlive the tag and every copy of it; the
// constants of VnlNamespaces do.
VnlXmlNameSpace_Tag::VnlXmlNameSpace_Tag(QString localName, const VnlNamespace* nameSpace)
    : localName_(std::move(localName))
    , nameSpace_(nameSpace)
{
}

QString VnlXmlNameSpace_Tag::fullXmlName(const std::optional<QString>& name, const VnlNamespace* nameSpace)
{
    // The absent name is tested first, so it gives an empty string and not a lone "svg:".
    if (!name)
        return QString(QLatin1String(""));
    // Without the prefix test, an empty prefix would give ":href". The name "href" gives "href"
    // with no namespace and "xlink:href" with xlink().
    if (!nameSpace || nameSpace->prefix().isEmpty())
        return *name;
    return nameSpace->prefix() + QLatin1Char(':') + *name;
}

void VnlXmlNameSpace_Tag::printLine(TabbedStream& out) const
{
    out.write(fullXmlName());
}

std::shared_ptr<XmlNode> VnlXmlNameSpace_Tag::newElement(const XmlDom& document) const
{
    // The node gets the bare local name: the tag varnel:Settings gives a node called "Settings",
    // whereas W3CXmlDocument::newElement uses the qualified name.
    return document.createElement(localName_);
}

// The system's own URI: any fixed URI serves, as long as it never changes.
const VnlNamespace& VnlNamespaces::varnel()
{
    static const VnlNamespace ns(QStringLiteral("varnel"), QStringLiteral("http://varneldoc.org/ns/vnl"));
    return ns;
}

const VnlNamespace& VnlNamespaces::svg()
{
    static const VnlNamespace ns(QStringLiteral("svg"), QStringLiteral("http://www.w3.org/2000/svg"));
    return ns;
}

const VnlNamespace& VnlNamespaces::xlink()
{
    static const VnlNamespace ns(QStringLiteral("xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    return ns;
}

const VnlNamespace& VnlNamespaces::xml()
{
    // XML itself binds this prefix to this URI, so names such as "xml:lang" need no declaration in
    // a document.
    static const VnlNamespace ns(QStringLiteral("xml"), QStringLiteral("http://www.w3.org/XML/1998/namespace"));
    return ns;
}

const VnlNamespace& VnlNamespaces::xhtml()
{
    static const VnlNamespace ns(QStringLiteral("xhtml"), QStringLiteral("http://www.w3.org/1999/xhtml"));
    return ns;
}

const VnlNamespace& VnlNamespaces::opf()
{
    static const VnlNamespace ns(QStringLiteral("opf"), QStringLiteral("http://www.idpf.org/2007/opf"));
    return ns;
}

const VnlNamespace& VnlNamespaces::dc()
{
    static const VnlNamespace ns(QStringLiteral("dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    return ns;
}

const VnlNamespace& VnlNamespaces::epub()
{
    static const VnlNamespace ns(QStringLiteral("epub"), QStringLiteral("http://www.idpf.org/2007/ops"));
    return ns;
}

const VnlNamespace& VnlNamespaces::container()
{
    static const VnlNamespace ns(QStringLiteral("container"),
                                 QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:container"));
    return ns;
}

// Each use defines one accessor. The tag's constructor argument calls varnel(), so the namespace
// is complete before the tag is, and is destroyed after it.
#define VARNEL_SETTINGS_TAG(function, local)                                                            \
    const VnlXmlNameSpace_Tag& SettingsTags::function()                                                 \
    {                                                                                                   \
        static const VnlXmlNameSpace_Tag tag(QStringLiteral(local), &VnlNamespaces::varnel());          \
        return tag;                                                                                     \
    }

// The second argument is the spelling in the file and is case-sensitive: settings() gives
// "varnel:Settings", width() gives "varnel:width". Changing one stops entries in existing files
// from being found.
VARNEL_SETTINGS_TAG(document, "document")
VARNEL_SETTINGS_TAG(settings, "Settings")
VARNEL_SETTINGS_TAG(fileChooser, "FileChooser")
VARNEL_SETTINGS_TAG(mainWindow, "MainWindow")
VARNEL_SETTINGS_TAG(console, "Console")
VARNEL_SETTINGS_TAG(coordinates, "Coordinates")
VARNEL_SETTINGS_TAG(x, "x")
VARNEL_SETTINGS_TAG(y, "y")
VARNEL_SETTINGS_TAG(width, "width")
VARNEL_SETTINGS_TAG(height, "height")
VARNEL_SETTINGS_TAG(recentFiles, "RecentFiles")
VARNEL_SETTINGS_TAG(file, "File")
VARNEL_SETTINGS_TAG(recentDirectories, "RecentDirectories")
VARNEL_SETTINGS_TAG(directory, "Directory")
VARNEL_SETTINGS_TAG(name, "name")
VARNEL_SETTINGS_TAG(autoOpen, "AutoOpen")

#undef VARNEL_SETTINGS_TAG

} // namespace varnel
