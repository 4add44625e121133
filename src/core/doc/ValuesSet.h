#pragma once

#include "base/VnlObj.h"

#include <QList>

#include <memory>

namespace varnel {

class DataType;

// The distinct values of one style property over some elements, which the console shows as one
// value or as "Mixed". This is what the element tree asks of the styles' value sets: elements
// without the property answer a new empty set, composites merge their children's sets. The
// styles subsystem's set fills this role.
class AbsValuesSet : public VnlObj {
public:
    // Adds every value of other not held yet; other is unchanged.
    virtual void addAll(const AbsValuesSet& other) = 0;
    virtual QList<std::shared_ptr<DataType>> values() const = 0;

    // A new empty set.
    static std::shared_ptr<AbsValuesSet> newEmpty();
};

} // namespace varnel
