/*
 * Exercises check boxes from their values through to their drawings: when a box counts as checked,
 * how it joins and leaves the registry, how a change reaches the boxes that read it, and what it
 * paints, clones, dumps and writes. Most tests place boxes on a ShownPage, whose pack spreads
 * changes by name and whose panel records the repainted areas. Drawing is checked through the
 * calls kept by a RecordingGraphicContext, logging through LoggedCodes. Those records are cleared
 * between set-up and the step under test, so that only that step is measured.
 */
#include "doc/PartFixtures.h"

#include "common/RecordingGraphicContext.h"
#include "common/RecordingWriter.h"

#include "doc/Cell.h"
#include "doc/Group.h"
#include "doc/TwoPoint.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel {
namespace {

using testing::checkBox;
using testing::expression;
using testing::LoggedCodes;
using testing::RecordingGraphicContext;
using testing::ShownPage;

// Compares addresses, so only the very holder that was registered is found, not another one with
// an equal formula.
bool registeredAsExpression(const CorePackage& pack, const ValueHolder* holder)
{
    const auto& list = pack.registry().expressions();
    return std::find(list.begin(), list.end(), holder) != list.end();
}

// --- the truth query ---

enum class Value { None, True, False, Undefined, FreshTrue, Formula };

struct TruthCase {
    // Only printed on failure, so it may contain blanks.
    const char* name;
    Value value;
    const char* source; // for Formula
    bool checked;
};

void PrintTo(const TruthCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the value inside the running test, so each formula box gets an expression of its own.
// Value::None gives a null pointer, which stands for a box without a value.
std::shared_ptr<DataType> valueOf(const TruthCase& c)
{
    switch (c.value) {
    case Value::None: return nullptr;
    case Value::True: return Bool::TRUE();
    case Value::False: return Bool::FALSE();
    case Value::Undefined: return Undefined::instance();
    case Value::FreshTrue: return Bool::fresh(true);
    case Value::Formula: return expression(c.source);
    }
    return nullptr;
}

class TruthQuery : public ::testing::TestWithParam<TruthCase> {};

TEST_P(TruthQuery, ReadsTheEvaluatedValueAndNeverRaisesOrLogs)
{
    const auto& c = GetParam();
    LoggedCodes log;
    ShownPage shown;
    // The formula "other" in the table reads this box. It lies beside the tested one, which covers
    // 10 to 30.
    shown.place(checkBox(QStringLiteral("other"), Bool::TRUE(), 40, 10, 60, 30));
    auto box = shown.place(checkBox(QStringLiteral("a"), valueOf(c)));
    // Whatever placing the boxes logged is dropped here; from now on neither the query nor the
    // painting may log, not even for a broken formula.
    log.clear();

    EXPECT_EQ(box->isChecked(), c.checked);
    RecordingGraphicContext gc;
    box->paintSelf(gc, RectDouble(0, 0, 100, 100));
    // The cross is two diagonal lines, so the drawing must agree with isChecked(): two lines or
    // none.
    EXPECT_EQ(gc.callsOf(QStringLiteral("drawLine")).size(), c.checked ? 2u : 0u);
    EXPECT_TRUE(log.codes().isEmpty()) << log.codes().join(QLatin1Char(' ')).toStdString();
}

// The last three formulas have no usable result: "1+" is incomplete, "a" reads the box that holds
// it, and "1+(1<2)" adds a truth value to a number. Each must give an unchecked box rather than an
// error.
INSTANTIATE_TEST_SUITE_P(Values, TruthQuery, ::testing::Values(
    TruthCase{"no value", Value::None, "", false},
    TruthCase{"shared true", Value::True, "", true},
    TruthCase{"shared false", Value::False, "", false},
    TruthCase{"undefined", Value::Undefined, "", false},
    TruthCase{"a fresh true", Value::FreshTrue, "", true},
    TruthCase{"a true formula", Value::Formula, "1<2", true},
    TruthCase{"a false formula", Value::Formula, "2<1", false},
    TruthCase{"a formula over another box", Value::Formula, "other", true},
    TruthCase{"a formula that does not parse", Value::Formula, "1+", false},
    TruthCase{"a formula reading its own name", Value::Formula, "a", false},
    TruthCase{"a formula of the wrong kind", Value::Formula, "1+(1<2)", false}));

TEST(CheckBoxValue, AFormulaOutsideABookIsUnchecked)
{
    // The box is never placed, so its formula has no book to be evaluated in and the answer is
    // false, although 1<2 holds.
    auto box = checkBox(QStringLiteral("a"), expression("1<2"));
    EXPECT_FALSE(box->isChecked());
}

TEST(CheckBoxValue, BoxesReadingEachOtherInACycleStop)
{
    ShownPage shown;
    auto a = shown.place(checkBox(QStringLiteral("a"), expression("b"), 10, 10, 30, 30));
    auto b = shown.place(checkBox(QStringLiteral("b"), expression("a"), 40, 10, 60, 30));
    // Each box reads the other, so these calls return only if the propagation stops when it comes
    // round again.
    shown.pack->propagateDown(QStringLiteral("a"));
    shown.pack->propagateDown(QStringLiteral("b"));
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    // Toggling replaces the formula of a with a plain true value. That breaks the cycle, and b,
    // which still reads a, becomes checked.
    a->toggle();
    EXPECT_EQ(a->value(), Bool::TRUE());
    EXPECT_TRUE(b->isChecked());
}

// --- registration and propagation ---

TEST(CheckBoxRegistry, OnlyAFormulaBoxJoinsTheExpressionListAndLeavesItAgain)
{
    ShownPage shown;
    auto formula = shown.place(checkBox(QStringLiteral("f"), expression("1<2")));
    auto plain = shown.place(checkBox(QStringLiteral("p"), Bool::TRUE(), 40, 10, 60, 30));
    EXPECT_TRUE(registeredAsExpression(*shown.pack, formula.get()));
    EXPECT_FALSE(registeredAsExpression(*shown.pack, plain.get()));
    // The name list takes plain boxes as well; only the expression list is limited to formulas.
    EXPECT_EQ(shown.pack->registry().names().at(QStringLiteral("p")), plain.get());

    // Takes away both entries of the box, the expression and the name.
    formula->removeYourExp(*shown.pack);
    EXPECT_FALSE(registeredAsExpression(*shown.pack, formula.get()));
    EXPECT_EQ(shown.pack->registry().names().count(QStringLiteral("f")), 0u);

    // Membership follows the kind of the current value: setting a formula registers the box,
    // setting a plain value takes it out again. The name f has already left the registry, so
    // registering does not depend on the formula finding its target.
    plain->setValue(expression("f"));
    EXPECT_TRUE(registeredAsExpression(*shown.pack, plain.get()));
    plain->setValue(Bool::FALSE());
    EXPECT_FALSE(registeredAsExpression(*shown.pack, plain.get()));
}

TEST(CheckBoxRegistry, ToggleFlipsTheBoxAndRepaintsTheBoxesThatReadIt)
{
    ShownPage shown;
    auto a = shown.place(checkBox(QStringLiteral("a"), Bool::FALSE(), 10, 10, 30, 30));
    auto reader = shown.place(checkBox(QStringLiteral("r"), expression("a"), 100, 100, 120, 120));
    // Reads b, a name that no box here has, so a change of a must leave it alone.
    auto other = shown.place(checkBox(QStringLiteral("o"), expression("b"), 200, 200, 220, 220));
    shown.panel.repainted.clear();

    a->toggle();
    EXPECT_EQ(a->value(), Bool::TRUE());
    EXPECT_TRUE(reader->isChecked());
    // The panel records areas as strings, so the expected area is computed with the box's own
    // transform and stack to match exactly.
    const QString readerArea = reader->boundary()->rectOuterNormDispYesRotation(
        *reader->tranDisp(), *reader->stackDispYesRotation())->rectString();
    const QString otherArea = other->boundary()->rectOuterNormDispYesRotation(
        *other->tranDisp(), *other->stackDispYesRotation())->rectString();
    EXPECT_TRUE(shown.panel.repainted.contains(readerArea));
    EXPECT_FALSE(shown.panel.repainted.contains(otherArea));

    // The way back shows that the reader follows the present value of a and does not stay at its
    // first result.
    a->toggle();
    EXPECT_EQ(a->value(), Bool::FALSE());
    EXPECT_FALSE(reader->isChecked());
}

TEST(CheckBoxRegistry, ABoxIgnoresThePropagationOfItsOwnName)
{
    ShownPage shown;
    // The formula names its own box, so propagating a would make the box repaint itself if its own
    // name were not skipped.
    shown.place(checkBox(QStringLiteral("a"), expression("a")));
    shown.panel.repainted.clear();
    shown.pack->propagateDown(QStringLiteral("a"));
    EXPECT_TRUE(shown.panel.repainted.isEmpty());
}

TEST(CheckBoxRegistry, AFormulaThatDoesNotParseLogsOncePerPropagationAndNeverWhenPainted)
{
    LoggedCodes log;
    ShownPage shown;
    auto broken = shown.place(checkBox(QStringLiteral("x"), expression("1+"), 10, 10, 30, 30));
    // Unnamed, so the change of q travels no further.
    shown.place(checkBox(QString(), expression("q"), 100, 100, 120, 120));
    log.clear();
    shown.panel.repainted.clear();

    shown.pack->propagateDown(QStringLiteral("q"));
    // The broken formula is logged although it has nothing to do with q.
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E062")});
    EXPECT_FALSE(shown.panel.repainted.isEmpty()) << "the propagation goes on past the broken box";
    shown.pack->propagateDown(QStringLiteral("q"));
    // The log was not cleared in between, so the two entries are one from each propagation.
    EXPECT_EQ(log.codes().size(), 2);

    log.clear();
    RecordingGraphicContext gc;
    // Painted twice to show that no repetition logs either; the box is still drawn, only without a
    // cross.
    broken->paint(gc, RectDouble(0, 0, 1000, 1000));
    broken->paint(gc, RectDouble(0, 0, 1000, 1000));
    EXPECT_FALSE(gc.calls.empty());
    EXPECT_TRUE(gc.callsOf(QStringLiteral("drawLine")).empty());
    EXPECT_TRUE(log.codes().isEmpty());
}

// --- painting ---

TEST(CheckBoxPaint, FillsTintsAndCrossesTheInnerRectangle)
{
    ShownPage shown;
    auto box = shown.place(checkBox(QStringLiteral("a"), Undefined::instance()));
    RecordingGraphicContext gc;
    box->paintSelf(gc, RectDouble(0, 0, 100, 100));
    ASSERT_EQ(gc.ops(), (QStringList{QStringLiteral("fillRect"), QStringLiteral("fillRect")}));
    EXPECT_EQ(gc.calls[0].values, (std::vector<double>{10, 10, 30, 30}));
    EXPECT_EQ(static_cast<uint32_t>(gc.calls[0].argb), 0xFFFFFFFFu); // the book's white
    // The tint is inset by 1 on each side, so 10 to 30 becomes 11 to 29.
    EXPECT_EQ(gc.calls[1].values, (std::vector<double>{11, 11, 29, 29}));
    // Six parts of white in seven give 6 * 255 / 7 = 218.57, cut to 218, which is 0xDA in each
    // channel.
    EXPECT_EQ(static_cast<uint32_t>(gc.calls[1].argb), 0xFFDADADAu); // black, one to six with white

    box->value(Bool::TRUE());
    gc.calls.clear();
    box->paintSelf(gc, RectDouble(0, 0, 100, 100));
    ASSERT_EQ(gc.ops(), (QStringList{QStringLiteral("fillRect"), QStringLiteral("drawLine"),
                                     QStringLiteral("drawLine")}));
    // After the leading 2 come the two end points: this diagonal runs from (11, 11) to (29, 29),
    // the next from (29, 11) to (11, 29). A checked box has no tint, so only one fill comes before
    // them.
    EXPECT_EQ(gc.calls[1].values, (std::vector<double>{2, 11, 11, 29, 29}));
    EXPECT_EQ(gc.calls[2].values, (std::vector<double>{2, 29, 11, 11, 29}));
}

TEST(CheckBoxPaint, ClearOpacityAndNoLineLeaveOutFillAndCross)
{
    ShownPage shown;
    auto box = shown.place(checkBox(QStringLiteral("a"), Bool::TRUE()));
    // The box is checked, so a cross would be due; with both numbers at zero neither fill nor
    // cross reaches the context.
    box->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 0.0));
    RecordingGraphicContext gc;
    box->paintSelf(gc, RectDouble(0, 0, 100, 100));
    EXPECT_TRUE(gc.calls.empty()) << gc.ops().join(QLatin1Char(' ')).toStdString();
}

TEST(CheckBoxPaint, AHiddenBoxPaintsNothing)
{
    ShownPage shown;
    auto box = shown.place(checkBox(QStringLiteral("a"), Bool::TRUE()));
    RecordingGraphicContext shownGc;
    // Painted once while visible, so that the empty record further down can only come from the
    // changed security.
    box->paint(shownGc, RectDouble(0, 0, 1000, 1000));
    EXPECT_FALSE(shownGc.callsOf(QStringLiteral("drawLine")).empty());

    box->security(CheckboxSecurity::securityForCode(QStringLiteral("CBS5")));
    RecordingGraphicContext hiddenGc;
    box->paint(hiddenGc, RectDouble(0, 0, 1000, 1000));
    EXPECT_TRUE(hiddenGc.calls.empty());
}

// --- copies, dumps, writing ---

TEST(CheckBoxClone, AClonedFormulaBoxFindsItsBookAndKeepsItsPermission)
{
    ShownPage shown;
    auto box = shown.place(checkBox(QStringLiteral("f"), expression("1<2")));
    box->security(CheckboxSecurity::securityForCode(QStringLiteral("CBS5")));
    // Clones the whole book and not just the box, because the copied formula needs a book around
    // it to be evaluated.
    const auto book = cloneAs<CoreBook>(*shown.book);
    const auto copy = std::dynamic_pointer_cast<CheckBox>(book->pages().first()->children()->get(0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), QStringLiteral("f"));
    // The copy must own a separate expression whose parent is the copy; otherwise it would still
    // be tied to the original box.
    EXPECT_NE(copy->value(), box->value());
    EXPECT_EQ(copy->value()->parent(), copy.get());
    EXPECT_TRUE(copy->isChecked());
    EXPECT_EQ(copy->security(), box->security());
}

TEST(CheckBoxClone, AnAbsentPermissionFallsBackToTheDefault)
{
    auto box = checkBox(QStringLiteral("a"), Bool::TRUE());
    box->security(CheckboxSecurity::securityForCode(QStringLiteral("CBS2"))); // no such code
    EXPECT_EQ(box->security(), CheckboxSecurity::defaultSecurity());
}

TEST(CheckBoxDump, NamesTheBoxAndItsValue)
{
    TabbedStream named;
    checkBox(QStringLiteral("a"), expression("1<2"))->printMid(named);
    // The quoted name is set off by a blank; an unnamed box leaves out both the name and that
    // blank, as the second dump shows.
    EXPECT_EQ(named.toString(), QStringLiteral("CheckBox \"a\" [Exp:Expression: 1<2]"));
    TabbedStream unnamed;
    checkBox(QString(), Text::make(QStringLiteral("t")))->printMid(unnamed);
    EXPECT_EQ(unnamed.toString(), QStringLiteral("CheckBox[Text:Text: t]"));
    EXPECT_EQ(CheckBox().idPrefix(), QStringLiteral("check"));
}

TEST(CheckBoxWrite, WritesItselfOnce)
{
    testing::RecordingWriter writer;
    checkBox(QStringLiteral("a"), Bool::TRUE())->writeVNL(writer);
    EXPECT_EQ(writer.calls, QStringList{QStringLiteral("checkBox")});
}

} // namespace
} // namespace varnel

namespace varnel {
namespace {

TEST(HolderLifetime, ACellOrBoxDroppedWhileRegisteredLeavesTheRegistry)
{
    testing::ShownPage shown;
    {
        // These two pointers and the page hold the parts, so removing them from the page and
        // leaving the scope destroys them. The registry keeps plain pointers, which makes it the
        // duty of a dying holder to take out its own entries.
        auto box = testing::checkBox(QStringLiteral("box"), testing::expression("cell>1"));
        auto cell = Cell::brandNew(0, 0, 100, 20);
        cell->name(QStringLiteral("cell"));
        shown.place(box);
        shown.place(cell);
        // Taken off the page without leaving the registry, then dropped.
        shown.page->remove(box.get());
        shown.page->remove(cell.get());
    }
    const auto& registry = shown.pack->registry();
    EXPECT_TRUE(registry.names().empty());
    EXPECT_TRUE(registry.named().empty());
    EXPECT_TRUE(registry.expressions().empty());
    // Would run into destroyed holders if an entry had stayed behind.
    shown.pack->propagateDown(QStringLiteral("cell")); // nothing left to reach
}

} // namespace
} // namespace varnel
