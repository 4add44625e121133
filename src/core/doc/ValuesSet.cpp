/*
 * Supplies the default set of distinct values: a hash set decides whether a value is new, and a
 * list beside it keeps the order of first arrival.
 */
#include "doc/ValuesSet.h"

#include "expr/Value.h"

#include <unordered_set>

namespace varnel {

namespace {

// The plain set behind newEmpty: data values compared by their kinds' equality.
class PlainValuesSet final : public AbsValuesSet {
public:
    void addAll(const AbsValuesSet& other) override
    {
        for (const auto& v : other.values())
            add(v);
    }

    QList<std::shared_ptr<DataType>> values() const override { return order_; }

    QString shortName() const override { return QStringLiteral("StyleValuesSet"); }

private:
    void add(const std::shared_ptr<DataType>& v)
    {
        // insert reports whether the value was new, so both containers stay in step: A, B, A
        // leaves A, B. Null is skipped.
        if (v && set_.insert(v).second)
            order_.append(v);
    }

    std::unordered_set<std::shared_ptr<DataType>, DataTypeHash, DataTypeEqual> set_;
    QList<std::shared_ptr<DataType>> order_;
};

} // namespace

std::shared_ptr<AbsValuesSet> AbsValuesSet::newEmpty()
{
    return std::make_shared<PlainValuesSet>();
}

} // namespace varnel
