#pragma once

#include <memory>

namespace varnel {

class CoreComponent;
class CorePackage;
class ExpressionRegistery;
class ValueHolder;

// Where a named holder (a cell, a check box) registered itself, so that one dropped without
// leaving the registry takes itself out when it dies: a living package's registry never keeps a
// pointer to a dead holder. A dying package needs nothing (its registry goes with it).
class HolderRegistration final {
public:
    void remember(CorePackage& pack);
    // Every trace of holder leaves the remembered registry while its package lives.
    void forget(const ValueHolder* holder) const;
    // The remembered registry while its package lives; none otherwise.
    ExpressionRegistery* registry() const { return pack_.expired() ? nullptr : registry_; }

private:
    std::weak_ptr<const CoreComponent> pack_;
    ExpressionRegistery* registry_ = nullptr;
};

} // namespace varnel
