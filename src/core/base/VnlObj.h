#pragma once

#include "base/TabbedStream.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace varnel {

// Root of every class the system defines. It carries the debug-dump protocol:
// an object writes one line about itself (built from six overridable pieces)
// and then its children into a TabbedStream; its text form is that dump.
class VnlObj {
public:
    VnlObj() = default;
    virtual ~VnlObj() = default;

    virtual QString toString() const;
    virtual void print(TabbedStream& stream) const;
    virtual void printBoundary(TabbedStream&) const {}
    virtual void printChildren(TabbedStream&) const {}
    virtual void printLine(TabbedStream& stream) const;
    virtual void printMid(TabbedStream&) const {}
    virtual void printOID(TabbedStream&) const {}
    virtual void printPost(TabbedStream&) const {}
    virtual void printPre(TabbedStream&) const {}
    virtual QString shortName() const = 0;
    virtual QString tinyName() const { return shortName(); }
    virtual void toString(TabbedStream& stream) const { print(stream); }

    void printLineCR(TabbedStream& stream) const;
    void printTinyName(TabbedStream& stream) const;
    void printToConsole() const;
};

// Base of every model, geometry, view, tool-state, operation and file-descriptor
// class: each object takes a process-wide id when it is constructed and is
// copied in two steps (newClone, then setCloneValues). An id is never copied,
// so identified objects cannot be copy- or move-constructed.
class CoreComponent : public VnlObj, public std::enable_shared_from_this<CoreComponent> {
public:
    CoreComponent();
    CoreComponent(const CoreComponent&) = delete;
    CoreComponent& operator=(const CoreComponent&) = delete;
    CoreComponent(CoreComponent&&) = delete;
    CoreComponent& operator=(CoreComponent&&) = delete;
    ~CoreComponent() override = default;

    int32_t oid() const { return oid_; }

    virtual int compareTo(const CoreComponent&) const { return 0; }
    void printOID(TabbedStream& stream) const override;
    virtual bool equalsShallow(const CoreComponent&) const { return false; }
    // A blank object of the same class, or nullptr for classes that are never
    // copied this way.
    virtual std::shared_ptr<CoreComponent> newClone() const = 0;
    virtual void postSerialize();
    virtual void preSerlialize() {}
    virtual void setCloneValues(const CoreComponent&) {}

    // nullptr when the class gives no blank object.
    std::shared_ptr<CoreComponent> cloneVNL() const;
    bool isConsistent() const;

    // The id the next constructed object takes. The counter wraps at 32 bits.
    static int32_t peekNextOid();
    static void setNextOidForTesting(int32_t next);

protected:
    // Set only by the parent-link aware classes; VnlObj-level code never calls it.
    virtual bool hasParentLink() const { return false; }

    int32_t oid_;

private:
    static std::atomic<uint32_t>& counter();
};

// The clone of `source` typed as its own class (nullptr when none is given).
template <class T>
std::shared_ptr<T> cloneAs(const T& source)
{
    return std::dynamic_pointer_cast<T>(source.cloneVNL());
}

// The shared owner of a component as a T, for code that keeps what it reaches by a plain link;
// none for none, for a component nothing holds by shared_ptr, or for one that is no T.
template <class T>
std::shared_ptr<T> heldAs(const CoreComponent* component)
{
    return component ? std::dynamic_pointer_cast<T>(std::const_pointer_cast<CoreComponent>(
                           component->weak_from_this().lock()))
                     : nullptr;
}

// The shared owner of a component when something holds it by shared_ptr; else a link that does
// not own (a component living on its own, in a test).
template <class T>
std::shared_ptr<T> heldOrLinked(T* component)
{
    if (auto owned = heldAs<T>(component))
        return owned;
    return component ? std::shared_ptr<T>(std::shared_ptr<void>(), component) : nullptr;
}

} // namespace varnel
