#pragma once

#include "expr/Expressions.h"

#include <QString>

#include <memory>

namespace varnel {

class CorePackage;
class DataType;
class ValueHolder;

// What the identifiers of an expression read: the named values of one package
// (its ExpressionRegistery). The parser reaches them only through this.
class NamedValues {
public:
    virtual ~NamedValues() = default;

    // The current value of the holder registered under exactly this name, or
    // the undefined value.
    virtual std::shared_ptr<DataType> valueAt(const QString& name) = 0;
    // What an identifier reads: valueAt evaluated, an expression computed anew.
    // A failure of that evaluation, or a lookup that leads back to a holder
    // being evaluated, raises MalformedExpression into the outer evaluation.
    virtual std::shared_ptr<DataType> evalOf(const QString& name) = 0;
    // The value of a holder's own source (an expression holder's expression, a cell's text)
    // with the holder marked while it runs. By default parsed and evaluated anew; a registry
    // answers what its last wave computed for the holder while nothing it reads has changed.
    virtual ExpressionResult evaluateOwn(const ValueHolder* holder, const QString& source);

    // A holder is marked while its own value is computed (EvaluationMark).
    virtual void markEvaluating(const ValueHolder* holder) = 0;
    virtual void unmarkEvaluating(const ValueHolder* holder) = 0;
};

// Marks a holder for the duration of a scope; no holder (or no named values)
// marks nothing.
class EvaluationMark final {
public:
    EvaluationMark(NamedValues* values, const ValueHolder* holder)
        : values_(holder ? values : nullptr)
        , holder_(holder)
    {
        if (values_)
            values_->markEvaluating(holder_);
    }
    ~EvaluationMark()
    {
        if (values_)
            values_->unmarkEvaluating(holder_);
    }
    EvaluationMark(const EvaluationMark&) = delete;
    EvaluationMark& operator=(const EvaluationMark&) = delete;

private:
    NamedValues* values_;
    const ValueHolder* holder_;
};

// The named values of a package (its registry): the one link from the
// document model to the expression engine. None for no package.
NamedValues* namedValuesOf(CorePackage* pack);

} // namespace varnel
