/*
 * Checks the selection of a single part: the factory picks a class from the part's type and gives
 * it nine frame handles, followed for a path by one handle for each path point. Tests of
 * structure, ids and cell styles call AbsPartSelection::selectionFor on a part that sits on no
 * page. Tests that need a page, a view, the clipboard or the journal build a SelRig, add the part
 * to a page and only then select it. Every test builds its own parts and rig, so no state passes
 * from one to the next.
 */
#include "select/PartSelFixtures.h"

#include "common/RealCells.h"
#include "common/TextFixtures.h"
#include "doc/Search.h"
#include "expr/Value.h"
#include "ops/CompositeOperation.h"
#include "ops/PartOperations.h"
#include "style/ParagStyle.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel::testing {
namespace {

// One starting point and one cubic segment give four path points, one from the start and three
// from the cubic, so the selection has 9 + 4 = 13 handles.
std::shared_ptr<Path> cubicPath()
{
    auto path = pathThrough({ { 10, 10 } });
    path->appendSegment(std::make_shared<CubicSegment>(20, 0, 30, 0, 40, 10));
    return path;
}

struct KindCase {
    const char* name;
    // A function and not a ready part, so that each part is built inside the test that uses it and
    // not while the suite is being registered.
    std::function<std::shared_ptr<Part>()> make;
    const char* kind; // the selection's class, empty for none
    const char* shortName;
    int handles;
};

class SelectionKinds : public ::testing::TestWithParam<KindCase> { };

// Also true for a class derived from K, and false for null. A true answer therefore means "this
// kind or a more special one".
template <class K> bool is(const PartSelection* s)
{
    return dynamic_cast<const K*>(s) != nullptr;
}

TEST_P(SelectionKinds, EachPartGetsItsKindWithItsHandles)
{
    const auto& c = GetParam();
    const auto sel = AbsPartSelection::selectionFor(c.make());
    const QString kind = QString::fromLatin1(c.kind);
    // A page or a null part has no selection at all. The test must stop here, since everything
    // below dereferences it.
    if (kind.isEmpty()) {
        EXPECT_EQ(sel, nullptr);
        return;
    }
    ASSERT_NE(sel, nullptr);
    // Only the entry for the expected kind is read. A kind in the table that is missing from this
    // map makes at() throw, so a misspelt row fails instead of passing unnoticed.
    const std::map<QString, bool> kinds { { "Cell", is<CellSelection>(sel.get()) },
        { "CheckBox", is<CheckBoxSelection>(sel.get()) }, { "Image", is<ImageSelection>(sel.get()) },
        { "TwoPoint", is<TwoPointSelection>(sel.get()) }, { "Group", is<GroupSelection>(sel.get()) },
        { "Path", is<PathSelection>(sel.get()) } };
    EXPECT_TRUE(kinds.at(kind)) << c.name;
    EXPECT_EQ(sel->shortName(), QString::fromLatin1(c.shortName));
    // Asserted, not just expected, because the loop below indexes the handles up to this count.
    ASSERT_EQ(int(sel->handles().size()), c.handles);
    EXPECT_EQ(sel->handleList()->count(), c.handles);
    // The frame handles come first, row by row from the top left. Index 9 is where the point
    // handles of a path begin.
    const char* frameNames[] = { "TopLeft", "TopCenter", "TopRight", "MidLeft", "MidCenter", "MidRight",
        "BottomLeft", "BottomCenter", "BottomRight" };
    for (int i = 0; i < c.handles; ++i) {
        PointSelection* h = sel->handles()[i];
        EXPECT_EQ(h->parent(), sel.get()) << i;
        EXPECT_EQ(h->shortName(), i < 9 ? QString::fromLatin1(frameNames[i]) : QStringLiteral("SelPolyPoint"))
            << i;
    }
    // The corners are the handles at 0 and 8 even for a path, whose list goes on after the frame.
    EXPECT_EQ(sel->topLeft(), sel->handles()[0]);
    EXPECT_EQ(sel->bottomRight(), sel->handles()[8]);
    // A clone is an empty shell of the same kind.
    const auto shell = std::dynamic_pointer_cast<PartSelection>(sel->newClone());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->shortName(), sel->shortName());
    EXPECT_EQ(shell->part(), nullptr);
    EXPECT_TRUE(shell->handles().empty());
}

INSTANTIATE_TEST_SUITE_P(Parts, SelectionKinds,
    ::testing::Values(
        KindCase { "cell", [] { return Cell::brandNew(0, 0, 10, 10); }, "Cell", "PartSelection", 9 },
        KindCase { "check box", [] { return checkBox(0, 0, 10, 10); }, "CheckBox", "CheckBoxSelection", 9 },
        KindCase { "image", [] { return imagePart(0, 0, 10, 10); }, "Image", "PartSelection", 9 },
        KindCase { "rectangle", [] { return rectPart(0, 0, 10, 10); }, "TwoPoint", "TwoPointSelection", 9 },
        KindCase { "ellipse", [] { return EllipsePart::brandNew(0, 0, 10, 10); }, "TwoPoint",
            "TwoPointSelection", 9 },
        KindCase { "line", [] { return std::make_shared<LinePart>(); }, "TwoPoint", "TwoPointSelection", 9 },
        KindCase { "group", [] { return Group::brandNew(); }, "Group", "PartSelection", 9 },
        KindCase {
            "radio group", [] { return std::make_shared<RadioGroup>(); }, "Group", "PartSelection", 9 },
        KindCase { "transient group", [] { return std::make_shared<TransientGroup>(); }, "Group",
            "PartSelection", 9 },
        KindCase { "path of five points",
            [] {
                return pathThrough({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 5, 5 } });
            },
            "Path", "PolylineSelection", 14 },
        KindCase { "move and cubic", [] { return cubicPath(); }, "Path", "PolylineSelection", 13 },
        KindCase { "page", [] { return CorePage::brandNew(); }, "", "", 0 },
        KindCase { "none", [] { return std::shared_ptr<Part>(); }, "", "", 0 }),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "check box" becomes
        // "check_box".
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QLatin1Char(' '), QLatin1Char('_'));
        return n.toStdString();
    });

// Three points make 9 + 3 = 12 handles, and handle 9 + i stands for the point that collectPoints
// lists at i. The static_cast is valid only while every handle after the ninth is a point handle.
TEST(PartSelection, PathPointHandlesEditThePathsOwnPoints)
{
    const auto path = pathThrough({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
    const auto sel = AbsPartSelection::selectionFor(path);
    PathPoints points;
    path->collectPoints(points);
    ASSERT_EQ(sel->handles().size(), 12u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(static_cast<SelPolyPoint*>(sel->handles()[9 + i])->point(), points[i]) << i;
}

// The part is only 4 by 4, so the handle squares around its frame cover each other. One unit
// inside the top left corner lies in all nine, and the results must keep the order of the handles.
// Twenty units to the left lies in none.
TEST(PartSelection, OverlappingSquaresOfASmallPartAreAllFoundTopLeftFirst)
{
    SelRig rig(1, 1);
    const auto tiny = rectPart(50, 50, 54, 54);
    rig.page(0)->add(tiny);
    const auto sel = rig.select(tiny);
    const auto frame = tiny->rectMidderDispNoRotation();
    SearchResults hits;
    sel->searchPoint(frame->x() + 1, frame->y() + 1, hits);
    ASSERT_EQ(hits.list().size(), 9u);
    EXPECT_EQ(hits.list().first().get(), sel->topLeft());
    EXPECT_EQ(hits.list().last().get(), sel->bottomRight());
    SearchResults none;
    sel->searchPoint(frame->x() - 20, frame->y(), none);
    EXPECT_TRUE(none.list().isEmpty());
}

// The record must be built before the part moves, since undo goes back to the rectangle at that
// moment and not to the one at midExec. The two moves add up to (10, 7), so redo gives 50 + 10 =
// 60 and 50 + 7 = 57 for the top left corner.
TEST(PartSelection, TheMoveRecordHasItsStepsAndUndoesToWhenItWasBuilt)
{
    SelRig rig(1, 1);
    const auto part = rectPart(50, 50, 150, 100);
    rig.page(0)->add(part);
    const auto sel = rig.select(part);
    // Passing true adds one step to the record, five in place of four.
    EXPECT_EQ(sel->moveOperation(false)->count(), 4);
    const auto op = sel->moveOperation(true);
    ASSERT_EQ(op->count(), 5);
    EXPECT_TRUE(op->forwardUndo());
    part->boundary()->moveBy(10, 0);
    part->boundary()->moveBy(0, 7);
    op->midExec();
    op->midUndo();
    EXPECT_EQ(part->rect()->rectString(), RectDouble(50, 50, 150, 100).rectString());
    op->midRedo();
    EXPECT_EQ(part->rect()->rectString(), RectDouble(60, 57, 160, 107).rectString());
}

// A part dragged so that its centre lies over the next frame lands on that page where it was shown.
TEST(PartSelection, RepageKeepsThePlaceInTheViewForPagePartsAndRadioMembers)
{
    // What decides is the centre of the part. The rectangle from 450 to 550 has its centre at x =
    // 500, which is over the second page's frame.
    SelRig rig(2, 2);
    // Page coordinates run from the page's edge; a frame reaches half a gap beyond it.
    const auto part = rectPart(450, 50, 550, 100);
    const auto box = checkBox(250, 0, 300, 40);
    const auto radio = groupOf<RadioGroup>(200, 200, 400, 260, { box });
    rig.page(0)->add(part);
    rig.page(0)->add(radio);
    // The element type is spelled out because the two pointers have different types and could not
    // be deduced as one list.
    for (const std::shared_ptr<Part>& p : std::initializer_list<std::shared_ptr<Part>> { part, box }) {
        const auto sel = rig.select(p);
        // Taken before the call and compared in display coordinates, because the place on the page
        // is measured from another page's edge afterwards while the place in the view must stay.
        const auto shown = p->rectMidderDisp();
        sel->repage();
        EXPECT_EQ(p->page(), rig.page(1).get()) << p->shortName().toStdString();
        EXPECT_EQ(p->rectMidderDisp()->rectString(), shown->rectString()) << p->shortName().toStdString();
        // Already on the page under its centre: nothing changes.
        const auto again = p->rect();
        sel->repage();
        EXPECT_EQ(p->rect()->rectString(), again->rectString());
    }
    // The box moved out of its radio group on to the page itself, so the group is left empty.
    EXPECT_EQ(radio->children()->count(), 0);
}

// The handles' parents are cleared first, so the later check proves that postSerialize sets them
// again. The selection and its handles are all raised by the same amount, which keeps the
// distances between their ids.
TEST(PartSelection, PostSerializeRaisesTheIdsOfTheSelectionAndItsHandles)
{
    const auto sel = AbsPartSelection::selectionFor(rectPart(0, 0, 10, 10));
    const int32_t own = sel->oid();
    std::vector<int32_t> ids;
    for (PointSelection* h : sel->handles()) {
        ids.push_back(h->oid());
        h->parent(nullptr);
    }
    sel->postSerialize();
    EXPECT_EQ(sel->oid(), own + 100000000);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(sel->handles()[i]->oid(), ids[i] + 100000000) << i;
        EXPECT_EQ(sel->handles()[i]->parent(), sel.get()) << i;
    }
    EXPECT_EQ(sel->rootSel(), sel.get());
}

// A cell and an image are put under kinds of their own, while the rectangle goes as a list of
// parts with the index of the primary one, here 0.
TEST(PartSelection, CopyPutsThePartTheCellOrTheImage)
{
    SelRig rig(1, 1);
    const auto rect = rectPart(10, 10, 50, 50);
    const auto cell = Cell::brandNew(60, 10, 120, 50);
    const auto image = imagePart(130, 10, 40, 40);
    for (const std::shared_ptr<Part>& p :
        std::initializer_list<std::shared_ptr<Part>> { rect, cell, image }) {
        rig.page(0)->add(p);
        rig.select(p)->copyAction();
    }
    EXPECT_EQ(rig.board.puts, (QStringList { "parts", "cell", "image" }));
    ASSERT_EQ(rig.board.parts.parts.size(), 1u);
    EXPECT_EQ(rig.board.parts.parts[0], rect);
    EXPECT_EQ(rig.board.parts.primary, 0);
    // Without a clipboard nothing is put and nothing fails.
    rig.root->board = nullptr;
    // The image is still selected from the last round of the loop. Only the root's pointer to the
    // board was cleared, so the rig's own board can still be counted and must stay at three.
    rig.marquee().member(0)->copyAction();
    EXPECT_EQ(rig.board.puts.size(), 3);
}

TEST(PartSelectionKinds, FocusLoadsTheConsoleForRectangleKindsOnly)
{
    SelRig rig(1, 1);
    const auto rect = rectPart(10, 10, 50, 50);
    const auto group = groupOf<Group>(60, 60, 100, 100, { rectPart(0, 0, 10, 10) });
    rig.page(0)->add(rect);
    rig.page(0)->add(group);
    const auto r = rig.select(rect);
    const auto g = rig.select(group);
    // Selecting may already have written to the journal, so it is cleared to leave just the
    // entries of the two focus calls.
    rig.journal.clear();
    r->takeFocus();
    r->loseFocus();
    EXPECT_EQ(rig.journal.entries, (QStringList { "console relative", "console unload", "console unload2" }));
    rig.journal.clear();
    g->takeFocus();
    g->loseFocus();
    EXPECT_FALSE(rig.journal.entries.isEmpty());
    EXPECT_FALSE(rig.journal.entries.contains(QStringLiteral("console relative")));
    EXPECT_EQ(r->xPointValue(), 10.0);
    EXPECT_EQ(r->yPointValue(), 10.0);
}

TEST(PartSelectionKinds, ACellAnswersItsCellAndItsCinchQueries)
{
    SelRig rig(1, 1);
    const auto cell = Cell::brandNew(10, 10, 100, 50);
    rig.page(0)->add(cell);
    const auto sel = std::dynamic_pointer_cast<CellSelection>(rig.select(cell));
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->cell(), cell.get());
    EXPECT_TRUE(sel->atLeastOnePargSelected());
    EXPECT_TRUE(sel->atLeastOneSpanSelected());
    EXPECT_FALSE(sel->canCinchX()); // no text
    EXPECT_TRUE(sel->canCinchY());
    EXPECT_FALSE(sel->canUnchain());
    EXPECT_NE(sel->packet(), nullptr);
}

TEST(PartSelectionKinds, ACellCinchesAcrossOnlyWhenItsTextFitsOnOneLine)
{
    // Nineteen characters fit on one line at a width of 1000 but wrap at 30. Reflow must run
    // before the query, because the answer depends on how the text was laid out. Cinching the
    // height is allowed in both cases.
    for (const auto& [width, fits] : { std::pair { 1000.0, true }, std::pair { 30.0, false } }) {
        ChainOf<RealCells> chain(1, width, 200);
        appendText(chain, QStringLiteral("aaaa bbbb cccc dddd"));
        chain.reflow();
        const auto sel
            = std::dynamic_pointer_cast<CellSelection>(AbsPartSelection::selectionFor(chain.cells[0]));
        EXPECT_EQ(sel->canCinchX(), fits) << width;
        EXPECT_TRUE(sel->canCinchY());
    }
}

TEST(PartSelectionKinds, ACellsValueSetsComeFromItsOwnCellStyle)
{
    const auto cell = Cell::brandNew(10, 10, 100, 50);
    const auto sel = std::dynamic_pointer_cast<CellSelection>(AbsPartSelection::selectionFor(cell));
    // Left to inherit: the undefined value.
    ASSERT_EQ(sel->fontSizeSet().size(), 1u);
    EXPECT_EQ(sel->fontSizeSet().singleValue(), Undefined::instance());
    cell->textStyle33(cell->cellStyle()->deriveFontSize(12.0));
    // Kept in a local because a raw pointer is taken from its value below.
    const auto sizes = sel->fontSizeSet();
    ASSERT_EQ(sizes.size(), 1u);
    const auto* size = dynamic_cast<const Double*>(sizes.singleValue().get());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->value(), 12.0);
    // Other kinds answer the element's empty set.
    EXPECT_TRUE(AbsPartSelection::selectionFor(rectPart(0, 0, 1, 1))->fontSizeSet().isEmpty());
}

TEST(PartSelectionKinds, UngroupingNeedsBothCornersOverTheSamePageOrNone)
{
    // All three groups belong to page 0, so it is the place of their corners that decides and not
    // their owner. The first runs from x = 300 to 500 and has its corners over different pages.
    // The last has both corners over no page, which counts as agreeing.
    SelRig rig(2, 2);
    const auto across = groupOf<Group>(300, 100, 500, 150, { rectPart(0, 0, 10, 10) });
    const auto within = groupOf<Group>(100, 100, 200, 150, { rectPart(0, 0, 10, 10) });
    const auto outside = groupOf<Group>(-2000, -2000, -1900, -1900, { rectPart(0, 0, 10, 10) });
    for (const auto& g : { across, within, outside })
        rig.page(0)->add(g);
    EXPECT_FALSE(rig.select(across)->canUngroup());
    EXPECT_TRUE(rig.select(within)->canUngroup());
    EXPECT_TRUE(rig.select(outside)->canUngroup());
}

} // namespace
} // namespace varnel::testing
