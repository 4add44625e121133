/*
 * Builds the operator tree for one text and answers questions from its root. Scanning produces a
 * linked list between two marker units, and folding then rewrites that list in place, one
 * precedence level at a time, until the root stands right after the first marker. parse must
 * succeed before eval or dependsOn, which otherwise throw. Nested groups use the same folding code
 * with their own markers, and counters bound the recursion.
 */
#include "expr/Parser.h"

#include "expr/MalformedExpression.h"
#include "expr/Scanner.h"
#include "expr/Value.h"

#include <utility>

namespace varnel {

// The scanner is declared before source_ and so is built first, while the parameter still holds
// the text; the move into source_ comes afterwards.
Parser::Parser(QString source, NamedValues* pack)
    : scanner_(std::make_unique<Scanner>(source))
    , pack_(pack)
    , source_(std::move(source))
{
    variables_.insert(QStringLiteral("UNDEFINED"), undefinedValue());
}

// Defined here because the header only declares Scanner, and unique_ptr needs the complete type to
// delete it.
Parser::~Parser() = default;

void Parser::parse()
{
    if (parsed_)
        return;
    scanAll();
    convertToExpTree(first_, last_);
    // Set last, so an exception from scanning or folding leaves the parser unparsed and a later
    // call starts again from the source.
    parsed_ = true;
}

AbsExpression* Parser::root() const
{
    if (!parsed_)
        return nullptr;
    AbsUnit* unit = first_->next();
    return unit && unit->isOperator() ? static_cast<AbsExpression*>(unit) : nullptr;
}

AbsExpression& Parser::requireRoot() const
{
    if (!parsed_)
        throw MalformedExpression("expression not parsed");
    AbsExpression* unit = root();
    if (!unit)
        throw MalformedExpression("expression without a value");
    return *unit;
}

std::shared_ptr<DataType> Parser::eval()
{
    auto value = requireRoot().eval(*this);
    if (!value)
        throw MalformedExpression("expression without a value");
    return value;
}

bool Parser::dependsOn(const QString& name)
{
    return requireRoot().dependsOn(*this, name);
}

void Parser::scanAll()
{
    // A failed earlier parse leaves units behind; nothing points at them.
    units_.clear();
    // Cleared before scanning, since a bad number throws midway and these would otherwise still
    // point at destroyed units.
    first_ = nullptr;
    last_ = nullptr;
    scanner_ = std::make_unique<Scanner>(source_);
    AbsUnit* tail = make<FirstSymbol>();
    auto* head = static_cast<FirstSymbol*>(tail);
    for (;;) {
        std::unique_ptr<AbsUnit> unit = scanner_->nextToken();
        if (unit->kind() == UnitKind::Eof)
            break;
        AbsUnit::link(tail, unit.get());
        // The raw pointer stays valid after the move and when the vector grows, as the unit itself
        // does not move in memory.
        tail = unit.get();
        units_.push_back(std::move(unit));
    }
    auto* end = make<LastSymbol>();
    AbsUnit::link(tail, end);
    first_ = head;
    last_ = end;
}

void Parser::convertToExpTree(AbsUnit* first, AbsUnit* last)
{
    const auto outerFirst = std::exchange(walkFirst_, first);
    const auto outerLast = std::exchange(walkLast_, last);
    // Restores the outer markers even when a fold throws, so a nested group hands the enclosing
    // walk back its own bounds.
    struct Restore {
        Parser& parser;
        AbsUnit* first;
        AbsUnit* last;
        ~Restore()
        {
            parser.walkFirst_ = first;
            parser.walkLast_ = last;
        }
    } restore{*this, outerFirst, outerLast};

    // Tighter operators fold first: in "8 < 2 * 5" the "*" at level 4 is done before the "<" at
    // level 7 looks for operands.
    convertToExp(1, first, last);
    convertToExpReverse(2, first, last);
    for (int level = 3; level <= 16; ++level)
        convertToExp(level, first, last);
}

void Parser::convertToExp(int level, AbsUnit* first, AbsUnit* last)
{
    for (;;) {
        int count = 0;
        AbsUnit* u = first->next();
        while (u && u != last) {
            if (u->isOperator() && u->precedence() == level) {
                // Read before the fold, because a unit that leaves the list loses its links and
                // the walk could not find its way back.
                AbsUnit* before = u->prev();
                if (static_cast<AbsExpression*>(u)->convertToExp(*this))
                    ++count;
                // A folded group has left the list; its content stands in
                // its place and is looked at next.
                if (!u->prev() && !u->next() && before)
                    u = before->next();
                else
                    u = u->next();
            } else {
                u = u->next();
            }
        }
        if (count == 0)
            return;
    }
}

// Walks from right to left, so in a run of adjacent operators the rightmost folds first and can
// serve as the operand of the one before it. One pass is made and the fold results are not
// counted.
void Parser::convertToExpReverse(int level, AbsUnit* first, AbsUnit* last)
{
    AbsUnit* u = last->prev();
    while (u && u != first) {
        AbsUnit* before = u->prev();
        if (u->isOperator() && u->precedence() == level)
            static_cast<AbsExpression*>(u)->convertToExp(*this);
        u = before;
    }
}

AbsExpression* Parser::operandOrNull(AbsUnit* unit) const
{
    // Excluding the markers keeps a fold inside a group from reaching past its parentheses.
    if (!unit || unit == walkFirst_ || unit == walkLast_ || !unit->isOperator())
        return nullptr;
    return static_cast<AbsExpression*>(unit);
}

AbsExpression& Parser::operand(AbsUnit* unit) const
{
    AbsExpression* expression = operandOrNull(unit);
    if (!expression)
        throw MalformedExpression("operator without an operand");
    return *expression;
}

void Parser::setDepth(AbsExpression& unit, int depth) const
{
    if (depth > maxDepth)
        throw MalformedExpression("expression nested too deeply");
    unit.setDepth(depth);
}

Parser::GroupNesting::GroupNesting(Parser& parser)
    : parser_(parser)
{
    // Checked before counting: when a constructor throws, its destructor does not run, so nothing
    // would take the increment back.
    if (parser_.groupNesting_ >= maxDepth)
        throw MalformedExpression("parentheses nested too deeply");
    ++parser_.groupNesting_;
}

Parser::EvalNesting::EvalNesting()
{
    if (++depth() > maxEvalNesting) {
        // Undone by hand for the same reason; otherwise each failure would permanently use up one
        // of the thread's 4000 places.
        --depth();
        throw MalformedExpression("expression nested too deeply");
    }
}

int& Parser::EvalNesting::depth()
{
    thread_local int value = 0;
    return value;
}

void Parser::printChildren(TabbedStream& stream) const
{
    if (!first_)
        return;
    for (AbsUnit* unit = first_; unit; unit = unit->next()) {
        unit->print(stream);
        if (unit == last_)
            break;
    }
}

} // namespace varnel
