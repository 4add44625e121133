#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnel {

class CorePackage;
class DataType;
class Expression;
class NamedValues;
class Parser;
class ValueHolder;

// The value of an expression, or its failure.
struct ExpressionResult {
    std::shared_ptr<DataType> value; // nullptr when the text does not parse or evaluate
    QString failure;                 // why, for dumps and tests; empty on success

    bool ok() const { return value != nullptr; }
};

// The entry points of the expression engine for the rest of the system (cells,
// check boxes, expression tokens, the document writer): nothing here throws. A
// text that does not scan, fold or evaluate, an operand of the wrong kind and a
// named value that leads back to the holder being evaluated all answer a
// failure.
class ParsedExpression final {
public:
    // Scans and folds the source; `values` are what identifiers read (absent:
    // every name that is not a variable reads as the undefined value).
    static ParsedExpression parse(const QString& source, NamedValues* values = nullptr);

    ParsedExpression(ParsedExpression&&) noexcept;
    ParsedExpression& operator=(ParsedExpression&&) noexcept;
    ~ParsedExpression();

    bool ok() const { return failure_.isEmpty(); }
    const QString& failure() const { return failure_; }

    // The value of the parsed tree; every call evaluates again. While it runs,
    // `holder` (the holder whose own value this is) is marked as being
    // evaluated in `values`.
    ExpressionResult eval(const ValueHolder* holder = nullptr);
    // Whether the parsed tree refers to the name; none when the text did not
    // parse or its root has no value to ask.
    std::optional<bool> dependsOn(const QString& name);
    // The names the parsed tree refers to, each once, in the order dependsOn meets them:
    // exactly the names dependsOn answers true for. Empty when the text did not parse or its
    // root has no value to ask.
    std::vector<QString> names() const;

private:
    ParsedExpression(std::unique_ptr<Parser> parser, QString failure);

    std::unique_ptr<Parser> parser_;
    QString failure_;
};

namespace Expressions {

// Parse and evaluate once. With a holder (whose own value the source is) the named values
// answer it (NamedValues::evaluateOwn), so a value kept from the last wave is not computed again.
ExpressionResult evaluate(const QString& source, NamedValues* values, const ValueHolder* holder = nullptr);
// Parse and ask once.
std::optional<bool> dependsOn(const QString& source, const QString& name);

// The value of an expression value over these named values; its holder (the
// expression's parent, when that is a ValueHolder) is marked while it runs.
ExpressionResult evaluate(const Expression& expression, NamedValues* values);
// The same over the named values of the package above the expression: outside
// a book the empty Text. Expression::eval answers the value, or the undefined
// value where this answers a failure.
ExpressionResult evaluate(const Expression& expression);

} // namespace Expressions

} // namespace varnel
