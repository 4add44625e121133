#pragma once

#include "base/VnlObj.h"
#include "expr/Value.h"

#include <cstddef>
#include <memory>
#include <unordered_set>

namespace varnel {

// The distinct values of one style property over some elements (the font sizes
// of the selected cells at one cascade level, say). A style's value-set query
// answers a set of its one value, or Undefined where it holds the inherit marker;
// elements, groups and selections merge such sets with addAll; the interface
// shows the merge as one value or as "Mixed". Values are the same by their kind's
// equality: two Double 12.0 are one value, a NaN is never the same as another
// value, colours compare with alpha. Carries no object id.
class StyleValuesSet final : public VnlObj {
public:
    using Values = std::unordered_set<std::shared_ptr<DataType>, DataTypeHash, DataTypeEqual>;

    // An empty set: what an element without the property answers.
    StyleValuesSet() = default;
    explicit StyleValuesSet(std::shared_ptr<DataType> value) { values_.insert(std::move(value)); }

    // Adds every value of other not held yet; other is not changed.
    void addAll(const StyleValuesSet& other);

    // Two values or more, or one Text holding exactly "Mixed" (the answer of an
    // earlier merge, or a font of that name). An empty set is not mixed.
    bool isMixed() const;
    // The one value, or a new Text "Mixed" when the set is mixed or empty.
    std::shared_ptr<DataType> singleValue() const;

    std::size_t size() const { return values_.size(); }
    bool isEmpty() const { return values_.empty(); }
    const Values& values() const { return values_; }

    QString shortName() const override { return QStringLiteral("StyleValuesSet"); }

private:
    Values values_;
};

} // namespace varnel
