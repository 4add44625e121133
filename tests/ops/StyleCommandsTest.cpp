/*
 * Checks the composite commands that change text and graphic styles on books, pages, parts,
 * paragraphs and text ranges. A builder takes its targets, a value and a deriver that makes the
 * new style from the old one, and fills an inner list with style steps and the reflow, repaint or
 * cache steps that go with them. The parameterised tests compare the names of those steps with a
 * fixed list, for each builder and then for each text property. The later tests run exec, undo and
 * redo on a small page and look at line counts, styles or the journal of view calls. Each test
 * makes its own page or text view, so no document state passes between them.
 */
#include "ops/TextOpsFixtures.h"

#include "common/QtPrinters.h"

#include "doc/CoreBook.h"
#include "doc/Group.h"
#include "doc/TwoPoint.h"
#include "ops/StyleOperations.h"
#include "style/GraphStyle.h"
#include "style/ParagStyle.h"
#include "text/ParagToken.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel {
namespace {

using testing::ChainOf;
using testing::RealCells;
using testing::ShownView;
using testing::TextView;
using testing::visibleLineCount;

// Takes the direct children of the inner list in the order they were added. A composite among them
// would show as one name, since its own children are not opened.
QStringList stepsOf(const CompositeOperationNew& c)
{
    QStringList names;
    for (const auto& child : c.inner().children())
        names.append(child->shortName());
    return names;
}

// A book page holding a text cell (with a second one chained below it), a rectangle, and a group
// holding a third cell; the view's doubles as the tip.
struct StyledPage {
    // The members are initialised in the order they are declared: book and cell read kit, so kit
    // has to stay above them.
    ShownView view;
    RealCells kit;
    std::shared_ptr<CoreBook> book = kit.pack->books().first();
    std::shared_ptr<Cell> cell = kit.newCell(100, 400);
    std::shared_ptr<RectPart> rect = RectPart::brandNew(0, 0, 50, 50);
    std::shared_ptr<Group> group = Group::brandNew();
    std::shared_ptr<Cell> grouped = Cell::brandNew(0, 0, 100, 400);

    StyledPage()
    {
        kit.page->add(rect);
        grouped->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        group->add(grouped);
        kit.page->add(group);
        // Both cells get the same text, so one style change can be checked on a cell placed on the
        // page and on one inside a group. Each token goes in before the right pad of the last
        // visible line, looked up again each time, which keeps the tokens in reading order. The
        // shift comes once the whole text is in, so that the line counts the tests take first are
        // those of a laid out cell.
        for (const auto& c : {cell, grouped}) {
            for (const auto& t : testing::tokensOf(QStringLiteral("aaa bbb ccc")))
                t->insertYourselfBefore(*c->textCanvas()->bottomLine()->prevVisLine()->rightPad(),
                                        *c->textCanvas()->bottomLine()->prevVisLine());
            c->shift33();
        }
    }
};

// --- the steps of each builder ---

struct StepsCase {
    const char* name;
    // A function rather than a finished composite, because the parameters are set up apart from
    // any test and the targets exist only once the test has made its StyledPage.
    std::function<std::shared_ptr<CompositeOperationNew>(StyledPage&)> build;
    QStringList steps;
};

class BuilderSteps : public ::testing::TestWithParam<StepsCase> {};

// Only builds the composite and never runs it, so the steps must be in the list as soon as the
// builder returns. Forward undo is required of every builder, even one that added no step: undo
// then runs the children in the order of exec, which puts a style back before the reflow that
// depends on it.
TEST_P(BuilderSteps, AddTheirStepsInOrder)
{
    StyledPage p;
    const auto c = GetParam().build(p);
    EXPECT_EQ(stepsOf(*c), GetParam().steps);
    EXPECT_TRUE(c->inner().forwardUndo());
    EXPECT_EQ(c->inner().count(), GetParam().steps.size());
}

// These three are at namespace scope so that the captureless lambdas below can name them. The
// tests further down use them too.
const auto size = std::make_shared<FontSizeStyleExec>();
const auto fill = std::make_shared<DeriveFillColorPartExec>();
const auto thickness = std::make_shared<DeriveLineThicknessExec>();

// An empty list of steps means that the builder found nothing to change. In the last case the book
// is a valid target and reflow is asked for, but the thickness deriver has no answer for a text
// style, so neither the style step nor its ShiftOperation is added.
INSTANTIATE_TEST_SUITE_P(
    Builders, BuilderSteps,
    ::testing::Values(
        StepsCase{"BookTextReflow",
                  [](StyledPage& p) {
                      return std::make_shared<BookTextStyleOperationComposite>(StyleTargets{p.book}, 20.0, size,
                                                                               p.view.tip, true, false);
                  },
                  {"TextStyleOperation33", "ShiftOperation"}},
        StepsCase{"PartTextSkipsAllButCells",
                  [](StyledPage& p) {
                      // Three targets give one style step and one reflow, both for the cell. The
                      // group is passed over as a whole: if the builder went into it, the cell
                      // inside would add a second pair.
                      return std::make_shared<PartTextStyleOperationComposite>(
                          StyleTargets{p.rect, p.cell, p.group}, 20.0, size, p.view.tip, true, false);
                  },
                  {"TextStyleOperation33", "ShiftOperation"}},
        StepsCase{"PartTextWithoutCells",
                  [](StyledPage& p) {
                      // Reflow is true here as well, yet no ShiftOperation appears, because a
                      // reflow step is added only along with a style step.
                      return std::make_shared<PartTextStyleOperationComposite>(StyleTargets{p.rect, p.group}, 20.0,
                                                                               size, p.view.tip, true, false);
                  },
                  {}},
        StepsCase{"PartGraphReflow",
                  [](StyledPage& p) {
                      // The steps are grouped by target: repaint, style, reflow, repaint for the
                      // cell, then the same four for the rectangle, eight in all. The reflow flag
                      // adds its step for the rectangle too, though it holds no text.
                      return GraphStylePartOperationComposite::partGraphStylePartOperations(
                          StyleTargets{p.cell, p.rect}, 2.0, thickness, p.view.tip, true);
                  },
                  {"RepaintOperation", "GraphStyleOperation", "ShiftOperation", "RepaintOperation", "RepaintOperation",
                   "GraphStyleOperation", "ShiftOperation", "RepaintOperation"}},
        StepsCase{"BookGraphPart",
                  [](StyledPage& p) {
                      // With the reflow flag false the four steps become three, the style step
                      // between its two repaints.
                      return GraphStylePartOperationComposite::bookGraphStylePartOperations(
                          StyleTargets{p.book}, OptColor(VnlColor(1, 2, 3, 255)), fill, p.view.tip, false);
                  },
                  {"RepaintOperation", "GraphStyleOperation", "RepaintOperation"}},
        StepsCase{"PageGraphRepaintsOnlyAfter",
                  [](StyledPage& p) {
                      // A page as target gets a single repaint, after the style step, while the
                      // book case below has one on either side of it.
                      return GraphStylePageOperationComposite::pageGraphStylePageOperations(
                          StyleTargets{p.kit.page}, OptColor(VnlColor(1, 2, 3, 255)), fill, p.view.tip);
                  },
                  {"GraphPageStyleOperation", "RepaintOperation"}},
        StepsCase{"BookGraphPage",
                  [](StyledPage& p) {
                      return GraphStylePageOperationComposite::bookGraphStylePageOperations(
                          StyleTargets{p.book}, OptColor(VnlColor(1, 2, 3, 255)), fill, p.view.tip);
                  },
                  {"RepaintOperation", "GraphPageStyleOperation", "RepaintOperation"}},
        StepsCase{"EmptyGraph",
                  [](StyledPage& p) {
                      // Without targets the reflow flag adds nothing, unlike the paragraph
                      // builder, which still adds its reflow when it is given no marks.
                      return GraphStylePartOperationComposite::partGraphStylePartOperations({}, 2.0, thickness,
                                                                                           p.view.tip, true);
                  },
                  {}},
        StepsCase{"DeriverAnsweringNoneAddsNoStep",
                  [](StyledPage& p) {
                      // a graphic deriver on a text style
                      return std::make_shared<BookTextStyleOperationComposite>(StyleTargets{p.book}, 2.0, thickness,
                                                                               p.view.tip, true, false);
                  },
                  {}}),
    [](const ::testing::TestParamInfo<StepsCase>& info) { return std::string(info.param.name); });

// --- the follow-up flags of each property ---

struct FlagsCase {
    const char* name;
    std::shared_ptr<AbsDeriveExec> exec;
    // The cases pass a string for the font name, doubles for sizes and spaces, an OptColor for the
    // colour and an explicit int32_t for the alignments. The value must differ from what the
    // fixture's styles already hold, or the check that the new style is not the old one fails.
    ExecValue value;
    // True adds a ShiftOperation after the style step.
    bool reflow;
    // True adds a CacheOperation after the style step. No case sets both flags, and the font
    // colour sets neither, so its style step stands alone.
    bool refreshLayout;
    const char* followUp; // the step after the style step, or none
};

class PropertyFlags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(PropertyFlags, ReflowOrRefreshTheLayoutAsTheirFlagsSay)
{
    const FlagsCase& c = GetParam();
    StyledPage p;
    const auto oldStyle = p.cell->cellStyle();
    // Both rounds use the same page. Each undoes its change, so the part round starts from the
    // styles the page was made with, and the last check of the test sees whether the cell is back
    // where it began.
    for (const bool bookLevel : {true, false}) {
        SCOPED_TRACE(bookLevel ? "book" : "part");
        std::shared_ptr<CompositeOperationNew> op;
        if (bookLevel)
            op = std::make_shared<BookTextStyleOperationComposite>(StyleTargets{p.book}, c.value, c.exec, p.view.tip,
                                                                   c.reflow, c.refreshLayout);
        else
            op = std::make_shared<PartTextStyleOperationComposite>(StyleTargets{p.cell}, c.value, c.exec, p.view.tip,
                                                                   c.reflow, c.refreshLayout);
        QStringList expected{"TextStyleOperation33"};
        if (c.followUp)
            expected.append(QString::fromLatin1(c.followUp));
        EXPECT_EQ(stepsOf(*op), expected);
        op->exec();
        // The cast is unchecked and relies on the style step being the first child. The pointer
        // belongs to the composite, so it is good only while op lives.
        const auto* step = static_cast<const TextStyleOperation33*>(op->inner().children().front().get());
        EXPECT_NE(step->newStyle(), step->oldStyle());
        // Reads the style from the target itself, so the test sees that the step was applied and
        // not just that it holds the right pair of styles.
        EXPECT_EQ(TextStyleOperation33::textStyleOf(*step->target()), step->newStyle());
        op->undo();
        EXPECT_EQ(TextStyleOperation33::textStyleOf(*step->target()), step->oldStyle());
    }
    EXPECT_EQ(p.cell->cellStyle(), oldStyle);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, PropertyFlags,
    ::testing::Values(
        FlagsCase{"FontName", std::make_shared<FontNameStyleExec>(), QStringLiteral("Arimo"), true, false,
                  "ShiftOperation"},
        FlagsCase{"FontSize", std::make_shared<FontSizeStyleExec>(), 20.0, true, false, "ShiftOperation"},
        FlagsCase{"FontColor", std::make_shared<FontColorStyleExec>(), OptColor(VnlColor(9, 9, 9, 255)), false, false,
                  nullptr},
        FlagsCase{"WordSpace", std::make_shared<WordSpaceStyleExec>(), 3.0, true, false, "ShiftOperation"},
        FlagsCase{"CharSpace", std::make_shared<CharSpaceStyleExec>(), 1.0, true, false, "ShiftOperation"},
        FlagsCase{"LineSpace", std::make_shared<LineSpaceStyleExec>(), 2.0, true, false, "ShiftOperation"},
        FlagsCase{"AlignHorz", std::make_shared<AlignTextHorzExec>(), int32_t{ParagStyle::alignRight}, false, true,
                  "CacheOperation"},
        FlagsCase{"AlignVert", std::make_shared<AlignTextVertExec>(), int32_t{12}, false, true, "CacheOperation"}),
    [](const ::testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

// --- running them ---

TEST(StyleComposites, BookSizeChangeReflowsCellsInGroupsAndUndoBringsTheBreaksBack)
{
    // The size is set on the book alone. Both cells, one of them inside a group, must take it over
    // and break into more lines, which shows that the reflow goes down through pages and groups.
    StyledPage p;
    const int before = visibleLineCount(*p.grouped->textCanvas());
    const auto op = std::make_shared<BookTextStyleOperationComposite>(StyleTargets{p.book}, 40.0, size, p.view.tip,
                                                                      true, false);
    op->exec();
    EXPECT_GT(visibleLineCount(*p.grouped->textCanvas()), before);
    EXPECT_GT(visibleLineCount(*p.cell->textCanvas()), before);
    // Forward undo: the style is back before the reflow runs.
    op->undo();
    EXPECT_EQ(visibleLineCount(*p.grouped->textCanvas()), before);
    EXPECT_EQ(visibleLineCount(*p.cell->textCanvas()), before);
    op->redo();
    EXPECT_GT(visibleLineCount(*p.grouped->textCanvas()), before);
}

TEST(StyleComposites, CompositeWithoutStepsStillRepaintsItsTargetsAndRedraws)
{
    StyledPage p;
    // The recording element is no cell, so the builder adds no step for it, but it stays a target
    // of the composite and is still asked to repaint.
    const auto part = std::make_shared<testing::RecordingElement>(p.view.journal, QStringLiteral("part"));
    const auto op = std::make_shared<PartTextStyleOperationComposite>(StyleTargets{part}, 20.0, size, p.view.tip,
                                                                      true, false);
    EXPECT_EQ(op->inner().count(), 0);
    op->exec();
    // Run through exec, a composite around an inner one repaints, paints and refreshes twice.
    const QString repaint = QStringLiteral("part.repaint into RecordingBookPanel");
    // The whole journal is compared, so the order counts as well: three repaints, a paint and a
    // refresh, then one more repaint, paint and refresh, eight entries in all.
    EXPECT_EQ(p.view.journal.entries,
              QStringList({repaint, repaint, repaint, "paint", "updateUI", repaint, "paint", "updateUI"}));

    // Cleared so that a paint left from the first command cannot satisfy the check on the second
    // one.
    p.view.journal.clear();
    const auto empty = GraphStylePageOperationComposite::pageGraphStylePageOperations({}, 1.0,
                                                                                      std::make_shared<DeriveOpacityPartExec>(), p.view.tip);
    empty->exec();
    EXPECT_TRUE(p.view.journal.entries.contains(QStringLiteral("paint")));
}

TEST(StyleComposites, TargetsWithDifferentStylesKeepTheirOtherProperties)
{
    StyledPage p;
    // Two sizes, 10 and 30, show that each target's new style is derived from its own old one. A
    // single style made once and given to both cells would turn one size into the other.
    RealCells::style(*p.cell, testing::sizedStyle(10.0));
    RealCells::style(*p.grouped, testing::sizedStyle(30.0));
    const OptColor red(VnlColor(255, 0, 0, 255));
    const auto op = std::make_shared<PartTextStyleOperationComposite>(
        StyleTargets{p.cell, p.grouped}, red, std::make_shared<FontColorStyleExec>(), p.view.tip, false, false);
    op->exec();
    EXPECT_EQ(p.cell->cellStyle()->fontSize(), 10.0);
    EXPECT_EQ(p.grouped->cellStyle()->fontSize(), 30.0);
    EXPECT_EQ(p.cell->cellStyle()->fontColor(), red);
    EXPECT_EQ(p.grouped->cellStyle()->fontColor(), red);

    const auto thick = GraphStylePartOperationComposite::partGraphStylePartOperations(
        StyleTargets{p.cell, p.rect}, 3.0, thickness, p.view.tip, false);
    // Read before exec, so the rectangle is compared with its own earlier opacity while its
    // thickness changes to 3.
    const double rectOpacity = p.rect->graphStyle()->opacity();
    thick->exec();
    EXPECT_EQ(p.cell->graphStyle()->opacity(), 1.0);
    EXPECT_EQ(p.rect->graphStyle()->opacity(), rectOpacity);
    EXPECT_EQ(p.rect->graphStyle()->lineThickness(), 3.0);
}

TEST(StyleComposites, GraphStylesAlternateBetweenTheSameInternedStyles)
{
    StyledPage p;
    const auto oldPart = p.book->graphStyle();
    const auto oldPage = p.book->graphPageStyle();
    const OptColor blue(VnlColor(0, 0, 255, 255));
    const auto parts = GraphStylePartOperationComposite::bookGraphStylePartOperations(StyleTargets{p.book}, blue, fill,
                                                                                      p.view.tip, false);
    const auto pages = GraphStylePageOperationComposite::bookGraphStylePageOperations(StyleTargets{p.book}, blue, fill,
                                                                                      p.view.tip);
    parts->exec();
    pages->exec();
    const auto newPart = p.book->graphStyle();
    EXPECT_EQ(newPart->fillColor(), blue);
    EXPECT_EQ(p.book->graphPageStyle()->fillColor(), blue);
    // This compares pointers, not values. It holds because the part style and the page style of
    // the book agree in everything but the fill before the commands run, so giving both the same
    // blue leads to one shared style. A fixture that set them apart would break it.
    EXPECT_EQ(p.book->graphPageStyle(), newPart) << "equal values are one interned style";
    // Undone in the reverse order of exec, as an undo list would do it.
    pages->undo();
    parts->undo();
    EXPECT_EQ(p.book->graphStyle(), oldPart);
    EXPECT_EQ(p.book->graphPageStyle(), oldPage);
    parts->redo();
    EXPECT_EQ(p.book->graphStyle(), newPart);
}

TEST(StyleComposites, ThicknessReflowsTheCellAndItsChain)
{
    StyledPage p;
    RealCells::resize(*p.cell, 60, 400);
    const int before = visibleLineCount(*p.cell->textCanvas());
    const auto op = GraphStylePartOperationComposite::partGraphStylePartOperations(StyleTargets{p.cell}, 12.0, thickness,
                                                                                   p.view.tip, true);
    op->exec();
    EXPECT_GT(visibleLineCount(*p.cell->textCanvas()), before);
    op->undo();
    EXPECT_EQ(visibleLineCount(*p.cell->textCanvas()), before);
}

TEST(StyleComposites, ParagraphStylesComeBackBeforeTheSelectionReflowsOnce)
{
    TextView tv(QStringLiteral("ab\ncd"));
    // The range runs from inside the first paragraph to inside the second, so it touches both.
    tv.place(1, 4);
    tv.sel->journal = &tv.view.journal;
    std::vector<std::shared_ptr<DocElement>> marks;
    for (VisibleToken* t = &tv.chain.first(); t; t = t->nextVisToken())
        if (t->isParag()) {
            t->textStyle33(ParagStyle::nullParagStyle()); // as a reader gives every mark
            marks.push_back(ownerOf(t));
        }
    // Two marks come from one line break, as the end of the text has a mark of its own. ASSERT
    // stops the test here, since marks[0] is read next.
    ASSERT_EQ(marks.size(), 2u);
    const auto oldFirst = TextStyleOperation33::textStyleOf(*marks[0]);
    const auto op = AbsTextStyleOperationComposite::paragTextStyleOperations(
        marks, int32_t{ParagStyle::alignCenter}, std::make_shared<AlignTextHorzExec>(), tv.sel);
    // One style step for each mark but a single reflow at the end, because the reflow belongs to
    // the selection and not to the marks.
    EXPECT_EQ(stepsOf(*op), QStringList({"TextStyleOperation33", "TextStyleOperation33", "ShiftOperation"}));
    op->exec();
    EXPECT_EQ(static_cast<ParagToken&>(*marks[0]).paragStyle()->alignmentHorz(), ParagStyle::alignCenter);
    op->undo();
    EXPECT_EQ(TextStyleOperation33::textStyleOf(*marks[0]), oldFirst);

    const auto none = AbsTextStyleOperationComposite::paragTextStyleOperations({}, 2.0,
                                                                               std::make_shared<LineSpaceStyleExec>(), tv.sel);
    // With no marks the reflow step is still there, as it needs only the selection.
    EXPECT_EQ(stepsOf(*none), QStringList({"ShiftOperation"}));
}

TEST(StyleComposites, SpanCompositeRestylesThroughTheRangeSubState)
{
    TextView tv(QStringLiteral("ab cd"));
    tv.place(0, 2);
    const auto op = AbsTextStyleOperationComposite::spanTextStyleOperations(20.0, size, tv.sel, tv.span);
    EXPECT_EQ(stepsOf(*op), QStringList({"RepaintOperation", "SpanStyleOperation", "JoinTokenOperation",
                                         "ShiftOperation", "RepaintOperation"}));
    op->exec();
    // The first token of the chain stands for no characters, so the restyled text starts at the
    // one after it. The range covers characters 0 to 2, so the third token after the first lies
    // beyond it and must keep its size.
    EXPECT_EQ(tv.chain.first().nextVisToken()->fontSizeInherited(), 20.0);
    EXPECT_NE(tv.chain.first().nextVisToken()->nextVisToken()->nextVisToken()->fontSizeInherited(), 20.0);
    op->undo();
    EXPECT_NE(tv.chain.first().nextVisToken()->fontSizeInherited(), 20.0);
    // The command may split and join tokens, so the text is checked as well as the size.
    EXPECT_EQ(tv.text(), QStringLiteral("ab cd"));
}

TEST(StyleComposites, LeafNamesAndInheritMarkerValues)
{
    StyledPage p;
    RealCells::style(*p.cell, testing::sizedStyle(10.0));
    const auto op = std::make_shared<PartTextStyleOperationComposite>(StyleTargets{p.cell}, Inherit::fontSize, size,
                                                                      p.view.tip, true, false);
    op->exec();
    // The inherit marker is stored in the cell's style as it is, not replaced by the size it would
    // resolve to.
    EXPECT_EQ(p.cell->cellStyle()->fontSize(), Inherit::fontSize);
    op->undo();
    EXPECT_EQ(p.cell->cellStyle()->fontSize(), 10.0);
    // The children stay in the list after undo, so the leaf can still be read here. Its two names
    // differ on purpose of the check: shortName ends in 33, while toString writes the name without
    // it.
    const auto* leaf = op->inner().children().front().get();
    EXPECT_EQ(leaf->shortName(), QStringLiteral("TextStyleOperation33"));
    TabbedStream s;
    leaf->toString(s);
    EXPECT_EQ(s.toString(), QStringLiteral("TextStyleOperation"));
}

} // namespace
} // namespace varnel
