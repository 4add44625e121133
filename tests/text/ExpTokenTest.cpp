/*
 * Exercises expression tokens: each evaluates a source text against the named values of a book,
 * shows the result and counts as one caret step in the text. The fixture puts real text cells on a
 * page of a package and measures them through a font manager that logs each text whose width is
 * asked. Several tests therefore add tokens, reflow, clear the log, trigger a change and read from
 * the log which tokens were measured again. Names and expressions live in the registry of the
 * package, which tokens enter on insertion and leave when they die.
 */
#include "common/RealCells.h"
#include "common/RecordingGraphicContext.h"
#include "common/StandInBlocks.h"
#include "common/TextFixtures.h"

#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "style/GraphStyle.h"
#include "expr/Value.h"
#include "text/ExpToken.h"
#include "text/TokenPacket.h"
#include "text/TokenSpan.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The fake metrics, with the text of every width measured kept in order: a re-measured
// expression token shows up with its value.
class RecordingFonts final : public AbsFontManager {
public:
    // Grows in call order and is never emptied here, so a test clears it after the setup reflow to
    // keep only what its own change measured.
    QStringList widths;

    // Ascent and height pass through unlogged, so the log holds width requests alone.
    double ascentMetrics(const QString& f, double s, const QString& t) override { return fonts_.ascentMetrics(f, s, t); }
    double heightMetrics(const QString& f, double s, const QString& t) override { return fonts_.heightMetrics(f, s, t); }
    double widthMetrics(const QString& f, double s, const QString& t) override
    {
        widths << t;
        return fonts_.widthMetrics(f, s, t);
    }
    QStringList getEmbeddedFontNames() const override { return {}; }
    QString shortName() const override { return QStringLiteral("RecordingFonts"); }

private:
    FakeFontManager fonts_;
};

class RecordingFactory final : public AbsPlatformFactory {
public:
    // Handed out again on each call, so the log a test reads belongs to the same object the cells
    // measure with.
    std::shared_ptr<RecordingFonts> fonts = std::make_shared<RecordingFonts>();
    std::shared_ptr<AbsFontManager> newFontManager() override { return fonts; }
};

// Text cells on the first page of a package's book, measured through the recording metrics;
// the page is held by a stand-in view, shown in its panel while `shown` is set.
struct BookCells : RealCells {
    // Kept under its concrete type, since the base knows it as a platform factory and fonts()
    // needs the recording one.
    std::shared_ptr<RecordingFactory> factory;
    StandInPanel panel;
    std::shared_ptr<StandInBlock> view = StandInBlock::make(QStringLiteral("View"), 0, 0, 4000, 4000);

    // Delegates so that one factory exists before the base is built; the base and the member then
    // share it, which a default member initialiser could not give, as members are initialised
    // after the base.
    BookCells()
        : BookCells(std::make_shared<RecordingFactory>())
    {
    }
    void shown(bool on) { view->panel = on ? &panel : nullptr; }
    RecordingFonts& fonts() const { return *factory->fonts; }
    ExpressionRegistery& registry() const { return pack->registry(); }

private:
    // The base is initialised first, so the pointer is passed on before it is moved into the
    // member.
    explicit BookCells(std::shared_ptr<RecordingFactory> f)
        : RealCells(f)
        , factory(std::move(f))
    {
        view->root = true;
        view->add(page);
    }
};

// One cell of text on the page.
struct BookText : ChainOf<BookCells> {
    BookText()
        : ChainOf<BookCells>(1, 400, 400)
    {
    }

    // Appends a token, after a blank when the text already holds one.
    std::shared_ptr<ExpToken> add(const QString& source, const QString& name = {})
    {
        // The name is set before the token enters the text, so registration on insertion already
        // finds it.
        auto token = ExpToken::make(source, plainStyle());
        if (!name.isEmpty())
            token->name(name); // outside the package: only stored
        // An empty text has nothing visible after its first token, so the first call adds no blank
        // and later calls add one each.
        if (first().nextVisToken())
            appendText(*this, QStringLiteral(" "));
        appendTokens(*this, {token});
        return token;
    }
};

TEST(ExpToken, ShowsTheValueOnlyInsideABook)
{
    // Without a book there is nothing to evaluate in, so both strings are empty; the length is
    // still 1 because the token counts as one position whatever it shows.
    const auto detached = ExpToken::make(QStringLiteral("1+2"), plainStyle());
    EXPECT_EQ(detached->string(), QString());
    EXPECT_EQ(detached->stringUnformated(), QString());
    EXPECT_EQ(detached->length(), 1);
    EXPECT_EQ(detached->text(), QString());
    EXPECT_EQ(detached->expression()->parent(), detached.get());

    BookText book;
    const auto token = book.add(QStringLiteral("1+2"));
    // The shown value has two decimals, the unformatted one a single decimal: 1+2 gives 3.00 and
    // 3.0.
    EXPECT_EQ(token->string(), QStringLiteral("3.00"));
    EXPECT_EQ(token->stringUnformated(), QStringLiteral("3.0"));
}

TEST(ExpToken, FailingAndTruthValuesShowNothingAndTheTextStaysSound)
{
    BookText book;
    appendText(book, QStringLiteral("x"));
    // Three different ways to have no number: a source that does not parse, a comparison whose
    // result is a truth value, and a name nobody defines.
    const auto failing = book.add(QStringLiteral("1 +"));
    const auto truth = book.add(QStringLiteral("1 == 1"));
    const auto undefinedName = book.add(QStringLiteral("nobody"));
    const auto number = book.add(QStringLiteral("2*3"));
    book.reflow();

    // An empty value measures zero wide, yet the token stays in its line and must not upset the
    // layout of the number after it.
    for (const auto& t : {failing, truth, undefinedName}) {
        EXPECT_EQ(t->string(), QString());
        EXPECT_EQ(t->stringUnformated(), QString());
        EXPECT_EQ(t->cachedW(), 0.0);
    }
    EXPECT_EQ(number->string(), QStringLiteral("6.00"));
    EXPECT_EQ(invariantFaults(book), QStringList());

    // The plain text, the writer's span texts and the debug dumps all see the empty values.
    EXPECT_EQ(book.canvas(0).packetOutput()->string(), QStringLiteral("x    6.00"));
    // The x and the blank after it share a span, while each expression token forms a span of its
    // own even when empty. The blanks between them can therefore not run together: one x span,
    // four expressions and three single blanks make eight entries.
    QStringList spans;
    for (const auto& span : TokenSpanParag::ofParagraph(book.first()).allSpans())
        spans << span.stringUnformated();
    EXPECT_EQ(spans, (QStringList{"x ", "", " ", "", " ", "", " ", "6.0"}));
    EXPECT_TRUE(book.canvas(0).toString().contains(QStringLiteral("ExpToken[Exp:<1 +:")));
    TabbedStream dump;
    // The dumps print the source rather than the value, so an expression without a value can still
    // be recognised.
    book.registry().toString(dump);
    EXPECT_TRUE(dump.toString().contains(QStringLiteral("1 ==")));
}

TEST(ExpToken, AChangeReMeasuresOnlyTheTokensThatReadIt)
{
    struct Case {
        const char* changed;
        QStringList measured;
    };
    // With b = 2, a is 3 and the reader 30. A change of b measures a first, and as a has a name
    // the change travels on to the reader, in that order.
    const Case cases[] = {
        {"b", {"3.00", "30.00"}}, // a reads b, c reads a
        {"a", {"30.00"}},         // a does not react to its own name
        {"q", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed);
        // A new book for each case, so no log entry or registration carries over.
        BookText book;
        book.add(QStringLiteral("2"), QStringLiteral("b"));
        book.add(QStringLiteral("b+1"), QStringLiteral("a"));
        const auto reader = book.add(QStringLiteral("a*10"));
        // Reads a name that none of the cases change, so it must stay out of the log.
        book.add(QStringLiteral("z"));
        book.add(QStringLiteral("b +")); // does not parse: depends on nothing
        book.reflow();
        EXPECT_EQ(reader->string(), QStringLiteral("30.00"));

        book.fonts().widths.clear();
        // No value differs from before; being told that a name changed is enough to measure its
        // readers again.
        book.pack->propagateDown(QString::fromLatin1(c.changed));
        EXPECT_EQ(book.fonts().widths, c.measured);
    }
}

TEST(ExpToken, RenamingReachesTheDependantsOfBothNames)
{
    BookText book;
    const auto token = book.add(QStringLiteral("3"), QStringLiteral("a"));
    const auto oldReader = book.add(QStringLiteral("a*10"));
    // Nobody is called x yet, so this reader starts out empty.
    const auto newReader = book.add(QStringLiteral("x+1"));
    book.reflow();
    EXPECT_EQ(book.registry().names().count(QStringLiteral("a")), 1u);

    book.fonts().widths.clear();
    token->name(QStringLiteral("x"));
    // Readers of the old name come first and now find nothing, then those of the new name: x is 3,
    // so x+1 gives 4.00. The renamed token itself is not measured, as its value does not depend on
    // its name.
    EXPECT_EQ(book.fonts().widths, (QStringList{"", "4.00"}));
    EXPECT_EQ(oldReader->string(), QString());
    EXPECT_EQ(newReader->string(), QStringLiteral("4.00"));
    // The registry entry moves to the new key and still points at the same token.
    EXPECT_EQ(book.registry().names().count(QStringLiteral("a")), 0u);
    EXPECT_EQ(book.registry().names().at(QStringLiteral("x")), token.get());
}

TEST(ExpToken, NamesThatReadEachOtherOrThemselvesTerminate)
{
    BookText book;
    // These two form a cycle, a through b and back, while the third reads its own name. Neither
    // evaluation nor propagation may run without end on them.
    const auto a = book.add(QStringLiteral("b+1"), QStringLiteral("a"));
    const auto b = book.add(QStringLiteral("a+1"), QStringLiteral("b"));
    const auto self = book.add(QStringLiteral("s+1"), QStringLiteral("s"));
    book.reflow();

    for (const char* name : {"a", "b", "s"}) {
        // Cleared in each round, so the check after the loop sees the last name alone.
        book.fonts().widths.clear();
        book.pack->propagateDown(QString::fromLatin1(name));
    }
    EXPECT_EQ(book.fonts().widths, QStringList()); // s never reacts to itself
    // A value that leads back to itself cannot be computed, so all three show nothing, like any
    // other expression without a number.
    for (const auto& t : {a, b, self})
        EXPECT_EQ(t->string(), QString());
    book.reflow();
    EXPECT_EQ(invariantFaults(book), QStringList());
}

TEST(ExpToken, RegistersOnInsertAndLeavesNoTraceWhenItDies)
{
    BookText book;
    auto token = book.add(QStringLiteral("1"), QStringLiteral("n"));
    const ValueHolder* holder = token.get(); // compared only, also once the token is gone
    // Counts occurrences instead of testing for presence, because the list accepts the same holder
    // more than once.
    const auto inList = [&] {
        const auto& list = book.registry().expressions();
        return std::count(list.begin(), list.end(), holder);
    };
    EXPECT_EQ(book.registry().names().at(QStringLiteral("n")), holder);
    EXPECT_EQ(inList(), 1);

    // Registering twice appends twice; removal takes one occurrence and the name.
    token->addYourExp(*book.pack);
    EXPECT_EQ(inList(), 2);
    token->removeYourExp(*book.pack);
    EXPECT_EQ(inList(), 1);
    // The name goes with the first removal although one list entry is still there, so list and
    // name map do not stay in step after a double registration.
    EXPECT_EQ(book.registry().names().count(QStringLiteral("n")), 0u);

    // Taking the token out of the text is not enough: the local shared pointer keeps it alive
    // until the reset.
    token->deleteSelf();
    token.reset();
    EXPECT_EQ(inList(), 0);
    EXPECT_TRUE(book.registry().named().empty());
    book.pack->propagateDown(QStringLiteral("n")); // walks no dead holder
}

TEST(ExpToken, CloneKeepsTheNameAndATransferCopyComesUnnamed)
{
    BookText book;
    const auto token = book.add(QStringLiteral("2+2"), QStringLiteral("total"));
    book.reflow();

    // The clone gets its own expression object with the same source. Its parent must be the clone,
    // or the expression would still belong to the original token.
    const auto clone = std::static_pointer_cast<ExpToken>(token->cloneVNL());
    EXPECT_EQ(clone->name(), QStringLiteral("total"));
    EXPECT_NE(clone->expression(), token->expression());
    EXPECT_EQ(clone->expression()->source(), token->expression()->source());
    EXPECT_EQ(clone->expression()->parent(), clone.get());
    EXPECT_EQ(clone->ownStyle(), token->ownStyle());
    EXPECT_EQ(book.registry().names().at(QStringLiteral("total")), token.get()); // the clone is not registered

    // The packet holds the live token of the cell; the transfer copy replaces it with a new one
    // that can be inserted elsewhere.
    const auto copy = book.canvas(0).packetOutput()->transferCopy();
    ASSERT_EQ(copy->tokens().size(), 1);
    const auto* pasted = dynamic_cast<ExpToken*>(copy->first());
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, token.get());
    // Without a name the copy cannot compete in the registry with the original, which keeps its
    // own.
    EXPECT_FALSE(pasted->hasName());
    EXPECT_EQ(pasted->expression()->parent(), pasted);
    EXPECT_EQ(pasted->expression()->source(), QStringLiteral("2+2"));
    EXPECT_EQ(token->name(), QStringLiteral("total")); // the source keeps its name
}

TEST(ExpToken, IsNeverCutMergedOrGroupedWithItsNeighbours)
{
    BookText book;
    const auto first = book.add(QStringLiteral("1"));
    // Made by hand because add() would put a blank between the two, and the test needs them to
    // touch.
    const auto second = ExpToken::make(QStringLiteral("2"), plainStyle());
    appendTokens(book, {second}); // right after the first, same style
    book.reflow();

    EXPECT_FALSE(second->canMergWith(*first));
    // The cast gives the null pointer a type, which selects the merg that takes a text selection.
    EXPECT_EQ(second->merg(static_cast<AbsTextSelection*>(nullptr)), nullptr);
    EXPECT_EQ(second->prevVisToken(), first.get());
    // A token shares a span with itself alone; equal style and direct contact are not enough.
    EXPECT_TRUE(first->sameSpanAs(*first));
    EXPECT_FALSE(first->sameSpanAs(*second));
    // The full range returns the token itself, not a copy, and an empty range returns nothing, so
    // no part of an expression can exist.
    EXPECT_EQ(first->subToken(0, 1), first);
    EXPECT_EQ(first->subToken(0, 0), nullptr);
    EXPECT_EQ(first->newInstance(QStringLiteral("x"), plainStyle()), nullptr);
    const TokenGroup group = first->group();
    ASSERT_EQ(group.size(), 1);
    EXPECT_EQ(group.first(), first.get());

    // Both possible offsets are edges. A split at 0 leaves the whole token as the right piece, at
    // 1 as the left piece.
    for (const int offset : {0, 1}) {
        const auto record = first->split(offset, nullptr);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(offset == 0 ? record->rightPiece() : record->leftPiece(), first);
    }
    EXPECT_EQ(invariantFaults(book), QStringList());
}

TEST(ExpToken, ACaretClickTakesTheNearerEdge)
{
    BookText book;
    appendText(book, QStringLiteral("ab"));
    const auto token = book.add(QStringLiteral("12345"));
    book.reflow();
    // Text and a blank precede the token, so the click positions are counted from its own left
    // edge, not from the line start.
    const double x = token->cachedX();
    const double w = token->cachedW();
    // With a zero width all fractions would fall on one point and the cases would prove nothing.
    ASSERT_GT(w, 0.0);

    struct Case {
        double fraction;
        int offset;
    };
    // The exact middle already belongs to the right edge: 0.25 gives offset 0, 0.5 gives offset 1.
    for (const Case c : {Case{0.0, 0}, Case{0.25, 0}, Case{0.5, 1}, Case{0.75, 1}, Case{1.0, 1}}) {
        SCOPED_TRACE(c.fraction);
        TokenRef ref;
        token->takeCursorAtLineFormat(ref, x + c.fraction * w);
        EXPECT_EQ(ref.token(), token.get());
        EXPECT_EQ(ref.offset(), c.offset);
        // The same point in form coordinates, between the form points of the two positions.
        const auto p0 = token->pCursor(0);
        const auto p1 = token->pCursor(1);
        TokenRef formRef;
        token->takeCursorAtFormat(formRef, p0->x() + c.fraction * (p1->x() - p0->x()), p0->y());
        EXPECT_EQ(formRef.offset(), c.offset);
    }
    EXPECT_DOUBLE_EQ(token->pCursor(1)->x() - token->pCursor(0)->x(), w);
}

TEST(ExpToken, AChangeRepaintsItsCellAndTheCellsAfterItOnlyWhileShown)
{
    // Cells one line high: the token's paragraph lands in the second cell of three.
    ChainOf<BookCells> chain(3, 100, 20);
    // The line breaks put a, the token and b into three paragraphs, one for each cell.
    appendText(chain, QStringLiteral("a\n"));
    const auto token = ExpToken::make(QStringLiteral("1"), plainStyle());
    appendTokens(chain, {token});
    appendText(chain, QStringLiteral("\nb"));
    chain.reflow();
    ASSERT_EQ(token->cell(), chain.cells[1].get());

    // Called on the token directly, past the registry: the source 1 reads no name, yet the token
    // reacts as if it did.
    token->dependencyChanged(QStringLiteral("x"));
    EXPECT_TRUE(chain.panel.repainted.isEmpty()); // not shown

    chain.shown(true);
    token->dependencyChanged(QStringLiteral("x"));
    const QStringList repainted = chain.panel.repainted;
    // The token's own cell and the one after it, since a new width can move the text that follows;
    // the cell before it is left alone.
    EXPECT_EQ(repainted.size(), 2);
    chain.panel.repainted.clear();
    // Repaints the same two cells by hand, so the expected entries come from the panel itself and
    // need not be spelled out.
    chain.cells[1]->repaintText2();
    chain.cells[2]->repaintText2();
    EXPECT_EQ(repainted, chain.panel.repainted);
}

TEST(ExpToken, PaintsItsValueWithoutASelectionHighlight)
{
    BookText book;
    const auto token = book.add(QStringLiteral("7"));
    book.reflow();

    FakeTextSelection sel;
    // Offsets 0 and 1 select the whole token, the case in which a highlight would be drawn.
    sel.anchor.set(*token, 0);
    sel.other.set(*token, 1);
    RecordingGraphicContext gc;
    gc.twoRef(&sel);
    token->paintSelf(gc, *token->rect());
    // The complete list is compared, so an extra fill or frame around the value would fail the
    // test.
    EXPECT_EQ(gc.ops(), QStringList{QStringLiteral("drawString 7.00")});
}

} // namespace
} // namespace varnel::testing
