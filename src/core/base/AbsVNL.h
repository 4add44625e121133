#pragma once

#include "base/VnlObj.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace varnel {

class VnlNamespace;
class VnlXmlNameSpace_Tag;
class XmlNode;

// Common base of every reader and writer class (the settings file, the document
// file, the exports). It holds no state: its operations are the shared prefix
// lookup and qualified-name handling of the XML layer, so they are class-level.
class AbsVNL : public VnlObj {
public:
    // The namespace constant with that prefix (exact comparison), or nullptr.
    // "xhtml" is deliberately not known here: a name read back with it gets none.
    static const VnlNamespace* nameSpaceForPrefix(const std::optional<QString>& prefix);
    // "pre:local" becomes a tag in the namespace of pre (none when pre is not
    // known, or when the colon is missing or first); later colons stay local.
    static VnlXmlNameSpace_Tag parseString(const QString& qualifiedName);
    // First descendant of element, in document order, whose qualified name is
    // the tag's; nullptr when there is none.
    static std::shared_ptr<XmlNode> getChild(const XmlNode& element, const VnlXmlNameSpace_Tag& tag);
    // The same by qualified name ("pre:local").
    static const XmlNode* firstBelow(const XmlNode& element, const QString& qualifiedName);
    // The element children of node, in document order; text, comments and
    // processing instructions are skipped.
    static QList<std::shared_ptr<XmlNode>> getAttributeChildren(const XmlNode& node);
    // View-mode code of a stored "preferred-view" name: 1 to 5, or -1 for any
    // other (or absent) name.
    static int preferredViewFromVNL(const std::optional<QString>& name);
};

// Bases that only sort the XML classes into the written tree and the read side.
class AbsXml : public AbsVNL {};
class AbsVnlXML : public AbsXml {};
class AbsW3CXML : public AbsXml {};

} // namespace varnel
