#include "base/VnlXmlDocument.h"

#include "base/VnlXmlTag.h"
#include "base/XmlText.h"

#include <algorithm>

namespace varnel {

namespace {

QString blanks(int count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

} // namespace

VnlXmlAttribute::VnlXmlAttribute(QString name, QString value, const VnlXmlElement* owner,
                                 const VnlNamespace* nameSpace)
    : name_(std::move(name))
    , value_(std::move(value))
    , owner_(owner)
    , nameSpace_(nameSpace)
{
}

VnlXmlElement::VnlXmlElement(const VnlXmlNameSpace_Tag& tag)
    : localName_(tag.localName())
    , nameSpace_(tag.nameSpace())
{
}

std::shared_ptr<VnlXmlElement> VnlXmlElement::newElement(const VnlXmlNameSpace_Tag& tag)
{
    return std::make_shared<VnlXmlElement>(tag);
}

VnlXmlElement::~VnlXmlElement()
{
    for (const auto& child : children_) {
        if (child->parent_ == this)
            child->parent_ = nullptr;
    }
}

void VnlXmlElement::addNameSpaceDeclaration(const VnlNamespace& nameSpace)
{
    for (const VnlNamespace* declared : declarations_) {
        if (declared->samePrefixAs(&nameSpace))
            return;
    }
    declarations_.push_back(&nameSpace);
}

bool VnlXmlElement::appendChild(std::shared_ptr<VnlXmlElement> child)
{
    if (!child)
        return false;
    for (const VnlXmlElement* up = this; up; up = up->parent_) {
        if (up == child.get())
            return false;
    }
    if (child->parent_)
        child->parent_->removeChild(child.get());
    child->parent_ = this;
    children_.push_back(std::move(child));
    return true;
}

bool VnlXmlElement::removeChild(const VnlXmlElement* child)
{
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (it == children_.end())
        return false;
    const std::shared_ptr<VnlXmlElement> keep = *it;
    children_.erase(it);
    if (keep->parent_ == this)
        keep->parent_ = nullptr;
    return true;
}

void VnlXmlElement::setAttribute(const QString& name, const QString& value, const VnlNamespace* nameSpace)
{
    const QString qualified = VnlXmlNameSpace_Tag::fullXmlName(name, nameSpace);
    for (VnlXmlAttribute& attribute : attributes_) {
        if (VnlXmlNameSpace_Tag::fullXmlName(attribute.name_, attribute.nameSpace_) == qualified) {
            attribute.value_ = value;
            return;
        }
    }
    attributes_.emplace_back(name, value, this, nameSpace);
}

void VnlXmlElement::setAttribute(const VnlXmlNameSpace_Tag& tag, const QString& value)
{
    setAttribute(tag.localName(), value, tag.nameSpace());
}

bool VnlXmlElement::removeAttribute(const VnlXmlNameSpace_Tag& tag)
{
    const QString qualified = VnlXmlNameSpace_Tag::fullXmlName(tag.localName(), tag.nameSpace());
    const auto it = std::find_if(attributes_.begin(), attributes_.end(), [&](const VnlXmlAttribute& a) {
        return VnlXmlNameSpace_Tag::fullXmlName(a.name_, a.nameSpace_) == qualified;
    });
    if (it == attributes_.end())
        return false;
    attributes_.erase(it);
    return true;
}

QStringList VnlXmlElement::getTextChildren() const
{
    return text_ ? QStringList{*text_} : QStringList{};
}

bool VnlXmlElement::isInDefaultNameSpace(const VnlNamespace* nameSpace) const
{
    if (!nameSpace)
        return false;
    for (const VnlXmlElement* e = this; e; e = e->parent_) {
        if (e->defaultNameSpace_ && e->defaultNameSpace_->samePrefixAs(nameSpace))
            return true;
    }
    return false;
}

QString VnlXmlElement::elementName() const
{
    return isInDefaultNameSpace(nameSpace_) ? localName_ : VnlXmlNameSpace_Tag::fullXmlName(localName_, nameSpace_);
}

void VnlXmlElement::toString(TabbedStream& out) const
{
    const int level = out.level;
    const QString name = elementName();
    out.write(QLatin1String("<") + name);
    printNameSpaces(out);
    printAttributes(out);
    if (text_) {
        out.write(QLatin1String(">") + XmlText::escapedText(*text_) + QLatin1String("</") + name
                  + QLatin1String(">"));
        printLineCR(out);
    } else if (children_.empty()) {
        out.write("/>");
        printLineCR(out);
    } else {
        out.write(">");
        printLineCR(out);
        out.level = level + 1;
        printChildren(out);
        out.level = level;
        out.write(blanks(4 * level) + QLatin1String("</") + name + QLatin1String(">"));
        printLineCR(out);
    }
}

void VnlXmlElement::printNameSpaces(TabbedStream& out) const
{
    for (const VnlNamespace* ns : declarations_) {
        if (ns == defaultNameSpace_)
            out.write(QLatin1String(" xmlns=\"") + ns->uri() + QLatin1String("\""));
        else
            out.write(QLatin1String(" xmlns:") + ns->prefix() + QLatin1String("=\"") + ns->uri()
                      + QLatin1String("\""));
    }
}

void VnlXmlElement::printAttributes(TabbedStream& out) const
{
    for (const VnlXmlAttribute& attribute : attributes_) {
        const VnlNamespace* ns = attribute.nameSpace();
        const bool bare = !ns || ns->prefix().isEmpty() || isInDefaultNameSpace(ns);
        out.write(QLatin1String(" ") + (bare ? QString() : ns->prefix() + QLatin1Char(':')) + attribute.name()
                  + QLatin1String("=\"") + XmlText::escapedAttribute(attribute.value()) + QLatin1String("\""));
    }
}

void VnlXmlElement::printChildren(TabbedStream& out) const
{
    for (const auto& child : children_) {
        out.write(blanks(4 * out.level));
        child->toString(out);
    }
}

VnlXmlDocument::VnlXmlDocument()
    : declaration_(XmlText::declaration())
{
}

void VnlXmlDocument::toString(TabbedStream& out) const
{
    out.write(declaration_);
    out.write(QString(QChar(13)));
    if (root_)
        root_->toString(out);
}

bool VnlXmlDocument::prettyPrint(QIODevice& stream) const
{
    return XmlText::writePrinted(VnlObj::toString(), stream);
}

} // namespace varnel
