/*
 * Exercises elements joined into a tree: links to the parent, the hook run after serialisation,
 * and searches with and without coordinates. Adding through an element does two things, entering
 * the child in the container and pointing the child back at the element, and many tests check that
 * the two stay in step when children are removed, replaced or shared. The search tests pass one
 * probe that limits the walk and one that picks matches, then read from the probes which elements
 * were asked and in what order. Coordinate searches also raise and lower levels on a MatrixStack
 * given by the caller.
 */
#include "TreeFixtures.h"

#include "geom/Transform.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::Element;
using testing::Holds;
using testing::namesOf;
using testing::Probe;
using testing::RecordingPanel;
using testing::Tile;

// The defaults suit tests that care about neither: a container for many children, and depth 99,
// which lies beyond the limit of 5 used in the search tests.
std::shared_ptr<Element> named(const char* name, Holds holds = Holds::Many, int depth = 99)
{
    return Element::make(QString::fromLatin1(name), holds, depth);
}

bool always(DocElement*)
{
    return true;
}

bool never(DocElement*)
{
    return false;
}

// --- defaults and walks up ---

TEST(DocElement, DefaultsAnswerNoneWithoutAParent)
{
    const auto e = named("E");
    EXPECT_EQ(e->book(), nullptr);
    EXPECT_EQ(e->pack(), nullptr);
    EXPECT_EQ(e->cell(), nullptr);
    EXPECT_EQ(e->page(), nullptr);
    EXPECT_EQ(e->viewRoot(), nullptr);
    EXPECT_EQ(e->depth(), 99);
    EXPECT_FALSE(e->isPage() || e->isPart() || e->isToken());
    EXPECT_EQ(e->merg(nullptr), nullptr);
    EXPECT_EQ(e->lineThicknessPartInherited(), 0.0);
    EXPECT_TRUE(e->fontSizeSet().isEmpty());
    // Having no parent does not count as a sound link, so a lone element answers false.
    EXPECT_FALSE(e->parentLinkOkay());
}

TEST(DocElement, TheViewRootIsFoundThroughTheParents)
{
    RecordingPanel panel;
    const auto adapter = named("Adapter");
    // Only the topmost element knows the panel. The page has to get there by way of the view, two
    // links up.
    adapter->panel = &panel;
    const auto view = named("View");
    const auto page = named("Page");
    adapter->add(view);
    view->add(page);
    EXPECT_EQ(page->viewRoot(), &panel);
    view->remove(page.get());
    // The removal cleared the page's link, so the walk up ends at the page itself.
    EXPECT_EQ(page->viewRoot(), nullptr);
}

// --- parent links ---

TEST(ParentLinks, AddSetsAndRemoveClearsTheLink)
{
    const auto book = named("Book");
    const auto page = named("Page");
    book->add(page);
    EXPECT_EQ(page->parent(), book.get());
    EXPECT_TRUE(page->parentLinkOkay());
    book->remove(page.get());
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_EQ(book->children()->count(), 0);
    // Null is accepted by both calls; getting past them is the whole check.
    book->add(nullptr);
    book->remove(nullptr);
}

TEST(ParentLinks, AMemberOfTwoContainersKeepsTheLinkOfTheLatest)
{
    auto book = named("Book");
    auto frame = named("Frame", Holds::One);
    const auto page = named("Page");
    book->add(page);
    // Both containers now list the page, but it has a single link, and the latest add wins.
    frame->add(page);
    EXPECT_EQ(page->parent(), frame.get());
    book->remove(page.get()); // the link is the frame's now
    EXPECT_EQ(page->parent(), frame.get());
    // Sets up the shared state again, ending with the frame so that the link is the frame's when
    // it dies.
    book->add(page);
    frame->add(page);
    frame.reset(); // the frame dies: the link it set goes
    EXPECT_EQ(page->parent(), nullptr);
    // The link does not fall back to the book, even though the book still lists the page at index
    // 0.
    EXPECT_EQ(book->children()->indexOf(page.get()), 0);
    EXPECT_FALSE(page->parentLinkOkay());
}

TEST(ParentLinks, AReplacedOnlyChildIsLetGoUnlessTakenElsewhere)
{
    const auto cell = named("Cell", Holds::One);
    const auto first = named("First");
    const auto second = named("Second");
    cell->add(first);
    // The holder has room for one, so First drops out and its link is cleared with it.
    cell->add(second);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), cell.get());

    const auto other = named("Other");
    other->add(second);
    // Clearing the link of whatever is replaced would cut Second off from Other; only a link that
    // still points at the cell may go.
    cell->add(first); // replaces second, whose link is now other's
    EXPECT_EQ(second->parent(), other.get());
    EXPECT_EQ(first->parent(), cell.get());
}

TEST(ParentLinks, TheActiveHolderReleasesNothingItStillLists)
{
    const auto panel = named("Panel", Holds::Active);
    const auto a = named("A");
    const auto b = named("B");
    panel->add(a);
    // The active child changes from a to b, which looks like a replacement, but a is still listed
    // and must keep its link.
    panel->add(b); // b is active now; a stays a child
    EXPECT_EQ(a->parent(), panel.get());
    EXPECT_TRUE(a->parentLinkOkay());
}

TEST(ParentLinks, AnElementWithNoContainerTakesNoChild)
{
    const auto token = named("Token", Holds::Zero);
    const auto child = named("Child");
    // The container keeps nothing, so setting the link would leave the child pointing at a parent
    // that does not hold it.
    token->add(child);
    token->add(0, child);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(token->children(), ZeroComposite::instance());
}

TEST(ParentLinks, ADyingCompositeClearsItsChildrenLinks)
{
    auto group = named("Group");
    const auto member = named("Member");
    group->add(member);
    const auto container = group->children(); // held past the composite's death
    group.reset();
    EXPECT_EQ(member->parent(), nullptr);
    // The container outlives its composite here, so its pointer back must be cleared too. Its
    // contents stay: the member is still counted below.
    EXPECT_EQ(container->owner(), nullptr);
    EXPECT_EQ(container->count(), 1);
}

TEST(ParentLinks, RemoveAllLetsTheChildrenGo)
{
    const auto page = named("Page");
    const auto part = named("Part");
    page->add(part);
    // Goes to the container directly, past the element. Emptying it this way still clears the
    // links, unlike the container's remove for a single child.
    page->children()->removeAll();
    EXPECT_EQ(part->parent(), nullptr);
}

TEST(ParentLinks, ParentLinkOkayFailsOnceTheParentNoLongerHoldsIt)
{
    const auto page = named("Page");
    const auto part = named("Part");
    page->add(part);
    page->children()->remove(part.get()); // the container alone leaves the link
    EXPECT_EQ(part->parent(), page.get());
    // The link alone is not enough: the parent must also list the child, which it no longer does.
    EXPECT_FALSE(part->parentLinkOkay());
}

TEST(ParentLinks, DeleteSelfSurvivesDroppingItsLastOwner)
{
    const auto page = named("Page");
    std::weak_ptr<Element> watch;
    {
        auto part = named("Part");
        watch = part;
        // Moving the handle in leaves the page as the only owner once the block ends.
        page->add(std::move(part));
    }
    watch.lock()->deleteSelf();
    // The owner returned by lock() lasted until the end of the previous statement, so the part can
    // only be seen as gone from here on.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(page->children()->count(), 0);
    // With no parent there is nothing to be removed from, and the call must cope with that.
    named("Orphan")->deleteSelf();
}

TEST(ParentLinks, LinkedMembersAreLinkedBackToTheComposite)
{
    const auto line = named("Line", Holds::Linked);
    const auto left = Tile::make(QStringLiteral("L"));
    const auto word = Tile::make(QStringLiteral("W"));
    const auto right = Tile::make(QStringLiteral("R"));
    line->add(left);
    line->add(right);
    // The ends went in first, so position 1 lies between them.
    line->add(1, word);
    EXPECT_EQ(word->parent(), line.get());
    EXPECT_EQ(namesOf(*line->children()), (QStringList{"L", "W", "R"}));
    line->remove(word.get());
    EXPECT_EQ(word->parent(), nullptr);
    line->remove(right.get()); // an end tile stays, and stays linked to the composite
    EXPECT_EQ(line->children()->count(), 2);
    // The container refused the removal, so the element must not clear the link as if it had
    // succeeded.
    EXPECT_EQ(right->parent(), line.get());
    EXPECT_TRUE(right->parentLinkOkay());
}

// --- serialisation hooks ---

TEST(PostSerialize, MovesTheIdOnceAndRelinksEachChildFirst)
{
    const auto page = named("Page");
    const auto part = named("Part");
    const auto inner = named("Inner");
    page->add(part);
    part->add(inner);
    // Both links are cut by hand, so that only postSerialize can have restored them.
    part->parent(nullptr);
    inner->parent(nullptr);
    const int32_t pageId = page->oid();
    const int32_t partId = part->oid();
    page->postSerialize();
    EXPECT_EQ(page->oid(), pageId + 100000000);
    EXPECT_EQ(part->oid(), partId + 100000000);
    // Records the parent seen while the child's own hook ran. Relinking after the descent would
    // leave null here, even if the final links were right.
    EXPECT_EQ(part->parentAtPostSerialize, page.get());
    EXPECT_EQ(inner->parentAtPostSerialize, part.get());
}

// --- search without coordinates ---

class BookTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds Book > Page, with Group > Member and Cell > Canvas > Line below the page. Group,
        // Member and Cell count as parts.
        book_->add(page_);
        page_->add(group_);
        group_->add(member_);
        page_->add(cell_);
        cell_->add(canvas_);
        canvas_->add(named("Line"));
        for (auto* p : {&group_, &member_, &cell_})
            (*p)->part = true;
    }

    std::shared_ptr<Element> book_ = named("Book", Holds::Many, 2);
    std::shared_ptr<Element> page_ = named("Page", Holds::Many, 4);
    std::shared_ptr<Element> group_ = named("Group", Holds::Many, 5);
    std::shared_ptr<Element> member_ = named("Member", Holds::Zero, 5);
    std::shared_ptr<Element> cell_ = named("Cell", Holds::One, 5);
    // Depth 99 puts the canvas past a limit of 5, while the elements above it have 2, 4 or 5.
    std::shared_ptr<Element> canvas_ = named("Canvas", Holds::Many, 99);
};

TEST_F(BookTree, DepthLimitVisitsInPreOrderAndNeverEntersText)
{
    const Probe limit([](DocElement* e) { return e->depth() <= 5; });
    const Probe none(never);
    SearchResults results;
    book_->search(limit, none, results);
    EXPECT_EQ(none.asked, (QStringList{"Book", "Page", "Group", "Member", "Cell"}));
    // The limit is asked about the canvas and refuses it, so the matching probe never hears of the
    // canvas, nor either probe of the line inside.
    EXPECT_EQ(limit.asked.last(), QStringLiteral("Canvas"));
    EXPECT_TRUE(results.list().isEmpty());
    EXPECT_EQ(results.first(), nullptr);

    const Probe parts([](DocElement* e) { return e->isPart(); });
    book_->search(limit, parts, results);
    // Member is a part as well, but it lies inside Group, which already matched.
    EXPECT_EQ(namesOf(results), (QStringList{"Group", "Cell"})); // a match is not entered
    EXPECT_EQ(results.first(), group_);
}

TEST_F(BookTree, ResultsPrintOneLinePerElement)
{
    // Without a limit the results are the same two, since Member, Canvas and Line all lie below a
    // match.
    const Probe limit(always);
    const Probe parts([](DocElement* e) { return e->isPart(); });
    SearchResults results;
    book_->search(limit, parts, results);
    const QStringList lines = results.toString().split(QChar(13), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[SearchResults]")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  [Group]")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("  [Cell]")));
}

// --- search with coordinates ---

class PlacedTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_->tx = 100;
        a_->tx = 10;
        // The turn takes a level of its own on the stack, besides the one for the translation.
        a_->rotated = true;
        b_->tx = 20;
        root_->add(a_);
        root_->add(b_);
        a_->add(a1_);
        a_->add(a2_);
    }

    std::shared_ptr<Element> root_ = named("Root");
    std::shared_ptr<Element> a_ = named("A");
    std::shared_ptr<Element> b_ = named("B");
    std::shared_ptr<Element> a1_ = named("A1");
    std::shared_ptr<Element> a2_ = named("A2");
    MatrixStack stack_;
};

TEST_F(PlacedTree, EachElementSeesItsOwnCoordinatesAndTheDepthComesBack)
{
    // Gives the stack a level and an offset before the search, to show that the search adds to
    // what it finds and returns to depth 1, not to 0.
    stack_.translate(QStringLiteral("Caller"), 1, 0);
    const Probe prune(always);
    const Probe none(never);
    SearchResults results;
    root_->search(prune, none, results, Transform::formTran(), stack_);
    EXPECT_EQ(stack_.depth, 1);
    EXPECT_EQ(none.asked, (QStringList{"Root", "A", "A1", "A2", "B"}));
    // Root at the caller's level; A under root's translation and its own turn; A's children under
    // A's translation as well; B back at A's depth without A's levels.
    EXPECT_EQ(none.depths, (QList<int>{1, 3, 4, 4, 2}));
    // An element's own translation applies to its children, not to itself. Root is at the caller's
    // 1; A and B at 1 + 100 = 101, without their own 10 and 20. A1 and A2 stay at 101 because A's
    // turn makes its 10 vertical.
    EXPECT_EQ(none.origins, (QList<double>{1, 101, 101, 101, 101}));
    // A's children lie 10 to the right in A's own coordinates, which A's turn sends downwards.
    MatrixStack check;
    // Repeats by hand the levels in force for A's children, in the order the search raises them; a
    // different order would send the 10 elsewhere.
    check.translate(QStringLiteral("Caller"), 1, 0);
    check.translate(QStringLiteral("Root"), 100, 0);
    check.rotatePre(QStringLiteral("A"), 90);
    check.translate(QStringLiteral("A"), 10, 0);
    EXPECT_EQ(check.point(0, 0)->y(), 10);
}

TEST_F(PlacedTree, PruneSkipsSubtreesAndMatchesAreNotEntered)
{
    const Probe prune([this](DocElement* e) { return e != b_.get(); });
    const Probe isA([this](DocElement* e) { return e == a_.get(); });
    SearchResults results;
    root_->search(prune, isA, results, Transform::formTran(), stack_);
    EXPECT_EQ(namesOf(results), (QStringList{"A"}));
    // B is missing because the prune probe is asked first and refuses it, A1 and A2 because A
    // matched.
    EXPECT_EQ(isA.asked, (QStringList{"Root", "A"}));
    EXPECT_EQ(stack_.depth, 0);
}

TEST_F(PlacedTree, SearchOneWithoutAMatchLowersEveryLevel)
{
    const Probe prune(always);
    const Probe none(never);
    SearchResults results;
    // Every element is visited in vain, so each level raised on the way must be lowered again.
    EXPECT_FALSE(root_->searchOne(prune, none, results, Transform::formTran(), stack_));
    EXPECT_EQ(stack_.depth, 0);
    EXPECT_TRUE(results.list().isEmpty());

    const Probe refuse(never);
    // Refused at the root, before any level is raised.
    EXPECT_FALSE(root_->searchOne(refuse, none, results, Transform::formTran(), stack_));
    EXPECT_EQ(stack_.depth, 0);
}

TEST_F(PlacedTree, SearchOneStopsAtTheFirstMatchAndLeavesItsLevels)
{
    const Probe prune(always);
    const Probe either([this](DocElement* e) { return e == a1_.get() || e == b_.get(); });
    SearchResults results;
    // On success the levels stay raised, so the caller can map the match's coordinates; one that
    // goes on using the stack has them to lower.
    EXPECT_TRUE(root_->searchOne(prune, either, results, Transform::formTran(), stack_));
    EXPECT_EQ(namesOf(results), (QStringList{"A1"}));
    // A1 comes before B in the walk, so the search ends without B being asked at all.
    EXPECT_FALSE(either.asked.contains(QStringLiteral("B")));
    // Root's translation, A's turn and A's translation map A1's own coordinates.
    EXPECT_EQ(stack_.depth, 3);
}

} // namespace
} // namespace varnel
