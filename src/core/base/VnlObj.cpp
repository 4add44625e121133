/*
 * Produces the dump text of objects and hands out component ids. The text form runs through the
 * virtual stream overload, which by default prints the object's line and then its children. Ids
 * come from one atomic counter for the whole process, and a clone takes its own id when its blank
 * is constructed.
 */
#include "base/VnlObj.h"

#include "base/Loggers.h"

namespace varnel {

QString VnlObj::toString() const
{
    TabbedStream stream;
    toString(stream);
    return stream.toString();
}

void VnlObj::print(TabbedStream& stream) const
{
    printLineCR(stream);
    printChildren(stream);
}

void VnlObj::printLine(TabbedStream& stream) const
{
    printPre(stream);
    printTinyName(stream);
    printOID(stream);
    printMid(stream);
    printBoundary(stream);
    printPost(stream);
}

void VnlObj::printLineCR(TabbedStream& stream) const
{
    stream.tab();
    printLine(stream);
    stream.write(QString(QChar(13)));
}

void VnlObj::printTinyName(TabbedStream& stream) const
{
    stream.write("[");
    stream.write(tinyName());
    stream.write("]");
}

void VnlObj::printToConsole() const
{
    AbsLogger::consoleLogger().log(toString());
}

std::atomic<uint32_t>& CoreComponent::counter()
{
    // A local static exists from its first use, so components built during static initialisation
    // get valid ids too.
    static std::atomic<uint32_t> next{1};
    return next;
}

// Computed in uint32_t: after 2^31 objects the id wraps to negative values
// instead of overflowing a signed integer.
CoreComponent::CoreComponent()
    : oid_(static_cast<int32_t>(counter().fetch_add(1, std::memory_order_relaxed)))
{
}

int32_t CoreComponent::peekNextOid()
{
    return static_cast<int32_t>(counter().load(std::memory_order_relaxed));
}

void CoreComponent::setNextOidForTesting(int32_t next)
{
    counter().store(static_cast<uint32_t>(next), std::memory_order_relaxed);
}

void CoreComponent::printOID(TabbedStream& stream) const
{
    stream.write("[");
    // The last three digits keep dumps short: 12345 prints as 345, and a wrapped id of -1234 as
    // -234.
    stream.write(static_cast<int>(oid_ % 1000));
    stream.write("]");
}

void CoreComponent::postSerialize()
{
    // Id 7 becomes 100000007. The unsigned sum wraps instead of overflowing, and the counter does
    // not move.
    oid_ = static_cast<int32_t>(static_cast<uint32_t>(oid_) + 100000000u);
}

std::shared_ptr<CoreComponent> CoreComponent::cloneVNL() const
{
    std::shared_ptr<CoreComponent> copy = newClone();
    if (copy)
        copy->setCloneValues(*this);
    return copy;
}

bool CoreComponent::isConsistent() const
{
    const bool linked = hasParentLink();
    AbsLogger::consoleLogger().LogConsistent(shortName());
    return linked;
}

} // namespace varnel
