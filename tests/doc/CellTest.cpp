/*
 * Checks cells from creation to chained text: evaluation, styles, painting, reflow, caret
 * placement, frame fitting, copying and linking. Small helpers build cells and put text in them
 * without breaking lines, so a test that needs a layout asks for a reflow itself. Value tests
 * place cells on a shown page because names are looked up through the book. Chain tests start from
 * three linked cells that share one text, change or copy the links, and then check the links, the
 * joined line list and the text together.
 */
#include "doc/PartFixtures.h"

#include "common/FakeTextSelection.h"
#include "common/RealCells.h"
#include "common/RecordingGraphicContext.h"
#include "common/RecordingWriter.h"
#include "common/TextFixtures.h"

#include "doc/Cell.h"
#include "doc/Chain.h"
#include "doc/Group.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel {
namespace {

using testing::checkBox;
using testing::expression;
using testing::LoggedCodes;
using testing::RealCells;
using testing::RecordingGraphicContext;
using testing::ShownPage;
using testing::visibleLineCount;

using RealChain = testing::ChainOf<RealCells>;

// Text as the tokenizer cuts it, appended to the cell's last line (there is no typing command).
void append(Cell& cell, const QString& text)
{
    for (const auto& token : testing::tokensOf(text)) {
        // Each token goes in just before the right pad, so it lands after those inserted earlier
        // and the text keeps its order. No reflow happens here, and the text stays on one line
        // however long it is.
        VisibleLine* line = cell.canvas()->bottomLine()->prevVisLine();
        token->insertYourselfBefore(*line->rightPad(), *line);
    }
}

std::shared_ptr<Cell> cellWith(const QString& name, const QString& text, double x = 0, double y = 0)
{
    // The cell is 100 wide and 50 high and belongs to no page yet. A caller that needs values from
    // other cells or inherited styles has to place it first.
    auto cell = Cell::brandNew(x, y, x + 100, y + 50);
    cell->name(name);
    append(*cell, text);
    return cell;
}

QString words(int n)
{
    // Joining puts single spaces between the words and none at the end, so the result can be
    // compared with a canvas string directly.
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QStringLiteral("aaaa");
    return w.join(QLatin1Char(' '));
}

// Whether the line list from the cell's top line ends within a bound: a loop never does.
bool lineListEnds(const Cell& cell)
{
    int steps = 0;
    // The walk uses nextLine, which goes on into the next cell of a chain, so it also finds a ring
    // made by wrong links between cells. The bound of 1000 is far above the few lines these tests
    // create.
    for (const AbsLine* l = cell.canvas()->topLine(); l; l = l->nextLine())
        if (++steps > 1000)
            return false;
    return true;
}

// A reader's chained cell: an outgoing link that knows the lower identifier only.
void readLink(Cell& cell, const QString& lowerId)
{
    // Only the upper side is set: the lower cell gets no incoming link and the two line lists stay
    // apart. Joining them is left to buildChainsClone, which has to find the lower cell by its
    // identifier.
    auto chain = std::make_shared<Chain>();
    chain->upperCell(&cell);
    chain->upperId(cell.identifier());
    chain->lowerId(lowerId);
    cell.chainOut(chain);
}

// --- a new cell ---

TEST(CellNew, HoldsOneEmptyLineAndTheNullStylesAndEvaluatesToZero)
{
    const auto cell = Cell::brandNew(10, 20, 110, 70);
    EXPECT_EQ(visibleLineCount(*cell->canvas()), 1);
    EXPECT_TRUE(cell->canvas()->isEmptyWithFirst());
    EXPECT_FALSE(cell->hasName());
    // An empty text gives 0 even outside a book, whereas a loose cell holding a number fails, as a
    // later test shows.
    EXPECT_EQ(cell->eval()->number(), 0.0);
    EXPECT_EQ(cell->graphStyle(), GraphStyle::inheritGraphStyle());
    EXPECT_EQ(cell->cellStyle(), CellStyle::nullCellStyle());
    EXPECT_EQ(cell->zOrder(), -1);
    EXPECT_EQ(cell->rotation(), 0.0);
    EXPECT_TRUE(cell->identifier().startsWith(QStringLiteral("text-")));
    EXPECT_EQ(cell->security(), CellSecurity::defaultSecurity());
    cell->security(CellSecurity::securityForCode(QStringLiteral("CS9"))); // no such code
    // An unknown code must not leave the cell without a permission, so the default one is still in
    // place.
    EXPECT_EQ(cell->security(), CellSecurity::defaultSecurity());
    // The canvas points back at its cell, and tokens and lines depend on that link to reach the
    // styles and the chain.
    EXPECT_EQ(cell->canvas()->parent(), cell.get());
    EXPECT_EQ(cell->canvas()->textCell(), cell.get());
    EXPECT_EQ(cell->depth(), 5);
}

// --- the value ---

struct EvalCase {
    const char* name;
    const char* cellName;
    const char* text;
    double value;
    int failures; // E060 entries for one evaluation
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const EvalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CellValue : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CellValue, IsTheTextEvaluatedOverTheNamedValues)
{
    const auto& c = GetParam();
    LoggedCodes log;
    ShownPage shown;
    // The named values have to be on the page before the cell under test is read: b gives 3, so
    // b*2 and b+b both come to 6.
    shown.place(cellWith(QStringLiteral("b"), QStringLiteral("3"), 200, 0));
    shown.place(checkBox(QStringLiteral("on"), Bool::TRUE(), 400, 0, 420, 20));
    const auto cell = shown.place(cellWith(QString::fromLatin1(c.cellName), QString::fromUtf8(c.text)));
    // Entries made while the page was being built are dropped, so the counts below belong to the
    // evaluations alone.
    log.clear();

    // Two reads show that a result is not kept: a text that fails logs one entry on the first read
    // and has two after the second.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cell->eval()->number(), c.value);
        EXPECT_EQ(log.codes().size(), c.failures * (round + 1)) << "parsed anew on every read";
    }
    for (const QString& code : log.codes())
        EXPECT_EQ(code, QStringLiteral("E060"));
}

// A failure gives -1 and one log entry. A cell that names itself fails in the same way, which
// keeps a+1 in cell a from calling itself without end.
INSTANTIATE_TEST_SUITE_P(Texts, CellValue, ::testing::Values(
    EvalCase{"an empty text", "a", "", 0.0, 0},
    EvalCase{"a number", "a", "12", 12.0, 0},
    EvalCase{"a text that does not parse", "a", "1+", -1.0, 1},
    EvalCase{"another cell's value", "a", "b*2", 6.0, 0},
    EvalCase{"its own name", "a", "a+1", -1.0, 1},
    EvalCase{"an unnamed cell", "", "b+b", 6.0, 0}));

TEST(CellValueMore, ReadsCheckBoxesAndFailsOutsideABook)
{
    LoggedCodes log;
    ShownPage shown;
    shown.place(checkBox(QStringLiteral("on"), Bool::TRUE()));
    const auto reader = shown.place(cellWith(QStringLiteral("r"), QStringLiteral("on")));
    EXPECT_TRUE(reader->eval()->boolValue());

    log.clear();
    // The text is a plain number that would give 12 on a page. Without a book the evaluation
    // fails, so the value is -1 and one entry is logged.
    const auto loose = cellWith(QStringLiteral("x"), QStringLiteral("12"));
    EXPECT_EQ(loose->eval()->number(), -1.0);
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E060")});
}

TEST(CellValueMore, ACheckBoxReadingACellFollowsItsText)
{
    ShownPage shown;
    const auto n = shown.place(cellWith(QStringLiteral("n"), QStringLiteral("3")));
    const auto box = shown.place(checkBox(QStringLiteral("big"), expression("n>5"), 300, 300, 320, 320));
    const auto& list = shown.pack->registry().expressions();
    // The cell is read by name and is not entered in the list of expressions itself. The cast
    // makes the pointer the same type as the list's entries for the comparison.
    EXPECT_EQ(std::count(list.begin(), list.end(), static_cast<ValueHolder*>(n.get())), 0);
    EXPECT_FALSE(box->isChecked());

    // Repaints caused by placing the parts are dropped, so what is found at the end comes from the
    // text change.
    shown.panel.repainted.clear();
    // The new token joins the 3 to make 30, which turns n>5 from false to true. The change is
    // announced from the top cell, since that is where the text of a chain starts.
    append(*n, QStringLiteral("0"));
    n->topCell()->propagateUp();
    EXPECT_EQ(n->eval()->number(), 30.0);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(shown.panel.repainted.isEmpty()) << "the box repaints";
}

// --- styles ---

struct CascadeCase {
    double ownSize;
    const char* ownFont;
    double size;
    const char* font;
};

class CellCascade : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(CellCascade, TakesTheBooksCellStyleForMarkers)
{
    const auto& c = GetParam();
    ShownPage shown;
    const auto cell = shown.place(Cell::brandNew(0, 0, 100, 50));
    // The style mixes values of its own with inherit markers: character spacing 3 and vertical
    // alignment 13 must survive, while word spacing, colour and horizontal alignment have to come
    // from the book.
    cell->textStyle33(CellStyle::newCellStyle(QString::fromLatin1(c.ownFont), std::nullopt, c.ownSize,
                                              Inherit::wordSpace, 3.0, Inherit::underline, Inherit::alignmentHorz,
                                              Inherit::lineSpace, 13));
    EXPECT_EQ(cell->fontSizeInherited(), c.size);
    EXPECT_EQ(cell->fontNameInherited(), QString::fromLatin1(c.font));
    EXPECT_EQ(cell->charSpaceInherited(), 3.0);
    EXPECT_EQ(cell->wordSpaceInherited(), 0.0);
    EXPECT_EQ(cell->alignmentHorzInherited(), 81);
    EXPECT_EQ(cell->alignmentVertInherited(), 13);
    EXPECT_EQ(cell->fontColorInherited(), VnlColor(0, 0, 0, 255));
    // The set reports the cell's own size and not the inherited one: an own size of -1 shows up as
    // -999, although the cell is laid out at 12.
    EXPECT_EQ(cell->fontSizeSet().singleValue()->number(), c.ownSize == -1.0 ? -999.0 : c.ownSize);
}

// In the first case both size and font give way to the book's 12 and Tinos Regular. In the second
// the cell's 14 and Arimo win.
INSTANTIATE_TEST_SUITE_P(Sizes, CellCascade, ::testing::Values(
    CascadeCase{-1.0, "X", 12.0, "Tinos Regular"}, CascadeCase{14.0, "Arimo", 14.0, "Arimo"}));

TEST(CellStyles, OnlyACellStyleIsTaken)
{
    const auto cell = Cell::brandNew(0, 0, 10, 10);
    // A style of another kind is ignored without an error, and the cell keeps the style it had.
    cell->textStyle33(FragmentStyle::nullFragmentStyle());
    EXPECT_EQ(cell->textStyle(), CellStyle::nullCellStyle());
}

// --- painting ---

TEST(CellPaint, ClearOpacityKeepsTheFrameAndAHiddenCellPaintsNothing)
{
    ShownPage shown;
    const auto cell = shown.place(cellWith(QStringLiteral("a"), QStringLiteral("aaaa")));
    cell->shift33(nullptr);
    RecordingGraphicContext painted;
    cell->paintSelf(painted, RectDouble(0, 0, 1000, 1000));
    // paintSelf records the fill and the frame but no text. The text appears only through paint,
    // as checked further down.
    EXPECT_EQ(painted.ops(), (QStringList{QStringLiteral("fillRectDispOpacity"), QStringLiteral("drawRectFrameDisp")}));

    // An opacity of 0 takes away the fill alone: the frame does not depend on it.
    cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, Inherit::lineThickness, 0.0));
    RecordingGraphicContext clear;
    cell->paintSelf(clear, RectDouble(0, 0, 1000, 1000));
    EXPECT_EQ(clear.ops(), QStringList{QStringLiteral("drawRectFrameDisp")});

    // As the shapes: no fill without an opacity above 0 or without a fill colour on any level; a
    // fill at the cell's opacity otherwise.
    const OptColor white = VnlColor(255, 255, 255, 255);
    const struct {
        OptColor bookFill, fill;
        double opacity;
        // In the first row neither the cell nor the book gives an opacity, so the white fill found
        // on the book is not used. The last row needs nothing from the book, since the cell has
        // both a colour and an opacity of 0.25.
        bool filled;
    } fills[] = { { white, std::nullopt, Inherit::opacity, false }, { white, std::nullopt, -0.5, false },
        { std::nullopt, std::nullopt, 1.0, false }, { std::nullopt, white, 0.25, true } };
    for (const auto& f : fills) {
        shown.book->graphStyle(GraphStyle::newGraphStyle(f.bookFill, std::nullopt, 1.0, Inherit::opacity));
        cell->graphStyle(GraphStyle::newGraphStyle(f.fill, std::nullopt, Inherit::lineThickness, f.opacity));
        RecordingGraphicContext gc;
        cell->paintSelf(gc, RectDouble(0, 0, 1000, 1000));
        const auto filled = gc.callsOf(QStringLiteral("fillRectDispOpacity"));
        // The count is asserted first because front() on an empty result would be undefined. The
        // last recorded value of the call is the opacity.
        ASSERT_EQ(filled.size(), f.filled ? 1u : 0u) << f.opacity;
        if (f.filled)
            EXPECT_EQ(filled.front().values.back(), f.opacity);
    }

    RecordingGraphicContext shownGc;
    cell->paint(shownGc, RectDouble(0, 0, 1000, 1000));
    EXPECT_FALSE(shownGc.callsOf(QStringLiteral("drawString")).empty());
    // With this permission the cell leaves no call at all, not even a frame or a transform,
    // although the same call drew text just before.
    cell->security(CellSecurity::securityForCode(QStringLiteral("CS5")));
    RecordingGraphicContext hidden;
    cell->paint(hidden, RectDouble(0, 0, 1000, 1000));
    EXPECT_TRUE(hidden.calls.empty());
}

// --- reflow from the page and the book ---

TEST(PageReflow, ReflowsTheCellsOnThePageWithTheSelectionAndTheBookAlsoThoseInGroups)
{
    ShownPage shown;
    const QString word(30, QLatin1Char('a')); // wider than a cell 100 wide
    const auto onPage = shown.place(cellWith(QStringLiteral("p"), word));
    auto group = Group::brandNew();
    const auto inGroup = cellWith(QStringLiteral("g"), word, 0, 100);
    group->add(inGroup);
    shown.place(group);
    // The text is still on one line here, which shows that the line breaks found later come from
    // the reflow and not from adding the text.
    ASSERT_EQ(visibleLineCount(*onPage->canvas()), 1);

    VisibleToken* cut = onPage->canvas()->firstToken()->nextVisToken();
    ASSERT_EQ(cut->string(), word);
    testing::FakeTextSelection sel;
    // A character is 6 points wide at size 12, so at most 16 of the 30 fit in a width of 100.
    // Offset 25 therefore lies beyond the first piece, and the selection must move to a later
    // token when the word is cut.
    sel.place(*cut, 25);
    shown.page->shift33(&sel);

    EXPECT_GT(visibleLineCount(*onPage->canvas()), 1);
    // Cutting spreads the word over several tokens but adds and loses no character, so the joined
    // string is unchanged.
    EXPECT_EQ(onPage->canvas()->string(), word);
    EXPECT_NE(sel.anchor.token(), cut) << "the selection follows the cut word";
    EXPECT_LT(sel.anchor.offset(), 25);
    EXPECT_EQ(visibleLineCount(*inGroup->canvas()), 1) << "a page leaves the cells inside groups alone";

    shown.book->shift33();
    EXPECT_GT(visibleLineCount(*inGroup->canvas()), 1) << "a book reaches every cell";
}

// --- the caret ---

TEST(CellCaret, APointOutsideTheCellTakesTheTokenAtTheCanvasOrigin)
{
    ShownPage shown;
    const auto cell = shown.place(cellWith(QStringLiteral("a"), QStringLiteral("aaaa bbbb"), 50, 50));
    cell->shift33(nullptr);
    cell->cachePropagate();
    AbsToken* origin = cell->canvas()->findToken(0, 0);
    ASSERT_TRUE(origin);
    VisibleToken* word = cell->canvas()->firstToken()->nextVisToken();
    // Both references start at the same place inside the word, so they can agree afterwards only
    // if the two calls put them on the same token and offset.
    TokenRef expected(ownerOf(word), 2);
    origin->takeCursorAtLineFormat(expected, 0);

    TokenRef ref(ownerOf(word), 2);
    EXPECT_TRUE(cell->confineAndTakeCursor(ref, -100, -100));
    EXPECT_EQ(ref.token(), expected.token());
    EXPECT_EQ(ref.offset(), expected.offset());

    // Inside the text the point picks the token under it.
    const auto display = cell->canvas()->stackDispYesRotation();
    // The stack leads to the canvas itself, so its child transform has to be added before points
    // of the text can be mapped to the display.
    cell->canvas()->setTransformChild(*display);
    // The first word takes 4 * 6 = 24 points, so x = 30 is beyond it and lands in the second word.
    const double x = display->cumulative().mapX(30, 5);
    const double y = display->cumulative().mapY(30, 5);
    EXPECT_TRUE(cell->confineAndTakeCursor(ref, x, y));
    EXPECT_EQ(ref.token()->string(), QStringLiteral("bbbb"));
}

// --- fitting the frame ---

TEST(CellCinch, FitsTheFrameToTheTextAndLeavesACellWithoutLinesAlone)
{
    ShownPage shown;
    // This cell is made without any line, unlike one from brandNew, so there is no text to
    // measure. Fitting it must not shrink the frame to nothing.
    const auto empty = shown.place(Cell::vnlNew(QStringLiteral("text-e"), GraphStyle::inheritGraphStyle(),
                                                CellStyle::nullCellStyle()));
    empty->boundary(FrameBoundary::make(empty.get(), RectBoundary::make(empty.get(), 0, 0, 100, 50)));
    // The four methods are called through pointers to Part's members, so the loop covers each edge
    // that can be fitted.
    for (auto cinch : {&Part::cinchX, &Part::cinchX2, &Part::cinchY, &Part::cinchY2})
        ((*empty).*cinch)();
    EXPECT_EQ(empty->boundary()->rect()->rectString(), RectDouble(0, 0, 100, 50).rectString());

    const auto cell = shown.place(cellWith(QStringLiteral("a"), QStringLiteral("aaaa"), 10, 10));
    cell->shift33(nullptr);
    cell->cachePropagate();
    // Four characters of 12 points at half the size each, plus the book's line of 2.
    cell->cinchX2();
    EXPECT_EQ(cell->boundary()->x(), 10.0);
    // The text is 4 * 6 = 24 wide and the line adds 2, which makes 26. cinchX2 moves the right
    // edge, so x stays at 10 and x2 becomes 36.
    EXPECT_EQ(cell->boundary()->w(), 26.0);
    cell->cinchY();
    // cinchY moves the top edge and holds the bottom at 60. The line is 15 high and the frame adds
    // 2, so y moves from 10 to 43.
    EXPECT_EQ(cell->boundary()->y2(), 60.0);
    EXPECT_EQ(cell->boundary()->h(), 15.0 + 2.0);
    cell->cinchX();
    // The width already fits after cinchX2, so fitting from the left finds nothing to change and
    // the right edge stays at 36.
    EXPECT_EQ(cell->boundary()->x2(), 36.0);
}

// --- dumps, copies, writing ---

TEST(CellDump, ShowsTheNameAndAtMost31CharactersOfText)
{
    TabbedStream stream;
    cellWith(QStringLiteral("n"), QString(40, QLatin1Char('x')))->printMid(stream);
    // A longer text is cut off at 31 characters with no mark to show it. Exactly 31 characters are
    // printed whole, and a cell without a name leaves out both the quotes and the space.
    EXPECT_EQ(stream.toString(), QStringLiteral("Cell \"n\" {") + QString(31, QLatin1Char('x')) + QLatin1Char('}'));
    TabbedStream shortText;
    cellWith(QString(), QString(31, QLatin1Char('y')))->printMid(shortText);
    EXPECT_EQ(shortText.toString(), QStringLiteral("Cell{") + QString(31, QLatin1Char('y')) + QLatin1Char('}'));
}

TEST(CellClone, HasItsOwnCanvasTheSourcesStylesAndPermissionAndNoIncomingLink)
{
    const auto source = cellWith(QStringLiteral("n"), QStringLiteral("12"));
    source->security(CellSecurity::securityForCode(QStringLiteral("CS5")));
    source->margin(3.0);
    source->textStyle33(CellStyle::defaultCellStyle());
    const auto copy = cloneAs<Cell>(*source);
    EXPECT_EQ(copy->identifier(), source->identifier() + QStringLiteral("Clone"));
    EXPECT_EQ(copy->name(), QStringLiteral("n"));
    EXPECT_EQ(copy->cellStyle(), source->cellStyle());
    EXPECT_EQ(copy->graphStyle(), source->graphStyle());
    EXPECT_EQ(copy->security(), source->security());
    EXPECT_EQ(copy->margin(), 3.0);
    // The styles are shared between source and copy, but the canvas must not be: editing the copy
    // would otherwise change the source's text.
    EXPECT_NE(copy->canvas(), source->canvas());
    EXPECT_EQ(copy->canvas()->parent(), copy.get());
    EXPECT_EQ(copy->canvas()->string(), QStringLiteral("12"));
    EXPECT_FALSE(copy->chainIn());
    EXPECT_FALSE(copy->chainOut());
}

TEST(CellWrite, WritesTheCellThenItsCanvas)
{
    testing::RecordingWriter writer;
    cellWith(QStringLiteral("a"), QStringLiteral("one two"))->writeVNL(writer);
    // The order matters, since the canvas belongs to the cell written just before it.
    EXPECT_EQ(writer.calls, (QStringList{QStringLiteral("cell"), QStringLiteral("textCanvas")}));
}

// --- chains ---

// Three cells 100 wide of 8-point text, one line high each: five words fill a line.
struct ThreeCells {
    RealChain chain{3, 100, 1000};
    ThreeCells()
    {
        chain.style(testing::sizedStyle(8));
        // The cells are cut to a height of 10 before the reflow, so that each has room for one
        // line and the rest of the text has to move on. The 15 words then spread as five per cell.
        for (int i = 0; i < 3; ++i)
            chain.resize(i, 100, 10);
        testing::appendText(chain, words(15));
        chain.reflow();
    }
    Cell& cell(int i) const { return chain.cell(i); }
};

TEST(CellChain, ChainingLinksTheCellsBothWays)
{
    ThreeCells t;
    EXPECT_TRUE(t.cell(0).isChained());
    EXPECT_EQ(t.cell(0).nextCell(), &t.cell(1));
    EXPECT_EQ(t.cell(1).prevCell(), &t.cell(0));
    EXPECT_EQ(t.cell(2).topCell(), &t.cell(0));
    // isChained asks about a lower cell, so the last cell answers false although it has an upper
    // one.
    EXPECT_FALSE(t.cell(2).isChained());
    // Both ends hold the same Chain object, so its identifiers and cell pointers cannot differ
    // between the upper and the lower side.
    EXPECT_EQ(t.cell(0).chainOut(), t.cell(1).chainIn());
    EXPECT_EQ(t.cell(0).chainOut()->lowerId(), t.cell(1).identifier());
    EXPECT_EQ(t.cell(0).chainOut()->upperId(), t.cell(0).identifier());
    EXPECT_EQ((std::vector<int>{visibleLineCount(*t.cell(0).canvas()), visibleLineCount(*t.cell(1).canvas()),
                                visibleLineCount(*t.cell(2).canvas())}),
              (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(testing::invariantFaults(t.chain).isEmpty());
}

TEST(CellChain, UnchainingBringsAllTheTextBackAndChainingAgainUndoesIt)
{
    ThreeCells t;
    // The text is noted with its marks before the cut, so that the comparison after chaining again
    // covers more than the plain characters.
    const QString text = testing::markedText(t.chain);
    // Holding the link here keeps it alive after the cells have let go of it.
    const auto kept = t.cell(0).chainOut();
    t.cell(0).unchain();
    EXPECT_EQ(t.cell(0).canvas()->string(), words(15));
    EXPECT_FALSE(t.cell(0).chainedOn());
    // A cell without a next one has nowhere to send lines, so its canvas becomes practically
    // unlimited in height and takes all 15 words.
    EXPECT_GT(t.cell(0).canvas()->height(), 1e100);
    EXPECT_EQ(t.cell(0).nextCell(), nullptr);
    EXPECT_EQ(t.cell(1).prevCell(), nullptr);
    // The line lists must be parted at both ends: a pointer left on either side would lead a walk
    // over the lines into the other cell.
    EXPECT_EQ(t.cell(0).canvas()->bottomLine()->nextTile(), nullptr);
    EXPECT_EQ(t.cell(1).canvas()->topLine()->prevTile(), nullptr);
    EXPECT_TRUE(t.cell(1).canvas()->isEmptyWithFirst());
    // Only the link between the first two cells is cut. The second still leads to the third, which
    // has no lines left because all the text went up.
    EXPECT_EQ(t.cell(1).nextCell(), &t.cell(2));
    EXPECT_EQ(visibleLineCount(*t.cell(2).canvas()), 0);
    EXPECT_EQ(kept->lowerCell(), &t.cell(1)) << "a command may keep the chain";

    // This works because unchaining left the second cell empty; a lower cell that holds text of
    // its own is refused.
    ASSERT_TRUE(t.cell(0).chainTo(t.cell(1)));
    t.chain.reflow();
    EXPECT_EQ(testing::markedText(t.chain), text);
    EXPECT_TRUE(testing::invariantFaults(t.chain).isEmpty());
    EXPECT_EQ(visibleLineCount(*t.cell(2).canvas()), 1);
}

TEST(CellChain, BelongingAndDeletingGoByTheWholeChain)
{
    ThreeCells t;
    const auto alone = Cell::brandNew(0, 0, 10, 10);
    EXPECT_TRUE(t.cell(0).inSameChain(t.cell(2)));
    EXPECT_TRUE(t.cell(2).inSameChain(t.cell(0)));
    EXPECT_TRUE(t.cell(1).inSameChain(t.cell(1)));
    EXPECT_FALSE(t.cell(1).inSameChain(*alone));
    EXPECT_FALSE(alone->inSameChain(t.cell(1)));

    // Every other cell of the chain must be in the list: here the third is missing, and in the
    // next line the first. The cell itself need not be listed, and a cell outside a chain needs no
    // company.
    EXPECT_FALSE(t.cell(1).canDeleteWith({&t.cell(0), &t.cell(1)}));
    EXPECT_FALSE(t.cell(1).canDeleteWith({&t.cell(2)}));
    EXPECT_TRUE(t.cell(1).canDeleteWith({&t.cell(0), &t.cell(2)}));
    EXPECT_TRUE(alone->canDeleteWith({}));
}

enum class Bad { Self, HasUpper, Upstream, WithText };

struct ChainToCase {
    const char* name;
    Bad bad;
};

void PrintTo(const ChainToCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChainToRefuses : public ::testing::TestWithParam<ChainToCase> {};

TEST_P(ChainToRefuses, ALinkThatWouldLoopForkOrLoseText)
{
    ThreeCells t;
    const auto other = cellWith(QString(), QStringLiteral("kept"));
    t.chain.page->add(other);
    Cell* upper = nullptr;
    Cell* lower = nullptr;
    // Self and Upstream would close the chain into a ring, the latter from the third cell back to
    // the first. HasUpper would give the second cell two upper cells, and WithText would join a
    // text that has its own beginning.
    switch (GetParam().bad) {
    case Bad::Self: upper = lower = other.get(); break;
    case Bad::HasUpper: upper = other.get(); lower = &t.cell(1); break;
    case Bad::Upstream: upper = &t.cell(2); lower = &t.cell(0); break;
    case Bad::WithText: upper = &t.cell(2); lower = other.get(); break;
    }
    EXPECT_FALSE(upper->chainTo(*lower));
    EXPECT_EQ(other->canvas()->string(), QStringLiteral("kept"));
    EXPECT_TRUE(testing::invariantFaults(t.chain).isEmpty());
    // A refusal must leave the line lists as they were, so a walk over the lines still comes to an
    // end.
    EXPECT_TRUE(lineListEnds(*other));
}

INSTANTIATE_TEST_SUITE_P(Links, ChainToRefuses, ::testing::Values(
    ChainToCase{"itself", Bad::Self}, ChainToCase{"a cell with an upper cell", Bad::HasUpper},
    ChainToCase{"the top of its own chain", Bad::Upstream}, ChainToCase{"a cell holding text", Bad::WithText}));

// --- re-linking after a clone or a read ---

TEST(CellRelink, ACloneOfABookLinksOnlyItsOwnCells)
{
    ThreeCells t;
    const auto book = t.chain.pack->books().first();
    const auto copy = cloneAs<CoreBook>(*book);
    const auto parts = copy->pages().first()->children();
    // The count is asserted first because the loop below takes exactly three children and casts
    // each to Cell without a check.
    ASSERT_EQ(parts->count(), 3);
    std::vector<Cell*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(static_cast<Cell*>(parts->get(i).get()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i]->identifier(), t.cell(i).identifier() + QStringLiteral("Clone"));
        EXPECT_NE(cells[i], &t.cell(i));
    }
    // The clones must point at each other and not at the source's cells. Cloning the book has
    // already made these links, before buildChainsClone is called further down.
    EXPECT_EQ(cells[0]->nextCell(), cells[1]);
    EXPECT_EQ(cells[1]->nextCell(), cells[2]);
    EXPECT_EQ(cells[1]->prevCell(), cells[0]);
    EXPECT_TRUE(cells[0]->chainedOn());
    // The links between cells are not enough: the last line of one cell must also lead to the
    // first line of the next, or text could not flow across.
    EXPECT_EQ(cells[0]->canvas()->bottomLine()->nextTile(), cells[1]->canvas()->topLine());
    // The source is checked after the cloning, since resolving a link to the wrong cell could have
    // taken a cell away from its chain.
    EXPECT_EQ(t.cell(0).nextCell(), &t.cell(1)) << "the source keeps its chain";
    EXPECT_EQ(t.cell(0).canvas()->bottomLine()->nextTile(), t.cell(1).canvas()->topLine());
    EXPECT_TRUE(copy->buildChainsClone()) << "relinking a linked book changes nothing";
    EXPECT_EQ(cells[2]->prevCell(), cells[1]);
}

TEST(CellRelink, ChainedCellsInsideAGroupAndACopiedPageAreLinkedToo)
{
    RealCells kit;
    auto group = Group::brandNew();
    auto upper = Cell::brandNew(0, 0, 100, 10);
    auto lower = Cell::brandNew(0, 20, 100, 30);
    group->add(upper);
    group->add(lower);
    kit.page->add(group);
    // Both cells are inside the group, so the relinking has to search below the page's direct
    // children to find them.
    ASSERT_TRUE(upper->chainTo(*lower));

    const auto book = cloneAs<CoreBook>(*kit.pack->books().first());
    // Children keep their order when cloned, so index 0 is the upper cell and index 1 the lower.
    // The casts are unchecked and rely on that.
    const auto copiedGroup = std::static_pointer_cast<Group>(book->pages().first()->children()->get(0));
    const auto a = std::static_pointer_cast<Cell>(copiedGroup->children()->get(0));
    const auto b = std::static_pointer_cast<Cell>(copiedGroup->children()->get(1));
    EXPECT_EQ(a->nextCell(), b.get());
    EXPECT_EQ(b->prevCell(), a.get());

    // A page copied without its book relinks within itself.
    const auto page = cloneAs<CorePage>(*kit.page);
    // The page copy is relinked by this explicit call, whereas the book copy above was linked as
    // soon as it was made.
    EXPECT_TRUE(page->buildChainsClone());
    const auto pageGroup = std::static_pointer_cast<Group>(page->children()->get(0));
    const auto c = std::static_pointer_cast<Cell>(pageGroup->children()->get(0));
    EXPECT_EQ(c->nextCell(), pageGroup->children()->get(1).get());
}

enum class Link { Valid, Itself, Taken, Upstream, Missing, EachOther };

struct RelinkCase {
    const char* name;
    Link link;
};

void PrintTo(const RelinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileLinks : public ::testing::TestWithParam<RelinkCase> {};

TEST_P(HostileLinks, AreRefusedAndReportedLikeAnUnmatchedIdentifier)
{
    // The cells lie on one page in the order they are made, so the first link between c and d is
    // met before the one back.
    RealCells kit;
    const auto book = kit.pack->books().first();
    // a -> b is linked; c and d stand alone.
    auto a = kit.newCell(100, 10);
    auto b = kit.newCell(100, 10);
    auto c = kit.newCell(100, 10);
    auto d = kit.newCell(100, 10);
    ASSERT_TRUE(a->chainTo(*b));
    switch (GetParam().link) {
    case Link::Valid: readLink(*c, d->identifier()); break;
    case Link::Itself: readLink(*c, c->identifier()); break;
    case Link::Taken: readLink(*c, b->identifier()); break;
    // This replaces b's empty outgoing link. Following it would give a ring from a to b and back
    // to a.
    case Link::Upstream: readLink(*b, a->identifier()); break;
    case Link::Missing: readLink(*c, QStringLiteral("text-missing")); break;
    // Each link is harmless alone, but together they form a ring. One of them has to be refused,
    // and which one depends on the order they are read in.
    case Link::EachOther:
        readLink(*c, d->identifier());
        readLink(*d, c->identifier());
        break;
    }
    const bool valid = GetParam().link == Link::Valid;
    // One refused link makes the whole result false, even when other links in the book were made.
    EXPECT_EQ(book->buildChainsClone(), valid);
    for (const auto& cell : {a, b, c, d}) {
        EXPECT_TRUE(lineListEnds(*cell));
        // A refused link must not leave the height bounded, because the lines that no longer fit
        // would have no cell to go to.
        EXPECT_TRUE(!cell->chainedOn() || cell->nextCell()) << "a cell bounded in height has a next cell";
    }
    // The link made beforehand has to survive each case, including Taken, where c claims b as its
    // own lower cell.
    EXPECT_EQ(a->nextCell(), b.get());
    EXPECT_EQ(b->prevCell(), a.get());
    // When c and d name each other, the link from c to d stands and only the one back is refused.
    EXPECT_EQ(c->nextCell() == d.get(), valid || GetParam().link == Link::EachOther);
    EXPECT_EQ(b->nextCell(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileLinks, ::testing::Values(
    RelinkCase{"a valid link", Link::Valid}, RelinkCase{"a cell naming itself", Link::Itself},
    RelinkCase{"a cell that has an upper cell", Link::Taken}, RelinkCase{"a cell upstream", Link::Upstream},
    RelinkCase{"no cell", Link::Missing}, RelinkCase{"two cells naming each other", Link::EachOther}));

TEST(CellRelink, AClipboardCopyKeepsItsChainUnderNewIdentifiers)
{
    ThreeCells t;
    // A link holds the identifiers of two cells, so the checks wait until all three have been
    // through postSerialize. Each link must then match the identifiers its cells have now.
    for (int i = 0; i < 3; ++i)
        t.cell(i).postSerialize();
    EXPECT_EQ(t.cell(0).chainOut()->upperId(), t.cell(0).identifier());
    EXPECT_EQ(t.cell(0).chainOut()->lowerId(), t.cell(1).identifier());
    EXPECT_EQ(t.cell(1).chainOut()->lowerId(), t.cell(2).identifier());
    EXPECT_EQ(t.cell(0).nextCell(), &t.cell(1));
    EXPECT_TRUE(testing::invariantFaults(t.chain).isEmpty());
}

TEST(CellChainDump, PrintsTheRestOfTheChainIndented)
{
    ThreeCells t;
    const QString dump = t.cell(1).toString();
    // A dump starts at the cell it is asked of and goes down only: from the second cell one
    // heading follows, from the first two.
    EXPECT_EQ(dump.count(QStringLiteral("*************** Chained to *****************")), 1);
    EXPECT_TRUE(t.cell(0).toString().count(QStringLiteral("Chained to")) == 2);
}

TEST(CellChain, ACellDroppedWhileChainedLeavesItsNeighbourNoLinkIntoIt)
{
    // Both ends are tried because each has different links to clear: the upper cell owns the way
    // down, the lower one the way up.
    for (const bool upperDies : {true, false}) {
        SCOPED_TRACE(upperDies ? "upper dies" : "lower dies");
        RealCells kit;
        auto upper = kit.newCell(100, 10);
        auto lower = kit.newCell(100, 10);
        ASSERT_TRUE(upper->chainTo(*lower));
        const auto chain = upper->chainOut(); // kept, as an undo step would
        const auto survivor = upperDies ? lower : upper;
        // The page and the local pointer both hold the cell, so it is destroyed only once both
        // have let go. The survivor has a pointer of its own and stays on the page.
        kit.page->children()->remove(upperDies ? upper.get() : lower.get());
        (upperDies ? upper : lower).reset();
        EXPECT_EQ(survivor->nextCell(), nullptr);
        EXPECT_EQ(survivor->prevCell(), nullptr);
        // A surviving upper cell would otherwise stay bounded in height and send its overflow to a
        // cell that is gone.
        EXPECT_FALSE(survivor->chainedOn());
        EXPECT_EQ(survivor->canvas()->topLine()->prev(), nullptr);
        EXPECT_EQ(survivor->canvas()->bottomLine()->next(), nullptr);
        // The link outlives the cell it named, so its pointer to that cell must be cleared or
        // using the kept link would read freed memory.
        EXPECT_EQ(upperDies ? chain->upperCell() : chain->lowerCell(), nullptr);
        EXPECT_TRUE(lineListEnds(*survivor));
    }
}

} // namespace
} // namespace varnel
