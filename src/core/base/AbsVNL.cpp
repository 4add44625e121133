/*
 * Turns stored names into tags, namespaces, nodes and view codes for the reader and writer
 * classes. parseString splits a qualified name and asks nameSpaceForPrefix for its namespace;
 * getChild goes the other way, taking a tag's full name and handing it to firstBelow for the
 * search. Nothing is kept between calls, and a lookup that finds nothing answers nullptr, -1 or an
 * empty list.
 */
#include "base/AbsVNL.h"

#include "base/VnlXmlTag.h"
#include "base/XmlDom.h"

#include <vector>

namespace varnel {

const VnlNamespace* AbsVNL::nameSpaceForPrefix(const std::optional<QString>& prefix)
{
    if (!prefix)
        return nullptr;
    for (const VnlNamespace* ns : {&VnlNamespaces::varnel(), &VnlNamespaces::svg(), &VnlNamespaces::xlink(),
                                   &VnlNamespaces::container(), &VnlNamespaces::xml(), &VnlNamespaces::opf(),
                                   &VnlNamespaces::epub(), &VnlNamespaces::dc()}) {
        if (ns->prefix() == *prefix)
            return ns;
    }
    return nullptr;
}

VnlXmlNameSpace_Tag AbsVNL::parseString(const QString& qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    // Covers both -1 (no colon) and 0 (a leading one): ":a" stays whole as the local name.
    if (colon <= 0)
        return VnlXmlNameSpace_Tag(qualifiedName);
    // "svg:a:b" gives local name "a:b" in the svg namespace; with an unknown prefix, "foo:bar"
    // gives just "bar" and a null namespace.
    return VnlXmlNameSpace_Tag(qualifiedName.mid(colon + 1), nameSpaceForPrefix(qualifiedName.left(colon)));
}

std::shared_ptr<XmlNode> AbsVNL::getChild(const XmlNode& element, const VnlXmlNameSpace_Tag& tag)
{
    const XmlNode* found = firstBelow(element, tag.fullXmlName());
    // shared_from_this needs the node to be held by a shared_ptr, as children are.
    return found ? std::const_pointer_cast<XmlNode>(found->shared_from_this()) : nullptr;
}

const XmlNode* AbsVNL::firstBelow(const XmlNode& element, const QString& qualifiedName)
{
    // Pre-order walk with an explicit stack: the depth of a file's tree never
    // reaches the call stack.
    std::vector<const XmlNode*> pending{&element};
    while (!pending.empty()) {
        const XmlNode* node = pending.back();
        pending.pop_back();
        const auto& children = node->children();
        // Pushed last to first, so the first child is popped next and its whole subtree is visited
        // before its siblings.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->isElement())
                pending.push_back(it->get());
        }
        // The starting element is never its own match, even when it bears the name.
        if (node != &element && node->name() == qualifiedName)
            return node;
    }
    return nullptr;
}

QList<std::shared_ptr<XmlNode>> AbsVNL::getAttributeChildren(const XmlNode& node)
{
    QList<std::shared_ptr<XmlNode>> elements;
    for (const auto& child : node.children()) {
        if (child->isElement())
            elements.append(child);
    }
    return elements;
}

int AbsVNL::preferredViewFromVNL(const std::optional<QString>& name)
{
    if (!name)
        return -1;
    static const char* const names[] = {"onePage", "twoPage", "fourPage", "eightPage", "book"};
    // The bound must equal the number of names, and their order sets the codes: "onePage" gives 1,
    // "book" gives 5.
    for (int i = 0; i < 5; ++i) {
        if (*name == QLatin1String(names[i]))
            return i + 1;
    }
    return -1;
}

} // namespace varnel
