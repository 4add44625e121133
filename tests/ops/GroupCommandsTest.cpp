/*
 * Groups and ungroups parts on a page through an undo list and checks rectangles, list order,
 * numbers and selection after each run. The commands take their parts from a marquee, so each test
 * selects first and then builds the operation. A part in a group is stored relative to the group's
 * top left corner: grouping subtracts that corner and ungrouping adds the corner the group has by
 * then. The last test covers steps that change the selection and leave the document unmodified.
 */
#include "ops/PartOpsFixtures.h"

#include "common/NestedGroups.h"

#include "doc/Group.h"
#include "doc/Path.h"
#include "ops/GroupOperations.h"
#include "ops/OperationsManager.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::FakePartSelection;
using testing::ListMarquee;
using testing::namedRect;
using testing::namesOf;
using testing::numbersOf;
using testing::ShownView;

QString edges(const Part& p)
{
    return p.boundary()->rect()->rectString();
}

struct GroupKit {
    // Comes before the marquee, which is built with the view's journal and tool.
    ShownView view;
    std::shared_ptr<CorePage> page = CorePage::brandNew();
    std::shared_ptr<ListMarquee> marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    OperationsManager list;

    // The part joins the page at once, so the order of these calls is the list order the tests
    // expect.
    std::shared_ptr<Part> rect(const char* name, double x, double y, double x2, double y2)
    {
        auto p = RectPart::brandNew(x, y, x2, y2);
        p->identifier(QString::fromLatin1(name));
        page->add(p);
        return p;
    }
    // Each part selected (named by its identifier in lower case); the marquee becomes current.
    void selectAll(std::initializer_list<std::shared_ptr<Part>> parts)
    {
        // The lower case name tells a selection, "a", from the part it stands for, "A", in the
        // expected lists.
        for (const auto& p : parts)
            marquee->select(p, p->identifier().toLower());
        view.tool.current = marquee;
    }
    QStringList selected() const { return marquee->names(); }
    // Gives an empty string when nothing is primary. The cast relies on the marquee holding fake
    // selections and is not checked at run time.
    QString primaryName() const
    {
        const auto p = marquee->primary();
        return p ? static_cast<FakePartSelection&>(*p).shortName() : QString();
    }
};

TEST(Group, MakesTheExampleRectangleAndUndoAndRedoWorkFromSnapshots)
{
    GroupKit k;
    // U is not selected. It stays behind on the page, which is why the group's number comes out as
    // 1 + 1 = 2.
    const auto under = k.rect("U", 0, 0, 5, 5);
    const auto a = k.rect("A", 10, 20, 50, 60);
    const auto b = k.rect("B", 30, 5, 80, 40);
    k.selectAll({a, b});

    auto op = GroupCompOperation::make(k.marquee);
    ASSERT_NE(op, nullptr);
    // Three steps that do not depend on the selection and two for each of its two parts, 7 in all.
    EXPECT_EQ(op->inner().count(), 3 + 2 * 2);
    k.list.exec(op);
    const auto& g = op->group();
    // The union of both parts: left 10 and bottom 60 come from A, top 5 and right 80 from B. With
    // the corner (10, 5) taken off, A becomes 0, 15, 40, 55 and B becomes 20, 0, 70, 35.
    EXPECT_EQ(edges(*g), RectDouble(10, 5, 80, 60).rectString());
    EXPECT_EQ(edges(*a), RectDouble(0, 15, 40, 55).rectString());
    EXPECT_EQ(edges(*b), RectDouble(20, 0, 70, 35).rectString());
    EXPECT_EQ(namesOf(*g), QStringList({"A", "B"}));
    EXPECT_EQ(namesOf(*k.page), QStringList({"U", g->identifier()}));
    EXPECT_EQ(g->zOrder(), 2) << "the count of parts left on the page, plus one";
    EXPECT_EQ(k.selected(), QStringList({g->identifier().toLower()}));
    EXPECT_EQ(k.primaryName(), g->identifier().toLower());

    k.list.undo();
    EXPECT_EQ(namesOf(*k.page), QStringList({"U", "A", "B"}));
    // The parts get back their old numbers as well as their old order, with U still first.
    EXPECT_EQ(numbersOf(*k.page), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(edges(*a), RectDouble(10, 20, 50, 60).rectString());
    EXPECT_EQ(edges(*b), RectDouble(30, 5, 80, 40).rectString());
    EXPECT_EQ(k.selected().size(), 2);
    EXPECT_EQ(k.primaryName(), QStringLiteral("a"));
    // The group has left the page but not gone away: the operation holds it, and redo fills the
    // same object again.
    EXPECT_EQ(g->parent(), nullptr);

    k.list.redo();
    EXPECT_EQ(namesOf(*g), QStringList({"A", "B"}));
    EXPECT_EQ(edges(*b), RectDouble(20, 0, 70, 35).rectString());
    EXPECT_EQ(k.primaryName(), g->identifier().toLower());
    EXPECT_EQ(k.selected().size(), 1);
}

TEST(Ungroup, PutsTheMembersBackWhereTheMovedGroupIsAndSelectsThem)
{
    GroupKit k;
    const auto a = k.rect("A", 10, 20, 50, 60);
    const auto b = k.rect("B", 30, 5, 80, 40);
    k.selectAll({a, b});
    auto group = GroupCompOperation::make(k.marquee);
    k.list.exec(group);
    const auto& g = group->group();
    // Moved directly and not through the list, so the undo below reverts the ungrouping and leaves
    // this shift in place.
    g->boundary()->moveBy(100, 0);

    k.list.exec(std::make_shared<UngroupCompOperation>(k.marquee));
    EXPECT_EQ(namesOf(*k.page), QStringList({"A", "B"}));
    EXPECT_EQ(numbersOf(*k.page), (std::vector<int64_t>{1, 2})) << "the numbers they had in the group";
    // The corner is now (110, 5), so A's 0, 15, 40, 55 in the group turns into 110, 20, 150, 60 on
    // the page.
    EXPECT_EQ(edges(*a), RectDouble(110, 20, 150, 60).rectString());
    EXPECT_EQ(k.selected(), QStringList({"a", "b"}));
    EXPECT_EQ(k.primaryName(), QStringLiteral("a"));

    k.list.undo();
    // Undo takes the members off the page and back into the same group, where they have their
    // relative coordinates again.
    EXPECT_EQ(namesOf(*k.page), QStringList({g->identifier()}));
    EXPECT_EQ(namesOf(*g), QStringList({"A", "B"}));
    EXPECT_EQ(edges(*a), RectDouble(0, 15, 40, 55).rectString());
    EXPECT_EQ(k.selected(), QStringList({g->identifier().toLower()}));
    EXPECT_EQ(k.primaryName(), g->identifier().toLower());
    k.list.redo();
    EXPECT_EQ(edges(*a), RectDouble(110, 20, 150, 60).rectString());
    EXPECT_EQ(k.primaryName(), QStringLiteral("a"));
}

TEST(Group, APathAndANestedGroupKeepTheirPagePositions)
{
    GroupKit k;
    const auto inner1 = k.rect("I", 40, 40, 60, 60);
    const auto inner2 = k.rect("J", 50, 30, 70, 45);
    k.marquee->select(inner1, QStringLiteral("i"));
    k.marquee->select(inner2, QStringLiteral("j"));
    auto first = GroupCompOperation::make(k.marquee);
    k.list.exec(first);
    const auto nested = first->group();

    const auto path = Path::brandNewLineSegment(10, 20, 110, 25);
    path->identifier(QStringLiteral("P"));
    k.page->add(path);
    // The nested group is still selected from the first step, so adding the path makes a selection
    // of two.
    k.marquee->xorAddPart(path);
    auto op = GroupCompOperation::make(k.marquee);
    k.list.exec(op);
    const auto& g = op->group();
    // The path gives left 10, top 20 and right 110, the nested group bottom 60. Less the corner
    // (10, 20), the nested group lies at 30, 10, 60, 40.
    EXPECT_EQ(edges(*g), RectDouble(10, 20, 110, 60).rectString());
    EXPECT_EQ(edges(*path), RectDouble(0, 0, 100, 5).rectString()) << "the path's points moved with the group";
    EXPECT_EQ(edges(*nested), RectDouble(30, 10, 60, 40).rectString());
    EXPECT_EQ(edges(*inner1), RectDouble(0, 10, 20, 30).rectString()) << "members of the nested group unchanged";

    k.list.exec(std::make_shared<UngroupCompOperation>(k.marquee));
    EXPECT_EQ(edges(*path), RectDouble(10, 20, 110, 25).rectString());
    EXPECT_EQ(edges(*nested), RectDouble(40, 30, 70, 60).rectString());
    // The first undo takes back the ungrouping, so the path is relative again; the second takes
    // back the grouping and returns it to the page position.
    k.list.undo();
    EXPECT_EQ(edges(*path), RectDouble(0, 0, 100, 5).rectString());
    k.list.undo();
    EXPECT_EQ(edges(*path), RectDouble(10, 20, 110, 25).rectString());
    EXPECT_EQ(edges(*nested), RectDouble(40, 30, 70, 60).rectString());
    // Two redos group and ungroup once more, so the path must end up on the page with the page as
    // its parent.
    k.list.redo();
    k.list.redo();
    EXPECT_EQ(edges(*path), RectDouble(10, 20, 110, 25).rectString());
    EXPECT_EQ(path->parent(), k.page.get());
}

TEST(Group, BoxesADeepNestOfGroupsByTheRectangleItHolds)
{
    GroupKit k;
    const auto nest = testing::nestedGroups(100); // each group's rectangle follows its members
    nest->identifier(QStringLiteral("N"));
    k.page->add(nest);
    const auto a = k.rect("A", 150, 0, 200, 30);
    k.selectAll({nest, a});
    auto op = GroupCompOperation::make(k.marquee);
    ASSERT_NE(op, nullptr);
    k.list.exec(op);
    // Left and bottom come from the nest, top 0 and right 200 from A, so the new box is right only
    // if the outermost group's rectangle covers its members.
    EXPECT_EQ(edges(*op->group()), RectDouble(testing::nestX, 0, 200, testing::nestY2).rectString());
}

// The new group adds one level. A part inside 499 groups ends up in 500, which is allowed; inside
// 500 it would end up in 501, so make() returns null.
TEST(Group, RefusesToNestAPartInMoreThanFiveHundredGroups)
{
    for (const int depth : {499, 500}) {
        GroupKit k;
        std::shared_ptr<Part> inside = namedRect(QStringLiteral("X"));
        // Each pass wraps the result of the previous one, so X stays innermost and `inside` ends
        // as the outermost group.
        for (int i = 0; i < depth; ++i) {
            auto g = Group::brandNew();
            g->boundary(RectBoundary::make(g.get(), 0, 0, 10, 10)); // as grouping makes them
            g->add(inside);
            inside = g;
        }
        k.page->add(inside);
        k.marquee->select(inside, QStringLiteral("deep"));
        const auto op = GroupCompOperation::make(k.marquee);
        EXPECT_EQ(op != nullptr, depth == 499) << depth;
    }
}

TEST(SelectionSteps, ToggleAndActivateRestoreTheSelectionAndChangeNoDocument)
{
    GroupKit k;
    const auto a = k.rect("A", 0, 0, 1, 1);
    const auto b = k.rect("B", 0, 0, 1, 1);
    const auto sa = k.marquee->select(a, QStringLiteral("a"));
    k.view.tool.current = k.marquee;

    // The part is already selected, so toggling takes it out and leaves the marquee empty.
    auto toggle = std::make_shared<TogglePartOperation>(k.marquee, a);
    EXPECT_FALSE(toggle->modifiesDocument());
    k.list.exec(toggle);
    EXPECT_TRUE(k.selected().isEmpty());
    EXPECT_EQ(k.view.tool.current, nullptr) << "an emptied marquee is left";
    k.list.undo();
    EXPECT_EQ(k.view.tool.current, k.marquee);
    ASSERT_EQ(k.marquee->selections().size(), 1);
    EXPECT_EQ(k.marquee->selections().front(), sa) << "the very selection object comes back";
    EXPECT_EQ(k.marquee->primary(), sa);
    k.list.redo();
    EXPECT_TRUE(k.selected().isEmpty());
    // Brings a back as the selected and primary part, which the activation test below starts from.
    k.list.undo();

    k.marquee->xorAddPart(b);
    // The third argument is the primary selection at this moment, a's, and it is the one that undo
    // makes primary again.
    auto activate = std::make_shared<ActivatePartOperation>(k.marquee, b, k.marquee->primary());
    EXPECT_FALSE(activate->modifiesDocument());
    k.list.exec(activate);
    EXPECT_EQ(k.primaryName(), QStringLiteral("b"));
    k.list.undo();
    EXPECT_EQ(k.primaryName(), QStringLiteral("a"));
    k.list.redo();
    EXPECT_EQ(k.primaryName(), QStringLiteral("b"));
}

} // namespace
} // namespace varnel
