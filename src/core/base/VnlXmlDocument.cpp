/*
 * Holds an XML tree in memory and prints it as text into a TabbedStream or as UTF-8 bytes for a
 * device. Parents own their children by shared_ptr, while the links to parents and namespaces are
 * plain pointers, so namespaces must outlive the elements that use them. Appending, removing and
 * destroying elements keep the child lists and parent links in step, and name printing relies on
 * those links to find default namespaces further up. One set of print templates serves both
 * outputs through two small sinks, so a change of layout reaches both.
 */
#include "base/VnlXmlDocument.h"

#include "base/VnlXmlTag.h"
#include "base/XmlText.h"

#include <algorithm>
#include <string_view>

namespace varnel {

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
    // A child held elsewhere can outlive this element. Clearing its link keeps later walks up the
    // tree from reaching a destroyed parent.
    for (const auto& child : children_) {
        if (child->parent_ == this)
            child->parent_ = nullptr;
    }
}

void VnlXmlElement::addNameSpaceDeclaration(const VnlNamespace& nameSpace)
{
    // The first declaration of a prefix wins. A second one would print the same xmlns attribute
    // twice in one tag, which XML does not allow.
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
    // The walk starts at this element, so it refuses the element itself as well as its ancestors.
    // Either would close a ring in which the shared pointers keep each other alive and printing
    // never ends.
    for (const VnlXmlElement* up = this; up; up = up->parent_) {
        if (up == child.get())
            return false;
    }
    // An element has one parent at a time, so it leaves the old one first; the parameter keeps it
    // alive meanwhile. Appending a child to its present parent moves it to the end: a, b, c
    // becomes b, c, a when a is appended.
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
    // This copy keeps the child alive past the erase, which may drop its last other owner, so that
    // its parent link can still be cleared.
    const std::shared_ptr<VnlXmlElement> keep = *it;
    children_.erase(it);
    if (keep->parent_ == this)
        keep->parent_ = nullptr;
    return true;
}

namespace {

const QString& prefixOf(const VnlNamespace* nameSpace)
{
    // Static, because the function returns a reference. A missing namespace thus compares equal to
    // one with an empty prefix.
    static const QString none;
    return nameSpace ? nameSpace->prefix() : none;
}

// Whether two names print as the same qualified name, without building either when the
// prefixes agree (as they nearly always do).
bool sameQualifiedName(const QString& name, const VnlNamespace* nameSpace, const QString& otherName,
    const VnlNamespace* otherSpace)
{
    if (prefixOf(nameSpace) == prefixOf(otherSpace))
        return name == otherName;
    return VnlXmlNameSpace_Tag::fullXmlName(name, nameSpace) == VnlXmlNameSpace_Tag::fullXmlName(otherName, otherSpace);
}

} // namespace

void VnlXmlElement::setAttribute(const QString& name, const QString& value, const VnlNamespace* nameSpace)
{
    // An attribute that is already there keeps its place and its namespace, and only the value
    // changes. Attributes therefore print in the order in which they were first set.
    for (VnlXmlAttribute& attribute : attributes_) {
        if (sameQualifiedName(attribute.name_, attribute.nameSpace_, name, nameSpace)) {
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
    const auto it = std::find_if(attributes_.begin(), attributes_.end(), [&](const VnlXmlAttribute& a) {
        return sameQualifiedName(a.name_, a.nameSpace_, tag.localName(), tag.nameSpace());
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
    // A default namespace also covers the elements below the one that sets it, so the ancestors
    // are searched too. The answer can change when an element is moved to another parent.
    for (const VnlXmlElement* e = this; e; e = e->parent_) {
        if (e->defaultNameSpace_ && e->defaultNameSpace_->samePrefixAs(nameSpace))
            return true;
    }
    return false;
}

namespace {

// Where a tree is printed: into the text form every object prints (a TabbedStream), or straight
// into the UTF-8 bytes a save stores, without building the whole text first. Both get the same
// characters.
struct TextSink {
    TabbedStream& out;
    void ascii(QLatin1String text) { out.write(QString(text)); }
    void text(const QString& text) { out.write(text); }
    void escaped(const QString& text, bool attribute)
    {
        out.write(attribute ? XmlText::escapedAttribute(text) : XmlText::escapedText(text));
    }
    void blanks(int count)
    {
        if (count > 0)
            out.write(QString(count, QLatin1Char(' ')));
    }
};

struct ByteSink {
    QByteArray& out;
    void ascii(QLatin1String text) { out.append(text.data(), text.size()); }
    void text(const QString& text)
    {
        const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
        // Characters below 128 are the same single byte in UTF-8, so plain ASCII text is copied
        // without a temporary array. A single character outside that range sends the whole string
        // through toUtf8.
        if (std::all_of(units, units + text.size(), [](char16_t u) { return u < 128; })) {
            for (const char16_t u : std::u16string_view(units, size_t(text.size())))
                out.append(char(u));
        } else {
            out.append(text.toUtf8());
        }
    }
    void escaped(const QString& text, bool attribute) { XmlText::appendEscaped(out, text, attribute); }
    void blanks(int count)
    {
        if (count > 0)
            out.append(count, ' ');
    }
};

// A name as the element prints it: bare in a default namespace or without a prefix.
template <typename Sink>
void printName(Sink& sink, const VnlXmlElement& element, const QString& local, const VnlNamespace* ns)
{
    // With prefix p and local name item this prints p:item, or just item where that namespace is
    // the default here or further up.
    if (ns && !ns->prefix().isEmpty() && !element.isInDefaultNameSpace(ns)) {
        sink.text(ns->prefix());
        sink.ascii(QLatin1String(":"));
    }
    sink.text(local);
}

// The end of every line: two blanks per level and a carriage return.
template <typename Sink>
void endLine(Sink& sink, int level)
{
    sink.blanks(2 * level);
    sink.ascii(QLatin1String("\r"));
}

template <typename Sink>
void printNameSpaces(Sink& sink, const VnlXmlElement& element)
{
    for (const VnlNamespace* ns : element.nameSpaceDeclarations()) {
        // The default is recognised by its address, not by its prefix, and is declared without
        // one.
        if (ns == element.defaultNameSpace()) {
            sink.ascii(QLatin1String(" xmlns=\""));
        } else {
            sink.ascii(QLatin1String(" xmlns:"));
            sink.text(ns->prefix());
            sink.ascii(QLatin1String("=\""));
        }
        sink.text(ns->uri());
        sink.ascii(QLatin1String("\""));
    }
}

template <typename Sink>
void printAttributes(Sink& sink, const VnlXmlElement& element)
{
    for (const VnlXmlAttribute& attribute : element.attributes()) {
        sink.ascii(QLatin1String(" "));
        printName(sink, element, attribute.name(), attribute.nameSpace());
        sink.ascii(QLatin1String("=\""));
        sink.escaped(attribute.value(), true);
        sink.ascii(QLatin1String("\""));
    }
}

// Declared ahead because printChildren and printElement call each other.
template <typename Sink>
void printElement(Sink& sink, const VnlXmlElement& element, int level);

template <typename Sink>
void printChildren(Sink& sink, const VnlXmlElement& element, int level)
{
    for (const auto& child : element.children()) {
        // The level passed in is already that of the children. The indent is written here and not
        // in printElement, so an element printed on its own starts without one.
        sink.blanks(4 * level);
        printElement(sink, *child, level);
    }
}

template <typename Sink>
void printElement(Sink& sink, const VnlXmlElement& element, int level)
{
    sink.ascii(QLatin1String("<"));
    printName(sink, element, element.localName(), element.nameSpace());
    printNameSpaces(sink, element);
    printAttributes(sink, element);
    // Text stays on the line of its tags, so no layout blanks become part of the content. Text
    // that is set but empty still gives a start and an end tag, not the short form.
    if (element.text()) {
        sink.ascii(QLatin1String(">"));
        sink.escaped(*element.text(), false);
        sink.ascii(QLatin1String("</"));
        printName(sink, element, element.localName(), element.nameSpace());
        sink.ascii(QLatin1String(">"));
    } else if (element.children().empty()) {
        sink.ascii(QLatin1String("/>"));
    } else {
        sink.ascii(QLatin1String(">"));
        endLine(sink, level);
        // For a root a with an empty child b, the lines are <a>, then four blanks, <b/> and two
        // blanks, then </a>, each ended by a carriage return.
        printChildren(sink, element, level + 1);
        sink.blanks(4 * level);
        sink.ascii(QLatin1String("</"));
        printName(sink, element, element.localName(), element.nameSpace());
        sink.ascii(QLatin1String(">"));
    }
    endLine(sink, level);
}

} // namespace

void VnlXmlElement::toString(TabbedStream& out) const
{
    TextSink sink { out };
    // The stream's level sets the depth at which the nested lines and the end tag are indented;
    // the start tag goes wherever the stream stands.
    printElement(sink, *this, out.level);
}

void VnlXmlElement::printNameSpaces(TabbedStream& out) const
{
    TextSink sink { out };
    // The namespace must be named here: inside the class the bare name finds the member function,
    // which hides the template.
    varnel::printNameSpaces(sink, *this);
}

void VnlXmlElement::printAttributes(TabbedStream& out) const
{
    TextSink sink { out };
    varnel::printAttributes(sink, *this);
}

void VnlXmlElement::printChildren(TabbedStream& out) const
{
    TextSink sink { out };
    // The children print at the stream's own level, not one deeper, so a caller that wants them
    // indented raises the level first.
    varnel::printChildren(sink, *this, out.level);
}

VnlXmlDocument::VnlXmlDocument()
    : declaration_(XmlText::declaration())
{
}

void VnlXmlDocument::toString(TabbedStream& out) const
{
    out.write(declaration_);
    out.write(QString(QChar(13)));
    // Without a root the output is the declaration line alone.
    if (root_)
        root_->toString(out);
}

QByteArray VnlXmlDocument::printed() const
{
    QByteArray bytes;
    ByteSink sink { bytes };
    sink.text(declaration_);
    sink.ascii(QLatin1String("\r"));
    // Bytes start at level 0, so they match the text form only when that is printed into a stream
    // at level 0.
    if (root_)
        printElement(sink, *root_, 0);
    return bytes;
}

bool VnlXmlDocument::prettyPrint(QIODevice& stream) const
{
    // The whole document is built in memory before the device gets its first byte.
    return XmlText::writeBytes(printed(), stream);
}

} // namespace varnel
