/*
 * Implements how the operators of an expression fold into a tree and how that tree is evaluated.
 * Folding (convertToExp) takes the neighbouring operands out of the parser's linked list of units
 * and keeps pointers to them; a parenthesis instead puts its folded content in its own place.
 * Evaluation, dependsOn and collectNames then recurse through the kept operands, so they rely on
 * folding having been done. Operands of the wrong kind and missing operands raise
 * MalformedExpression in eval, whereas an undefined operand or condition makes the result
 * undefined.
 */
#include "expr/Operators.h"

#include "expr/MalformedExpression.h"
#include "expr/Parser.h"
#include "expr/Value.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

[[noreturn]] void fail(const char* reason)
{
    throw MalformedExpression(reason);
}

using EvalNesting = Parser::EvalNesting;

// A null pointer is a failure here, unlike the undefined value, which is a real object and is
// passed on for the caller to test.
std::shared_ptr<DataType> valueOf(AbsExpression& unit, Parser& parser)
{
    auto value = unit.eval(parser);
    if (!value)
        fail("expression without a value");
    return value;
}

double numberOf(DataType& value)
{
    const auto* d = dynamic_cast<const Double*>(&value);
    if (!d)
        fail("operand is not a number");
    return d->value();
}

// The reference points into the value passed in, so the caller must keep that value alive while
// using it.
const Double& doubleOf(DataType& value)
{
    const auto* d = dynamic_cast<const Double*>(&value);
    if (!d)
        fail("operand is not a number");
    return *d;
}

// There is no conversion from numbers: anything but a Bool raises, and a Bool with any code other
// than trueCode counts as false.
bool truthOf(DataType& value)
{
    const auto* b = dynamic_cast<const Bool*>(&value);
    if (!b)
        fail("operand is not a truth value");
    return b->code() == Bool::trueCode;
}

} // namespace

// --- one-operand operators ---

bool UnaryOperator::convertToExp(Parser& parser)
{
    // A second fold would take yet another unit from the list, so a converted operator reports
    // false and changes nothing.
    if (converted())
        return false;
    AbsExpression& op = parser.operand(next());
    parser.setDepth(*this, op.depth() + 1);
    op.unlink();
    operand_ = &op;
    setConverted();
    return true;
}

bool UnaryOperator::dependsOn(Parser& parser, const QString& name)
{
    if (!operand_)
        fail("operator without its operand");
    return operand_->dependsOn(parser, name);
}

// Answers false where dependsOn would raise, which tells the operators above to stop collecting.
bool UnaryOperator::collectNames(std::vector<QString>& names) const
{
    return operand_ && operand_->collectNames(names);
}

std::shared_ptr<DataType> UnaryOperator::operandValue(Parser& parser) const
{
    if (!operand_)
        fail("operator without its operand");
    return valueOf(*operand_, parser);
}

// An operator that was never folded prints no children instead of raising, so an incomplete tree
// can still be dumped.
void UnaryOperator::printChildren(TabbedStream& stream) const
{
    if (!operand_)
        return;
    ++stream.level;
    operand_->print(stream);
    --stream.level;
}

NotOperator::NotOperator()
    : UnaryOperator(2)
{
}

std::shared_ptr<DataType> NotOperator::eval(Parser& parser)
{
    EvalNesting nesting;
    auto value = operandValue(parser);
    // Tested before the kind check, since the undefined value would otherwise have to pass as a
    // truth value.
    if (value->isUndefined())
        return undefinedValue();
    return Bool::of(!truthOf(*value));
}

namespace {

// A scanned "+" or "-" right after a finished operand is binary.
bool followsOperand(Parser& parser, AbsUnit& unit)
{
    const AbsExpression* before = parser.operandOrNull(unit.prev());
    // In "(a + b) - c" the folded group leaves its "+" before the "-", marked by setGroupContent,
    // so the "-" is binary. An operator without that mark, as in "a * -b", is still waiting for
    // its operand, and the "-" stays unary.
    return before && (before->isZeroy() || before->isGroupContent());
}

template <class Binary>
bool becomeBinary(Parser& parser, AbsUnit& unit)
{
    // Both neighbours are saved before the unit leaves the list, because the replacement is linked
    // between them.
    AbsUnit* before = unit.prev();
    AbsUnit* after = unit.next();
    // Called only for its check of the right side; the result is not used.
    parser.operand(after);
    // The replacement enters the list unfolded and takes its two operands in its own convertToExp.
    auto* binary = parser.make<Binary>();
    unit.unlink();
    AbsUnit::link(before, binary);
    AbsUnit::link(binary, after);
    return true;
}

} // namespace

UPlusOperator::UPlusOperator()
    : UnaryOperator(2)
{
}

bool UPlusOperator::convertToExp(Parser& parser)
{
    if (converted())
        return false;
    if (followsOperand(parser, *this))
        return becomeBinary<PlusOperator>(parser, *this);
    return UnaryOperator::convertToExp(parser);
}

std::shared_ptr<DataType> UPlusOperator::eval(Parser& parser)
{
    EvalNesting nesting;
    auto value = operandValue(parser);
    if (value->isUndefined())
        return undefinedValue();
    // Only the kind check matters here; the operand's own value object is returned, not a copy.
    doubleOf(*value);
    return value;
}

UMinusOperator::UMinusOperator()
    : UnaryOperator(2)
{
}

bool UMinusOperator::convertToExp(Parser& parser)
{
    if (converted())
        return false;
    if (followsOperand(parser, *this))
        return becomeBinary<MinusOperator>(parser, *this);
    return UnaryOperator::convertToExp(parser);
}

std::shared_ptr<DataType> UMinusOperator::eval(Parser& parser)
{
    EvalNesting nesting;
    auto value = operandValue(parser);
    if (value->isUndefined())
        return undefinedValue();
    // Multiplying keeps the IEEE sign of zero: an operand of 0 gives -0.0, which still compares
    // equal to 0.
    return Double::make(-1.0 * numberOf(*value));
}

LParenOperator::LParenOperator()
    : UnaryOperator(1)
{
}

bool LParenOperator::convertToExp(Parser& parser)
{
    if (converted())
        return false;
    // Set before the walk, so a "(" that finds no ")" is not walked again by a later call.
    setConverted();
    Parser::GroupNesting nesting(parser);
    AbsUnit* u = next();
    while (u && u->kind() != UnitKind::Last) {
        if (u->kind() == UnitKind::LParen) {
            // Inner groups are finished first; the walk goes on with what the
            // inner group left in its place.
            AbsUnit* before = u->prev();
            static_cast<LParenOperator*>(u)->convertToExp(parser);
            if (before->next() == u)
                return true; // the inner "(" found no ")", so neither does this one
            u = before->next();
            continue;
        }
        if (u->kind() == UnitKind::RParen) {
            // The group is cut out of the list, from "(" to ")", so that folding it cannot reach
            // units outside the parentheses. The outer neighbours are remembered to join the
            // result back in.
            AbsUnit* before = prev();
            AbsUnit* after = u->next();
            AbsUnit::link(before, nullptr);
            AbsUnit::link(nullptr, this);
            AbsUnit::link(u, nullptr);
            AbsUnit::link(nullptr, after);
            parser.convertToExpTree(this, u);
            // Only the group's first unit comes back; the rest is dropped.
            AbsUnit* content = next();
            if (content != u)
                u->clearLinks();
            clearLinks();
            content->clearLinks();
            AbsUnit::link(before, content);
            AbsUnit::link(content, after);
            // The mark lets a following "+" or "-" see a finished operand in what is otherwise an
            // operator.
            if (content->isOperator())
                static_cast<AbsExpression*>(content)->setGroupContent();
            return true;
        }
        u = u->next();
    }
    // No ")": the "(" stays in the list with no operand and no value.
    return true;
}

// A matched "(" has been replaced by its content, so evaluation arrives here only for one left in
// the tree unmatched.
std::shared_ptr<DataType> LParenOperator::eval(Parser&)
{
    fail("parenthesis without its \")\"");
}

// --- two-operand operators ---

bool BinaryOperator::convertToExp(Parser& parser)
{
    if (converted())
        return false;
    // Both operands are looked up before either is unlinked, so a failed lookup leaves the list as
    // it was. Afterwards the operator stands for the whole: once the first "-" of "a - b - c" is
    // folded, the second takes it as its left operand.
    AbsExpression& l = parser.operand(prev());
    AbsExpression& r = parser.operand(next());
    // The deeper side decides: operands of depth 2 and 5 give 1 + 5 = 6.
    parser.setDepth(*this, 1 + std::max(l.depth(), r.depth()));
    l.unlink();
    r.unlink();
    left_ = &l;
    right_ = &r;
    setConverted();
    return true;
}

void BinaryOperator::requireOperands() const
{
    if (!left_ || !right_)
        fail("operator without its operands");
}

bool BinaryOperator::dependsOn(Parser& parser, const QString& name)
{
    requireOperands();
    return left_->dependsOn(parser, name) || right_->dependsOn(parser, name);
}

bool BinaryOperator::collectNames(std::vector<QString>& names) const
{
    // Stops at the first part that answers false, but names already appended stay in the list.
    return left_ && right_ && left_->collectNames(names) && right_->collectNames(names);
}

std::shared_ptr<DataType> BinaryOperator::eval(Parser& parser)
{
    requireOperands();
    EvalNesting nesting;
    auto l = valueOf(*left_, parser);
    // The right side is not evaluated after an undefined left one, so a failure there goes
    // unnoticed. With the operands swapped, the same failure would be raised.
    if (l->isUndefined())
        return undefinedValue();
    auto r = valueOf(*right_, parser);
    if (r->isUndefined())
        return undefinedValue();
    return compute(*l, *r);
}

void BinaryOperator::printChildren(TabbedStream& stream) const
{
    if (!left_ || !right_)
        return;
    ++stream.level;
    left_->print(stream);
    right_->print(stream);
    --stream.level;
}

std::shared_ptr<DataType> TimesOperator::compute(DataType& l, DataType& r) const
{
    return Double::make(numberOf(l) * numberOf(r));
}

std::shared_ptr<DataType> DivideOperator::compute(DataType& l, DataType& r) const
{
    // A zero divisor does not raise: in IEEE arithmetic 1 / 0 gives infinity and 0 / 0 gives NaN.
    return Double::make(numberOf(l) / numberOf(r));
}

// fmod is exact and truncates: the sign of l, NaN for a zero divisor or an
// infinite l.
std::shared_ptr<DataType> ModOperator::compute(DataType& l, DataType& r) const
{
    // For example, -7 and 3 give -1, while 7 and -3 give 1.
    return Double::make(std::fmod(numberOf(l), numberOf(r)));
}

std::shared_ptr<DataType> PlusOperator::compute(DataType& l, DataType& r) const
{
    return Double::make(numberOf(l) + numberOf(r));
}

std::shared_ptr<DataType> MinusOperator::compute(DataType& l, DataType& r) const
{
    return Double::make(numberOf(l) - numberOf(r));
}

std::shared_ptr<DataType> LessThanOperator::compute(DataType& l, DataType& r) const
{
    // Both references stay valid during the comparison because BinaryOperator::eval holds the two
    // values until compute returns.
    const Double& right = doubleOf(r);
    return doubleOf(l).lessThan(&right);
}

std::shared_ptr<DataType> GreaterThanOperator::compute(DataType& l, DataType& r) const
{
    const Double& right = doubleOf(r);
    return doubleOf(l).greaterThan(&right);
}

std::shared_ptr<DataType> LessThanOrEqualOperator::compute(DataType& l, DataType& r) const
{
    const Double& right = doubleOf(r);
    return doubleOf(l).lessThanOrEqual(&right);
}

std::shared_ptr<DataType> GreaterThanOrEqualOperator::compute(DataType& l, DataType& r) const
{
    const double left = numberOf(l);
    // Compares the plain doubles, so a NaN on either side gives false.
    return Bool::fresh(left >= numberOf(r));
}

std::shared_ptr<DataType> EqualsOperator::compute(DataType& l, DataType& r) const
{
    const double left = numberOf(l);
    // The comparison is exact, without tolerance: 0.1 + 0.2 does not equal 0.3. Truth values are
    // refused, as only numbers pass numberOf.
    return Bool::of(left == numberOf(r));
}

std::shared_ptr<DataType> NotEqualsOperator::compute(DataType& l, DataType& r) const
{
    const double left = numberOf(l);
    // A NaN differs from everything, itself included, so this gives true for it.
    return Bool::of(left != numberOf(r));
}

std::shared_ptr<DataType> XorOperator::compute(DataType& l, DataType& r) const
{
    const bool left = truthOf(l);
    return Bool::of(left != truthOf(r));
}

std::shared_ptr<DataType> AndOperator::compute(DataType& l, DataType& r) const
{
    // Both sides are read before they are combined, so a number on the right raises even when the
    // left is false. An undefined right side has already made the result undefined in
    // BinaryOperator::eval.
    const bool left = truthOf(l);
    const bool right = truthOf(r);
    return Bool::of(left && right);
}

std::shared_ptr<DataType> OrOperator::compute(DataType& l, DataType& r) const
{
    // No short cut here either: true on the left does not spare the right side its kind check.
    const bool left = truthOf(l);
    const bool right = truthOf(r);
    return Bool::of(left || right);
}

// --- the conditional ---

QuestionOperator::QuestionOperator()
    : TernaryOperator(14)
{
}

bool QuestionOperator::convertToExp(Parser& parser)
{
    if (converted())
        return false;
    // Each part must already be folded into one unit. In "a ? b + 1 : c" with the "+" unfolded,
    // the unit after b would be "+" and not ":", and the conditional would be refused.
    AbsExpression& c = parser.operand(prev());
    AbsExpression& t = parser.operand(next());
    // Only ":" separates the branches: "a ? b ; c" is refused rather than read
    // with ";" as the separator.
    AbsUnit* separator = t.next();
    if (!separator || separator->kind() != UnitKind::Colon)
        fail("conditional without \":\"");
    // Found through the separator while the links still stand; all lookups come before the first
    // unlink, so a failure leaves the list whole.
    AbsExpression& e = parser.operand(separator->next());
    parser.setDepth(*this, 1 + std::max({c.depth(), t.depth(), e.depth()}));
    c.unlink();
    t.unlink();
    separator->unlink();
    e.unlink();
    condition_ = &c;
    thenPart_ = &t;
    elsePart_ = &e;
    setConverted();
    return true;
}

void QuestionOperator::requireOperands() const
{
    if (!condition_ || !thenPart_ || !elsePart_)
        fail("conditional without its operands");
}

bool QuestionOperator::dependsOn(Parser& parser, const QString& name)
{
    requireOperands();
    // Both branches are asked whatever the condition is, since a change of the condition can
    // switch to the branch not evaluated now.
    return condition_->dependsOn(parser, name) || thenPart_->dependsOn(parser, name)
        || elsePart_->dependsOn(parser, name);
}

bool QuestionOperator::collectNames(std::vector<QString>& names) const
{
    return condition_ && thenPart_ && elsePart_ && condition_->collectNames(names)
        && thenPart_->collectNames(names) && elsePart_->collectNames(names);
}

std::shared_ptr<DataType> QuestionOperator::eval(Parser& parser)
{
    requireOperands();
    EvalNesting nesting;
    auto condition = valueOf(*condition_, parser);
    if (condition->isUndefined())
        return undefinedValue();
    // Only the chosen branch is evaluated, so a failure in the other one stays unseen. The
    // condition is read through its own boolValue, without the Bool check that truthOf makes, and
    // an undefined branch value is passed on as the result.
    return valueOf(condition->boolValue() ? *thenPart_ : *elsePart_, parser);
}

void QuestionOperator::printChildren(TabbedStream& stream) const
{
    if (!condition_ || !thenPart_ || !elsePart_)
        return;
    ++stream.level;
    condition_->print(stream);
    thenPart_->print(stream);
    elsePart_->print(stream);
    --stream.level;
}

} // namespace varnel
