/*
 * Keeps the links of the doubly linked unit list and evaluates the simplest operands: identifiers,
 * numbers and the undefined keyword.
 */
#include "expr/Symbols.h"

#include "base/NumberText.h"
#include "expr/NamedValues.h"
#include "expr/Parser.h"
#include "expr/Value.h"

namespace varnel {

void AbsUnit::link(AbsUnit* a, AbsUnit* b)
{
    if (a)
        a->next_ = b;
    if (b)
        b->prev_ = a;
}

void AbsUnit::unlink()
{
    // The neighbours are joined first, because clearing the links earlier would lose them.
    if (prev_)
        prev_->next_ = next_;
    if (next_)
        next_->prev_ = prev_;
    clearLinks();
}

std::shared_ptr<DataType> ExpressionIdentifier::eval(Parser& parser)
{
    // A variable hides a named value of the same name.
    const auto variable = parser.variables().constFind(name_);
    if (variable != parser.variables().constEnd())
        return *variable;
    if (!parser.pack())
        return undefinedValue();
    auto value = parser.pack()->evalOf(name_);
    return value ? value : undefinedValue();
}

ExpressionNumber::ExpressionNumber(double value)
    : value_(Double::make(value))
{
}

QString ExpressionNumber::text() const
{
    // Rounded for dumps only; evaluation keeps the full number.
    return NumberText::fixed(value_->value(), 2);
}

std::shared_ptr<DataType> ExpressionNumber::eval(Parser&)
{
    return value_;
}

std::shared_ptr<DataType> ExpressionUndefined::eval(Parser&)
{
    return undefinedValue();
}

} // namespace varnel
