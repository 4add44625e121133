/*
 * Drives a marquee over real book, tool and undo objects with direct calls, synthetic presses and
 * keys, then checks its members, its primary, the current tool state and the undo stack. Members
 * sit in an ordered list, one of them is the primary, and a transient group stands for them
 * together. A press either installs a mouse handler on the marquee or hands the event to the
 * default state; the release then finishes the gesture. Selections are mostly compared by address,
 * because undo and redo must bring back the same objects. The journal is shared by the rig's
 * fakes, so tests clear it just before the step they measure.
 */
#include "select/PartSelFixtures.h"

#include "base/TabbedStream.h"
#include "doc/CoreComposite.h"
#include "doc/Search.h"
#include "ops/GroupOperations.h"
#include "select/MarqueeOperations.h"

#include <gtest/gtest.h>

#include <cstring>

namespace varnel::testing {
namespace {

// Three rectangles apart on the first page, selected in order A, B, C.
struct ThreeParts {
    // Puts the parts on the page but selects none, so a test can pick a subset; sa, sb and sc stay
    // null until selectAll or the test sets them.
    ThreeParts()
    {
        for (const auto& p : { a, b, c })
            rig.page(0)->add(p);
    }
    void selectAll()
    {
        sa = rig.select(a);
        sb = rig.select(b);
        sc = rig.select(c);
    }
    Marquee& m() { return rig.marquee(); }
    PartSelectionI* primary() { return m().primary().get(); }

    // View type 1 with a single page, so page(0) is the one page to draw on. Declared first, the
    // rig outlives the selections below it when the struct is destroyed.
    SelRig rig { 1, 1 };
    std::shared_ptr<RectPart> a = rectPart(20, 20, 80, 60);
    std::shared_ptr<RectPart> b = rectPart(120, 20, 180, 60);
    std::shared_ptr<RectPart> c = rectPart(220, 20, 280, 60);
    std::shared_ptr<PartSelection> sa, sb, sc;
};

// A point of the first page in display coordinates.
std::pair<double, double> onPage(SelRig& rig, double x, double y)
{
    // The page's child transform has to be on the stack before the point goes through it, since x
    // and y are given in the page's own coordinates.
    auto stack = rig.page(0)->stackDispYesRotation();
    rig.page(0)->setTransformChild(*stack);
    const auto p = stack->point(x, y);
    return { p->x(), p->y() };
}

TEST(MarqueeMembers, ThePrimaryIsTheFirstAddedAndPassesOnInListOrder)
{
    ThreeParts t;
    t.selectAll();
    EXPECT_EQ(t.primary(), t.sa.get());
    // With A as primary the other selection is the last one added, C, not B, the next in line.
    EXPECT_EQ(t.m().otherSelection(), t.sc.get());
    EXPECT_EQ(t.sa->parent(), &t.m());
    EXPECT_EQ(t.m().members()->count(), 3);
    // Cleared so that the focus entry checked below can come only from removing A, not from the
    // earlier selecting.
    t.rig.journal.clear();
    t.m().removeSel(*t.sa);
    EXPECT_EQ(t.primary(), t.sb.get());
    EXPECT_TRUE(t.rig.journal.entries.contains(QStringLiteral("console relative"))); // B took the focus
    t.m().removeSel(*t.sb);
    t.m().removeSel(*t.sc);
    EXPECT_EQ(t.primary(), nullptr);
    EXPECT_FALSE(t.m().holdsPartSelection());
    // An empty marquee repaints nothing and measures all zeros.
    t.rig.journal.clear();
    t.m().repaint();
    EXPECT_TRUE(t.rig.journal.entries.isEmpty());
    EXPECT_EQ(t.m().rectRepaint()->rectString(), RectDouble(0, 0, 0, 0).rectString());
}

TEST(MarqueeMembers, AnActivatedPrimaryStaysWhenTheFirstLeaves)
{
    ThreeParts t;
    t.selectAll();
    // Runs the operation's step directly instead of through the tool, with the current primary
    // passed as the one being replaced.
    ActivatePartOperation(std::dynamic_pointer_cast<Marquee>(t.m().sharedTip()), t.b, t.m().primary()).midExec();
    t.m().removeSel(*t.sa);
    EXPECT_EQ(t.primary(), t.sb.get());
    // The toggle's replay: a given selection comes back, none takes the part out.
    t.m().xorAddSel(t.sa, *t.a);
    // The list was B, C after the removal, so A returns at the end, index 2, and not at its old
    // place in front.
    EXPECT_EQ(t.m().member(2), t.sa.get());
    t.m().xorAddSel(nullptr, *t.a);
    EXPECT_EQ(t.m().selectionFor(*t.a), nullptr);
    // The transient group answers for itself but is never a member.
    EXPECT_EQ(t.m().selectionFor(t.m().groupSelection()->group()).get(), t.m().groupSelection());
    // Asking to remove the group's own part must leave B and C in place.
    t.m().removePart(t.m().groupSelection()->group());
    EXPECT_EQ(t.m().count(), 2);
}

TEST(MarqueeMembers, PrintMarksThePrimary)
{
    ThreeParts t;
    t.selectAll();
    TabbedStream stream;
    t.m().printChildren(stream);
    const QString text = stream.toString();
    // One star in the whole output, and at its very start, because A is both the primary and the
    // first member printed.
    EXPECT_EQ(text.count(QLatin1Char('*')), 1);
    EXPECT_TRUE(text.startsWith(QLatin1Char('*'))) << qPrintable(text);
}

// --- the press dispatch ---

struct PressCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and free
    // of spaces and punctuation.
    const char* name;
    const char* level;   // "Full", "Filler", "Reader"
    bool ctrl;
    const char* where;   // "handle", "inside", "outline", "checkbox", "empty"
    const char* handler; // the mouse handler installed, or "" for the switch to the default state
};

class MarqueePress : public ::testing::TestWithParam<PressCase> {};

// Presses once for a table row and identifies the result by the handler's short name, then by the
// handle or part that handler holds.
TEST_P(MarqueePress, TriesToggleHandleFrameCheckBoxThenTheDefaultState)
{
    const auto& c = GetParam();
    ThreeParts t;
    // On the page but never selected, so a press on it has no handle or frame of the marquee to
    // hit first.
    auto box = checkBox(300, 200, 320, 220);
    box->security(CheckboxSecurity::securityForCode(QStringLiteral("Full")));
    t.rig.page(0)->add(box);
    // Only A is a member: its handles and frame are live, while B offers an outline that is not
    // yet selected.
    t.sa = t.rig.select(t.a);
    t.rig.window.level = QString::fromLatin1(c.level) == QStringLiteral("Full") ? AppSecurity::full()
        : QString::fromLatin1(c.level) == QStringLiteral("Filler")             ? AppSecurity::filler()
                                                                                : AppSecurity::reader();
    std::pair<double, double> at;
    const QString where = QString::fromLatin1(c.where);
    if (where == QStringLiteral("handle"))
        at = { t.sa->topLeft()->xMidDisp(), t.sa->topLeft()->yMidDisp() };
    else if (where == QStringLiteral("inside"))
        at = { t.sa->midCenter()->xMidDisp() + 10, t.sa->midCenter()->yMidDisp() + 10 };
    else if (where == QStringLiteral("outline"))
        at = onPage(t.rig, 118, 40);
    else if (where == QStringLiteral("checkbox"))
        at = onPage(t.rig, 310, 210);
    else
        at = onPage(t.rig, 200, 250);
    // The point is already in display coordinates here, as mousePressed expects; the Ctrl mask is
    // the only difference between the two kinds of event.
    CoreMouseEvent e = c.ctrl ? ctrlEvent() : CoreMouseEvent {};
    t.m().mousePressed(at.first, at.second, e);
    const QString expected = QString::fromLatin1(c.handler);
    if (expected.isEmpty()) {
        // With no taker the marquee gives up being current, and the journal entry shows that the
        // same press was passed on to the default state, not swallowed.
        EXPECT_EQ(t.rig.tool().current(), t.rig.tool().defaultTip().get());
        EXPECT_TRUE(t.rig.journal.entries.contains(QStringLiteral("default press")));
    } else {
        EXPECT_EQ(t.rig.tool().current(), &t.m());
        ASSERT_NE(t.m().mouseHandler(), nullptr);
        EXPECT_EQ(t.m().mouseHandler()->shortName(), expected);
    }
    if (expected == QStringLiteral("PointHandler")) {
        auto* h = static_cast<PointHandler*>(t.m().mouseHandler());
        // A press inside the frame drags the transient group by its centre even with one member,
        // whereas a press on a corner drags that part's own handle.
        EXPECT_EQ(h->handle(), where == QStringLiteral("inside") ? t.m().groupSelection()->midCenter()
                                                                 : static_cast<PointSelection*>(t.sa->topLeft()));
    }
    if (expected == QStringLiteral("PartToggleHandler")) {
        // The same handler serves both directions: the outline press names B, which would be
        // added, and the handle press names A, which would be taken out.
        EXPECT_EQ(static_cast<PartToggleHandler*>(t.m().mouseHandler())->part(), where == QStringLiteral("outline") ? t.b : t.a);
    }
}

// Ctrl over nothing falls through to the default state. At Filler level neither handles nor
// toggles respond, yet a check box still answers at Reader level.
INSTANTIATE_TEST_SUITE_P(Cases, MarqueePress, ::testing::Values(
    PressCase{"CtrlOnAHandle", "Full", true, "handle", "PartToggleHandler"},
    PressCase{"CtrlOnAnOutline", "Full", true, "outline", "PartToggleHandler"},
    PressCase{"CtrlOnNothing", "Full", true, "empty", ""},
    PressCase{"OnAHandle", "Full", false, "handle", "PointHandler"},
    PressCase{"InsideTheFrame", "Full", false, "inside", "PointHandler"},
    PressCase{"OnACheckBox", "Full", false, "checkbox", "CheckBoxHandler"},
    PressCase{"OnAnOutlineWithoutCtrl", "Full", false, "outline", ""},
    PressCase{"FillerOnAHandle", "Filler", false, "handle", ""},
    PressCase{"FillerCtrlOnAnOutline", "Filler", true, "outline", ""},
    PressCase{"ReaderOnACheckBox", "Reader", false, "checkbox", "CheckBoxHandler"},
    PressCase{"OnEmptyCanvas", "Full", false, "empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarqueePress, OverlappingHandlesLeaveTheToggleToThePartSearch)
{
    SelRig rig(1, 1);
    const auto a = rectPart(20, 20, 80, 60);
    const auto b = rectPart(80, 60, 140, 100); // its top-left corner on A's bottom-right
    rig.page(0)->add(a);
    rig.page(0)->add(b);
    // A is selected before B, which makes A's corner the earlier handle when both lie equally
    // near.
    auto sa = rig.select(a);
    auto sb = rig.select(b);
    const double x = sa->bottomRight()->xMidDisp();
    const double y = sa->bottomRight()->yMidDisp();
    // At least two handles share the point (80, 60), so the hit does not single out one part and
    // the toggle has to look at the outlines.
    EXPECT_GE(rig.marquee().findAllPoint(x, y)->list().size(), 2);
    // Both outlines are touched there: nothing is toggled.
    EXPECT_FALSE(rig.marquee().tryPartToggle(x, y, ctrlEvent()));
    // The nearest handle wins the drag, the earlier one among equals.
    EXPECT_EQ(rig.marquee().findClosestPoint(x, y), sa->bottomRight());
}

TEST(MarqueePress, AGroupFrameHandleNamesTheTransientGroupAndTogglesNothing)
{
    ThreeParts t;
    t.sa = t.rig.select(t.a);
    t.sc = t.rig.select(t.c);
    // A frame round A and C spans x 20 to 280, so its top centre falls near x 150, clear of both
    // parts' own handles though the unselected B (120 to 180) lies there.
    TransientGroupSel& g = *t.m().groupSelection();
    const auto r = g.topCenter()->rect();
    const double x = (r->x() + r->x2()) / 2;
    const double y = (r->y() + r->y2()) / 2;
    // The rest depends on a single hit: with two or more handles the toggle would go to the part
    // search instead of naming the group.
    ASSERT_EQ(t.m().findAllPoint(x, y)->list().size(), 1);
    ASSERT_TRUE(t.m().tryPartToggle(x, y, ctrlEvent()));
    EXPECT_EQ(static_cast<PartToggleHandler*>(t.m().mouseHandler())->part().get(), &g.group());
    EXPECT_EQ(t.m().count(), 2);
    t.m().mouseReleased(x, y, ctrlEvent());
    EXPECT_EQ(t.m().count(), 2);
    EXPECT_EQ(t.rig.tool().current(), &t.m());
}

// --- toggles, cycles and unselect as undo steps ---

TEST(MarqueeCommands, ACtrlClickOnTheOnlyMemberEmptiesItAndUndoBringsTheSameSelectionBack)
{
    ThreeParts t;
    t.sa = t.rig.select(t.a);
    // Two units left of A's edge at x 20 and level with its middle, close enough for the press to
    // reach A.
    const auto [x, y] = onPage(t.rig, 18, 40);
    t.m().mousePressed(x, y, ctrlEvent());
    t.m().mouseReleased(x, y, ctrlEvent());
    EXPECT_EQ(t.rig.tool().current(), t.rig.tool().defaultTip().get());
    EXPECT_EQ(t.m().count(), 0);
    // One undo restores both the member and the marquee as current state, so removal and switch
    // form a single step.
    t.rig.tool().undoAction();
    EXPECT_EQ(t.rig.tool().current(), &t.m());
    EXPECT_EQ(t.m().member(0), t.sa.get());
    EXPECT_EQ(t.primary(), t.sa.get());
    t.rig.tool().redoAction();
    EXPECT_EQ(t.rig.tool().current(), t.rig.tool().defaultTip().get());
    // Selection changes are recorded for undo but must not mark the book as modified.
    EXPECT_FALSE(t.rig.opMan().isModified());
}

TEST(MarqueeCommands, ACtrlClickOnAnotherPartAddsItAtTheEndAndRedoAddsTheSameObject)
{
    ThreeParts t;
    t.sa = t.rig.select(t.a);
    const auto [x, y] = onPage(t.rig, 118, 40);
    t.m().mousePressed(x, y, ctrlEvent());
    t.m().mouseReleased(x, y, ctrlEvent());
    ASSERT_EQ(t.m().count(), 2);
    // Kept by address for the check after redo: the undone step must hold on to this selection and
    // add it again, not make a new one for B.
    PartSelection* added = t.m().member(1);
    EXPECT_EQ(added->part(), t.b);
    EXPECT_EQ(t.primary(), t.sa.get());
    t.rig.tool().undoAction();
    EXPECT_EQ(t.m().count(), 1);
    t.rig.tool().redoAction();
    EXPECT_EQ(t.m().member(1), added);
    EXPECT_FALSE(t.rig.opMan().isModified());
}

struct CycleCase {
    const char* keys; // U for Page Up, D for Page Down
    // A letter from 'A' to 'C'; the test subtracts 'A' to index its array of selections.
    char primary;     // the member primary afterwards
};

class MarqueeCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(MarqueeCycle, PageKeysMoveThePrimaryWrappingAndUndoMovesItBack)
{
    ThreeParts t;
    t.selectAll();
    PartSelectionI* byName[] = { t.sa.get(), t.sb.get(), t.sc.get() };
    // Starts with the primary before any key and grows by one per key, so the entry before the
    // last is what one undo must restore. For "DU" it holds A, C, A, and undo gives C.
    std::vector<PartSelectionI*> seen { t.primary() };
    for (const char* k = GetParam().keys; *k; ++k) {
        if (*k == 'U')
            t.m().pageUpKey(keyEvent(false));
        else
            t.m().pageDownKey(keyEvent(false));
        seen.push_back(t.primary());
    }
    EXPECT_EQ(t.primary(), byName[GetParam().primary - 'A']);
    // topIndex counts from zero and is -1 when nothing is recorded, so "UUU" must leave it at 2:
    // one step per key, and none from selecting.
    EXPECT_EQ(t.rig.opMan().topIndex() + 1, static_cast<int>(std::strlen(GetParam().keys)));
    t.rig.tool().undoAction();
    EXPECT_EQ(t.primary(), seen[seen.size() - 2]);
    t.rig.tool().redoAction();
    EXPECT_EQ(t.primary(), seen.back());
    EXPECT_FALSE(t.rig.opMan().isModified());
}

// Page Up walks forward through the list, A to B to C and round to A; Page Down walks backward, so
// from A it wraps to C.
INSTANTIATE_TEST_SUITE_P(Keys, MarqueeCycle, ::testing::Values(
    CycleCase{"U", 'B'}, CycleCase{"UU", 'C'}, CycleCase{"UUU", 'A'}, CycleCase{"D", 'C'}, CycleCase{"DU", 'A'}));

TEST(MarqueeCommands, PageKeysWithOneMemberRecordNothing)
{
    ThreeParts t;
    t.sa = t.rig.select(t.a);
    t.m().pageUpKey(keyEvent(false));
    t.m().pageDownKey(keyEvent(false));
    // With nowhere to move the primary, the keys must not leave empty steps for the user to undo.
    EXPECT_EQ(t.rig.opMan().topIndex(), -1);
}

TEST(MarqueeCommands, CtrlUDropsThePrimaryAndUndoPutsItBackLastAsPrimary)
{
    ThreeParts t;
    t.selectAll();
    t.m().unselectActiveAction();
    EXPECT_EQ(t.primary(), t.sb.get());
    EXPECT_EQ(t.m().count(), 2);
    t.rig.tool().undoAction();
    ASSERT_EQ(t.m().count(), 3);
    // Undo appends instead of restoring the old position: A, B, C becomes B, C after the drop and
    // B, C, A after undo, with A primary again.
    EXPECT_EQ(t.m().member(0), t.sb.get());
    EXPECT_EQ(t.m().member(2), t.sa.get());
    EXPECT_EQ(t.primary(), t.sa.get());
    t.rig.tool().redoAction();
    EXPECT_EQ(t.primary(), t.sb.get());
    EXPECT_FALSE(t.rig.opMan().isModified());
}

TEST(MarqueeCommands, CtrlUOnTheLastMemberLeavesForTheDefaultState)
{
    ThreeParts t;
    t.sa = t.rig.select(t.a);
    t.m().unselectActiveAction();
    EXPECT_EQ(t.rig.tool().current(), t.rig.tool().defaultTip().get());
    // The switch to the default state belongs to the same step as the drop, so a single undo
    // reverses both.
    t.rig.tool().undoAction();
    EXPECT_EQ(t.rig.tool().current(), &t.m());
    EXPECT_EQ(t.primary(), t.sa.get());
}

struct NudgeCase {
    const char* key;
    bool shift;
    // The expected shift of the parts in page units; y grows downward, so up is negative.
    double dx, dy;
};

class MarqueeNudge : public ::testing::TestWithParam<NudgeCase> {};

TEST_P(MarqueeNudge, ArrowsMoveEverySelectedPartAsOneStep)
{
    const auto& c = GetParam();
    ThreeParts t;
    t.sa = t.rig.select(t.a);
    t.sb = t.rig.select(t.b);
    const QString key = QString::fromLatin1(c.key);
    if (key == QStringLiteral("left"))
        t.m().leftKey(keyEvent(c.shift));
    else if (key == QStringLiteral("right"))
        t.m().rightKey(keyEvent(c.shift));
    else if (key == QStringLiteral("up"))
        t.m().upKey(keyEvent(c.shift));
    else
        t.m().downKey(keyEvent(c.shift));
    // Both parts must shift by the same amount: for Shift and up, A's y range goes from 20..60 to
    // 19..59, and B's likewise.
    EXPECT_EQ(t.a->rect()->rectString(), RectDouble(20 + c.dx, 20 + c.dy, 80 + c.dx, 60 + c.dy).rectString());
    EXPECT_EQ(t.b->rect()->rectString(), RectDouble(120 + c.dx, 20 + c.dy, 180 + c.dx, 60 + c.dy).rectString());
    // Index 0 means one recorded step for the two parts, which is why the single undo below
    // restores both.
    EXPECT_EQ(t.rig.opMan().topIndex(), 0);
    t.rig.tool().undoAction();
    EXPECT_EQ(t.a->rect()->rectString(), RectDouble(20, 20, 80, 60).rectString());
    EXPECT_EQ(t.b->rect()->rectString(), RectDouble(120, 20, 180, 60).rectString());
}

// Without Shift an arrow moves by 5, with Shift by the finer 1.
INSTANTIATE_TEST_SUITE_P(Keys, MarqueeNudge, ::testing::Values(
    NudgeCase{"right", false, 5, 0}, NudgeCase{"right", true, 1, 0}, NudgeCase{"left", false, -5, 0},
    NudgeCase{"up", true, 0, -1}, NudgeCase{"down", false, 0, 5}));

// --- the clipboard's copy and the paste carrier ---

TEST(MarqueeTransfer, ACloneSharesMembersPrimaryAndGroupAndChangesNoParent)
{
    ThreeParts t;
    t.selectAll();
    auto clone = std::dynamic_pointer_cast<Marquee>(t.m().cloneVNL());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->oid(), t.m().oid());
    ASSERT_EQ(clone->count(), 3);
    // The list is a separate object, but its entries are the same selections, so a change to a
    // member is seen through both marquees.
    EXPECT_NE(clone->members(), t.m().members());
    EXPECT_EQ(clone->member(0), t.sa.get());
    EXPECT_EQ(clone->member(2), t.sc.get());
    EXPECT_EQ(clone->primary().get(), t.sa.get());
    EXPECT_EQ(clone->groupSelection(), t.m().groupSelection());
    // Copying alone must not take the members over; their parent changes only in postSerialize
    // below.
    EXPECT_EQ(t.sa->parent(), &t.m());
    // Back from a clipboard: the ids grow and the members answer to the returned object.
    clone->preSerlialize();
    // Read after preSerlialize, so the differences below measure what postSerialize adds and
    // nothing else.
    const int32_t before = clone->oid();
    const int32_t memberBefore = t.sb->oid();
    clone->postSerialize();
    EXPECT_EQ(clone->oid() - before, 100000000);
    EXPECT_EQ(t.sb->oid() - memberBefore, 100000000);
    EXPECT_EQ(t.sa->parent(), clone.get());
    EXPECT_EQ(t.sc->parent(), clone.get());
    EXPECT_EQ(clone->groupSelection()->parent(), clone.get());
    // Give the members back to the marquee the rig still owns.
    t.m().postSerialize();
}

TEST(MarqueeTransfer, APartSelectionCarriesItselfInANewMarquee)
{
    SelRig rig(1, 1);
    const auto part = rectPart(20, 20, 80, 60);
    rig.page(0)->add(part);
    // Made without the rig's marquee, so no marquee is current and this selection belongs to none
    // until the transfer.
    auto sel = AbsPartSelection::selectionFor(part);
    rig.journal.clear();
    auto carrier = std::dynamic_pointer_cast<Marquee>(sel->marqueeForTransfer(rig.tool()));
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->tool(), &rig.tool());
    EXPECT_EQ(carrier->count(), 1);
    EXPECT_EQ(carrier->primary(), sel);
    // The carrier takes the selection itself, not a copy, and becomes its parent.
    EXPECT_EQ(sel->parent(), carrier.get());
    EXPECT_EQ(carrier->groupSelection()->group().parent(), &rig.view());
    EXPECT_TRUE(rig.journal.entries.isEmpty()); // nothing repainted
    // A marquee answers the same request with itself, so a caller need not know whether it holds
    // one part's selection or a whole marquee.
    EXPECT_EQ(carrier->marqueeForTransfer(rig.tool()), carrier);
    EXPECT_EQ(carrier->parentPrimaryTip(), rig.tool().defaultTip());
}

} // namespace
} // namespace varnel::testing
