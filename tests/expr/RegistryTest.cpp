/*
 * Checks how named values and the expressions that read them work together through one registry.
 * Values are pulled: evaluating a source looks each identifier up in the registry and evaluates
 * the holder it finds, recursively. Change notices are pushed: propagateDown walks the expression
 * list and tells affected holders, which log into a shared journal. Entries read "a<b" when a is
 * told that b changed, with nothing before the sign for an unnamed holder, and "x!" when x does
 * not parse. The two lists are filled separately, so a test registers a holder as named, as an
 * expression or as both, depending on which path it exercises.
 */
#include "ExprFakes.h"

#include "expr/MalformedExpression.h"

#include <gtest/gtest.h>

#include <deque>

namespace varnel {
namespace {

using testing::CellLike;
using testing::FakeHolder;
using testing::SourceValue;

// Wraps a source text as a value that reports itself as an expression, so a holder can carry a
// formula where a plain number would otherwise stand.
std::shared_ptr<DataType> expression(const char* source)
{
    return std::make_shared<SourceValue>(QString::fromLatin1(source));
}

// Evaluates a source against the given names and unwraps the number. A failure is reported with
// its text but does not stop the test; the fallback number is returned because value is not read
// when the result is not ok.
double numberOf(const QString& source, NamedValues* values)
{
    const auto result = Expressions::evaluate(source, values);
    EXPECT_TRUE(result.ok()) << result.failure.toStdString();
    return result.ok() ? result.value->number() : -12345.0;
}

TEST(Registry, MapsNamesToTheLatestHolderAndKeepsOrder)
{
    // The registry keeps plain pointers, so the holders must stay alive for as long as it is asked
    // about them.
    ExpressionRegistery registry;
    FakeHolder first(QStringLiteral("n"), Double::make(1.0));
    FakeHolder second(QStringLiteral("n"), Double::make(2.0));
    FakeHolder unnamed(QString(), Double::make(3.0));
    registry.addNamed(&first);
    registry.addNamed(&second);
    registry.addNamed(&unnamed);
    // Both holders are called n, so the map has one entry, pointing at the second, while the
    // ordered list keeps both. The unnamed holder enters neither.
    EXPECT_EQ(registry.valueAt(QStringLiteral("n"))->number(), 2.0);
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    EXPECT_EQ(registry.named(), (std::vector<ValueHolder*>{&first, &second}));
    EXPECT_EQ(registry.names().size(), 1u);

    registry.removeNamed(&first); // the name goes, whichever holder it maps to
    EXPECT_EQ(registry.valueAt(QStringLiteral("n")), undefinedValue());
    EXPECT_EQ(registry.named(), std::vector<ValueHolder*>{&second});
    registry.removeNamed(&unnamed);
    EXPECT_EQ(registry.named(), std::vector<ValueHolder*>{&second});

    // Unlike names, expressions may be listed twice: first, second, first becomes second, first
    // after one removal.
    registry.addExpression(&first);
    registry.addExpression(&second);
    registry.addExpression(&first);
    registry.removeExpression(&first); // the first occurrence
    EXPECT_EQ(registry.expressions(), (std::vector<ValueHolder*>{&second, &first}));
}

TEST(Registry, IdentifiersReadTheCurrentValuesOfTheNamedHolders)
{
    ExpressionRegistery registry;
    FakeHolder b(QStringLiteral("b"), Double::make(3.0));
    FakeHolder a(QStringLiteral("a"), expression("b * 2"));
    CellLike cell(QStringLiteral("cell"), QStringLiteral("a + 1"), &registry);
    // The list type is spelled out because the addresses have different pointer types and a braced
    // range needs a single one. Here a is added before the b it reads, which works because names
    // are looked up at evaluation time.
    for (ValueHolder* h : std::initializer_list<ValueHolder*>{&a, &b, &cell})
        registry.addNamed(h);

    // valueAt hands back the stored expression itself, while evalOf computes it: 3 * 2 = 6.
    EXPECT_EQ(registry.valueAt(QStringLiteral("a"))->isExpression(), true);
    EXPECT_EQ(registry.evalOf(QStringLiteral("a"))->number(), 6.0);
    EXPECT_EQ(registry.evalOf(QStringLiteral("nobody")), undefinedValue());
    EXPECT_EQ(numberOf(QStringLiteral("cell * 10"), &registry), 70.0);
    // No propagation is needed for a reader to see the new value: b = 4 gives a = 8, cell = 9 and
    // the result 90.
    b.setValue(Double::make(4.0));
    EXPECT_EQ(numberOf(QStringLiteral("cell * 10"), &registry), 90.0);

    // A failure inside a named value's expression is the reader's failure.
    a.setValue(expression("b + "));
    // The same broken source surfaces in two ways: evalOf throws, while evaluate catches the
    // failure and returns a result that is not ok.
    EXPECT_THROW(registry.evalOf(QStringLiteral("a")), MalformedExpression);
    EXPECT_FALSE(Expressions::evaluate(QStringLiteral("a + 1"), &registry).ok());
    // A cell turns it into its own -1.0.
    EXPECT_EQ(numberOf(QStringLiteral("cell"), &registry), -1.0);
    // Only the last evaluation ran the cell while a was broken, hence a single failure.
    EXPECT_EQ(cell.failures, 1);
}

TEST(Registry, ChangingANameReEvaluatesItsDependantsInOrder)
{
    QStringList journal;
    ExpressionRegistery registry;
    FakeHolder b(QStringLiteral("b"), Double::make(3.0), &journal);
    FakeHolder a(QStringLiteral("a"), expression("b * 2"), &journal);
    FakeHolder c(QString(), expression("a + 1"), &journal);
    FakeHolder other(QStringLiteral("o"), expression("z"), &journal);
    registry.addNamed(&b);
    registry.addNamed(&a);
    registry.addNamed(&other);
    // The unnamed c joins the expression list only: it can react to changes, but nothing can read
    // it by name.
    for (ValueHolder* h : std::initializer_list<ValueHolder*>{&a, &c, &other})
        registry.addExpression(h);

    // The wave passes from b to its reader a, and from a to c, which is told about a and not about
    // b. The holder reading z is left alone.
    registry.propagateDown(QStringLiteral("b"));
    EXPECT_EQ(journal, (QStringList{QStringLiteral("a<b"), QStringLiteral("<a")}));
    journal.clear();
    registry.propagateDown(QStringLiteral("a"));
    EXPECT_EQ(journal, QStringList{QStringLiteral("<a")});
    journal.clear();
    registry.propagateDown(QStringLiteral("y"));
    registry.propagateDown(QString());
    EXPECT_TRUE(journal.isEmpty());

    // The values follow every change that is propagated.
    EXPECT_EQ(numberOf(QStringLiteral("a + 1"), &registry), 7.0);
    // a becomes 20, so the sum moves from 3 * 2 + 1 = 7 to 21.
    b.setValue(Double::make(10.0));
    registry.propagateDown(QStringLiteral("b"));
    EXPECT_EQ(numberOf(QStringLiteral("a + 1"), &registry), 21.0);
}

TEST(Registry, PropagationReachesReadersOfReadersAndNeverTheNamesOwnHolder)
{
    QStringList journal;
    ExpressionRegistery registry;
    FakeHolder a(QStringLiteral("a"), expression("b + a"), &journal);
    FakeHolder a2(QStringLiteral("a2"), expression("a"), &journal);
    FakeHolder c(QStringLiteral("c"), expression("b"), &journal);
    FakeHolder broken(QStringLiteral("x"), expression("1 +"), &journal);
    FakeHolder plain(QStringLiteral("p"), Double::make(1.0), &journal); // listed, but no expression
    // Nothing is added as a name here, which shows that propagation needs the expression list
    // alone.
    for (ValueHolder* h : std::initializer_list<ValueHolder*>{&a, &a2, &c, &broken, &plain})
        registry.addExpression(h);

    // a reads b and itself, yet is told once, about b. a2 does not read b and is reached through
    // a.
    registry.propagateDown(QStringLiteral("b"));
    // The holder that does not parse is told so once in a wave.
    EXPECT_EQ(journal.join(QLatin1Char(' ')), QStringLiteral("a<b a2<a c<b x!"));
    journal.clear();
    registry.propagateDown(QStringLiteral("a")); // a itself does not react to its own name
    EXPECT_EQ(journal.join(QLatin1Char(' ')), QStringLiteral("a2<a x!"));
}

TEST(Registry, AReaderReactsAfterWhatItReadsAndSeesItsNewValue)
{
    // r is registered first and reads k directly, but also through m: it comes after m.
    QStringList journal;
    ExpressionRegistery registry;
    FakeHolder r(QStringLiteral("r"), expression("m + k"), &journal);
    FakeHolder m(QStringLiteral("m"), expression("k * 10"), &journal);
    FakeHolder k(QStringLiteral("k"), Double::make(1.0), &journal);
    // All three are named so that r can be evaluated, but k holds a plain number and is therefore
    // left out of the expression list.
    for (FakeHolder* h : {&r, &m, &k})
        registry.addNamed(h);
    registry.addExpression(&r);
    registry.addExpression(&m);

    // Going by registration order alone would tell r first, while m had yet to react. r is told a
    // single time, about k, although m changed too. Its value is then 1 * 10 + 1 = 11.
    registry.propagateDown(QStringLiteral("k"));
    EXPECT_EQ(journal, (QStringList{QStringLiteral("m<k"), QStringLiteral("r<k")}));
    EXPECT_EQ(registry.evalOf(QStringLiteral("r"))->number(), 11.0);
    // The names come in the order they stand in the source.
    EXPECT_EQ(registry.namesReadBy(&r), (std::vector<QString>{QStringLiteral("m"), QStringLiteral("k")}));
}

TEST(Registry, APropagationCycleStops)
{
    QStringList journal;
    ExpressionRegistery registry;
    FakeHolder a(QStringLiteral("a"), expression("c + 1"), &journal);
    FakeHolder b(QStringLiteral("b"), expression("a + 1"), &journal);
    FakeHolder c(QStringLiteral("c"), expression("b + 1"), &journal);
    for (ValueHolder* h : std::initializer_list<ValueHolder*>{&a, &b, &c}) {
        registry.addNamed(h);
        registry.addExpression(h);
    }
    // a does react here, although the wave starts from its name, because it is reached through c
    // and not by reading itself directly.
    registry.propagateDown(QStringLiteral("a"));
    // Each member reacts once, in registration order, and reads as one that reads itself.
    EXPECT_EQ(journal, (QStringList{QStringLiteral("a<c"), QStringLiteral("b<a"), QStringLiteral("c<b")}));
    for (const char* name : {"a", "b", "c"})
        EXPECT_THROW(registry.evalOf(QString::fromLatin1(name)), MalformedExpression) << name;
    // Each wave starts afresh.
    journal.clear();
    // Had the first wave left its members marked as done, the journal would stay empty.
    registry.propagateDown(QStringLiteral("a"));
    EXPECT_EQ(journal.size(), 3);
}

TEST(Registry, AHolderTellsOfAChangeThatPropagatesAgain)
{
    // A holder may propagate its own name itself, as a check box does after
    // a new value: that is part of the same wave.
    class Repropagating final : public FakeHolder {
    public:
        Repropagating(ExpressionRegistery& registry, QStringList& journal)
            : FakeHolder(QStringLiteral("r"), expression("r2 + 1"), &journal)
            , registry_(registry)
        {
        }
        // The base call comes first so that this holder's journal entry precedes those of the
        // nested propagation.
        void dependencyChanged(const QString& changed) override
        {
            FakeHolder::dependencyChanged(changed);
            registry_.propagateDown(name());
        }

    private:
        ExpressionRegistery& registry_;
    };
    QStringList journal;
    ExpressionRegistery registry;
    Repropagating r(registry, journal);
    FakeHolder r2(QStringLiteral("r2"), expression("r + 1"), &journal);
    registry.addExpression(&r);
    registry.addExpression(&r2);
    // r is told about r2 and at once propagates r, which reaches r2. r2 does not send the wave
    // back to r, so the mutual reading ends after two entries instead of recursing without end.
    registry.propagateDown(QStringLiteral("r2"));
    EXPECT_EQ(journal, (QStringList{QStringLiteral("r<r2"), QStringLiteral("r2<r")}));
}

TEST(Registry, ANamedValueThatDependsOnItselfFailsItsOwnEvaluation)
{
    ExpressionRegistery registry;
    CellLike a(QStringLiteral("a"), QStringLiteral("a+1"), &registry);
    registry.addNamed(&a);
    // Evaluating a marks it, so reading a inside its own source fails, and the cell turns that
    // into -1.0.
    EXPECT_EQ(a.value()->number(), -1.0);
    EXPECT_EQ(a.failures, 1);
    // The cell is evaluated again for this reader and fails again: -1.0 * 2 = -2.0, and the count
    // goes to 2.
    EXPECT_EQ(numberOf(QStringLiteral("a * 2"), &registry), -2.0);
    EXPECT_EQ(a.failures, 2);

    // Through another cell: the inner one meets the outer mark.
    CellLike p(QStringLiteral("p"), QStringLiteral("q+1"), &registry);
    CellLike q(QStringLiteral("q"), QStringLiteral("p+1"), &registry);
    registry.addNamed(&p);
    registry.addNamed(&q);
    // p asks q, q asks the marked p and fails to -1.0, and p then computes -1.0 + 1 = 0.0. Only q
    // counts a failure, since p received an ordinary number.
    EXPECT_EQ(p.value()->number(), 0.0);
    EXPECT_EQ(p.failures, 0);
    EXPECT_EQ(q.failures, 1);

    // An expression holder passes the failure on to whoever asked.
    FakeHolder t(QStringLiteral("t"), expression("u + 1"));
    FakeHolder u(QStringLiteral("u"), expression("t * 2"));
    registry.addNamed(&t);
    registry.addNamed(&u);
    EXPECT_THROW(registry.evalOf(QStringLiteral("t")), MalformedExpression);
    // With t given as the holder being evaluated, the cycle comes back as a failed result with a
    // text and is not thrown.
    const auto own = ParsedExpression::parse(QStringLiteral("u + 1"), &registry).eval(&t);
    EXPECT_FALSE(own.ok());
    EXPECT_FALSE(own.failure.isEmpty());
    // Nothing stays marked after a failure.
    t.setValue(expression("2"));
    // With t now 2, u is 2 * 2 = 4. A mark left over from the failures above would make this read
    // fail.
    EXPECT_EQ(numberOf(QStringLiteral("u"), &registry), 4.0);
    EXPECT_FALSE(registry.isEvaluating(&t));
}

TEST(Registry, ALongChainOfNamedValuesFailsInsteadOfExhaustingTheStack)
{
    ExpressionRegistery registry;
    // A deque builds each cell in place and does not move it when it grows, so the addresses
    // registered below stay valid.
    std::deque<CellLike> cells;
    const int n = ExpressionRegistery::maxNamedNesting + 100;
    cells.emplace_back(QStringLiteral("c0"), QStringLiteral("1"), &registry);
    // Each cell reads the one before it and adds nothing, so whatever the deepest one yields
    // arrives unchanged at the top.
    for (int i = 1; i < n; ++i)
        cells.emplace_back(QStringLiteral("c%1").arg(i), QStringLiteral("c%1 + 0").arg(i - 1), &registry);
    for (auto& cell : cells)
        registry.addNamed(&cell);

    // This cell and those below it, down to c0, number exactly maxNamedNesting, the longest chain
    // that still evaluates.
    EXPECT_EQ(numberOf(QStringLiteral("c%1").arg(ExpressionRegistery::maxNamedNesting - 1), &registry), 1.0);
    EXPECT_EQ(cells[n - 1].value()->number(), -1.0); // the innermost reachable cell failed
    int failures = 0;
    for (const auto& cell : cells)
        failures += cell.failures;
    // The total tells one failure from many: if every cell above had failed as well, the top would
    // still show -1.0.
    EXPECT_EQ(failures, 1);
}

TEST(Registry, DumpsItsThreeSections)
{
    ExpressionRegistery registry;
    FakeHolder b(QStringLiteral("b"), Double::make(1.0));
    FakeHolder a(QStringLiteral("a"), expression("b+1"));
    registry.addNamed(&b);
    registry.addNamed(&a);
    registry.addExpression(&a);
    const QString stars = QStringLiteral("********************************");
    // The map section goes by name, so a precedes b, while the second section keeps the order of
    // adding, b then a. The last section pairs a padded name with its source. Lines end in a
    // carriage return alone.
    EXPECT_EQ(registry.toString(),
              stars + QStringLiteral(" Names Map ") + stars + QStringLiteral("\r")
                  + QStringLiteral("   a               [FakeHolder]a\r   b               [FakeHolder]b\r")
                  + stars + QStringLiteral(" Names in order ") + stars + QStringLiteral("\r")
                  + QStringLiteral("[FakeHolder]b\r[FakeHolder]a\r")
                  + stars + QStringLiteral(" Expressions ") + stars + QStringLiteral("\r")
                  + QStringLiteral("   a               b+1             \r"));
}

} // namespace
} // namespace varnel
