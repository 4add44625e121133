#pragma once

#include "base/VnlObj.h"

#include <QString>

#include <memory>
#include <vector>

namespace varnel {

class DataType;
class Double;
class Parser;

// Every class of unit, for kind tests in the parser and in tests.
enum class UnitKind {
    First, Last, Eof, Invalid, Assignment, Colon, Semicolon, Dot, LSquare, RSquare, RParen,
    Identifier, Number, Undefined,
    Not, UPlus, UMinus, LParen,
    And, Or, Xor, Plus, Minus, Times, Divide, Mod,
    Equals, NotEquals, LessThan, GreaterThan, LessThanOrEqual, GreaterThanOrEqual,
    Question,
};

// One occurrence of a symbol, operand or operator in an expression text. Units
// are owned by the parser that made them (its unit store); `prev` and `next`
// thread them into the parser's unit list, and the operand fields of operators
// point at units moved out of that list. None of these links owns, so a tree of
// any depth is freed without recursion.
class AbsUnit : public VnlObj {
public:
    explicit AbsUnit(int precedence = 0)
        : precedence_(precedence)
    {
    }

    virtual UnitKind kind() const = 0;
    // True for every expression unit (operands included): the parser's walks
    // look only at these.
    virtual bool isOperator() const { return false; }
    virtual bool isZeroy() const { return false; }
    // The unit's own text in dumps.
    virtual QString text() const = 0;

    AbsUnit* prev() const { return prev_; }
    AbsUnit* next() const { return next_; }
    int precedence() const { return precedence_; }
    bool converted() const { return converted_; }
    void setConverted() { converted_ = true; }

    // Links a before b (either may be absent).
    static void link(AbsUnit* a, AbsUnit* b);
    // Takes the unit out of its list: its neighbours are linked to each other
    // and its own links cleared.
    void unlink();
    void clearLinks() { prev_ = next_ = nullptr; }

    void printLine(TabbedStream& stream) const override { stream.write(text()); }

private:
    AbsUnit* prev_ = nullptr;
    AbsUnit* next_ = nullptr;
    int precedence_;
    bool converted_ = false;
};

// A unit that never becomes part of the tree.
class PlainSymbol : public AbsUnit {
public:
    using AbsUnit::AbsUnit;
};

#define VARNEL_PLAIN_SYMBOL(Class, Kind, Text)                                   \
    class Class final : public PlainSymbol {                                     \
    public:                                                                      \
        UnitKind kind() const override { return UnitKind::Kind; }                \
        QString text() const override { return QStringLiteral(Text); }           \
        QString shortName() const override { return QStringLiteral(#Class); }    \
    };

VARNEL_PLAIN_SYMBOL(FirstSymbol, First, "FIRST")
VARNEL_PLAIN_SYMBOL(LastSymbol, Last, "LAST")
VARNEL_PLAIN_SYMBOL(EofSymbol, Eof, "EOF")
VARNEL_PLAIN_SYMBOL(InvalidSymbol, Invalid, "INVALID")
VARNEL_PLAIN_SYMBOL(AssignmentSymbol, Assignment, "=")
VARNEL_PLAIN_SYMBOL(ColonSymbol, Colon, ":")
VARNEL_PLAIN_SYMBOL(SemicolonSymbol, Semicolon, ";")
VARNEL_PLAIN_SYMBOL(DotSymbol, Dot, ".")
VARNEL_PLAIN_SYMBOL(LSQUARE, LSquare, "[")
VARNEL_PLAIN_SYMBOL(RSQUARE, RSquare, "]")
VARNEL_PLAIN_SYMBOL(RParenSymbol, RParen, ")")

#undef VARNEL_PLAIN_SYMBOL

// A unit that is, or becomes, a node of the expression tree.
class AbsExpression : public AbsUnit {
public:
    using AbsUnit::AbsUnit;

    bool isOperator() const override { return true; }

    // The fold step of the unit in a precedence walk: true when it took its
    // operands. Operands answer false and change nothing.
    virtual bool convertToExp(Parser&) { return false; }
    // Whether the expression below this unit refers to the name; never
    // evaluates anything.
    virtual bool dependsOn(Parser& parser, const QString& name) = 0;
    // Appends the names below this unit in the order dependsOn meets them;
    // false where dependsOn would fail (an operator without its operands), so
    // the names appended before that are exactly those dependsOn answers true
    // for.
    virtual bool collectNames(std::vector<QString>& names) const = 0;
    virtual std::shared_ptr<DataType> eval(Parser& parser) = 0;

    // Height of the tree below this unit (1 for an operand), set at fold time
    // and bounded there, so that evaluation and dumps recurse only so deep.
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }
    // Marks the content a closed parenthesis group left in its place: whatever
    // its kind, it is a finished operand for the "+" or "-" that follows it.
    bool isGroupContent() const { return groupContent_; }
    void setGroupContent() { groupContent_ = true; }

private:
    int depth_ = 1;
    bool groupContent_ = false;
};

// An operand with no operands of its own.
class ZeroyExpression : public AbsExpression {
public:
    bool isZeroy() const override { return true; }
    bool dependsOn(Parser&, const QString&) override { return false; }
    bool collectNames(std::vector<QString>&) const override { return true; }
};

class ExpressionIdentifier final : public ZeroyExpression {
public:
    explicit ExpressionIdentifier(QString name)
        : name_(std::move(name))
    {
    }

    const QString& name() const { return name_; }

    UnitKind kind() const override { return UnitKind::Identifier; }
    QString text() const override { return name_; }
    bool dependsOn(Parser&, const QString& name) override { return name_ == name; }
    bool collectNames(std::vector<QString>& names) const override
    {
        names.push_back(name_);
        return true;
    }
    // The parser's variables first, then the named values; a name that neither
    // knows is the undefined value.
    std::shared_ptr<DataType> eval(Parser& parser) override;
    QString shortName() const override { return QStringLiteral("ExpressionIdentifier"); }

private:
    QString name_;
};

class ExpressionNumber final : public ZeroyExpression {
public:
    explicit ExpressionNumber(double value);

    const std::shared_ptr<Double>& value() const { return value_; }

    UnitKind kind() const override { return UnitKind::Number; }
    QString text() const override;
    // The same value object at every evaluation.
    std::shared_ptr<DataType> eval(Parser&) override;
    QString shortName() const override { return QStringLiteral("ExpressionNumber"); }

private:
    std::shared_ptr<Double> value_;
};

// The keyword "isUndefined".
class ExpressionUndefined final : public ZeroyExpression {
public:
    UnitKind kind() const override { return UnitKind::Undefined; }
    QString text() const override { return QStringLiteral("Undefined"); }
    std::shared_ptr<DataType> eval(Parser&) override;
    QString shortName() const override { return QStringLiteral("ExpressionUndefined"); }
};

} // namespace varnel
