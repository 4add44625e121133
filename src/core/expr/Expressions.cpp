/*
 * Turns source text into a parsed tree and evaluates it, catching the MalformedExpression that
 * parsing or evaluation raises and answering a failure text or an empty optional instead. A
 * ParsedExpression can be kept and evaluated repeatedly, while the functions in Expressions parse
 * and ask once. When evaluate gets both a holder and named values, it leaves the answer to
 * NamedValues::evaluateOwn, whose default comes back to parse and eval.
 */
#include "expr/Expressions.h"

#include "expr/MalformedExpression.h"
#include "expr/NamedValues.h"
#include "expr/Parser.h"
#include "expr/Value.h"
#include "expr/ValueHolder.h"

#include <algorithm>

namespace varnel {

ParsedExpression::ParsedExpression(std::unique_ptr<Parser> parser, QString failure)
    : parser_(std::move(parser))
    , failure_(std::move(failure))
{
}

ParsedExpression::ParsedExpression(ParsedExpression&&) noexcept = default;
ParsedExpression& ParsedExpression::operator=(ParsedExpression&&) noexcept = default;
ParsedExpression::~ParsedExpression() = default;

ParsedExpression ParsedExpression::parse(const QString& source, NamedValues* values)
{
    auto parser = std::make_unique<Parser>(source, values);
    try {
        parser->parse();
        return ParsedExpression(std::move(parser), QString());
    } catch (const MalformedExpression& e) {
        return ParsedExpression(std::move(parser), QString::fromStdString(e.what()));
    }
}

ExpressionResult ParsedExpression::eval(const ValueHolder* holder)
{
    if (!ok())
        return {nullptr, failure_};
    try {
        // The mark is undone when this scope ends, also when eval raises, so the holder is
        // unmarked before the catch builds its result.
        EvaluationMark mark(parser_->pack(), holder);
        return {parser_->eval(), QString()};
    } catch (const MalformedExpression& e) {
        return {nullptr, QString::fromStdString(e.what())};
    }
}

std::optional<bool> ParsedExpression::dependsOn(const QString& name)
{
    if (!ok())
        return std::nullopt;
    try {
        return parser_->dependsOn(name);
    } catch (const MalformedExpression&) {
        return std::nullopt;
    }
}

std::vector<QString> ParsedExpression::names() const
{
    std::vector<QString> found;
    const AbsExpression* root = ok() ? parser_->root() : nullptr;
    if (!root)
        return found;
    // The returned bool is ignored: names gathered before a part without operands stay, just as
    // dependsOn answers true for a name it meets before that part.
    root->collectNames(found);
    // Each name once, where it first occurs.
    std::vector<QString> names;
    names.reserve(found.size());
    for (QString& name : found)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    return names;
}

ExpressionResult NamedValues::evaluateOwn(const ValueHolder* holder, const QString& source)
{
    // Goes to ParsedExpression directly, because Expressions::evaluate with a holder would call
    // evaluateOwn again without end.
    return ParsedExpression::parse(source, this).eval(holder);
}

namespace Expressions {

ExpressionResult evaluate(const QString& source, NamedValues* values, const ValueHolder* holder)
{
    if (values && holder)
        return values->evaluateOwn(holder, source);
    return ParsedExpression::parse(source, values).eval(holder);
}

std::optional<bool> dependsOn(const QString& source, const QString& name)
{
    return ParsedExpression::parse(source).dependsOn(name);
}

ExpressionResult evaluate(const Expression& expression, NamedValues* values)
{
    // A parent that is null or no ValueHolder gives null here, and the expression is then
    // evaluated without a mark.
    const auto* holder = dynamic_cast<const ValueHolder*>(expression.parent());
    return evaluate(expression.source().value_or(QString()), values, holder);
}

ExpressionResult evaluate(const Expression& expression)
{
    if (!expression.book())
        return {Text::make(QString()), QString()};
    return evaluate(expression, namedValuesOf(expression.pack()));
}

} // namespace Expressions

} // namespace varnel
