/*
 * Turns operator tokens into an expression tree and evaluates it. The scanner creates these units
 * without operands and the parser links them into a flat list; it then walks that list level by
 * level, calling convertToExp on the operators whose precedence matches, so a lower level binds
 * tighter. Once folding is done, eval and dependsOn start at the root and work through the operand
 * pointers. Those pointers do not own their targets: the parser's unit store does, so a tree must
 * not outlive its parser.
 */
#pragma once

#include "expr/Symbols.h"

namespace varnel {

// One-operand operators. A "+" or "-" is scanned as one of these and becomes
// binary in its fold step when it follows a finished operand.
class UnaryOperator : public AbsExpression {
public:
    using AbsExpression::AbsExpression;

    // Null until the fold step has found an operand, and still null afterwards if there was none,
    // so a caller has to check it.
    AbsExpression* operand() const { return operand_; }

    // The parser counts a true answer as a fold and walks the same level again. This must
    // therefore answer false once nothing is left to fold, or the walk would not end.
    bool convertToExp(Parser& parser) override;
    bool dependsOn(Parser& parser, const QString& name) override;
    bool collectNames(std::vector<QString>& names) const override;
    void printChildren(TabbedStream& stream) const override;

protected:
    // The operand's value; a missing operand makes the expression malformed.
    std::shared_ptr<DataType> operandValue(Parser& parser) const;

private:
    AbsExpression* operand_ = nullptr;
};

// "!": the logical not of a truth value.
class NotOperator final : public UnaryOperator {
public:
    NotOperator();
    UnitKind kind() const override { return UnitKind::Not; }
    QString text() const override { return QStringLiteral("!"); }
    std::shared_ptr<DataType> eval(Parser& parser) override;
    QString shortName() const override { return QStringLiteral("NotOperator"); }
};

// The scanner makes this unit for a "+" in either role, because it does not look at the unit
// before it. Which role applies is settled during folding, when the neighbours are known.
class UPlusOperator final : public UnaryOperator {
public:
    UPlusOperator();
    UnitKind kind() const override { return UnitKind::UPlus; }
    QString text() const override { return QStringLiteral("+"); }
    bool convertToExp(Parser& parser) override;
    std::shared_ptr<DataType> eval(Parser& parser) override;
    QString shortName() const override { return QStringLiteral("UPlusOperator"); }
};

// In "7 - 2" the sign follows the finished operand 7 and becomes a subtraction at level 5; in "-2"
// nothing stands before it, so it stays a one-operand unit.
class UMinusOperator final : public UnaryOperator {
public:
    UMinusOperator();
    UnitKind kind() const override { return UnitKind::UMinus; }
    QString text() const override { return QStringLiteral("-"); }
    bool convertToExp(Parser& parser) override;
    std::shared_ptr<DataType> eval(Parser& parser) override;
    QString shortName() const override { return QStringLiteral("UMinusOperator"); }
};

// "(": folds its group, which leaves only the group's content in the list. A
// "(" still in the list after folding has no ")" and no value.
class LParenOperator final : public UnaryOperator {
public:
    LParenOperator();
    UnitKind kind() const override { return UnitKind::LParen; }
    QString text() const override { return QStringLiteral("("); }
    // Folding takes this unit out of the list and leaves it without neighbours. The parser's walk
    // relies on exactly that state to notice the change and go on with the group's content.
    bool convertToExp(Parser& parser) override;
    // The content of a folded group stands in the list itself and answers for its own names, so
    // the parenthesis has none to report.
    bool dependsOn(Parser&, const QString&) override { return false; }
    bool collectNames(std::vector<QString>&) const override { return true; }
    std::shared_ptr<DataType> eval(Parser& parser) override;
    QString shortName() const override { return QStringLiteral("LParenOperator"); }
};

// Because eval is final here, subclasses cannot differ in how they treat undefined values; they
// supply compute and their descriptions.
class BinaryOperator : public AbsExpression {
public:
    using AbsExpression::AbsExpression;

    AbsExpression* left() const { return left_; }
    AbsExpression* right() const { return right_; }

    bool convertToExp(Parser& parser) override;
    bool dependsOn(Parser& parser, const QString& name) override;
    bool collectNames(std::vector<QString>& names) const override;
    // The common frame of every two-operand operator: an undefined left value
    // answers the undefined value without evaluating the right one, an
    // undefined right value likewise; otherwise compute() decides.
    std::shared_ptr<DataType> eval(Parser& parser) final;
    void printChildren(TabbedStream& stream) const override;

protected:
    // Both values defined; a value of the wrong kind makes the expression
    // malformed.
    virtual std::shared_ptr<DataType> compute(DataType& l, DataType& r) const = 0;

private:
    void requireOperands() const;

    AbsExpression* left_ = nullptr;
    AbsExpression* right_ = nullptr;
};

// Defines one final class per operator, with the class name itself as the short name. A new entry
// also needs a UnitKind enumerator, a definition of compute, and a place in the scanner or a fold
// step that creates it.
#define VARNEL_BINARY_OPERATOR(Class, Kind, Prec, Text)                                 \
    class Class final : public BinaryOperator {                                         \
    public:                                                                             \
        Class()                                                                         \
            : BinaryOperator(Prec)                                                      \
        {                                                                               \
        }                                                                               \
        UnitKind kind() const override { return UnitKind::Kind; }                       \
        QString text() const override { return QStringLiteral(Text); }                  \
        QString shortName() const override { return QStringLiteral(#Class); }           \
                                                                                        \
    protected:                                                                          \
        std::shared_ptr<DataType> compute(DataType& l, DataType& r) const override;     \
    };

// The number is the level at which the operator folds. "1 < 2 & 3 == 3" folds "<" at 7, "==" at 8
// and "&" at 12, giving (1 < 2) & (3 == 3). Operators that share a level, such as "*" and "/", are
// taken in text order.
VARNEL_BINARY_OPERATOR(TimesOperator, Times, 4, "*")
VARNEL_BINARY_OPERATOR(DivideOperator, Divide, 4, "/")
VARNEL_BINARY_OPERATOR(ModOperator, Mod, 4, "%")
VARNEL_BINARY_OPERATOR(PlusOperator, Plus, 5, "+")
VARNEL_BINARY_OPERATOR(MinusOperator, Minus, 5, "-")
VARNEL_BINARY_OPERATOR(LessThanOperator, LessThan, 7, "<")
VARNEL_BINARY_OPERATOR(GreaterThanOperator, GreaterThan, 7, ">")
VARNEL_BINARY_OPERATOR(LessThanOrEqualOperator, LessThanOrEqual, 7, "<=")
VARNEL_BINARY_OPERATOR(GreaterThanOrEqualOperator, GreaterThanOrEqual, 7, ">=")
VARNEL_BINARY_OPERATOR(EqualsOperator, Equals, 8, "==")
VARNEL_BINARY_OPERATOR(NotEqualsOperator, NotEquals, 8, "!=")
VARNEL_BINARY_OPERATOR(XorOperator, Xor, 10, "XOR")
VARNEL_BINARY_OPERATOR(AndOperator, And, 12, "&")
VARNEL_BINARY_OPERATOR(OrOperator, Or, 13, "|")

#undef VARNEL_BINARY_OPERATOR

class TernaryOperator : public AbsExpression {
public:
    using AbsExpression::AbsExpression;
};

// "?" with its ":". Conditionals group from the left.
class QuestionOperator final : public TernaryOperator {
public:
    QuestionOperator();

    AbsExpression* condition() const { return condition_; }
    AbsExpression* thenPart() const { return thenPart_; }
    AbsExpression* elsePart() const { return elsePart_; }

    UnitKind kind() const override { return UnitKind::Question; }
    QString text() const override { return QStringLiteral("?"); }
    bool convertToExp(Parser& parser) override;
    bool dependsOn(Parser& parser, const QString& name) override;
    bool collectNames(std::vector<QString>& names) const override;
    std::shared_ptr<DataType> eval(Parser& parser) override;
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("QuestionOperator"); }

private:
    void requireOperands() const;

    // Null until folded. The ":" is scanned as a separate ColonSymbol and has no field here; it
    // merely divides the last two parts.
    AbsExpression* condition_ = nullptr;
    AbsExpression* thenPart_ = nullptr;
    AbsExpression* elsePart_ = nullptr;
};

} // namespace varnel
